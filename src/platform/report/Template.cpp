/*
 * Builds a Template tree from the XML of a report model. readTemplate loads the bytes and
 * parseTemplate walks them with a single QXmlStreamReader, which is handed down through readPage,
 * readBand and readObject. The reader's position is the shared state: each level must leave it on
 * the end tag of its own element, or the caller's loop would lose its place. Unknown elements and
 * malformed numbers, colours or expressions stop the load with a ReportError, so callers get a
 * complete template or none.
 */
#include "platform/report/Template.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace zudu::report {

namespace {

// Being noreturn, it lets callers use a looked-up iterator right after the check without an else
// branch. The two-argument arg() fills both places in one pass, so a "%2" inside the path is not
// expanded again.
[[noreturn]] void fail(const QString& path, const QString& message) {
    throw ReportError(QStringLiteral("Modelo de relatório inválido (%1): %2").arg(path, message));
}

// Typed access to the attributes of one element. It keeps references, so both the attribute list
// and the path must outlive it; that is why the callers first copy xml.attributes() into a named
// local instead of passing the temporary.
class Attributes {
public:
    Attributes(const QXmlStreamAttributes& a, const QString& path) : a_(a), path_(path) {}

    // The fallback applies when the attribute is absent. One that is present but empty returns the
    // empty string, so frame="" on a rectangle turns its default frame off.
    QString text(const char* name, const QString& fallback = {}) const {
        return a_.hasAttribute(name) ? a_.value(name).toString() : fallback;
    }
    double number(const char* name, double fallback) const {
        if (!a_.hasAttribute(name))
            return fallback;
        bool ok = false;
        // Accepts a comma or a point as decimal mark: "2,5" and "2.5" both give 2.5. Thousands
        // separators are not understood: "1.234,5" becomes "1.234.5" and is refused, as is an
        // empty value.
        const double v = a_.value(name).toString().replace(',', '.').toDouble(&ok);
        if (!ok)
            fail(path_, QStringLiteral("número inválido em %1=\"%2\"").arg(name, text(name)));
        return v;
    }
    bool flag(const char* name, bool fallback) const {
        if (!a_.hasAttribute(name))
            return fallback;
        const QString v = text(name).toLower();
        // Any other text counts as false and raises no error, even where the fallback is true.
        return v == "true" || v == "1" || v == "yes";
    }
    QColor color(const char* name, const QColor& fallback) const {
        // The fallback is returned unchecked, which lets readObject pass an invalid colour to mean
        // "no fill".
        if (!a_.hasAttribute(name))
            return fallback;
        const QColor c = QColor::fromString(text(name));
        if (!c.isValid())
            fail(path_, QStringLiteral("cor inválida em %1=\"%2\"").arg(name, text(name)));
        return c;
    }
    // An absent attribute gives a null Expression, which readObject and readBand test with
    // isNull() where an expression is mandatory.
    Expression expression(const char* name) const {
        return a_.hasAttribute(name) ? Expression::parse(text(name)) : Expression();
    }

private:
    const QXmlStreamAttributes& a_;
    const QString& path_;
};

// Keys are lower case because the lookup lowers the attribute first. Returning a reference to one
// static table matters: find() and end() are called separately and their iterators must belong to
// the same container.
const QHash<QString, Band::Type>& bandTypes() {
    static const QHash<QString, Band::Type> types = {
        {"reporttitle", Band::Type::ReportTitle},    {"pageheader", Band::Type::PageHeader},
        {"columnheader", Band::Type::ColumnHeader},  {"groupheader", Band::Type::GroupHeader},
        {"masterdata", Band::Type::MasterData},      {"detaildata", Band::Type::DetailData},
        {"groupfooter", Band::Type::GroupFooter},    {"pagefooter", Band::Type::PageFooter},
        {"reportsummary", Band::Type::ReportSummary}};
    return types;
}

// Keyed by element name, in lower case like bandTypes(), and with the same need for a single
// shared table.
const QHash<QString, ReportObject::Kind>& objectKinds() {
    static const QHash<QString, ReportObject::Kind> kinds = {
        {"text", ReportObject::Kind::Text},         {"picture", ReportObject::Kind::Picture},
        {"line", ReportObject::Kind::Line},         {"rect", ReportObject::Kind::Rectangle},
        {"gradient", ReportObject::Kind::Gradient}, {"richtext", ReportObject::Kind::RichText},
        {"barcode", ReportObject::Kind::Barcode},   {"chart", ReportObject::Kind::Chart}};
    return kinds;
}

// Each axis has its own table because "center" stands for a different flag in each. An unknown
// word falls back to left or top without an error.
Qt::Alignment alignment(const Attributes& a) {
    static const QHash<QString, Qt::Alignment> h = {
        {"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}};
    static const QHash<QString, Qt::Alignment> v = {
        {"top", Qt::AlignTop}, {"center", Qt::AlignVCenter}, {"bottom", Qt::AlignBottom}};
    return h.value(a.text("halign", "left").toLower(), Qt::AlignLeft) |
           v.value(a.text("valign", "top").toLower(), Qt::AlignTop);
}

FontSpec font(const Attributes& a) {
    FontSpec f;
    f.family = a.text("font", f.family);
    f.size = a.number("size", f.size);
    // The style is searched for words, so "bold,italic" and "BoldItalic" both set two flags, in
    // any order and with any separator.
    const QString style = a.text("style").toLower();
    f.bold = style.contains("bold");
    f.italic = style.contains("italic");
    f.underline = style.contains("underline");
    return f;
}

// Sides are found by substring, so "left,bottom" draws two of them and "all" overrides the rest.
// defaultSides counts only when the attribute is missing.
Frame frame(const Attributes& a, const QString& defaultSides) {
    Frame fr;
    const QString sides = a.text("frame", defaultSides).toLower();
    const bool all = sides.contains("all");
    fr.left = all || sides.contains("left");
    fr.top = all || sides.contains("top");
    fr.right = all || sides.contains("right");
    fr.bottom = all || sides.contains("bottom");
    fr.width = a.number("frameWidth", fr.width);
    fr.color = a.color("frameColor", fr.color);
    return fr;
}

// A picture embedded in the element's body wins over the file attribute. Decoding skips characters
// outside the base64 alphabet, so line breaks in the body do no harm. A relative file name is
// resolved against the template's folder, not the working directory. The image stays null when
// neither source is given or the data cannot be read.
QImage pictureFrom(const Attributes& a, const QString& embedded, const QString& templatePath) {
    QImage image;
    if (!embedded.trimmed().isEmpty())
        image.loadFromData(QByteArray::fromBase64(embedded.trimmed().toLatin1()));
    else if (!a.text("file").isEmpty())
        image.load(QFileInfo(templatePath).dir().filePath(a.text("file")));
    return image;
}

// Expects the reader on the object's start tag and leaves it on the matching end tag. Attributes
// are read the same way for every kind; the kind decides the default frame, how the body is used
// and whether an expression is required.
ReportObject readObject(QXmlStreamReader& xml, const QString& path) {
    const auto kind = objectKinds().find(xml.name().toString().toLower());
    if (kind == objectKinds().end())
        fail(path, QStringLiteral("objeto desconhecido <%1>").arg(xml.name()));
    // Taken before the body is read, since moving the reader on replaces its current attributes.
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attributes a(attributes, path);
    ReportObject o;
    o.kind = *kind;
    o.name = a.text("name");
    o.rect =
        QRectF(a.number("x", 0), a.number("y", 0), a.number("width", 0), a.number("height", 0));
    o.font = font(a);
    o.alignment = alignment(a);
    o.color = a.color("color", o.color);
    o.wordWrap = a.flag("wordWrap", true);
    o.stretch = a.flag("stretch", false);
    o.format = a.text("format");
    o.frame = frame(a, o.kind == ReportObject::Kind::Rectangle ? "all" : "");
    o.fill = a.color("fill", QColor());
    o.lineWidth = a.number("lineWidth", o.lineWidth);
    // Gradients keep their first colour in the same field as the text colour. startColor wins when
    // both are present; otherwise the value read from color above stays.
    o.color = a.color("startColor", o.color);
    // White has to be given here because the field's own default is an invalid colour.
    o.endColor = a.color("endColor", Qt::white);
    o.vertical = a.text("direction").toLower() == "vertical";
    o.keepAspect = a.flag("keepAspect", true);
    o.module = a.number("module", o.module);
    o.ratio = a.number("ratio", o.ratio);
    o.checkDigit = a.flag("checkDigit", false);
    o.showText = a.flag("showText", false);
    // Errors from parsing the expression or the bracketed text know nothing of the object, so they
    // are caught and raised again with its name.
    try {
        o.source = a.expression("expression");
        // Child elements inside the body contribute their text instead of raising an XML error.
        // This call also moves the reader to the object's end tag, so it must run for every kind,
        // even one that makes no use of the body.
        const QString body = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (o.kind == ReportObject::Kind::Picture)
            o.image = pictureFrom(a, body, path);
        else
            o.content = parseTextContent(body);
    } catch (const ReportError& e) {
        fail(path, QStringLiteral("objeto \"%1\": %2").arg(o.name, e.message()));
    }
    // Checked outside the try block, so the message is not wrapped a second time.
    if (o.kind == ReportObject::Kind::Barcode && o.source.isNull())
        fail(path, QStringLiteral("código de barras \"%1\" sem expression").arg(o.name));
    return o;
}

// Reads a band's attributes, checks what its type demands and then collects its objects in
// document order, which is the order they keep in the vector.
Band readBand(QXmlStreamReader& xml, const QString& path) {
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attributes a(attributes, path);
    const auto type = bandTypes().find(a.text("type").toLower());
    if (type == bandTypes().end())
        fail(path, QStringLiteral("banda de tipo desconhecido \"%1\"").arg(a.text("type")));
    Band b;
    b.type = *type;
    b.name = a.text("name");
    b.height = a.number("height", b.height);
    b.dataset = a.text("dataset");
    b.startNewPage = a.flag("startNewPage", false);
    b.reprintOnNewPage = a.flag("reprintOnNewPage", false);
    b.printOnFirstPage = a.flag("printOnFirstPage", true);
    b.masterField = a.text("masterField");
    b.detailField = a.text("detailField");
    // Covers the condition alone. Errors from the objects below already carry the object's name
    // and pass through unchanged.
    try {
        b.condition = a.expression("condition");
    } catch (const ReportError& e) {
        fail(path, QStringLiteral("banda \"%1\": %2").arg(b.name, e.message()));
    }
    // Later code may count on these two rules: a data band has a dataset name and a group header
    // has a condition.
    const bool isData = b.type == Band::Type::MasterData || b.type == Band::Type::DetailData;
    if (isData && b.dataset.isEmpty())
        fail(path, QStringLiteral("banda de dados \"%1\" sem dataset").arg(b.name));
    if (b.type == Band::Type::GroupHeader && b.condition.isNull())
        fail(path, QStringLiteral("cabeçalho de grupo \"%1\" sem condition").arg(b.name));
    // The loop ends at the band's end tag, but also on malformed XML; that second case is reported
    // by parseTemplate after all loops have unwound.
    while (xml.readNextStartElement())
        b.objects.push_back(readObject(xml, path));
    return b;
}

QSizeF paperSize(const Attributes& a) {
    static const QHash<QString, QSizeF> sizes = {{"a4", {210, 297}},
                                                 {"a5", {148, 210}},
                                                 {"letter", {215.9, 279.4}},
                                                 {"legal", {215.9, 355.6}}};
    QSizeF size = sizes.value(a.text("paper", "A4").toLower(), {210, 297});
    // Explicit width and height replace the preset one by one, and the swap for landscape comes
    // last. So width="100" height="200" with landscape gives 200 x 100, and sizes must be written
    // as for portrait. An unknown paper name counts as A4.
    size = QSizeF(a.number("width", size.width()), a.number("height", size.height()));
    if (a.text("orientation").toLower() == "landscape")
        size.transpose();
    return size;
}

// Margins that are not given keep the PageTemplate defaults. Bands are the only children accepted;
// anything else stops the load instead of being skipped.
PageTemplate readPage(QXmlStreamReader& xml, const QString& path) {
    const QXmlStreamAttributes attributes = xml.attributes();
    const Attributes a(attributes, path);
    PageTemplate p;
    p.paper = paperSize(a);
    p.marginLeft = a.number("marginLeft", p.marginLeft);
    p.marginTop = a.number("marginTop", p.marginTop);
    p.marginRight = a.number("marginRight", p.marginRight);
    p.marginBottom = a.number("marginBottom", p.marginBottom);
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("band"))
            fail(path, QStringLiteral("elemento inesperado <%1> na página").arg(xml.name()));
        p.bands.push_back(readBand(xml, path));
    }
    return p;
}

void readVariables(QXmlStreamReader& xml, Template& t) {
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("variable"))
            fail(t.path, QStringLiteral("elemento inesperado <%1> em variables").arg(xml.name()));
        // The name must be copied before readElementText moves the reader past the start tag.
        // Repeated names are kept as separate entries, in document order.
        const QString name = xml.attributes().value("name").toString();
        t.variables.push_back({name, xml.readElementText()});
    }
}

} // namespace

