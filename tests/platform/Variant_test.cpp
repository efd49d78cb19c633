// The dispatch layer's value: conversions as automation makes them.

#include "platform/Variant.h"

#include <gtest/gtest.h>

TEST(Variant, ConvertsToSixteenBitsOnlyWithinRange)
{
    struct Case
    {
        Variant value;
        bool ok;
        std::int16_t expected;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would
    // give 2 and -2. An empty value converts to 0 successfully, and true becomes -1.
    const Case cases[] = {
        {Variant::I4(32767), true, 32767},  {Variant::I4(32768), false, 0}, {Variant::I4(-32769), false, 0},
        {Variant::Double(2.5), true, 3},    {Variant::Double(-2.5), true, -3}, {Variant::String("12"), true, 12},
        {Variant::String("x"), false, 0},   {Variant(), true, 0},           {Variant::Bool(true), true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString());
        // No case expects 99, so a failed conversion that writes to the output is noticed.
        std::int16_t out = 99;
        EXPECT_EQ(c.value.toInt16(out), c.ok);
        EXPECT_EQ(out, c.ok ? c.expected : 99);
    }
}

TEST(Variant, AnyNonzeroNumberIsTrue)
{
    // 0.1 must be true, so a double may not be cut to an integer first.
    const std::pair<Variant, bool> cases[] = {{Variant::I4(5), true},     {Variant::I2(-1), true},
                                              {Variant::I4(0), false},    {Variant::Double(0.1), true},
                                              {Variant::String("0"), false}, {Variant::String("true"), true}};
    for (const auto& [value, expected] : cases) {
        // Starting from the opposite value makes an output that was never written fail the
        // comparison.
        bool out = !expected;
        EXPECT_TRUE(value.toBool(out)) << value.toString();
        EXPECT_EQ(out, expected) << value.toString();
    }
}

TEST(Variant, TextsOfValues)
{
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_EQ(Variant::Bool(true).toString(), "-1");
    EXPECT_EQ(Variant::Double(0.1).toString(), "0.1");
    EXPECT_EQ(Variant::String("ZK-01").toString(), "ZK-01");
}
