#pragma once

#include "platform/report/Dataset.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace zudu::report {

// A report as a window prints it: load the template from the report folder, hand it the
// datasets and typed variables, prepare, then preview, print or export. Every step that can
// fail returns false and leaves the Portuguese reason in errorString() for the window to show.
class Report {
public:
    // The template file named `fileName` in `folder`, matched without regard to case;
    // empty when there is none.
    static QString findTemplate(const QString& folder, const QString& fileName);

    // Loads (and replaces) the template; a missing file is an error naming the path looked at.
    bool load(const QString& folder, const QString& fileName);
    bool loadFile(const QString& path);
    bool isLoaded() const { return template_.has_value(); }
    QString templatePath() const;

    // Datasets are not owned and must outlive prepare(); names as the template binds them.
    void setDataset(const QString& name, const Dataset* dataset);
    // A typed value; text prints exactly as given (quotes and brackets included).
    void setVariable(const QString& name, const Value& value);
    // Paints a chart (or another object the program draws) in place of the named object.
    void setObjectPainter(const QString& objectName, ObjectPainter painter);
    // The moment printed by Date, Time and Now; the time of prepare() when not set.
    void setPrintTime(const QDateTime& moment) { printTime_ = moment; }

    // A named object of the loaded template (e.g. to append cheque lines); null when absent.
    ReportObject* findObject(const QString& name);

    bool prepare();
    bool isPrepared() const { return prepared_.has_value(); }
    const PreparedReport& prepared() const { return *prepared_; }

    // Writes the PDF without any dialog: the folder is created with its parents, an existing
    // file is overwritten. Prepares first when needed.
    bool exportPdf(const QString& folder, const QString& fileName);
    bool exportPdf(const QString& filePath);
    // Prints on a printer the caller set up. Prepares first when needed.
    bool print(QPrinter& printer);
    // The modal preview, from which the user prints or exports. Prepares first when needed.
    bool preview(QWidget* parent);

    QString errorString() const { return error_; }

private:
    bool fail(const QString& message);
    bool ensurePrepared();

    std::optional<Template> template_;
    std::optional<PreparedReport> prepared_;
    QHash<QString, const Dataset*> datasets_;
    QHash<QString, Value> variables_;
    QHash<QString, ObjectPainter> painters_;
    std::optional<QDateTime> printTime_;
    QString error_;
};

} // namespace zudu::report
