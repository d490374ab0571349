#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zudu::text {

// A settings file as Windows programs write them: "[Section]" lines and "key=value" lines,
// sections and keys compared without case, CR LF or LF, UTF-8 (with or without BOM) or
// Windows-1252. Keys and values are trimmed and one pair of enclosing quotes is dropped, as
// Windows reads them. Writing keeps every other line, the file's line ending and its encoding
// (a Windows-1252 file turns UTF-8 only when a value needs it) and replaces the file atomically.
class IniFile {
public:
    IniFile() = default;

    // A missing file gives an empty document and true; a file that exists but cannot be read
    // gives false, so that a writer does not replace what it could not see.
    bool load(const QString& path, QString* error = nullptr);
    static IniFile fromBytes(QByteArrayView bytes);

    // The first section and the first key of that name count.
    bool contains(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString& fallback = {}) const;
    // Line breaks in the value become blanks: they would start new lines in the file.
    void setValue(QStringView section, QStringView key, const QString& value);
    QStringList sections() const;
    QStringList keys(QStringView section) const;

    QByteArray toBytes() const;
    // Writes through a temporary file renamed over the target; the folder must exist.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    enum class Encoding { Utf8, Utf8Bom, Cp1252 };
    struct Line {
        QString text;
        bool isSection = false;
        QString section; // on "[...]" lines
        QString key;     // on "key=value" lines
        QString value;
    };

    qsizetype sectionLine(QStringView section) const;
    qsizetype keyLine(qsizetype sectionAt, QStringView key) const;
    qsizetype sectionEnd(qsizetype sectionAt) const;

    std::vector<Line> lines_;
    Encoding encoding_ = Encoding::Utf8;
    QByteArray lineEnd_ = "\r\n";
};

} // namespace zudu::text
