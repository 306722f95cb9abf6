#include "writer_fixture.h"
#include "writer_lesen.h"
#include "zeilen_zufall.h"

#include "common/failing_calls.h"
#include "common/systemtexte.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"
#include "sheet/sheet_fixture.h"

#include <algorithm>
#include <iostream>
#include <random>

// The Writer road with one office call failing midway: the document keeps
// what it had, in the format the rows gave it, and nothing that the road
// wrote only for itself.
namespace {

using namespace writer_test;
using failing_calls::Call;
using sheet_test::answering_dialogs;
using sheet_test::Shown;

const QString writer = QStringLiteral("LibreOffice/OpenOffice Writer");
const QString allgemeine_meldung = systemtexte::meldung(QStringLiteral("Es konnten keine weiteren")).arg(writer);

QString code(char16_t c) { return QString(QChar(c)); }

// Which calls fail: the k-th one counted from the new document on (1-based),
// or from it on every call, as when the office has gone away.
struct Fehler {
    int k = 0;
    bool bleibend = false;
};

struct Ergebnis {
    bool ausnahme = false, ok = false;
    std::vector<Shown> gezeigt;
    failing_calls::Record aufrufe;  // the calls from the new document on
    QString vorher;                 // the body text when the call failed
    QString text;                   // the body text after the road
    QStringList konsole;            // what the road told the console
    std::optional<zeilen_zufall::Dokument> dokument;
};

// The console's lines while a run goes on.
class Konsole {
public:
    Konsole() {
        zeilen().clear();
        alt_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            zeilen() << m;
            std::cerr << m.toStdString() << std::endl;
        });
    }
    ~Konsole() { qInstallMessageHandler(alt_); }
    static QStringList &zeilen() {
        static QStringList z;
        return z;
    }

private:
    QtMessageHandler alt_;
};

class WriterFehler : public OfficeTest {
protected:
    void SetUp() override {
        OfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        R_defs::seiten_parameter = {};
        R_defs::sammel = {};
        R_puffer::dr_zeile = 0;
    }
    void TearDown() override {
        R_puffer::dr_zeile = 0;
        OfficeTest::TearDown();
    }

    // One run of the road on the buffer; the document read back and closed.
    Ergebnis lauf(const zeilen_zufall::Fall &f, Fehler fehler, bool lesen = true) {
        Ergebnis e;
        R_puffer::dr_zeile = 0;
        f.e.setzen();
        for (const zeilen_zufall::Zeile &z : f.zeilen)
            R_puffer::put(z.text, z.art);
        Oo2::oDocument.clear();
        Oo2::oText.clear();
        std::vector<failing_calls::Fault> faelle;
        if (fehler.k > 0)
            faelle.push_back(failing_calls::Fault::at(fehler.k, fehler.bleibend ? failing_calls::always : 1));
        // The text as it stood when call K failed.
        const auto lesen_bei_k = [&] {
            if (Oo2::isNullEmpty(Oo2::oText))
                return;
            try {
                e.vorher = Oo2::oText.invoke(QStringLiteral("getString")).toString();
            } catch (const std::exception &ex) {
                e.vorher = QStringLiteral("<nicht lesbar: %1>").arg(QString::fromUtf8(ex.what()));
            }
        };
        const Konsole konsole;
        {
            // The connection is made anew on every run: counted from the
            // document on, the calls of the same buffer are the same.
            const failing_calls::FailingCalls stelle(
                faelle, {failing_calls::Counted::all, failing_calls::Name("LoadComponentFromURL"), lesen_bei_k});
            e.gezeigt = answering_dialogs([&] {
                try {
                    e.ok = R_print::druckausgabe(R_print::berechnung, true, true, false, QStringLiteral("Titel"),
                                                 R_defs2::pers, QString());
                } catch (const std::exception &) {
                    e.ausnahme = true;
                }
            });
            e.aufrufe = stelle.record();
        }
        e.konsole = Konsole::zeilen();
        if (!Oo2::isNullEmpty(Oo2::oDocument)) {
            const Variant doc = Oo2::oDocument;
            e.text = doc.invoke("getText").invoke("getString").toString();
            if (lesen)
                e.dokument = zeilen_zufall::lesen(doc, f.e);
            schliessen(doc);
        }
        Oo2::oDocument.clear();
        Oo2::oText.clear();
        Oo2::disconnect_oo();
        return e;
    }
};

