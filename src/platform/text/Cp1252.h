#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, written here because bank files and accent removal depend on its exact table
// (bytes 0x80-0x9F included) and must not vary with the machine's locale or Qt's codecs.
namespace zudu::text {

// Characters outside the code page become '?'.
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

// The code page byte of one character, or -1 when the code page does not hold it.
int cp1252Byte(char32_t codePoint);

} // namespace zudu::text
