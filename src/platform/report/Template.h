#pragma once

#include "platform/report/Expression.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace zudu::report {

// The template format version this build reads and writes (templates/FORMAT.md).
inline constexpr int kTemplateFormatVersion = 1;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2; // mm
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
};

// Literal text or an expression between brackets inside a text object.
struct TextSegment {
    QString literal;
    Expression expression;
    bool isExpression() const { return !expression.isNull(); }
};

// One object of a band. The fields that a kind does not use stay at their defaults.
struct ReportObject {
    enum class Kind { Text, Picture, Line, Rectangle, Gradient, RichText, Barcode, Chart };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect; // mm, from the band's top left corner

    // Text and rich text
    std::vector<TextSegment> content;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    bool wordWrap = true;
    bool stretch = false;
    QString format;
    // Text, rectangle
    Frame frame;
    QColor fill; // invalid: no fill
    // Line
    double lineWidth = 0.2;
    // Gradient
    QColor endColor;
    bool vertical = false;
    // Picture: a file next to the template, or an expression giving the image bytes
    QImage image;
    bool keepAspect = true;
    // Picture source and barcode digits
    Expression source;
    // Barcode (Interleaved 2 of 5)
    double module = 0.33; // narrow bar, mm
    double ratio = 3;
    bool checkDigit = false;
    bool showText = false;

    // Adds a line of plain text (never read as an expression) to a text object.
    void appendLine(const QString& line);
    // Replaces the whole content with plain text.
    void setText(const QString& text);
};

struct Band {
    enum class Type {
        ReportTitle,
        PageHeader,
        ColumnHeader,
        GroupHeader,
        MasterData,
        DetailData,
        GroupFooter,
        PageFooter,
        ReportSummary
    };

    Type type = Type::MasterData;
    QString name;
    double height = 5;    // mm
    QString dataset;      // data bands
    Expression condition; // group headers
    bool startNewPage = false;
    bool reprintOnNewPage = false;    // group header: again at the top of each sheet of its group
    bool printOnFirstPage = true;     // page header
    QString masterField, detailField; // detail data: rows whose detailField equals masterField
    std::vector<ReportObject> objects;
};

struct PageTemplate {
    QSizeF paper{210, 297}; // mm, oriented
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    std::vector<Band> bands;
};

struct ReportVariable {
    QString name;
    QString defaultText;
};

struct Template {
    int version = kTemplateFormatVersion;
    QString title;
    QString path;
    std::vector<ReportVariable> variables;
    std::vector<PageTemplate> pages;

    ReportObject* findObject(const QString& name);
};

// Reads a template file; throws ReportError with the path and the fault.
Template readTemplate(const QString& path);
Template parseTemplate(const QByteArray& xml, const QString& path);

// The text of a text object split into literal pieces and bracketed expressions.
std::vector<TextSegment> parseTextContent(const QString& text);

} // namespace zudu::report