QString absaetze_text(const zeilen_zufall::Dokument &d) {
    QStringList s;
    for (const zeilen_zufall::Absatz &a : d)
        s << a.text;
    return s.join(QLatin1Char('\n'));
}

QString sichtbar(QString s) {
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return s;
}

// Two texts around where they part.
QString wo_sie_abweichen(const QString &ist, const QString &soll) {
    qsizetype p = 0;
    while (p < ist.size() && p < soll.size() && ist[p] == soll[p])
        ++p;
    const qsizetype ab = std::max<qsizetype>(0, p - 30);
    return QStringLiteral("ab Zeichen %1: \"%2\" statt \"%3\"")
        .arg(ab)
        .arg(sichtbar(ist.mid(ab, 50)), sichtbar(soll.mid(ab, 50)));
}

// Whether the stand-in stood in the text when call k (from 1) was to be
// made, read from a clean run's calls: it goes in with an insertString whose
// step back formats nothing, and out with the setString. The rows' own
// texts may hold the same character.
bool platzhalter_bei(const std::vector<Call> &sauber, int k) {
    const auto name = [&](size_t i) { return i < sauber.size() ? sauber[i].member : QString(); };
    bool steht = false;
    for (size_t i = 0; i + 1 < size_t(k); ++i) {
        if (name(i) == "insertString" && name(i + 1) == "goLeft" && name(i + 2) != "setPropertyValues")
            steht = true;
        else if (name(i) == "setString")
            steht = false;
    }
    return steht;
}

// What is wrong with the document a failed run left; empty when nothing.
// `sauber`: the calls of a clean run of the same rows, `k` the failing one.
QString abweichung(const zeilen_zufall::Fall &f, const Ergebnis &e, const std::vector<Call> &sauber, int k,
                   bool bleibend = false) {
    const zeilen_zufall::Dokument soll = zeilen_zufall::erwarten(f, zeilen_zufall::Weg::Writer);
    const QString soll_text = absaetze_text(soll);
    if (e.ausnahme) {
        // Set-up failures end the output with the exception, before any row.
        if (!e.gezeigt.empty())
            return QStringLiteral("Meldung nach einer Ausnahme: ") + e.gezeigt[0].text;
        return e.text.isEmpty() ? QString() : QStringLiteral("Text nach einer Ausnahme: ") + sichtbar(e.text);
    }
    if (e.ok) {
        // A failed page start is passed over: every row still gets written.
        if (!e.gezeigt.empty())
            return QStringLiteral("Meldung ohne Fehler: ") + e.gezeigt[0].text;
        return e.text == soll_text ? QString() : QStringLiteral("Text ") + wo_sie_abweichen(e.text, soll_text);
    }
    if (e.gezeigt.size() != 1 || e.gezeigt[0].text != allgemeine_meldung)
        return QStringLiteral("Meldungen: %1").arg(e.gezeigt.empty() ? QStringLiteral("keine") : e.gezeigt[0].text);
    // The stand-in, when it stood, was the text's last character. With the
    // office gone it stays, but not unannounced; nothing else is announced.
    const bool platzhalter = platzhalter_bei(sauber, k);
    const bool bleibt = bleibend && platzhalter;
    const bool gemeldet = !e.konsole.filter(QStringLiteral("bleibt im Dokument")).isEmpty();
    if (gemeldet != bleibt)
        return bleibt ? QStringLiteral("Platzhalter bleibt ungemeldet")
                      : QStringLiteral("Konsole meldet einen Platzhalter, der nicht steht");
    QString text = e.text;
    if (bleibt && text.endsWith(QLatin1Char('|')))
        text.chop(1);
    if (!soll_text.startsWith(text))
        return QStringLiteral("Text ist kein Anfang des erwarteten, ") + wo_sie_abweichen(e.text, soll_text);
    QString vorher = e.vorher;
    if (platzhalter && vorher.endsWith(QLatin1Char('|')))
        vorher.chop(1);
    if (!text.startsWith(vorher))
        return QStringLiteral("Text verloren, ") + wo_sie_abweichen(text, vorher);
    if (!e.dokument)
        return QStringLiteral("kein Dokument");
    const zeilen_zufall::Dokument &ist = *e.dokument;
    if (absaetze_text(ist) != e.text)
        return QStringLiteral("Absätze ") + wo_sie_abweichen(absaetze_text(ist), e.text);
    // With the office gone the text typed last may keep the cursor's format, as the console says.
    const bool ungeformt = bleibend && !e.konsole.filter(QStringLiteral("Format des zuletzt")).isEmpty();
    for (size_t n = 0; n < ist.size(); ++n) {
        const zeilen_zufall::Absatz &a = ist[n], &s = soll[n];
        const bool letzter = n + 1 == ist.size();
        size_t bis = std::min(a.zeichen.size(), s.zeichen.size());
        if (letzter && bleibt && a.text.endsWith(QLatin1Char('|')))
            bis = std::min(bis, a.zeichen.size() - 1);
        for (size_t z = 0; z < bis && !(letzter && ungeformt); ++z)
            if (!(a.zeichen[z] == s.zeichen[z]))
                return QStringLiteral("Absatz %1 \"%2\" Zeichen %3: %4 statt %5")
                    .arg(n)
                    .arg(sichtbar(a.text))
                    .arg(z)
                    .arg(zeilen_zufall::beschreibung(a.zeichen[z]), zeilen_zufall::beschreibung(s.zeichen[z]));
        // The last paragraph is unfinished: its mark is not yet the row's.
        if (n + 1 < ist.size() && !(a.marke == s.marke))
            return QStringLiteral("Absatz %1 \"%2\" Absatzmarke: %3 statt %4")
                .arg(n)
                .arg(sichtbar(a.text))
                .arg(zeilen_zufall::beschreibung(a.marke), zeilen_zufall::beschreibung(s.marke));
        // A page start that fails is passed over, and with the office gone
        // the road ends after it; a paragraph just begun has had no page start yet.
        if ((a.neue_seite != s.neue_seite || a.kopfseite != s.kopfseite) &&
            !(letzter && (bleibend || a.text.isEmpty())))
            return QStringLiteral("Absatz %1: neue Seite %2, Briefkopfseite %3 statt %4, %5")
                .arg(n)
                .arg(a.neue_seite)
                .arg(a.kopfseite)
                .arg(s.neue_seite)
                .arg(s.kopfseite);
    }
    return {};
}

