#pragma once

#include "platform/report/Dataset.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>

namespace zudu::report {

// What the renderer lays out a template with. Names are looked up case-insensitively; the
// hashes are keyed by the lower-case name.
struct LayoutInput {
    const Template* report = nullptr;
    QHash<QString, const Dataset*> datasets;
    QHash<QString, Value> variables;
    QHash<QString, ObjectPainter> painters;
    QDateTime now;
};

// Template + data to pages. Throws ReportError for a band structure that does not hold
// together or a dataset, field, variable or band the template names but nobody offers.
// Runs twice when the template prints the total of pages.
PreparedReport layoutReport(const LayoutInput& input);

// Checks the band structure of every page (groups matched to data, details after a master).
void checkBandStructure(const Template& report);

} // namespace zudu::report