// Cuts text into alternating literals and expressions. For example, Total: [a + "]"] kg gives the
// literal "Total: ", the expression a + "]" and the literal " kg". Empty text gives no segments.
std::vector<TextSegment> parseTextContent(const QString& text) {
    std::vector<TextSegment> segments;
    QString literal;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '[') {
            literal += text[i];
            continue;
        }
        int end = i + 1;
        // A null quote means "outside a string". Quotes are tracked within brackets only, so an
        // apostrophe in the literal text has no effect, while a ']' inside a quoted string does
        // not close the expression.
        QChar quote;
        for (; end < text.size(); ++end) {
            if (!quote.isNull()) {
                if (text[end] == quote)
                    quote = QChar();
            } else if (text[end] == '\'' || text[end] == '"') {
                quote = text[end];
            } else if (text[end] == ']') {
                break;
            }
        }
        // With no closing bracket the rest is plain text: "a [b" comes out as the single literal
        // "a [b".
        if (end >= text.size()) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            segments.push_back({literal, {}});
        literal.clear();
        // Passes on the text between the brackets. For "[ab]" i is 0 and end is 3, so mid(1, 2)
        // yields "ab".
        segments.push_back({{}, Expression::parse(text.mid(i + 1, end - i - 1))});
        // Leaves i on the ']' so that the loop's increment steps past it.
        i = end;
    }
    if (!literal.isEmpty())
        segments.push_back({literal, {}});
    return segments;
}