// The calls of a clean run a seed draws its failures from: anywhere, the
// stand-in's own steps, and the steps of a chunk typed beside a stand-in.
std::vector<Fehler> ziehen(std::uint32_t saat, const std::vector<Call> &aufrufe, int anzahl) {
    const auto name = [&](size_t i) { return i < aufrufe.size() ? aufrufe[i].member : QString(); };
    std::vector<int> platzhalter, stueck;
    for (size_t i = 0; i < aufrufe.size(); ++i) {
        // A stand-in: its mark's format, the character, the step back over it.
        if (name(i) == "insertString" && name(i + 1) == "goLeft" && name(i + 2) != "setPropertyValues" && i > 0) {
            for (size_t j : {i - 1, i, i + 1})
                platzhalter.push_back(int(j) + 1);
            // The first chunk typed beside it.
            for (size_t j = i + 2; j + 3 < aufrufe.size() && name(j) != "goRight"; ++j)
                if (name(j) == "insertString" && name(j + 1) == "goLeft" && name(j + 2) == "setPropertyValues") {
                    for (size_t c = j; c < j + 4; ++c)
                        stueck.push_back(int(c) + 1);
                    break;
                }
        }
        if (name(i) == "goRight" || name(i) == "setString" || name(i) == "getString")
            platzhalter.push_back(int(i) + 1);
    }
    std::mt19937 zufall(saat * 7919u + 13u);
    auto eines = [&](const std::vector<int> &aus) {
        return aus[size_t(std::uniform_int_distribution<size_t>(0, aus.size() - 1)(zufall))];
    };
    std::vector<int> alle(aufrufe.size());
    for (size_t i = 0; i < alle.size(); ++i)
        alle[i] = int(i) + 1;
    // Every fifth run the office goes away at call K and stays away.
    std::vector<Fehler> k;
    for (int i = 0; i < anzahl; ++i) {
        const std::vector<int> &aus = i % 3 == 1 && !platzhalter.empty() ? platzhalter
                                      : i % 3 == 2 && !stueck.empty()    ? stueck
                                                                         : alle;
        k.push_back({eines(aus), i % 5 == 4});
    }
    return k;
}

// The fewest rows with which call k still fails the check: the rows after
// the failing call hardly change the calls before it (only the look-ahead
// for a letterhead page reads them).
zeilen_zufall::Fall kuerzen(zeilen_zufall::Fall f, const std::function<QString(const zeilen_zufall::Fall &)> &pruefe) {
    size_t gut = f.zeilen.size(), schlecht = 0;
    while (schlecht + 1 < gut) {
        const size_t mitte = (gut + schlecht) / 2;
        zeilen_zufall::Fall kandidat = f;
        kandidat.zeilen.resize(mitte);
        if (!pruefe(kandidat).isEmpty())
            gut = mitte;
        else
            schlecht = mitte;
    }
    f.zeilen.resize(gut);
    return f;
}

