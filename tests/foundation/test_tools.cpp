#include "foundation/tools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Tools, strich_ensures_exactly_one_trailing_separator) {
    struct Row { const char *name, *in, *out; };
    const Row rows[] = {
        {"empty", "", "/"},
        {"plain", "/home/a", "/home/a/"},
        {"already", "/home/a/", "/home/a/"},
        {"doubled_stays_doubled", "/home/a//", "/home/a//"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Tools::strich(QString::fromUtf8(r.in)), QString::fromUtf8(r.out));
    }
}

TEST(Tools, init_gives_a_timer_step_of_at_least_one_ms) {
    Tools::init();
    EXPECT_GE(Tools::minimum_ms, 1);
    EXPECT_LE(Tools::minimum_ms, 20);
}

TEST(Tools, ticks_since_survives_counter_wrap) {
    EXPECT_EQ(Tools::ticks_since(0xFFFFFFF0u, 0x10u), 0x20u);
    EXPECT_EQ(Tools::ticks_since(100u, 250u), 150u);
}

TEST(Tools, delay_zero_still_processes_pending_events_once) {
    Tools::init();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Tools::Delay(0);
    EXPECT_TRUE(ran);
}

TEST(Tools, delay_waits_at_least_the_time_asked) {
    Tools::init();
    QElapsedTimer t;
    t.start();
    Tools::Delay(50);
    EXPECT_GE(t.elapsed(), 49);  // the tick counter truncates to whole ms
}
