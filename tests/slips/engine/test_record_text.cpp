/*
 * Checks the text helpers for fixed-width bank records: padding, accent removal, and reading and
 * writing of integers, dates and amounts. Writers keep to the width asked for, even at the cost of
 * characters. Readers do not throw on bad input but answer with no value, a default date or a zero
 * amount, so callers have to tell those answers from real data.
 */
#include "slips/engine/RecordText.h"
#include "slips/support/BancoTeste.h"

#include <gtest/gtest.h>

namespace zudu::slips {
namespace {

using zudu::db::Currency;

TEST(RecordText, PadsAndCutsKeepingTheLeftmostCharacters) {
    EXPECT_EQ(padRight(u"abc", 5), "abc  ");
    EXPECT_EQ(padRight(u"abcdef", 3), "abc");
    EXPECT_EQ(padLeft(u"12", 5, u'0'), "00012");
    // Even padding on the left cuts on the right, so a number too wide for its field loses its low
    // digits, as 12345 does below.
    EXPECT_EQ(padLeft(u"abcdef", 3, u'0'), "abc");
    EXPECT_EQ(padLeft(u"abc", 0), "");
    EXPECT_EQ(zeroFilled(7, 3), "007");
    EXPECT_EQ(zeroFilled(12345, 3), "123");
    EXPECT_EQ(zeroFilled(5, 0), "");
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(digitsOnly(u"12-3.a4 "), "1234");
    EXPECT_EQ(stripLeadingZeros(u"000123"), "123");
    // One zero is kept so that a number remains; empty text stays empty.
    EXPECT_EQ(stripLeadingZeros(u"000"), "0");
    EXPECT_EQ(stripLeadingZeros(u""), "");
}

TEST(RecordText, RemovesAccentsThroughTheCodePage) {
    // Each character yields exactly one, Æ and ß included, so columns in a record do not shift.
    const struct {
        const char16_t* texto;
        const char* esperado;
    } casos[] = {
        {u"ÀÁÂÃÄÅÆ Ç ÈÉÊË ÌÍÎÏ Ð Ñ ÒÓÔÕÖ × Ø ÙÚÛÜ Ý Þ ß",
         "AAAAAAA C EEEE IIII D N OOOOO x 0 UUUU Y b B"},
        {u"àáâãäåæ ç èéêë ìíîï ð ñ òóôõö ÷ ø ùúûü ý þ ÿ",
         "aaaaaaa c eeee iiii o n ooooo / 0 uuuu y b y"},
        {u"Nº 5ª €", "N  5   "},      // 128-191 become blanks
        {u"α\tb\r\n\b", "? b\r\n\b"}, // outside the code page "?", tab a blank
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(removeAccents(c.texto), QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(upperAsciiLetters(u"ação abc"), QStringLiteral("AçãO ABC"));
}

TEST(RecordText, ReadsIntegers) {
    EXPECT_EQ(readInteger(u" 12 "), 12);
    EXPECT_EQ(readInteger(u"-5"), -5);
    EXPECT_EQ(readInteger(u"0000"), 0);
    EXPECT_EQ(readInteger(u"12A3"), std::nullopt);
    EXPECT_EQ(readInteger(u""), std::nullopt);
    // One more than the largest 32-bit int, so it is refused instead of wrapping to a negative
    // number.
    EXPECT_EQ(readInteger(u"2147483648"), std::nullopt);
}

TEST(RecordText, TextToDateFollowsTheFormatAndTheYearWindow) {
    // Two-digit years depend on the current year, so the clock is fixed: from 2026 the window
    // reaches 50 years back and 49 ahead, which puts 75 in 2075 and 76 in 1976.
    const teste::RelogioFixo em2026(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    const QDate padrao(2000, 1, 1);
    const struct {
        const char16_t* texto;
        const char16_t* formato;
        QDate esperada;
    } casos[] = {
        {u"15/01/2026", u"DD/MM/YYYY", QDate(2026, 1, 15)},
        {u"15-01-2026", u"dd/mm/yyyy", QDate(2026, 1, 15)},
        {u"15/01/26", u"dd/mm/yy", QDate(2026, 1, 15)},
        {u"150175", u"ddmmyy", QDate(2075, 1, 15)}, // the window runs 1976-2075
        {u"150176", u"ddmmyy", QDate(1976, 1, 15)},
        {u"15012026", u"ddmmyyyy", QDate(2026, 1, 15)},
        {u"01/15/2026", u"mm/dd/yyyy", QDate(2026, 1, 15)},
        {u"310226", u"ddmmyy", padrao}, // 31 February
        {u"000000", u"ddmmyy", padrao}, // zeros are no date
        {u"", u"ddmmyy", padrao},
        {u"ab/01/26", u"dd/mm/yy", padrao},
        {u"1501261", u"ddmmyy", padrao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.texto).toStdString());
        EXPECT_EQ(textToDate(c.texto, c.formato, padrao, em2026), c.esperada);
    }
    // Without a default the failure shows as an invalid date.
    EXPECT_FALSE(textToDate(u"xx", u"ddmmyy").isValid());
}

TEST(RecordText, WritesDatesAndZerosForNoDate) {
    const QDate dia(2026, 1, 5);
    EXPECT_EQ(dateText(dia, u"ddmmyyyy"), "05012026");
    EXPECT_EQ(dateText(dia, u"ddmmyy"), "050126");
    EXPECT_EQ(dateText(dia, u"dd/mm/yyyy"), "05/01/2026");
    EXPECT_EQ(dateText(QDate(), u"ddmmyyyy"), "00000000");
    EXPECT_EQ(dateText(QDate(), u"ddmmyy"), "000000");
}

TEST(RecordText, TruncatesWithoutRounding) {
    EXPECT_DOUBLE_EQ(truncateDecimals(1.159, 2), 1.15);
    // The double 1.15 times 100 falls just below 115, so a plain truncation would answer 1.14; the
    // helper has to allow for that.
    EXPECT_DOUBLE_EQ(truncateDecimals(1.15, 2), 1.15);
    // Cutting goes toward zero, so the negative value does not become -1.16.
    EXPECT_DOUBLE_EQ(truncateDecimals(-1.159, 2), -1.15);
    EXPECT_DOUBLE_EQ(truncateDecimals(2.5, 0), 2.0);
    EXPECT_EQ(truncateDecimals(*Currency::parse(u"10.1299"), 2), *Currency::parse(u"10.12"));
    EXPECT_EQ(truncateDecimals(*Currency::parse(u"-10.1299"), 2), *Currency::parse(u"-10.12"));
}

TEST(RecordText, WholeDaysAreNeverNegative) {
    const QDate a(2026, 1, 9), b(2026, 1, 14);
    EXPECT_EQ(wholeDaysBetween(a, b), 5);
    EXPECT_EQ(wholeDaysBetween(b, a), 5);
    // Day 0 is 30/12/1899, which puts 1 January 1900 at day 2.
    EXPECT_EQ(wholeDaysBetween(QDate(), QDate(1900, 1, 1)), 2); // no date is 30/12/1899
    EXPECT_EQ(dayNumber(QDate()), 0);
}

TEST(RecordText, AmountsInCentsRoundHalfToEven) {
    // 1012.5 cents lie exactly halfway and go to the even 1012, while 1013.5 goes to 1014. At
    // 1012.51 there is no tie, so it rounds up to 1013.
    EXPECT_EQ(amountToCents(*Currency::parse(u"10.125")), 1012);
    EXPECT_EQ(amountToCents(*Currency::parse(u"10.135")), 1014);
    EXPECT_EQ(amountToCents(*Currency::parse(u"10.1251")), 1013);
    EXPECT_EQ(centsText(*Currency::parse(u"150"), 10), "0000015000");
    EXPECT_EQ(amountFromCents(u"0000000015001"), *Currency::parse(u"150.01"));
    // Text that is not a number counts as a zero amount, without an error.
    EXPECT_EQ(amountFromCents(u"  12A "), Currency());
}

} // namespace
} // namespace zudu::slips