void ReportObject::appendLine(const QString& line) {
    // A lone empty literal, as setText("") leaves behind, counts as empty; otherwise the first
    // line added would start with a line break. The flag is computed before clear() because the
    // new segment still depends on it.
    const bool empty = content.empty() || (content.size() == 1 && !content[0].isExpression() &&
                                           content[0].literal.isEmpty());
    if (empty)
        content.clear();
    content.push_back({empty ? line : '\n' + line, {}});
}

// Stores the text as one literal without going through parseTextContent, so brackets in it print
// as typed.
void ReportObject::setText(const QString& text) {
    content = {{text, {}}};
}

// Returns the first match in page, band and object order, ignoring case, or null. The pointer
// refers into the objects vector and becomes invalid when that vector grows or the template is
// destroyed.
ReportObject* Template::findObject(const QString& name) {
    for (auto& page : pages)
        for (auto& band : page.bands)
            for (auto& object : band.objects)
                if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &object;
    return nullptr;
}

Template parseTemplate(const QByteArray& data, const QString& path) {
    QXmlStreamReader xml(data);
    // Empty data and XML that breaks before its root element end up here too, because no start
    // element is found.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("report"))
        fail(path, QStringLiteral("o arquivo não é um modelo deste sistema"));
    Template t;
    t.path = path;
    bool ok = false;
    t.version = xml.attributes().value("version").toInt(&ok);
    // ok is false when the version is missing or not a whole number. With the constant at 1,
    // versions 0 and 2 are both refused.
    if (!ok || t.version < 1 || t.version > kTemplateFormatVersion)
        fail(path, QStringLiteral("versão do formato \"%1\" não suportada")
                       .arg(xml.attributes().value("version")));
    t.title = xml.attributes().value("title").toString();
    // Variables and pages may come in any order, and a second variables section adds to the first.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("variables"))
            readVariables(xml, t);
        else if (xml.name() == QLatin1String("page"))
            t.pages.push_back(readPage(xml, path));
        else
            fail(path, QStringLiteral("elemento inesperado <%1>").arg(xml.name()));
    }
    // readNextStartElement returns false at the end of an element and on an error alike. Without
    // this check a truncated file would be returned as a shorter template.
    if (xml.hasError())
        fail(path, QStringLiteral("XML inválido na linha %1: %2")
                       .arg(xml.lineNumber())
                       .arg(xml.errorString()));
    if (t.pages.empty())
        fail(path, QStringLiteral("o modelo não tem página"));
    return t;
}

// The path travels with the data because the parser needs it for messages and for finding picture
// files. An unreadable file gets its own message, apart from that for an invalid model.
Template readTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível ler o modelo de relatório %1: %2")
                              .arg(path, file.errorString()));
    return parseTemplate(file.readAll(), path);
}

} // namespace zudu::report
