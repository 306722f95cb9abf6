#include "writer_fixture.h"

#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"
#include "sheet/sheet_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <signal.h>

using namespace writer_test;
using sheet_test::answering_dialogs;

namespace {

// An office of its own, so that killing it leaves the shared test offices alone.
class WriterNeustart : public OfficeTest {
protected:
    void SetUp() override {
        OfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(office_env::use_own_office(profile.path(), QStringLiteral("quarvel-test-writer")));
        R_defs::seiten_parameter = {};
        R_puffer::dr_zeile = 0;
        R_puffer::put(QStringLiteral("nach dem Neustart"), R_puffer::zeile_text);
    }
    void TearDown() override {
        R_puffer::dr_zeile = 0;
        made.clear();
        Oo2::oDocument.clear();
        Oo2::disconnect_oo();
        kill_office();
        Uno::disconnect();
        office_env::use();
        OfficeTest::TearDown();
    }
    void kill_office() {
        if (const qint64 pid = Uno::office_pid(); pid > 0)
            ::kill(-pid, SIGKILL);
    }
    bool lauf(const QString &datei) {
        bool ergebnis = false;
        const auto shown = answering_dialogs([&] {
            ergebnis = R_print::druckausgabe(R_print::berechnung, true, true, false, QString(), R_defs2::pers, datei);
        });
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        return ergebnis;
    }
    QTemporaryDir profile;
};

// A stored run keeps the connection; an office closed after it must not block
// the next run until the program restarts.
TEST_F(WriterNeustart, an_office_killed_between_two_runs_is_started_again) {
    const QString erste = dir.filePath(QStringLiteral("erste.odt"));
    ASSERT_TRUE(lauf(erste));
    const qint64 pid = Uno::office_pid();
    ASSERT_GT(pid, 0);
    ASSERT_FALSE(Oo2::isNullEmpty(Oo2::ServiceManager));

    kill_office();
    const QDeadlineTimer frist(60000);
    while (Uno::connected() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(Uno::connected());

    const QString zweite = dir.filePath(QStringLiteral("zweite.odt"));
    bool ok = false;
    EXPECT_NO_THROW(ok = lauf(zweite));
    EXPECT_TRUE(ok);
    EXPECT_NE(Uno::office_pid(), pid);
    EXPECT_TRUE(QFileInfo(zweite).isFile());
    EXPECT_TRUE(content_xml(zweite).contains(QStringLiteral("nach dem Neustart")));
}

}  // namespace