int fehler_je_saat() {
    const int n = qEnvironmentVariableIntValue("QUARVEL_FEHLER_JE_SAAT");
    return n > 0 ? n : 5;
}

TEST_F(WriterFehler, a_call_failing_midway_leaves_the_rows_so_far_in_their_format_and_no_stand_in) {
    int gehalten = 0, laeufe = 0;
    bool gekuerzt = false;
    for (const std::uint32_t saat : zeilen_zufall::saaten({1, 2, 3})) {
        const zeilen_zufall::Fall fall = zeilen_zufall::erzeugen(saat);
        const Ergebnis sauber = lauf(fall, {}, false);
        ASSERT_TRUE(sauber.ok) << "Saat " << saat << ": der Weg scheitert ohne Fehler";
        std::cout << "Saat " << saat << ": " << sauber.aufrufe.calls.size() << " Aufrufe" << std::endl;
        for (const Fehler fehler : ziehen(saat, sauber.aufrufe.calls, fehler_je_saat())) {
            ++laeufe;
            const int k = fehler.k;
            const char *art = fehler.bleibend ? " (Office weg)" : "";
            const Ergebnis e = lauf(fall, fehler);
            const QString a = abweichung(fall, e, sauber.aufrufe.calls, k, fehler.bleibend);
            const QString aufruf = e.aufrufe.failed ? e.aufrufe.failed_label() : QStringLiteral("?");
            std::cout << "Saat " << saat << " K " << k << art << " " << aufruf.toStdString() << ": "
                      << (e.ausnahme ? "Ausnahme" : e.ok ? "True" : "False") << std::endl;
            if (a.isEmpty()) {
                ++gehalten;
                continue;
            }
            QString bericht = a;
            if (zeilen_zufall::schrumpfen_an() && !gekuerzt) {
                gekuerzt = true;
                const auto pruefe = [&](const zeilen_zufall::Fall &f) {
                    const Ergebnis ohne = lauf(f, {}, false);
                    return abweichung(f, lauf(f, fehler), ohne.aufrufe.calls, k, fehler.bleibend);
                };
                const zeilen_zufall::Fall kurz = kuerzen(fall, pruefe);
                bericht += QStringLiteral("\nmit den ersten %1 Zeilen: %2\n").arg(kurz.zeilen.size()).arg(pruefe(kurz));
                zeilen_zufall::Fall letzte = kurz;
                if (letzte.zeilen.size() > 4)
                    letzte.zeilen.erase(letzte.zeilen.begin(), letzte.zeilen.end() - 4);
                bericht += QStringLiteral("letzte Zeilen: ") + zeilen_zufall::beschreibung(letzte);
            }
            ADD_FAILURE() << "Saat " << saat << ", K " << k << art << " (" << aufruf.toStdString()
                          << "): " << bericht.toStdString();
        }
    }
    std::cout << "gehalten: " << gehalten << " von " << laeufe << std::endl;
}

