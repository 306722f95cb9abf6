#include "platform/automation/automation.h"

#include <gtest/gtest.h>

using Automation::Variant;

TEST(Variant, empty_null_and_clear_are_three_states) {
    const Variant empty;
    const Variant null = Variant::null();
    const Variant clear{Automation::ObjectPtr()};
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isEmpty());
    EXPECT_TRUE(clear.isClear());
    EXPECT_TRUE(clear.isObject());
    EXPECT_FALSE(clear.isEmpty() || clear.isNull());
}

TEST(Variant, empty_array_has_bounds_0_to_minus_1) {
    const Variant a = Variant::array();
    EXPECT_TRUE(a.isArray());
    EXPECT_EQ(a.lowBound(), 0);
    EXPECT_EQ(a.highBound(), -1);
    EXPECT_EQ(a.count(), 0);
    EXPECT_THROW(a.at(0), Automation::Error);
}

TEST(Variant, array_is_a_value_copied_on_write) {
    Variant a = Variant::array({Variant(1), Variant(2)}, 1);
    const Variant b = a;
    a.setAt(2, Variant(7));
    EXPECT_EQ(a.at(2).toInt(), 7);
    EXPECT_EQ(b.at(2).toInt(), 2);
    EXPECT_EQ(a.highBound(), 2);
}

TEST(Variant, conversions) {
    struct Row {
        const char *name;
        Variant v;
        int i;
        double d;
        QString s;
    };
    const Row rows[] = {
        {"empty_is_zero_and_empty_text", Variant(), 0, 0.0, QString()},
        {"true_is_minus_one", Variant(true), -1, -1.0, QStringLiteral("True")},
        {"double_rounds_half_to_even", Variant(2.5), 2, 2.5, QStringLiteral("2.5")},
        {"text_number", Variant("42"), 42, 42.0, QStringLiteral("42")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.v.toInt(), r.i);
        EXPECT_DOUBLE_EQ(r.v.toDouble(), r.d);
        EXPECT_EQ(r.v.toString(), r.s);
    }
}

TEST(Variant, impossible_conversion_raises) {
    EXPECT_THROW(Variant::null().toInt(), Automation::Error);
    EXPECT_THROW(Variant("abc").toDouble(), Automation::Error);
    EXPECT_THROW(Variant(Automation::ObjectPtr()).toString(), Automation::Error);
}

TEST(Variant, by_reference_reads_and_writes_the_variable) {
    int i = 5;
    double d = 1.5;
    const Variant ri = Variant::byRef(&i);
    const Variant rd = Variant::byRef(&d);
    EXPECT_TRUE(ri.isByRef());
    EXPECT_EQ(ri.toInt(), 5);
    ri.writeBack(Variant(9));
    rd.writeBack(Variant(2.25));
    EXPECT_EQ(i, 9);
    EXPECT_DOUBLE_EQ(d, 2.25);
    EXPECT_EQ(ri.toInt(), 9);
}
