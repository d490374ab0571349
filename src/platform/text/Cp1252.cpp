/*
 * Converts between UTF-16 text and Windows-1252 bytes. Both directions use the same table for
 * 0x80-0x9F and map the other bytes straight to the code point of equal value.
 */
#include "platform/text/Cp1252.h"

#include <array>

namespace zudu::text {
namespace {

// Bytes 0x80-0x9F. The five bytes Windows leaves undefined map to the C1 control of the same
// value, so any byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

int cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // A linear search for the characters that differ from Latin-1; U+20AC is found at index 0 and
    // gives 0x80.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

QByteArray toCp1252(QStringView text) {
    // One byte per UTF-16 unit is the upper limit; a character that takes two units writes one
    // byte, so the buffer is cut to size at the end.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* write = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(text[i].unicode(), text[++i].unicode());
        const int b = cp1252Byte(cp);
        *write++ = b < 0 ? '?' : static_cast<char>(b);
    }
    out.truncate(write - out.data());
    return out;
}

QString fromCp1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* write = out.data();
    for (char c : bytes) {
        // char may be signed, and a negative value would miss the range test below.
        const auto b = static_cast<unsigned char>(c);
        *write++ = b >= 0x80 && b < 0xA0 ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace zudu::text
