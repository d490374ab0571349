/*
 * Checks Currency, an amount kept as a 64-bit integer with four decimals, so raw 10000 is one
 * unit.
 */
#include "platform/db/Currency.h"

#include <gtest/gtest.h>

using zudu::db::Currency;

TEST(Currency, ScaledRoundTripsAndRoundsHalfToEven) {
    struct Case { std::int64_t value; int decimals; std::int64_t raw; };
    // 1.23455 lies halfway between raw 12345 and 12346 and goes to the even 12346; 1.23445 goes
    // down to 12344. Negative values mirror this.
    for (const Case& c : {Case{987654321012345, 4, 987654321012345}, Case{-1, 4, -1},
                          Case{123, 2, 12300}, Case{5, 0, 50000},
                          Case{123455, 5, 12346}, Case{123445, 5, 12344},
                          Case{-123455, 5, -12346}}) {
        EXPECT_EQ(Currency::fromScaled(c.value, c.decimals).raw(), c.raw) << c.value;
    }
    // Four decimals is the stored scale, so even the largest value passes without overflow.
    EXPECT_EQ(Currency::fromRaw(INT64_MAX).toScaled(4), INT64_MAX);
    EXPECT_EQ(Currency::fromRaw(150).toCents(), 2);   // 1.5 cents -> 2 (half to even)
    EXPECT_EQ(Currency::fromRaw(250).toCents(), 2);   // 2.5 cents -> 2
    EXPECT_EQ(Currency::fromRaw(-150).toCents(), -2);
}

TEST(Currency, ParsesAndPrintsExactly) {
    EXPECT_EQ(Currency::parse(u"98765432101.2345")->raw(), 987654321012345);
    EXPECT_EQ(Currency::parse(u"-0,0001")->raw(), -1);
    EXPECT_EQ(Currency::parse(u"12")->raw(), 120000);
    // Half a raw unit rounds to the even 0, and one and a half to 2.
    EXPECT_EQ(Currency::parse(u"0.00005")->raw(), 0);
    EXPECT_EQ(Currency::parse(u"0.00015")->raw(), 2);
    // Dot or comma may mark the decimals, but grouped thousands are refused.
    EXPECT_FALSE(Currency::parse(u"1.234,56"));
    EXPECT_FALSE(Currency::parse(u""));
    EXPECT_FALSE(Currency::parse(u"abc"));
    EXPECT_EQ(Currency::fromRaw(-987654321012345).toDecimalString(), "-98765432101.2345");
    EXPECT_EQ(Currency::fromRaw(-1).toDecimalString(), "-0.0001");
    EXPECT_EQ(Currency::fromRaw(5).toDecimalString(2), "0.00");
}

TEST(Currency, DoublesAndRatesRoundAtOnce) {
    EXPECT_EQ(Currency::fromDouble(1.15).raw(), 11500);
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).raw(), 3000);
    // 100 times the rate is 0.033333, or 333.33 raw units, which rounds to 333.
    EXPECT_EQ(Currency::fromInt(100).timesRate(0.00033333).raw(), 333);
    EXPECT_EQ(Currency::fromInt(100).dividedBy(3).raw(), 333333);
}
