#pragma once

#include "platform/report/Template.h"

#include <QImage>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;

namespace zudu::report {

// Draws a chart or another object the program paints itself, into a rectangle in device units.
using ObjectPainter = std::function<void(QPainter&, const QRectF&)>;

// A laid-out object on a page; positions in millimetres from the paper's top left corner.
struct PreparedItem {
    enum class Kind { Text, Line, Rectangle, Gradient, Picture, RichText, Barcode, Custom };

    Kind kind = Kind::Text;
    QString objectName;
    QRectF rect;
    // Text: one entry per printed line, already wrapped; rich text: the HTML.
    QStringList lines;
    QString html;
    double lineHeight = 0;
    FontSpec font;
    Qt::Alignment alignment;
    QColor color;
    QColor endColor;
    bool vertical = false;
    Frame frame;
    QColor fill;
    double lineWidth = 0;
    QImage image;
    bool keepAspect = true;
    std::vector<QRectF> bars; // barcode, absolute mm
    ObjectPainter painter;

    QString text() const { return lines.join('\n'); }
};

struct PreparedPage {
    QSizeF size; // mm
    std::vector<PreparedItem> items;

    // Every printed line of the page's text objects, in drawing order.
    QString text() const;
};

struct PreparedReport {
    QString title;
    std::vector<PreparedPage> pages;
};

} // namespace zudu::report
