/*
 * Turns laid-out pages, measured in millimetres, into QPainter calls for a screen, a PDF or a
 * printer. writePdf and printReport set up their device and hand it to paintAll, which opens a
 * QPainter and starts a device page for each prepared page. The drawing itself happens in
 * paintPage, which the preview calls as well, and there a PagePainter picks a method by item kind.
 * A single scale, pixels per millimetre, carries both resolution and zoom, so the items stay
 * untouched.
 */
#include "platform/report/Painter.h"

#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace zudu::report {

namespace {

// Holds the painter, its scale and a font cache for the length of one paintPage call. Methods set
// the pen and font they need, so no item relies on what the previous one left behind.
class PagePainter {
public:
    PagePainter(QPainter& p, double pxPerMm) : p_(p), k_(pxPerMm) {}

    void draw(const PreparedItem& item) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            return text(item);
        case PreparedItem::Kind::Line:
            return line(item);
        case PreparedItem::Kind::Rectangle:
            return rectangle(item);
        case PreparedItem::Kind::Gradient:
            return gradient(item);
        case PreparedItem::Kind::Picture:
            return picture(item);
        case PreparedItem::Kind::RichText:
            return richText(item);
        case PreparedItem::Kind::Barcode:
            return barcode(item);
        case PreparedItem::Kind::Custom:
            return custom(item);
        }
    }

