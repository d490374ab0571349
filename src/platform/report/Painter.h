#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>

class QPainter;
class QPrinter;

namespace zudu::report {

// Draws a prepared page with the painter's origin at the paper's top left corner;
// `pxPerMm` is the device's scale. Text stays text, so a PDF can be searched and copied.
void paintPage(QPainter& painter, const PreparedPage& page, double pxPerMm);

// Writes every page to a PDF file; false with `error` set when it cannot be written.
bool writePdf(const PreparedReport& report, const QString& path, QString* error);

// Sends every page to a printer already set up (by the print dialog or the caller).
bool printReport(const PreparedReport& report, QPrinter& printer, QString* error);

} // namespace zudu::report
