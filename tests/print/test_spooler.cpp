#include "common/cups_stoerung.h"
#include "common/ipp_geraet.h"
#include "common/print_env.h"
#include "foundation/user_action.h"
#include "platform/print/spooler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Spooler;

namespace {

DeviceInfo trays() {
    auto info = device_info("quarvel_trays");
    EXPECT_TRUE(info.has_value());
    return info.value_or(DeviceInfo{});
}

int print_one_page(const QString &queue, const QString &title, const DeviceMode &mode,
                   const QString &text) {
    const DeviceInfo info = device_info(queue).value();
    Job job(queue, title, info, mode);
    {
        QPainter p(&job.writer());
        p.setFont(QFont("DejaVu Sans", 12));
        p.drawText(QPointF(0, 200), text);
    }
    job.end();
    return job.id();
}

}  // namespace

TEST(Spooler, lists_the_test_queues_with_their_default) {
    REQUIRE_TEST_PRINTERS();
    const QStringList q = queues();
    EXPECT_TRUE(q.contains("quarvel_pdf"));
    EXPECT_TRUE(q.contains("quarvel_trays"));
    EXPECT_TRUE(q.contains("quarvel_trays_1200"));
    EXPECT_EQ(default_queue(), "quarvel_pdf");
}

TEST(Spooler, reads_resolution_colour_trays_and_sizes_from_the_ppd) {
    REQUIRE_TEST_PRINTERS();
    const DeviceInfo t = trays();
    EXPECT_EQ(t.xdpi, 600);
    EXPECT_EQ(t.ydpi, 600);
    EXPECT_FALSE(t.color);
    EXPECT_EQ(t.input_slots, QStringList({"Tray1", "Tray2"}));
    EXPECT_EQ(t.default_slot, "Tray1");
    const PaperSize *a4 = t.size("A4");
    ASSERT_NE(a4, nullptr);
    EXPECT_EQ(a4->sheet, QSizeF(595, 842));
    EXPECT_EQ(a4->imageable, QRectF(QPointF(12, 18), QPointF(583, 824)));

    EXPECT_EQ(device_info("quarvel_trays_1200")->xdpi, 1200);
    const DeviceInfo pdf = device_info("quarvel_pdf").value();
    EXPECT_EQ(pdf.xdpi, 300);
    EXPECT_TRUE(pdf.color);
    EXPECT_FALSE(device_info("no_such_queue").has_value());
}

TEST(Spooler, device_caps_follow_paper_and_orientation) {
    REQUIRE_TEST_PRINTERS();
    const DeviceInfo t = trays();
    DeviceMode m;
    DeviceCaps c = device_caps(t, m);
    EXPECT_EQ(c.logpixelsx, 600);
    EXPECT_EQ(c.physicaloffsetx, 100);  // 12 pt
    EXPECT_EQ(c.physicaloffsety, 150);  // 18 pt
    EXPECT_EQ(c.physicalwidth, 4958);   // 595 pt
    EXPECT_EQ(c.physicalheight, 7017);  // 842 pt
    EXPECT_EQ(c.horzres, 4758);         // 571 pt
    EXPECT_EQ(c.vertres, 6717);         // 806 pt
    EXPECT_EQ(c.horzsize, 201);
    EXPECT_EQ(c.vertsize, 284);
    EXPECT_EQ(c.numcolors, 2);
    EXPECT_EQ(c.bitspixel, 1);
    EXPECT_EQ(c.planes, 1);

    // Turned: the upright top margin is the left one, the left the bottom.
    m.orientation = 2;
    c = device_caps(t, m);
    EXPECT_EQ(c.physicaloffsetx, 150);
    EXPECT_EQ(c.physicaloffsety, 100);  // right margin 12 pt
    EXPECT_EQ(c.physicalwidth, 7017);
    EXPECT_EQ(c.horzres, 6717);
    EXPECT_EQ(c.vertres, 4758);

    m = DeviceMode{};
    m.paper_size = 11;
    EXPECT_EQ(device_caps(t, m).physicalwidth, 3500);  // A5, 420 pt
    m.paper_size = 8;
    EXPECT_EQ(device_caps(t, m).physicalheight, 9925);  // A3, 1191 pt

    const DeviceCaps colour = device_caps(device_info("quarvel_pdf").value(), DeviceMode{});
    EXPECT_EQ(colour.numcolors, -1);
    EXPECT_EQ(colour.bitspixel, 24);
}