private:
    QRectF device(const QRectF& mm) const {
        return {mm.x() * k_, mm.y() * k_, mm.width() * k_, mm.height() * k_};
    }
    QPointF device(QPointF mm) const { return mm * k_; }

    struct DeviceFont {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
    };

    // Fonts resolved for this device, a few per report.
    const DeviceFont& font(const FontSpec& spec) {
        // The returned reference points into fonts_, so it holds only until a later call adds a
        // font and the vector may move.
        for (const DeviceFont& f : fonts_)
            if (f.spec == spec)
                return f;
        QFont f = baseFont(spec);
        const int dpi = p_.device() ? p_.device()->logicalDpiY() : 96;
        // The wanted height in pixels is size / 72 * 25.4 * k_, turned back into points at the
        // device's dpi. At 96 dpi and 200 % zoom k_ is 2 * 96 / 25.4, so 10 pt becomes 20 pt;
        // where k_ equals dpi / 25.4 it stays 10 pt.
        f.setPointSizeF(spec.size * k_ * 25.4 / dpi);
        fonts_.push_back({spec, f, QFontMetricsF(f, p_.device())});
        return fonts_.back();
    }

    void fill(const PreparedItem& item) {
        if (item.fill.isValid())
            p_.fillRect(device(item.rect), item.fill);
    }

    void frame(const QRectF& mm, const Frame& fr) {
        if (!fr.any())
            return;
        // Square caps run half a pen width past each end, so two adjoining sides fill their shared
        // corner.
        p_.setPen(QPen(fr.color, fr.width * k_, Qt::SolidLine, Qt::SquareCap));
        const QRectF r = device(mm);
        if (fr.left)
            p_.drawLine(r.topLeft(), r.bottomLeft());
        if (fr.top)
            p_.drawLine(r.topLeft(), r.topRight());
        if (fr.right)
            p_.drawLine(r.topRight(), r.bottomRight());
        if (fr.bottom)
            p_.drawLine(r.bottomLeft(), r.bottomRight());
    }

    // Lines are drawn at their baselines, already wrapped: no layout happens here.
    void text(const PreparedItem& item) {
        fill(item);
        const DeviceFont& f = font(item.font);
        p_.setFont(f.font);
        p_.setPen(item.color);
        // Height of all lines in mm. Two 5 mm lines centred in a 20 mm high box at y = 10 start at
        // 10 + (20 - 10) / 2 = 15; without a centre or bottom flag they start at the top padding.
        const double block = item.lines.size() * item.lineHeight;
        double top = item.rect.y() + kTextPaddingY;
        if (item.alignment & Qt::AlignVCenter)
            top = item.rect.y() + (item.rect.height() - block) / 2;
        else if (item.alignment & Qt::AlignBottom)
            top = item.rect.bottom() - kTextPaddingY - block;
        const double left = (item.rect.x() + kTextPaddingX) * k_;
        const double room = (item.rect.width() - 2 * kTextPaddingX) * k_;
        const double ascent = ascentMm(item.font);
        for (int i = 0; i < item.lines.size(); ++i) {
            const QString& line = item.lines[i];
            double x = left;
            if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                // Both terms are device pixels. The result is negative for a line wider than the
                // room, which then starts left of the padding.
                const double free = room - f.metrics.horizontalAdvance(line);
                x += item.alignment & Qt::AlignRight ? free : free / 2;
            }
            // Drawing at a point puts the baseline there, so the ascent is added to the line's
            // top. The sum is in mm and scaled once.
            p_.drawText(QPointF(x, (top + i * item.lineHeight + ascent) * k_), line);
        }
        frame(item.rect, item.frame);
    }

    void line(const PreparedItem& item) {
        // Flat caps end the line exactly at the rectangle's corners; a rectangle of zero height
        // gives a horizontal line.
        p_.setPen(QPen(item.color, item.lineWidth * k_, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(device(item.rect.topLeft()), device(item.rect.bottomRight()));
    }

    void rectangle(const PreparedItem& item) {
        fill(item);
        frame(item.rect, item.frame);
    }

    void gradient(const PreparedItem& item) {
        const QRectF r = device(item.rect);
        QLinearGradient g(r.topLeft(), item.vertical ? r.bottomLeft() : r.topRight());
        g.setColorAt(0, item.color);
        g.setColorAt(1, item.endColor);
        p_.fillRect(r, g);
    }

    void picture(const PreparedItem& item) {
        QRectF r = device(item.rect);
        if (item.keepAspect) {
            // The largest size that fits the box without distortion, then centred: a 200 x 100
            // image in a 50 x 50 box is drawn 50 x 25.
            const QSizeF size = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            r = QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
        }
        p_.drawImage(r, item.image);
    }

    void richText(const PreparedItem& item) {
        fill(item);
        auto doc = richTextDocument(item.html, item.font, item.rect.width());
        p_.save();
        p_.translate(device(item.rect.topLeft()));
        // The document is laid out at its own scale whatever the device, and the painter stretches
        // the result, so lines break alike on screen and paper.
        const double scale = k_ / kRichTextPxPerMm;
        p_.scale(scale, scale);
        doc->drawContents(&p_, QRectF(QPointF(0, 0), item.rect.size() * kRichTextPxPerMm));
        p_.restore();
        frame(item.rect, item.frame);
    }

    void barcode(const PreparedItem& item) {
        for (const QRectF& bar : item.bars)
            p_.fillRect(device(bar), Qt::black);
    }

    void custom(const PreparedItem& item) {
        if (item.painter) {
            // Saved because the callback may change the pen, the transform or the clipping, which
            // would carry over to later items.
            p_.save();
            item.painter(p_, device(item.rect));
            p_.restore();
            return;
        }
        // With no painter registered, a dashed box with the object's name marks the place.
        p_.setPen(QPen(Qt::lightGray, 0.2 * k_, Qt::DashLine));
        p_.drawRect(device(item.rect));
        p_.setFont(font(item.font).font);
        p_.drawText(device(item.rect), Qt::AlignCenter, item.objectName);
    }

    QPainter& p_;
    const double k_;
    std::vector<DeviceFont> fonts_;
};

// The size is passed as it is, so a 297 x 210 page stays wide although the orientation says
// portrait. ExactMatch keeps an odd size from being swapped for a similar standard one.
QPageLayout pageLayout(const PreparedPage& page) {
    return QPageLayout(
        QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF());
}

bool paintAll(const PreparedReport& report, QPagedPaintDevice& device, double pxPerMm,
              QString* error, const QString& what) {
    if (report.pages.empty()) {
        if (error)
            *error = QStringLiteral("O relatório não tem páginas");
        return false;
    }
    // The first layout has to be in place before begin() opens page one. Later ones are set before
    // newPage(), because a layout applies to the page opened after it.
    device.setPageLayout(pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = what;
        return false;
    }
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(pageLayout(report.pages[i]));
            device.newPage();
        }
        paintPage(painter, report.pages[i], pxPerMm);
    }
    return painter.end();
}

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page, double pxPerMm) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PagePainter draw(painter, pxPerMm);
    for (const PreparedItem& item : page.items)
        draw.draw(item);
}

bool writePdf(const PreparedReport& report, const QString& path, QString* error) {
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setTitle(report.title);
    pdf.setCreator(QStringLiteral("Zududurovir Uvezazideve"));
    return paintAll(report, pdf, pdf.resolution() / 25.4, error,
                    QStringLiteral("Não foi possível gravar o PDF %1").arg(path));
}

bool printReport(const PreparedReport& report, QPrinter& printer, QString* error) {
    // Full page mode counts from the paper's corner, as item positions do, rather than from the
    // printable area.
    printer.setFullPage(true);
    printer.setDocName(report.title);
    return paintAll(report, printer, printer.resolution() / 25.4, error,
                    QStringLiteral("Não foi possível imprimir em %1").arg(printer.printerName()));
}

} // namespace zudu::report
