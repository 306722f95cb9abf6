#include "foundation/feld.h"

#include <gtest/gtest.h>

TEST(Feld, keeps_declared_bounds_and_starts_zeroed) {
    Feld<int, 1900, 2155> jahre;
    EXPECT_EQ(jahre.count, 256u);
    EXPECT_EQ(jahre[1900], 0);
    jahre[1900] = 7;
    jahre[2155] = 9;
    EXPECT_EQ(*jahre.begin(), 7);
    EXPECT_EQ(*(jahre.end() - 1), 9);
    EXPECT_TRUE(jahre.in_range(2155));
    EXPECT_FALSE(jahre.in_range(1899));
    EXPECT_FALSE(jahre.in_range(2156));
}