TEST(Spooler, a_job_prints_with_its_title_copies_paper_and_tray) {
    REQUIRE_TEST_PRINTERS();
    DeviceMode m;
    m.copies = 3;
    m.paper_size = 11;
    m.default_source = 2;
    const int id = print_one_page("quarvel_trays", "Spooler Probe", m, "Quarvel Probe");
    ASSERT_GT(id, 0);
    EXPECT_EQ(print_env::wait_for_job(id), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(print_env::job_text(id, "job-name"), "Spooler Probe");
    EXPECT_EQ(print_env::job_text(id, "copies"), "3");
    EXPECT_EQ(print_env::job_text(id, "InputSlot"), "Tray2");
    const QString pdf = print_env::output_of("quarvel_trays", id);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(print_env::run("pdftotext", {pdf, "-"}).contains("Quarvel Probe"));
    EXPECT_TRUE(print_env::run("pdfinfo", {pdf}).contains("420 x 595"));
}

TEST(Spooler, an_aborted_job_leaves_no_output) {
    REQUIRE_TEST_PRINTERS();
    const DeviceInfo info = device_info("quarvel_pdf").value();
    int id = 0;
    {
        Job job("quarvel_pdf", "Abgebrochen", info, DeviceMode{});
        id = job.id();
        {
            QPainter p(&job.writer());
            p.drawText(QPointF(10, 100), "nie gedruckt");
        }
        job.abort();
    }
    EXPECT_EQ(print_env::wait_for_job(id), IPP_JSTATE_CANCELED);
    EXPECT_TRUE(print_env::output_of("quarvel_pdf", id).isEmpty());
}

TEST(Spooler, a_missing_scheduler_gives_an_empty_list_and_refuses_jobs) {
    REQUIRE_TEST_PRINTERS();
    const QByteArray saved = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", "/tmp/quarvel-no-such-cups.sock");
    EXPECT_TRUE(queues().isEmpty());
    EXPECT_TRUE(default_queue().isEmpty());
    EXPECT_FALSE(device_info("quarvel_pdf").has_value());
    try {
        Job("quarvel_pdf", "x", DeviceInfo{}, DeviceMode{});
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        // The library's errno after a failed connection is of its own clean-up.
        EXPECT_EQ(e.cause(), Error::unreachable) << e.what();
        EXPECT_EQ(e.os_error(), 0) << e.what();
    }
    qputenv("CUPS_SERVER", saved);
    EXPECT_FALSE(queues().isEmpty());
}

namespace {

// One call of each kind the printer layer makes of the scheduler.
struct Anfrage {
    const char *name;
    std::function<void()> aufruf;
};
std::vector<Anfrage> jede_anfrage(const DeviceInfo &info) {
    return {
        {"queues", [] { queues(); }},
        {"default queue", [] { default_queue(); }},
        {"device info", [] { device_info("quarvel_pdf"); }},
        {"job", [info] { Job("quarvel_pdf", "nie", info, DeviceMode{}); }},
    };
}

}  // namespace

TEST(Spooler, a_scheduler_that_never_answers_ends_every_call_in_its_time_limit) {
    REQUIRE_TEST_PRINTERS();
    const DeviceInfo info = device_info("quarvel_pdf").value();
    cups_stoerung::Zwischenstelle stumm(cups_stoerung::Zwischenstelle::nie_antworten);
    ASSERT_TRUE(stumm.bereit());
    cups_stoerung::Server umgeleitet(stumm.pfad());
    cups_stoerung::Frist frist(500);
    const std::vector<Anfrage> faelle = jede_anfrage(info);
    for (const Anfrage &f : faelle) {
        SCOPED_TRACE(f.name);
        try {
            f.aufruf();
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            // Neither an operating-system error nor the library's stale
            // text ("Success") belongs to a wait that ran out.
            EXPECT_EQ(e.cause(), Error::timeout) << e.what();
            EXPECT_EQ(e.os_error(), 0) << e.what();
            EXPECT_EQ(e.scheduler_text(), QString()) << e.what();
        }
    }
}

// The limit is one of no progress, per request: within one action too,
// each call that hears nothing waits the limit itself, and no longer. The
// calls of one press once shared one limit, so that those after the first
// gave up at once. A call that hears nothing takes over a second whatever
// the limit (the library's own waits): the limit lies well above that, or
// a call cut short would not show.
TEST(Spooler, each_call_waits_the_limit_without_progress_also_within_an_action) {
    REQUIRE_TEST_PRINTERS();
    const DeviceInfo info = device_info("quarvel_pdf").value();
    cups_stoerung::Zwischenstelle stumm(cups_stoerung::Zwischenstelle::nie_antworten);
    ASSERT_TRUE(stumm.bereit());
    cups_stoerung::Server umgeleitet(stumm.pfad());
    const int frist_ms = 2500;
    cups_stoerung::Frist frist(frist_ms);
    const std::vector<Anfrage> faelle = jede_anfrage(info);
    const UserAction aktion;
    ASSERT_NE(UserAction::current(), 0u);
    for (const Anfrage &f : faelle) {
        SCOPED_TRACE(f.name);
        QElapsedTimer t;
        t.start();
        EXPECT_THROW(f.aufruf(), Error);
        EXPECT_GE(t.elapsed(), frist_ms - 50);
        EXPECT_LE(t.elapsed(), frist_ms + 1500);
    }
}

TEST(Spooler, a_ppd_with_only_a_default_resolution_gives_it_and_its_defaults_make_the_mode) {
    REQUIRE_TEST_PRINTERS();
    const DeviceInfo v = device_info("quarvel_vorgaben").value();
    EXPECT_EQ(v.xdpi, 600);
    EXPECT_EQ(v.ydpi, 600);
    EXPECT_FALSE(v.ipp);
    EXPECT_EQ(v.default_size, "A5");
    EXPECT_EQ(v.default_slot, "Tray2");
    const DeviceMode m = default_mode(v);
    EXPECT_EQ(m.paper_size, 11);
    EXPECT_EQ(m.default_source, 2);
    EXPECT_EQ(m.copies, 1);
    EXPECT_EQ(m.orientation, 1);
    // The A4 queue's tray 1.
    const DeviceMode t = default_mode(trays());
    EXPECT_EQ(t.paper_size, 9);
    EXPECT_EQ(t.default_source, 1);
}

TEST(Spooler, a_queue_without_a_ppd_is_described_by_ipp_and_prints_a_destination_job) {
    REQUIRE_TEST_PRINTERS();
    const std::optional<DeviceInfo> raw = device_info("quarvel_raw");
    ASSERT_TRUE(raw.has_value());
    EXPECT_TRUE(raw->ipp);
    EXPECT_GT(raw->xdpi, 0);
    EXPECT_GT(raw->ydpi, 0);
    DeviceMode m = default_mode(*raw);
    m.copies = 2;
    const int id = print_one_page("quarvel_raw", "Ohne PPD", m, "Quarvel ohne PPD");
    ASSERT_GT(id, 0);
    EXPECT_EQ(print_env::wait_for_job(id), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(print_env::job_text(id, "job-name"), "Ohne PPD");
    EXPECT_EQ(print_env::job_text(id, "copies"), "2");
    const QString pdf = print_env::output_of("quarvel_raw", id);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(print_env::run("pdftotext", {pdf, "-"}).contains("Quarvel ohne PPD"));
    EXPECT_TRUE(print_env::run("pdfinfo", {pdf}).contains("595 x 842"));
}

// An ipps printer takes only TLS: a connection without it fails.
class AmIppDrucker : public ::testing::TestWithParam<bool> {};

TEST_P(AmIppDrucker, a_queue_passing_its_jobs_to_an_ipp_printer_is_described_by_that_printer) {
    REQUIRE_TEST_PRINTERS();
    // The test scheduler's ipps backend keeps the key it first met at a
    // host and stops the queue at another: each test printer has a new one.
    struct Schluessel {
        ~Schluessel() {
            QFile::remove(qEnvironmentVariable("QUARVEL_TEST_PRINT_OUT") + "/../spool/tmp/.cups/ssl/127.0.0.1.crt");
        }
    } vergessen;
    IppGeraet geraet(QStringLiteral(QUARVEL_TESTS_DIR "/print/quarvel_trays.ppd"), GetParam());
    ASSERT_TRUE(geraet.bereit());
    // A queue without a PPD on the test scheduler, removed again at the end.
    struct Warteschlange {
        QString name;
        ~Warteschlange() { QProcess::execute("lpadmin", {"-x", name}); }
    } q{"quarvel_ipp_" + geraet.name()};
    ASSERT_EQ(QProcess::execute("lpadmin", {"-p", q.name, "-E", "-v", geraet.uri()}), 0);

    const std::optional<DeviceInfo> info = device_info(q.name);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->ipp);
    EXPECT_EQ(info->xdpi, 600);
    EXPECT_EQ(info->ydpi, 600);
    EXPECT_FALSE(info->color);
    EXPECT_EQ(info->input_slots.size(), 2);
    const PaperSize *a4 = info->size("A4");
    ASSERT_NE(a4, nullptr);
    EXPECT_NEAR(a4->sheet.width(), 595, 1);
    EXPECT_NEAR(a4->imageable.left(), 12, 0.5);
    EXPECT_NEAR(a4->imageable.top(), 18, 0.5);
    ASSERT_NE(info->size("A5"), nullptr);
    EXPECT_EQ(info->default_size, "A4");

    DeviceMode m = default_mode(*info);
    m.default_source = 2;
    const int id = print_one_page(q.name, "Am IPP-Drucker", m, "Quarvel am Drucker");
    ASSERT_GT(id, 0);
    EXPECT_EQ(print_env::wait_for_job(id), IPP_JSTATE_COMPLETED);
    // The printer's own job: its default paper, from the second tray.
    cups_stoerung::Server am_drucker(geraet.server());
    ASSERT_EQ(print_env::wait_for_job(1), IPP_JSTATE_COMPLETED);
    const QString pdf = geraet.erstes_pdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(print_env::run("pdfinfo", {pdf}).contains("595 x 842"));
    EXPECT_EQ(print_env::job_text(1, "media"), "iso_a4_210x297mm");
    EXPECT_EQ(print_env::job_text(1, "media-source"), info->input_slots.value(1));
    EXPECT_TRUE(print_env::run("pdftotext", {pdf, "-"}).contains("Quarvel am Drucker"));
}

INSTANTIATE_TEST_SUITE_P(Spooler, AmIppDrucker, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "ipps" : "ipp"; });