// The faults once found: a row whose text is plain and whose mark is bold
// types "Rente" beside a stand-in, and one of its steps fails. The row's own
// "|" beside the stand-in, or as its whole text, stays, and only it.
TEST_F(WriterFehler, a_failing_step_beside_the_stand_in_keeps_the_text_plain_and_takes_the_stand_in_away) {
    struct Fall {
        const char *name;
        const char *aufruf;
        int n;
        const char *vorher, *nachher;  // %1: the row's text
    };
    // In the clean run "davor" takes insertString, goLeft, setPropertyValues
    // and collapseToEnd 1 and setPropertyValues 2 for the new paragraph; the
    // stand-in setPropertyValues 3, insertString 2, goLeft 2; the row's text
    // the 3rd and 4th; the stand-in goes with goRight and setString 1.
    const Fall faelle[] = {
        {"the chunk's format refused: it is set again", "setPropertyValues", 4, "davor\n%1|", "davor\n%1"},
        {"the chunk stays selected: the stand-in is not taken with it", "collapseToEnd", 2, "davor\n%1|",
         "davor\n%1"},
        {"the step back over the chunk refused: it gets the text's format, not the mark's", "goLeft", 3,
         "davor\n%1|", "davor\n%1"},
        {"the step onto the stand-in refused", "goRight", 1, "davor\n%1|", "davor\n%1"},
        {"the look at the stand-in refused", "getString", 1, "davor\n%1|", "davor\n%1"},
        {"the stand-in's removal refused: it is tried again", "setString", 1, "davor\n%1|", "davor\n%1"},
        {"the step back over the stand-in refused", "goLeft", 2, "davor\n|", "davor\n"},
        {"the stand-in refused", "insertString", 2, "davor\n", "davor\n"},
    };
    for (const QString &zeile : {QStringLiteral("Rente"), QStringLiteral("Rente|"), QStringLiteral("||")}) {
        SCOPED_TRACE(zeile.toStdString());
        const zeilen_zufall::Fall fall{{}, {{QStringLiteral("davor")}, {zeile + code(R_puffer::fett_an)}}};
        const Ergebnis sauber = lauf(fall, {}, false);
        ASSERT_TRUE(sauber.ok);
        ASSERT_EQ(sauber.text, "davor\n" + zeile + "\n");
        for (const Fall &f : faelle) {
            SCOPED_TRACE(f.name);
            // The n-th call of that name in the clean run.
            const int k = int(sauber.aufrufe.position(f.aufruf, f.n));
            ASSERT_GT(k, 0) << sauber.aufrufe.labels().join(", ").toStdString();
            const Ergebnis e = lauf(fall, {k});
            EXPECT_FALSE(e.ok);
            EXPECT_FALSE(e.ausnahme);
            const QString vorher = QString::fromUtf8(f.vorher).arg(zeile), nachher = QString::fromUtf8(f.nachher).arg(zeile);
            EXPECT_EQ(sichtbar(e.vorher).toStdString(), sichtbar(vorher).toStdString());
            ASSERT_EQ(e.gezeigt.size(), 1u);
            EXPECT_EQ(e.gezeigt[0].text, allgemeine_meldung);
            EXPECT_EQ(sichtbar(e.text).toStdString(), sichtbar(nachher).toStdString());
            const QString a = abweichung(fall, e, sauber.aufrufe.calls, k);
            EXPECT_TRUE(a.isEmpty()) << a.toStdString();
            ASSERT_TRUE(e.dokument);
            ASSERT_EQ(e.dokument->size(), 2u);
            for (const zeilen_zufall::Format &z : e.dokument->back().zeichen)
                EXPECT_FALSE(z.fett);
        }
    }
}

// With the office gone nothing can be taken away any more: the console says
// what stays, and names no stand-in where none stood.
TEST_F(WriterFehler, when_the_office_is_gone_the_console_names_the_stand_in_that_stays) {
    struct Fall {
        const char *name;
        QString zeile;
        const char *ab;  // the first call of that name fails, and all after it
        const char *text;
        bool platzhalter;
    };
    const Fall faelle[] = {
        {"a stand-in beside the text", QStringLiteral("Rente") + code(R_puffer::fett_an), "goRight", "Rente|", true},
        {"a stand-in beside the row's own \"|\"", QStringLiteral("Rente|") + code(R_puffer::fett_an), "goRight",
         "Rente||", true},
        {"no stand-in, the row's own \"|\" last", QStringLiteral("Rente|"), "goLeft", "Rente|", false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const zeilen_zufall::Fall fall{{}, {{f.zeile}}};
        const Ergebnis sauber = lauf(fall, {}, false);
        ASSERT_TRUE(sauber.ok);
        const long ab = sauber.aufrufe.position(f.ab);
        ASSERT_NE(ab, 0) << sauber.aufrufe.labels().join(", ").toStdString();
        const Ergebnis e = lauf(fall, {int(ab), true}, false);
        EXPECT_FALSE(e.ok);
        ASSERT_EQ(e.gezeigt.size(), 1u);
        EXPECT_EQ(e.gezeigt[0].text, allgemeine_meldung);
        EXPECT_EQ(e.text.toStdString(), f.text);
        const QStringList zeilen = e.konsole.filter(QStringLiteral("Platzhalter"));
        if (!f.platzhalter) {
            EXPECT_TRUE(zeilen.isEmpty()) << e.konsole.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(zeilen.size(), 1) << e.konsole.join('\n').toStdString();
        EXPECT_TRUE(zeilen[0].contains(QStringLiteral("bleibt im Dokument"))) << zeilen[0].toStdString();
    }
}

}  // namespace
