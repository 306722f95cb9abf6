#include "common/libc_texte.h"
#include "common/no_hang.h"
#include "common/print_qt.h"
#include "foundation/systemfehler.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Every number the C library names.
std::vector<int> fehlernummern() {
    std::vector<int> n;
    for (int i = 1; i < 256; ++i)
        if (strerrordesc_np(i))
            n.push_back(i);
    return n;
}

}  // namespace

// The messages showed "Permission denied" and "Too many levels of symbolic
// links" inside German sentences.
TEST(Systemfehler, every_system_error_reads_as_the_c_librarys_german_catalogue_has_it) {
    int uebersetzt = 0;
    for (int n : fehlernummern()) {
        SCOPED_TRACE(strerrordesc_np(n));
        const QString deutsch = libc_deutsch(n);
        if (deutsch == QLatin1String(strerrordesc_np(n)))
            continue;  // the catalogue has no German text for it
        ++uebersetzt;
        EXPECT_EQ(systemfehler(n), deutsch);
    }
    // The catalogue comes with libc-l10n; without it every text stays English.
    EXPECT_GT(uebersetzt, 100) << "German catalogue of the C library missing";
    EXPECT_EQ(libc_deutsch(EACCES), "Keine Berechtigung");
}

// Without the catalogue our own texts stand in: they must be its words.
TEST(Systemfehler, own_texts_are_the_catalogues_words) {
    for (int n : fehlernummern()) {
        SCOPED_TRACE(strerrordesc_np(n));
        const QString eigen = systemfehler_eigen(n);
        if (eigen == QStringLiteral("Systemfehler %1").arg(n))
            continue;
        EXPECT_EQ(eigen, libc_deutsch(n));
    }
    EXPECT_EQ(systemfehler_eigen(100000), "Systemfehler 100000");
}

TEST(Systemfehler, a_qt_file_failure_reads_in_german) {
    QTemporaryDir dir;
    QFile fehlt(dir.filePath(QStringLiteral("nicht/da")));
    ASSERT_FALSE(fehlt.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemfehler(fehlt), libc_deutsch(ENOENT));
    // A text of Qt's own stays as Qt gave it.
    QFile ohne_namen;
    ASSERT_FALSE(ohne_namen.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemfehler(ohne_namen), ohne_namen.errorString());
}

namespace {

// A message catalogue of the machine's byte order: header, both tables, texts.
QByteArray katalog(const std::vector<std::pair<QByteArray, QByteArray>> &paare) {
    const quint32 n = quint32(paare.size());
    const quint32 original = 28, uebersetzt = original + 8 * n;
    QByteArray texte;
    std::vector<quint32> tabelle;
    quint32 ab = uebersetzt + 8 * n;
    for (int seite = 0; seite < 2; ++seite)
        for (const auto &p : paare) {
            const QByteArray &t = seite == 0 ? p.first : p.second;
            tabelle.push_back(quint32(t.size()));
            tabelle.push_back(ab + quint32(texte.size()));
            texte += t + '\0';
        }
    QByteArray mo;
    const auto wort = [&mo](quint32 v) { mo.append(reinterpret_cast<const char *>(&v), 4); };
    for (quint32 v : {0x950412deU, 0U, n, original, uebersetzt, 0U, 0U})
        wort(v);
    for (quint32 v : tabelle)
        wort(v);
    return mo + texte;
}

void setze(QByteArray &mo, int at, quint32 v) { std::memcpy(mo.data() + at, &v, 4); }

}  // namespace

// A damaged catalogue is read as none, at once: a huge count ran the loop up
// to 2^32 times, and offsets past 4 GB wrapped round to the file's start.
TEST(Systemfehler, a_damaged_catalogue_is_read_as_none) {
    const QByteArray gut = katalog({{"Permission denied", "Keine Berechtigung"}, {"No such file", "Fehlt"}});
    const auto texte = katalog_texte(gut);
    ASSERT_EQ(texte.size(), 2);
    EXPECT_EQ(texte.value("Permission denied"), "Keine Berechtigung");
    EXPECT_EQ(texte.value("No such file"), "Fehlt");

    struct Fall {
        const char *was;
        int at;
        quint32 wert;
    };
    const Fall faelle[] = {
        {"count 2^32-1", 8, 0xffffffffU},
        {"count just past the file", 8, 1000},
        {"originals' table past the file", 12, quint32(gut.size())},
        {"translations' table offset wrapping in 32 bits", 16, 0xfffffff8U},
        {"originals' table offset wrapping in 32 bits", 12, 0xfffffffcU},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        QByteArray mo = gut;
        setze(mo, f.at, f.wert);
        QHash<QByteArray, QString> gelesen{{"x", "x"}};
        EXPECT_TRUE(no_hang::within(std::chrono::seconds(20), [&] { gelesen = katalog_texte(mo); }));
        EXPECT_TRUE(gelesen.isEmpty());
    }
    for (const QByteArray &kein : {QByteArray(), QByteArray("\xde\x12\x04\x95", 4), gut.left(19)})
        EXPECT_TRUE(katalog_texte(kein).isEmpty());
}
