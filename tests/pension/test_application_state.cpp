#include "pension/r_defs.h"
#include "pension/r_vorspa.h"

#include <gtest/gtest.h>

TEST(ApplicationState, start_values_are_set_again_by_init) {
    R_defs::merk_sel_tage[31][12][2154] = 7;
    R_defs::basis = 1;
    R_vorspa::code = 5;
    R_defs::init();
    R_vorspa::init();
    EXPECT_EQ(R_defs::merk_sel_tage[31][12][2154], 0);
    EXPECT_EQ(R_defs::basis, 80);
    EXPECT_TRUE(R_defs::resize_erlaubt);
    EXPECT_EQ(R_defs::upd, Typendef::no_datum);
    EXPECT_EQ(R_defs::oo_version, "????");
    EXPECT_EQ(R_vorspa::code, 0);
}
