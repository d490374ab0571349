/*
 * Measures and wraps text in millimetres, independently of any screen or printer. The plain text
 * functions share measure(), which keeps a font and its metrics per FontSpec on a device of fixed
 * resolution, and convert pixels back to mm. Rich text uses a separate device at its own
 * resolution. The font cache is a plain static without a lock, so calls must not overlap between
 * threads.
 */
#include "platform/report/TextMetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace zudu::report {

namespace {

// Text is measured on a device of 20 px per mm, fine enough that hinting does not matter.
constexpr double kMeasurePxPerMm = 20;

QImage deviceAt(double pxPerMm) {
    // One pixel is enough, since the image serves only to carry a resolution. Qt stores whole dots
    // per metre: 20 px per mm becomes 20000, while 96 / 25.4 is cut to 3779.
    QImage image(1, 1, QImage::Format_Mono);
    image.setDotsPerMeterX(int(pxPerMm * 1000));
    image.setDotsPerMeterY(int(pxPerMm * 1000));
    return image;
}

// Shared by the cached metrics and by QTextLayout, so that the quick width test and the real line
// breaking agree.
QImage& measureDevice() {
    static QImage device = deviceAt(kMeasurePxPerMm);
    return device;
}

struct Measure {
    FontSpec spec;
    QFont font;
    QFontMetricsF metrics;
};

// A report uses a handful of fonts; a short list beats hashing a key for every text.
const Measure& measure(const FontSpec& spec) {
    // Entries are held by pointer so that references already handed out stay valid when the vector
    // grows.
    static std::vector<std::unique_ptr<Measure>> cache;
    for (const auto& m : cache)
        if (m->spec == spec)
            return *m;
    QFont f = baseFont(spec);
    f.setPointSizeF(spec.size);
    cache.push_back(
        std::make_unique<Measure>(Measure{spec, f, QFontMetricsF(f, &measureDevice())}));
    return *cache.back();
}

void wrapParagraph(const QString& paragraph, const Measure& m, double widthPx, QStringList& out) {
    // An empty paragraph still yields one line, which keeps blank lines in the output.
    if (paragraph.isEmpty() || m.metrics.horizontalAdvance(paragraph) <= widthPx) {
        out << paragraph;
        return;
    }
    QTextLayout layout(paragraph, m.font, &measureDevice());
    QTextOption option;
    // A word wider than the box is broken inside the word instead of running over the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how many characters the line takes, so it must be set before the next
        // createLine().
        line.setLineWidth(widthPx);
        // Trimming drops the space at which the line was broken.
        out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
}

} // namespace

QFont baseFont(const FontSpec& spec) {
    static const QHash<QString, QString> families = {
        {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"}, {"tahoma", "Liberation Sans"},
        {"verdana", "Liberation Sans"},       {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"}};
    // Families outside the table are used under their own name.
    QFont f(families.value(spec.family.toLower(), spec.family));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Without hinting, advances are not fitted to the device's pixels, so widths measured here
    // hold at other resolutions.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double lineHeightMm(const FontSpec& spec) {
    return measure(spec).metrics.lineSpacing() / kMeasurePxPerMm;
}

double ascentMm(const FontSpec& spec) {
    return measure(spec).metrics.ascent() / kMeasurePxPerMm;
}

QStringList wrapText(const QString& text, const FontSpec& spec, double widthMm, bool wordWrap) {
    const Measure& m = measure(spec);
    // Padding is taken off both sides: a 50 mm box leaves 49 mm, or 980 px. The lower bound of 1
    // px keeps the width positive in very narrow boxes.
    const double widthPx = std::max(1.0, (widthMm - 2 * kTextPaddingX) * kMeasurePxPerMm);
    QStringList lines;
    // Dropping '\r' lets CRLF text split cleanly. Empty text still gives one empty line.
    for (const QString& paragraph : QString(text).remove('\r').split('\n')) {
        if (wordWrap)
            wrapParagraph(paragraph, m, widthPx, lines);
        else
            lines << paragraph;
    }
    return lines;
}

std::unique_ptr<QTextDocument> richTextDocument(const QString& html, const FontSpec& spec,
                                                double widthMm) {
    // Static because the document's layout keeps a pointer to it and the caller owns the document
    // for as long as it likes.
    static QImage device = deviceAt(kRichTextPxPerMm);
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&device);
    QFont f = baseFont(spec);
    f.setPointSizeF(spec.size);
    doc->setDefaultFont(f);
    doc->setDocumentMargin(kTextPaddingX * kRichTextPxPerMm);
    doc->setHtml(html);
    // The text width includes the document margins set above.
    doc->setTextWidth(widthMm * kRichTextPxPerMm);
    return doc;
}

} // namespace zudu::report
