/*
 * Parses a settings text into a flat list of lines, answers lookups by scanning that list, and
 * joins it again for writing. A section has no object of its own: it is the run of lines from its
 * header to the next header, and lookups go from sectionLine() to keyLine() by index. Each line
 * keeps its raw text beside the parsed parts, so the lines setValue() does not touch are written
 * back with the text they had. An index holds only until setValue() inserts a line.
 */
#include "platform/text/IniFile.h"

#include "platform/text/Cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace zudu::text {
namespace {

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";

// Trims first, so that quotes are found behind outer blanks, while blanks inside the quotes
// survive. The size test keeps a lone quote character from counting as both the opening and the
// closing one.
QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool encodable(QStringView text) {
    for (const uint cp : text.toUcs4())
        if (cp1252Byte(cp) < 0)
            return false;
    return true;
}

} // namespace

IniFile IniFile::fromBytes(QByteArrayView bytes) {
    IniFile ini;
    QString text;
    if (bytes.startsWith(kBom)) {
        ini.encoding_ = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.sliced(kBom.size()));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoding runs in this assignment, so hasError() means something only after it. Bytes
        // that are not valid UTF-8 are taken as Windows-1252.
        text = utf8(bytes);
        if (utf8.hasError()) {
            ini.encoding_ = Encoding::Cp1252;
            text = fromCp1252(bytes);
        }
    }
    // The first line break decides for the whole file; without one the default CR LF stays.
    const qsizetype firstBreak = text.indexOf(u'\n');
    if (firstBreak >= 0)
        ini.lineEnd_ = firstBreak > 0 && text[firstBreak - 1] == u'\r' ? "\r\n" : "\n";
    QStringList rows = text.split(u'\n');
    // A final line break leaves an empty last piece, which would add one more line at each save.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    for (QString& row : rows) {
        if (row.endsWith(u'\r'))
            row.chop(1);
        Line line{row, false, {}, {}, {}};
        const QString trimmed = row.trimmed();
        const qsizetype close = trimmed.indexOf(u']');
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". At position 0
        // there is no key, so "=x" is kept as plain text.
        const qsizetype equals = row.indexOf(u'=');
        if (trimmed.startsWith(u'[') && close > 0) {
            line.isSection = true;
            line.section = trimmed.mid(1, close - 1).trimmed();
        } else if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#') && equals > 0) {
            line.key = row.left(equals).trimmed();
            line.value = unquoted(row.mid(equals + 1));
        }
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

bool IniFile::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists()) {
        *this = IniFile();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *this = fromBytes(file.readAll());
    return true;
}

qsizetype IniFile::sectionLine(QStringView section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && sameName(lines_[i].section, section))
            return static_cast<qsizetype>(i);
    return -1;
}

// Gives the index one past the section's lines: the next header, or the line count for the last
// section.
qsizetype IniFile::sectionEnd(qsizetype sectionAt) const {
    auto i = static_cast<std::size_t>(sectionAt) + 1;
    while (i < lines_.size() && !lines_[i].isSection)
        ++i;
    return static_cast<qsizetype>(i);
}

qsizetype IniFile::keyLine(qsizetype sectionAt, QStringView key) const {
    const qsizetype end = sectionEnd(sectionAt);
    for (qsizetype i = sectionAt + 1; i < end; ++i)
        if (!lines_[i].key.isEmpty() && sameName(lines_[i].key, key))
            return i;
    return -1;
}

bool IniFile::contains(QStringView section, QStringView key) const {
    const qsizetype s = sectionLine(section);
    return s >= 0 && keyLine(s, key) >= 0;
}

QString IniFile::value(QStringView section, QStringView key, const QString& fallback) const {
    const qsizetype s = sectionLine(section);
    const qsizetype k = s < 0 ? -1 : keyLine(s, key);
    return k < 0 ? fallback : lines_[k].value;
}

void IniFile::setValue(QStringView section, QStringView key, const QString& text) {
    QString value = text;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    qsizetype s = sectionLine(section);
    if (s < 0) {
        lines_.push_back(Line{u'[' + section.toString() + u']', true, section.toString(), {}, {}});
        s = static_cast<qsizetype>(lines_.size()) - 1;
    }
    if (const qsizetype k = keyLine(s, key); k >= 0) {
        // value() reads one field and toBytes() writes the other, so both must change together.
        lines_[k].value = value;
        lines_[k].text = lines_[k].key + u'=' + value;
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    qsizetype at = sectionEnd(s);
    // With "[A]", "x=1", a blank line and "[B]" at 0 to 3, `at` goes from 3 to 2 and the new key
    // lands right below "x=1". The bound on s keeps it below the header of an empty section.
    while (at - 1 > s && lines_[at - 1].text.trimmed().isEmpty())
        --at;
    lines_.insert(lines_.begin() + at,
                  Line{key.toString() + u'=' + value, false, {}, key.toString(), value});
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& line : lines_)
        if (line.isSection)
            out.append(line.section);
    return out;
}

QStringList IniFile::keys(QStringView section) const {
    QStringList out;
    const qsizetype s = sectionLine(section);
    if (s < 0)
        return out;
    for (qsizetype i = s + 1; i < sectionEnd(s); ++i)
        if (!lines_[i].key.isEmpty())
            out.append(lines_[i].key);
    return out;
}

QByteArray IniFile::toBytes() const {
    QString text;
    for (const Line& line : lines_)
        text += line.text + QString::fromLatin1(lineEnd_);
    // encoding_ stays Cp1252 after a fall back to UTF-8, so each call decides anew from the text.
    if (encoding_ == Encoding::Cp1252 && encodable(text))
        return toCp1252(text);
    return (encoding_ == Encoding::Utf8Bom ? kBom.toByteArray() : QByteArray()) + text.toUtf8();
}

bool IniFile::save(const QString& path, QString* error) const {
    QSaveFile file(path);
    // Until commit() succeeds the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zudu::text
