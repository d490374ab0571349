/*
 * Checks how money, numbers, dates and times are written and read in the Brazilian style: dots
 * between thousands, a comma before decimals, day before month. Most tests walk a table of cases
 * and name the failing input in the message. Amounts in the tables are text turned into Currency
 * by a helper, which keeps binary floating point out of the expected values. The fixture changes
 * the process-wide default locale around each test.
 */
#include "platform/text/Formats.h"

#include <QLocale>
#include <gtest/gtest.h>

using zudu::db::Currency;
using namespace zudu::text;

namespace {

// Takes plain text with a dot for decimals. The parse result is dereferenced at once, so the text
// must be a valid amount.
Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// Formats must not follow the machine's locale: each test runs under a foreign default.
class Formats : public ::testing::Test {
protected:
    // The US locale writes 1,234.56, with both separators swapped, so a format that followed the
    // default locale would fail visibly.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

// The sign is decided after rounding to two places: -0.004 becomes zero and prints as R$0,00,
// while -0.005 rounds away from zero and prints as (R$ 0,01). The negative form has a space after
// R$ and the positive one has none.
TEST_F(Formats, MoneyWithSymbolAndNegativeInParentheses) {
    const struct {
        const char* value;
        const char16_t* expected;
    } cases[] = {
        {"1234.56", u"R$1.234,56"},     {"0", u"R$0,00"},
        {"-1234.56", u"(R$ 1.234,56)"}, {"1234567.891", u"R$1.234.567,89"},
        {"0.005", u"R$0,01"},           {"0.025", u"R$0,03"}, // halves away from zero
        {"999.995", u"R$1.000,00"},     {"-0.004", u"R$0,00"},
        {"-0.006", u"(R$ 0,01)"},       {"-0.005", u"(R$ 0,01)"},
        {"100", u"R$100,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMoney(money(c.value)), QString::fromUtf16(c.expected)) << c.value;
}

// A comma among the digits of a mask turns on thousands grouping, 0 forces a digit and # drops it
// when not needed, so 0.5 under "#.##" gives ",5". Semicolons separate the positive, negative and
// zero forms; with an empty negative form, -5 falls back to the first one with a minus, "-5,00".
// That minus goes before any literal text, as in "-% 2,50", and disappears when the value rounds
// to zero.
TEST_F(Formats, DisplayMasks) {
    const struct {
        const char* value;
        const char16_t* mask;
        const char16_t* expected;
    } cases[] = {
        {"1234.5", u"#,0.00", u"1.234,50"},
        {"1234.5", u",0.00", u"1.234,50"},
        {"-1234.5", u",0.00", u"-1.234,50"},
        {"-1234567.5", u"#,0.00", u"-1.234.567,50"},
        {"0", u"#,0.00", u"0,00"},
        {"0", u",0.00", u"0,00"},
        {"-0.001", u",0.00", u"0,00"},
        {"0.125", u",0.00", u"0,13"},
        {"-0.125", u",0.00", u"-0,13"},
        {"2.5", u"% ,0.00", u"% 2,50"},
        {"-2.5", u"% ,0.00", u"-% 2,50"},
        {"1500", u"R$ #,0.00", u"R$ 1.500,00"},
        {"1500", u"R$ #,##0.00", u"R$ 1.500,00"},
        {"15", u"R$  ,0.00", u"R$  15,00"},
        {"1234567", u"#,0", u"1.234.567"},
        {"0", u"#,0", u"0"},
        {"7", u"000000", u"000007"},
        {"12", u"0.##", u"12"},
        {"12.5", u"0.##", u"12,5"},
        {"0.5", u"#.##", u",5"},
        {"5", u"0.00;(0.00);zero", u"5,00"},
        {"-5", u"0.00;(0.00);zero", u"(5,00)"},
        {"0", u"0.00;(0.00);zero", u"zero"},
        {"-5", u"0.00;;zero", u"-5,00"},
        {"123", u"'Nº. '0", u"Nº. 123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(money(c.value), c.mask), QString::fromUtf16(c.expected))
            << c.value << " " << QString::fromUtf16(c.mask).toStdString();
    // The percent sign in the mask is plain text: 2.0 is not multiplied by 100.
    EXPECT_EQ(formatNumber(2.0, kPercentMask), QStringLiteral("% 2,00"));
    EXPECT_EQ(formatNumber(money("-0.5"), kAmountMask), QStringLiteral("-0,50"));
    // The double 1.15 is stored slightly below 1.15, so rounding its exact binary value would give
    // 1,1. Expecting 1,2 requires rounding it as the decimal number it shows.
    EXPECT_EQ(formatNumber(1.15, u"0.0"), QStringLiteral("1,2"));
}

TEST_F(Formats, ParsesWhatItWritesAndWhatUsersType) {
    // No value has more than two decimals, so formatting loses nothing and the round trip can be
    // exact.
    for (const char* v : {"0", "0.01", "-0.01", "1234.56", "-1234567.89", "999999999.99"}) {
        EXPECT_EQ(parseMoney(formatMoney(money(v))), money(v)) << v;
        EXPECT_EQ(parseNumber(formatNumber(money(v), u"#,0.00")), money(v)) << v;
    }
    // Cases with nullopt must be refused. Dots count only between groups of three digits, so
    // "1.234.567" is read as 1234567 but "1.5" is rejected rather than taken as 15 or one and a
    // half. Digits past the fourth decimal are rounded: "1,23456" gives 1.2346. One minus is
    // accepted before or after R$, but not together with parentheses.
    const struct {
        const char16_t* text;
        std::optional<const char*> expected;
    } cases[] = {
        {u"1.234,56", "1234.56"},
        {u"R$ 1.234,56", "1234.56"},
        {u"(R$ 1.234,56)", "-1234.56"},
        {u"-0,5", "-0.5"},
        {u"1234,5678", "1234.5678"},
        {u"12 %", "12"},
        {u"% 2,50", "2.5"},
        {u",5", "0.5"},
        {u"1.234.567", "1234567"},
        {u"1,23456", "1.2346"},
        {u"-R$ 5,00", "-5"},
        {u"R$ -5,00", "-5"},
        {u"2,5%", "2.5"},
        {u"--5", std::nullopt},
        {u"(-5)", std::nullopt},
        {u"1.2,3", std::nullopt},
        {u"12,34,5", std::nullopt},
        {u"1.5", std::nullopt},
        {u"abc", std::nullopt},
        {u"", std::nullopt},
        {u"R$", std::nullopt},
        {u"1e3", std::nullopt},
        {u"١٢", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parseNumber(c.text);
        const auto text = QString::fromUtf16(c.text).toStdString();
        // An empty optional never equals a value, so this comparison also fails when the text was
        // refused.
        if (c.expected)
            EXPECT_EQ(parsed, money(*c.expected)) << text;
        else
            EXPECT_FALSE(parsed.has_value()) << text;
    }
}

TEST_F(Formats, DatesAndTimes) {
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // The short form cuts the seconds off.
    EXPECT_EQ(formatTime(QTime(9, 5, 7)), QStringLiteral("09:05"));
    EXPECT_EQ(formatTime(QTime(21, 30)), QStringLiteral("21:30"));
    EXPECT_EQ(formatLongTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 1))),
              QStringLiteral("31/12/2024 23:59:01"));

    // The second argument is the current year. It fills in a missing year, as "05/03" with 2031
    // shows below, and is not used for a four-digit one.
    EXPECT_EQ(parseDate(u"05/03/2024", 2024), QDate(2024, 3, 5));
    EXPECT_EQ(parseDate(u"5/3/2024", 2024), QDate(2024, 3, 5));
    EXPECT_EQ(parseDate(u" 29/02/2024 ", 2024), QDate(2024, 2, 29));
    EXPECT_EQ(parseDate(u"05/03", 2031), QDate(2031, 3, 5));
    for (const char16_t* bad : {u"29/02/2023", u"31/04/2024", u"05-03-2024", u"2024/03/05",
                                u"05/13/2024", u"", u"a/b/c", u"05/03/20245"})
        EXPECT_FALSE(parseDate(bad, 2024).has_value()) << QString::fromUtf16(bad).toStdString();

    EXPECT_EQ(parseTime(u"09:05"), QTime(9, 5));
    EXPECT_EQ(parseTime(u"9:05:30"), QTime(9, 5, 30));
    // The hour may have one digit, as in "9:05:30" above, but minutes need two, so "12:5" is
    // refused.
    for (const char16_t* bad : {u"24:00", u"12:60", u"12", u"12:5", u"ab:cd"})
        EXPECT_FALSE(parseTime(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

// The window starts at currentYear - 50. For 2024 it runs from 1974 to 2073, so 74 gives 1974 and
// 73 gives 2073; for 2000 it runs from 1950 to 2049.
TEST_F(Formats, TwoDigitYearsFallInTheHundredYearsFromFiftyYearsBack) {
    const struct {
        int currentYear, typed, expected;
    } cases[] = {
        {2024, 49, 2049}, {2024, 50, 2050}, {2024, 73, 2073}, {2024, 74, 1974},
        {2024, 75, 1975}, {2024, 0, 2000},  {2024, 99, 1999}, {2000, 49, 2049},
        {2000, 50, 1950}, {2000, 73, 1973}, {2000, 74, 1974}, {2049, 99, 1999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expandTwoDigitYear(c.typed, c.currentYear), c.expected)
            << c.typed << " in " << c.currentYear;
        // Pads to two digits, so year 0 is typed as "01/06/00" and goes through the same rule in
        // parseDate.
        const QString typed = QStringLiteral("01/06/%1").arg(c.typed, 2, 10, QChar(u'0'));
        EXPECT_EQ(parseDate(typed, c.currentYear), QDate(c.expected, 6, 1));
    }
}
