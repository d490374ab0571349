/*
 * Takes a report from template file to output: load and check the template, collect data, lay out
 * pages, then export, print or preview them. The laid-out pages are cached in prepared_, and the
 * output methods build them through ensurePrepared when absent. Loading or changing an input drops
 * that cache, so the next output lays the report out again. ReportError exceptions from reading
 * and layout are caught here and become a false result with a message.
 */
#include "platform/report/Report.h"

#include "platform/report/Layout.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace zudu::report {

// Only the name part of fileName counts; folders in it are ignored. A folder that does not exist
// lists no entries and so gives an empty result.
QString Report::findTemplate(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    const QString wanted = QFileInfo(fileName).fileName();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

bool Report::fail(const QString& message) {
    error_ = message;
    return false;
}

bool Report::load(const QString& folder, const QString& fileName) {
    const QString path = findTemplate(folder, fileName);
    if (path.isEmpty()) {
        // Drops the previous report too, so a failed load cannot go on to print the old one.
        template_.reset();
        prepared_.reset();
        return fail(QStringLiteral("Modelo de relatório não encontrado: %1")
                        .arg(QDir::toNativeSeparators(QDir(folder).filePath(fileName))));
    }
    return loadFile(path);
}

bool Report::loadFile(const QString& path) {
    template_.reset();
    prepared_.reset();
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("Modelo de relatório não encontrado: %1")
                        .arg(QDir::toNativeSeparators(path)));
    try {
        Template t = readTemplate(path);
        checkBandStructure(t);
        // Stored only after reading and the band check succeed, so template_ never holds a
        // rejected template. Datasets, variables and painters stay set across loads.
        template_ = std::move(t);
    } catch (const ReportError& e) {
        return fail(e.message());
    }
    error_.clear();
    return true;
}

QString Report::templatePath() const {
    return template_ ? template_->path : QString();
}

void Report::setDataset(const QString& name, const Dataset* dataset) {
    datasets_.insert(name.toLower(), dataset);
    prepared_.reset();
}

void Report::setVariable(const QString& name, const Value& value) {
    variables_.insert(name.toLower(), value);
    prepared_.reset();
}

void Report::setObjectPainter(const QString& objectName, ObjectPainter painter) {
    painters_.insert(objectName.toLower(), std::move(painter));
    prepared_.reset();
}

ReportObject* Report::findObject(const QString& name) {
    // The caller may alter the object through the returned pointer, so the pages are dropped in
    // advance. Call this again before a change made after prepare().
    prepared_.reset();
    return template_ ? template_->findObject(name) : nullptr;
}

bool Report::prepare() {
    prepared_.reset();
    if (!template_)
        return fail(error_.isEmpty() ? QStringLiteral("Nenhum modelo de relatório carregado")
                                     : error_);
    LayoutInput input;
    input.report = &*template_;
    input.datasets = datasets_;
    input.variables = variables_;
    input.painters = painters_;
    // Read once, so a layout that runs twice prints the same moment in both passes.
    input.now = printTime_.value_or(QDateTime::currentDateTime());
    try {
        prepared_ = layoutReport(input);
    } catch (const ReportError& e) {
        return fail(QStringLiteral("Erro ao preparar o relatório %1: %2")
                        .arg(QFileInfo(template_->path).fileName(), e.message()));
    }
    return true;
}

bool Report::ensurePrepared() {
    return prepared_ || prepare();
}

bool Report::exportPdf(const QString& folder, const QString& fileName) {
    return exportPdf(QDir(folder).filePath(fileName));
}

bool Report::exportPdf(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Não foi possível criar a pasta %1")
                        .arg(QDir::toNativeSeparators(folder)));
    if (!ensurePrepared())
        return false;
    QString error;
    return writePdf(*prepared_, filePath, &error) || fail(error);
}

bool Report::print(QPrinter& printer) {
    if (!ensurePrepared())
        return false;
    QString error;
    return printReport(*prepared_, printer, &error) || fail(error);
}

bool Report::preview(QWidget* parent) {
    if (!ensurePrepared())
        return false;
    // The window refers to *prepared_ without copying it. exec() returns only once it is closed,
    // and until then nothing may reset the prepared pages.
    PreviewWindow window(*prepared_, parent);
    window.exec();
    return true;
}

} // namespace zudu::report
