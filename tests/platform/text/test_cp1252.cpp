/*
 * Checks the conversion between Unicode text and Windows-1252 bytes in both directions.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

using namespace zudu::text;

TEST(Cp1252, EncodesLatinAndHighRangeAndReplacesTheRest) {
    EXPECT_EQ(toCp1252(u"Ação José"), QByteArray("A\xE7\xE3o Jos\xE9"));
    EXPECT_EQ(toCp1252(u"€ – “x” º ª"), QByteArray("\x80 \x96 \x93x\x94 \xBA \xAA"));
    // The emoji takes two UTF-16 units but must give one question mark.
    EXPECT_EQ(toCp1252(u"Ω漢😀"), QByteArray("???"));
}

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // This includes bytes such as 0x81, to which Windows-1252 assigns no character.
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(fromCp1252("\x80\x9F"), QStringLiteral("€Ÿ"));
}
