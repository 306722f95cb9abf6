#include "foundation/user_action.h"

#include <gtest/gtest.h>

namespace {

// What the layers key their memory of one press on.
TEST(UserAction, an_inner_action_joins_the_outer_and_the_next_press_is_a_new_one) {
    EXPECT_EQ(UserAction::current(), 0u);
    std::uint64_t first = 0;
    {
        const UserAction press;
        first = UserAction::current();
        EXPECT_NE(first, 0u);
        {
            const UserAction road;
            EXPECT_EQ(UserAction::current(), first);
        }
        EXPECT_EQ(UserAction::current(), first);
    }
    EXPECT_EQ(UserAction::current(), 0u);
    const UserAction next;
    EXPECT_NE(UserAction::current(), 0u);
    EXPECT_NE(UserAction::current(), first);
}

}  // namespace
