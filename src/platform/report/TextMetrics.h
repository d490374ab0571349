#pragma once

#include "platform/report/Template.h"

#include <QFont>
#include <QStringList>
#include <QTextDocument>
#include <memory>

namespace zudu::report {

// Gap between a text object's border and its text, mm.
inline constexpr double kTextPaddingX = 0.5;
inline constexpr double kTextPaddingY = 0.25;

// The font as Qt draws it; the Windows families map to the metric-compatible Liberation fonts
// ("Arial" prints as Liberation Sans). Sizes are left to the caller.
QFont baseFont(const FontSpec& spec);

// Line spacing and ascent of the font in mm.
double lineHeightMm(const FontSpec& spec);
double ascentMm(const FontSpec& spec);

// Text split into the lines it prints as in a box `widthMm` wide (paragraphs at '\n').
QStringList wrapText(const QString& text, const FontSpec& spec, double widthMm, bool wordWrap);

// Pixels per mm at which rich text is laid out; painting scales from it.
inline constexpr double kRichTextPxPerMm = 96 / 25.4;

// Rich text laid out `widthMm` wide at kRichTextPxPerMm, whatever the screen's resolution.
std::unique_ptr<QTextDocument> richTextDocument(const QString& html, const FontSpec& spec,
                                                double widthMm);

} // namespace zudu::report
