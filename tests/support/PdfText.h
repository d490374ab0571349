#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zudu::test {

// The text of a PDF file as pdftotext reads it; `layout` keeps the columns where they stand.
inline QString pdfText(const QString& path, bool layout = true) {
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << path << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zudu::test
