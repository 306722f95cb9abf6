#include "word_office_fixture.h"
#include "zeilen_zufall.h"

#include "common/failing_calls.h"

#include "foundation/systemfehler.h"
#include "platform/word/word_handover.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <iostream>
#include <random>
#include <system_error>

// The Word road with one office call failing midway, and with the Word
// server's hand-over file failing: the document it leaves open, read back,
// keeps what the user had.
namespace {

using namespace output_test;
using Automation::Variant;
using failing_calls::FailingCalls;
using failing_calls::Fault;
using failing_calls::Name;
using zeilen_zufall::Dokument;
using zeilen_zufall::Fall;

// The road's messages when a step fails (its failure table).
const QStringList weg_meldungen = {
    QStringLiteral("Es konnten keine weiteren Daten in Microsoft Word eingefügt werden!\r\r"
                   "Eventuell wurde das Dokument zwischenzeitlich geschlossen/beendet."),
    QStringLiteral("Das Microsoft Word-Dokument konnte nicht gespeichert werden!"),
    QStringLiteral("Die Verbindung zu Microsoft Word konnte nicht beendet werden!\r\r"
                   "Eventuell wurde Word zwischenzeitlich beendet."),
    QStringLiteral("In Word konnte kein neues Dokument angelegt werden!\r\r"
                   "Eventuell wurde Word zwischenzeitlich beendet."),
};
const QString verbindung_meldung = QStringLiteral("Es konnte keine Verbindung zu Microsoft Word hergestellt werden!");

// The TypeText calls of the selection: the road's texts, the title's too.
const failing_calls::Name tippen(QStringLiteral("TypeText"), QStringLiteral("Selection"));

// The texts the road hands TypeText for the rows, in order: the text up to
// each code (when not empty), the rest of each text row with its CR.
QStringList getippt(const Fall &f) {
    QStringList t;
    for (const zeilen_zufall::Zeile &z : f.zeilen) {
        if (z.art != R_puffer::zeile_text && z.art != R_puffer::zeile_nicht_textdatei)
            continue;
        QString stueck;
        for (const QChar c : z.text) {
            if (R_puffer::ist_steuerzeichen(c)) {
                if (!stueck.isEmpty())
                    t << stueck;
                stueck.clear();
            } else {
                stueck += c;
            }
        }
        t << stueck + QLatin1Char('\n');
    }
    return t;
}

QString als_text(const Dokument &d) {
    QStringList l;
    for (const zeilen_zufall::Absatz &a : d)
        l << a.text;
    return l.join(QLatin1Char('\n'));
}

// What a failed run left, against the model: empty when it holds.
QString abweichung(const Dokument &soll, const Dokument &ist, const QString &angenommen) {
    const QString s = als_text(soll), i = als_text(ist);
    if (!s.startsWith(i))
        return QStringLiteral("Text ist kein Anfang des erwarteten:\n  ist:  %1\n  soll: %2").arg(i, s);
    const auto ohne_enden = [](QString t) { return t.remove(QLatin1Char('\n')).size(); };
    if (ohne_enden(i) < ohne_enden(angenommen) || i.count(QLatin1Char('\n')) < angenommen.count(QLatin1Char('\n')))
        return QStringLiteral("angenommener Text fehlt: %1 Zeichen im Dokument, %2 angenommen")
            .arg(i.size())
            .arg(angenommen.size());
    for (size_t n = 0; n < ist.size(); ++n) {
        const auto &a = ist[n], &b = soll[n];
        for (size_t k = 0; k < a.zeichen.size(); ++k)
            if (!(a.zeichen[k] == b.zeichen[k]))
                return QStringLiteral("Absatz %1 Zeichen %2 '%3': %4 statt %5")
                    .arg(n)
                    .arg(k)
                    .arg(a.text[qsizetype(k)])
                    .arg(zeilen_zufall::beschreibung(a.zeichen[k]), zeilen_zufall::beschreibung(b.zeichen[k]));
        // The last paragraph may still be the one typed into.
        if (n + 1 < ist.size() && !(a.marke == b.marke))
            return QStringLiteral("Absatz %1 \"%2\" Absatzmarke: %3 statt %4")
                .arg(n)
                .arg(a.text, zeilen_zufall::beschreibung(a.marke), zeilen_zufall::beschreibung(b.marke));
    }
    return {};
}

class WordWegFehler : public WordOfficeTest {
protected:

    struct Ergebnis {
        bool ok = false;
        QString meldung;        // the one message shown, if any
        QString ausnahme;       // what reached the caller, if anything
        int meldungen = 0;
        std::optional<Dokument> dokument;
        std::vector<office_docs::Picture> bilder;
        int dokumente = 0;
        bool gesperrt = false;
    };

    // The road for the buffer with these calls failing; its calls in `gesehen`.
    Ergebnis lauf(const Fall &f, std::vector<Fault> fehler = {}, failing_calls::Options optionen = {}) {
        R_puffer::dr_zeile = 0;
        f.e.setzen();
        for (const zeilen_zufall::Zeile &z : f.zeilen)
            R_puffer::put(z.text, z.art);
        Ergebnis e;
        std::vector<Shown> shown;
        {
            const FailingCalls stelle(std::move(fehler), std::move(optionen));
            try {
                e.ok = ausgabe->word(&shown);
            } catch (const std::exception &x) {
                e.ausnahme = QString::fromUtf8(x.what());
            }
            gesehen = stelle.record();
        }
        e.meldungen = int(shown.size());
        if (!shown.empty())
            e.meldung = shown[0].text;
        const auto docs = word_docs::text_documents();
        e.dokumente = int(docs.size());
        if (docs.size() == 1) {
            e.dokument = zeilen_zufall::lesen(docs.front(), f.e);
            e.bilder = office_docs::pictures(docs.front());
        }
        for (const auto &d : docs)
            e.gesperrt = e.gesperrt || d.invoke("hasControllersLocked").toBool();
        word_docs::close_text_documents();
        return e;
    }

    failing_calls::Record gesehen;  // the last run's calls

    // Empty when the run with the fault holds, else what went wrong.
    QString bewerten(const Fall &f, const Ergebnis &e, long titel_tippen) {
        const Dokument soll = zeilen_zufall::erwarten(f, zeilen_zufall::Weg::Word);
        if (e.gesperrt)
            return QStringLiteral("ein Dokument bleibt gesperrt");
        // The fault fell past the run's end, or on a step whose failure the
        // road passes over (the title, the version): the whole document.
        if (e.ok || !gesehen.failed) {
            if (!e.ok || e.meldungen != 0 || !e.dokument)
                return QStringLiteral("ohne Meldung gescheitert: %1").arg(e.meldung + e.ausnahme);
            const auto a = zeilen_zufall::vergleichen(soll, *e.dokument);
            return a.leer() ? QString() : a.text();
        }
        if (e.ausnahme.isEmpty()) {
            if (e.meldungen != 1)
                return QStringLiteral("%1 Meldungen").arg(e.meldungen);
            if (!weg_meldungen.contains(e.meldung) && !e.meldung.startsWith(verbindung_meldung))
                return QStringLiteral("Meldung nicht aus der Tabelle: %1").arg(e.meldung);
        } else if (!e.ausnahme.contains(failing_calls::text)) {
            return QStringLiteral("unerwartete Ausnahme: %1").arg(e.ausnahme);
        }
        if (e.dokumente > 1)
            return QStringLiteral("%1 Dokumente offen").arg(e.dokumente);
        const Dokument ist = e.dokument.value_or(Dokument{});
        // TypeText calls begun before the failing one, but for the last
        // (the failure may be inside it), and for the title's.
        const QStringList texte = getippt(f);
        const long fertig = std::max(0L, gesehen.count(tippen, gesehen.failed - 1) - 1 - titel_tippen);
        QString angenommen;
        for (long n = 0; n < std::min<long>(fertig, texte.size()); ++n)
            angenommen += texte[n];
        return abweichung(soll, ist, angenommen);
    }

};

// Seeds of the suite, or those of QUARVEL_SAATEN; QUARVEL_FEHLER_JE_SAAT
// faults per seed.
int fehler_je_saat() {
    const QByteArray n = qgetenv("QUARVEL_FEHLER_JE_SAAT");
    return n.isEmpty() ? 4 : std::max(1, n.toInt());
}

TEST_F(WordWegFehler, a_call_failing_midway_leaves_the_text_typed_before_it_in_its_format_and_nothing_else) {
    int gehalten = 0, faelle = 0;
    for (const std::uint32_t saat : zeilen_zufall::saaten({1, 2})) {
        const Fall fall = zeilen_zufall::erzeugen(saat);
        // A clean run: its calls, and the TypeText calls before the rows (the title's).
        long aufrufe = 0, titel_tippen = 0;
        {
            const Ergebnis e = lauf(fall);
            ASSERT_TRUE(e.ok) << "Saat " << saat << ": ohne Fehler gescheitert: " << e.meldung.toStdString();
            aufrufe = long(gesehen.calls.size());
            titel_tippen = gesehen.count(tippen) - long(getippt(fall).size());
        }
        std::mt19937 zufall(saat * 7919u + 17u);
        for (int n = 0; n < fehler_je_saat(); ++n) {
            // Any call, the title's too: its failure, which the road passes
            // over, leaves the title field in the first paragraph.
            const long k = 1 + long(std::uniform_int_distribution<long>(0, aufrufe - 1)(zufall));
            ++faelle;
            const Ergebnis e = lauf(fall, {Fault::at(k)});
            const failing_calls::Record b = gesehen;
            const QString gescheitert = b.failed_label();
            const QString fehler = bewerten(fall, e, titel_tippen);
            std::cout << "Saat " << saat << ", K " << k << " von " << aufrufe << ": "
                      << (gescheitert.isEmpty() ? std::string("kein Aufruf") : gescheitert.toStdString())
                      << (fehler.isEmpty() ? " gehalten" : " GEBROCHEN") << std::endl;
            if (fehler.isEmpty()) {
                ++gehalten;
                continue;
            }
            QString bericht = fehler;
            // The shortest buffer in which the same call, at the same
            // occurrence, still breaks it.
            if (zeilen_zufall::schrumpfen_an() && b.failed) {
                const Fault derselbe = b.named(b.failed);
                const auto scheitert = [&](const Fall &f) {
                    const Ergebnis k2 = lauf(f, {derselbe});
                    return gesehen.failed && !bewerten(f, k2, titel_tippen).isEmpty();
                };
                const Fall kurz = zeilen_zufall::schrumpfen(fall, scheitert, 60);
                const Ergebnis k2 = lauf(kurz, {derselbe});
                bericht += QStringLiteral("\nkürzester Fall (%1., Vorkommen %2): ")
                               .arg(gescheitert)
                               .arg(derselbe.occurrence) +
                           zeilen_zufall::beschreibung(kurz) + QStringLiteral("\n") + bewerten(kurz, k2, titel_tippen);
            }
            ADD_FAILURE() << "Saat " << saat << ", K " << k << ", Aufruf " << gescheitert.toStdString() << ": "
                          << bericht.toStdString();
        }
    }
    std::cout << "gehalten: " << gehalten << " von " << faelle << std::endl;
}

// The server's own steps of a hand-over, each failing once (counted from the
// first hand-over): what it had handed over stays, what it had not goes at
// the road's end.
TEST_F(WordWegFehler, each_step_of_a_hand_over_failing_keeps_the_text_and_leaves_no_stand_in) {
    const struct {
        const char *name;
        const char *member;
        long vorkommen;
    } zeilen[] = {
        {"the document refused", "insertDocumentFromURL", 1},
        {"a later document refused", "insertDocumentFromURL", 2},
        {"the format reset refused before the document", "setPropertiesToDefault", 1},
        {"the format reset of the paragraph typed into", "setPropertiesToDefault", 2},
        {"collapsing after the document", "collapseToEnd", 1},
        {"stepping back to the last stand-in", "goLeft", 1},
        {"a later step back", "goLeft", 4},
        {"checking a stand-in", "getString", 1},
        {"removing a stand-in", "setString", 1},
        {"removing a later stand-in", "setString", 4},
    };
    const Fall fall = zeilen_zufall::erzeugen(1);
    long titel_tippen = 0;
    failing_calls::Record sauber;
    {
        const Ergebnis e = lauf(fall);
        ASSERT_TRUE(e.ok);
        titel_tippen = gesehen.count(tippen) - long(getippt(fall).size());
        sauber = gesehen;
    }
    // A hand-over begins with resetting the format.
    const long uebergabe = sauber.position("setPropertiesToDefault");
    for (const auto &z : zeilen) {
        SCOPED_TRACE(z.name);
        const Name member(z.member);
        const long vorkommen = sauber.count(member, uebergabe - 1) + z.vorkommen;
        const Ergebnis e = lauf(fall, {Fault::of(member, vorkommen)});
        EXPECT_TRUE(gesehen.failed) << "der Aufruf kam nicht vor";
        const QString fehler = bewerten(fall, e, titel_tippen);
        EXPECT_TRUE(fehler.isEmpty()) << "Saat 1, Aufruf " << gesehen.failed_label().toStdString() << " ("
                                      << vorkommen << ".): " << fehler.toStdString();
    }
}

// The rows with a picture: a chart in the text, a chart on its page and the
// letterhead picture, with each office call of the picture's conversion to a
// floating shape failing in turn. The road shows its message for the chart or
// the letterhead, the picture stays in the document, the text rows before it
// too, and nothing stays locked.
TEST_F(WordWegFehler, each_call_of_a_pictures_conversion_failing_keeps_the_picture_and_shows_the_roads_message) {
    QTemporaryDir dir;
    const QString bild = dir.filePath(QStringLiteral("bild.png"));
    QImage img(360, 270, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(bild));
    diagramm_anbindung::set_ersatz({{}, [&](Typendef::diag_record &, bool, bool) {
                                        office_docs::picture_to_clipboard(bild);
                                        return true;
                                    }});
    R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Bitmap/JPEG drucken");
    R_defs::sammel.Briefkopfname = bild;
    R_defs::seiten_parameter.briefkopf_in_textverarb_einbetten = 1;
    const QString word = QStringLiteral("Microsoft Word");
    const QString diagramm = systemtexte::meldung(QStringLiteral("Das Diagramm Nr.")).arg(QStringLiteral("8"), word);
    const QString briefkopf = systemtexte::meldung(QStringLiteral("Die Bitmap für den Briefkopf")).arg(word);
    const struct {
        const char *name;
        zeilen_zufall::Puffer zeilen;
        QString meldung;
        QStringList texte;  // the paragraphs with text the document keeps
    } faelle[] = {
        {"chart in the text", {{"vorher", 0}, {"ab8:1#20", 12}, {"danach", 0}}, diagramm, {"vorher"}},
        {"chart page", {{"vorher", 0}, {"", 6}, {"xx8:1#", 11}, {"", 6}, {"danach", 0}}, diagramm, {"vorher"}},
        {"letterhead picture", {{"Kopf", 15}, {"Text", 0}}, briefkopf, {}},
    };
    const Name umwandeln(QStringLiteral("ConvertToShape"), QStringLiteral("InlineShape"));
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fall f;
        f.zeilen = fall.zeilen;
        const Ergebnis sauber = lauf(f);
        ASSERT_TRUE(sauber.ok) << sauber.meldung.toStdString();
        ASSERT_EQ(sauber.bilder.size(), 1u);
        EXPECT_EQ(sauber.bilder[0].anchor_type, 4);
        // The office's calls after ConvertToShape, up to the next call of a Word object.
        long umwandlung = 0;
        const std::vector<failing_calls::Call> &aufrufe = gesehen.calls;
        for (size_t i = size_t(gesehen.position(umwandeln)); i > 0 && i < aufrufe.size() && aufrufe[i].office(); ++i)
            ++umwandlung;
        ASSERT_GT(umwandlung, 5);
        for (long n = 1; n <= umwandlung; ++n) {
            // Counted from there, the calls before it do not shift the one that fails.
            const Ergebnis e = lauf(f, {Fault::at(n)}, {failing_calls::Counted::office, umwandeln});
            const std::string aufruf = "Aufruf " + std::to_string(n) + " " + gesehen.failed_label().toStdString();
            SCOPED_TRACE(aufruf);
            QStringList bilder, texte;
            for (const auto &b : e.bilder)
                bilder << b.text();
            if (e.dokument)
                for (const zeilen_zufall::Absatz &a : *e.dokument)
                    if (!a.text.isEmpty())
                        texte << a.text;
            std::cout << fall.name << ", " << aufruf << ": Bilder " << e.bilder.size() << " ("
                      << bilder.join(QStringLiteral(", ")).toStdString() << "), Meldung "
                      << (e.meldung == fall.meldung ? "die des Schritts" : e.meldung.toStdString()) << std::endl;
            EXPECT_FALSE(e.ok);
            EXPECT_TRUE(e.ausnahme.isEmpty()) << e.ausnahme.toStdString();
            EXPECT_EQ(e.meldungen, 1);
            EXPECT_EQ(e.meldung, fall.meldung);
            EXPECT_EQ(e.dokumente, 1);
            EXPECT_FALSE(e.gesperrt);
            EXPECT_TRUE(gesehen.failed);
            EXPECT_EQ(e.bilder.size(), 1u);
            for (const auto &b : e.bilder)
                EXPECT_TRUE(b.anchor_type == 1 || b.anchor_type == 4) << b.anchor_type;
            EXPECT_EQ(texte, fall.texte);
        }
    }
}

// The office refuses the clean-up after a hand-over too (as when it is gone):
// the console says so, the story takes nothing more, and nothing is written
// at a wrong place.
TEST_F(WordWegFehler, a_clean_up_the_office_refuses_too_is_reported_and_nothing_more_is_written) {
    const Fall fall = zeilen_zufall::erzeugen(1);
    static QStringList konsole;
    konsole.clear();
    const QtMessageHandler vorher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        konsole << m;
    });
    // Every collapse and every step to the start from the first hand-over on.
    const Ergebnis e = lauf(fall, {Fault::every("collapseToEnd"), Fault::every("gotoStart")},
                            {failing_calls::Counted::all, Name("insertDocumentFromURL")});
    qInstallMessageHandler(vorher);
    ASSERT_TRUE(gesehen.position("insertDocumentFromURL"));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.meldungen, 1);
    EXPECT_TRUE(weg_meldungen.contains(e.meldung)) << e.meldung.toStdString();
    EXPECT_TRUE(konsole.filter(QStringLiteral("das Dokument nimmt nichts mehr an")).size() >= 1)
        << konsole.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(e.dokument);
    // The handed-over paragraphs, each perhaps with its stand-in left, and nothing after them.
    const Dokument soll = zeilen_zufall::erwarten(fall, zeilen_zufall::Weg::Word);
    ASSERT_LE(e.dokument->size(), soll.size());
    for (size_t n = 0; n + 1 < e.dokument->size(); ++n) {
        const QString ist = (*e.dokument)[n].text;
        EXPECT_TRUE(ist == soll[n].text || ist == soll[n].text + QLatin1Char(' '))
            << "Absatz " << n << ": \"" << ist.toStdString() << "\" statt \"" << soll[n].text.toStdString() << "\"";
    }
}

// A temporary folder the server cannot write its hand-over file into: a
// read-only file system, or a full one. Mounted for the test alone.
class Zwischenordner {
public:
    enum class Art { nur_lesbar, voll };
    explicit Zwischenordner(Art art) {
        ok_ = dir_.isValid() &&
              ::mount("tmpfs", qPrintable(dir_.path()), "tmpfs", art == Art::nur_lesbar ? MS_RDONLY : 0,
                      "size=64k") == 0;
        if (!ok_)
            return;
        gemountet_ = true;
        if (art == Art::voll) {
            QFile f(dir_.filePath(QStringLiteral("fuellung")));
            if (f.open(QIODevice::WriteOnly)) {
                const QByteArray block(4096, 'x');
                while (f.write(block) == block.size() && f.flush()) {
                }
            }
        }
        alt_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir_.path().toLocal8Bit());
    }
    ~Zwischenordner() {
        if (!gemountet_)
            return;
        if (alt_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", alt_);
        ::umount2(qPrintable(dir_.path()), MNT_DETACH);
    }
    bool ok() const { return ok_; }

private:
    QTemporaryDir dir_;
    QByteArray alt_;
    bool ok_ = false, gemountet_ = false;
};

// The server types the gathered text the ordinary way then: the document is
// the one the rows describe, and the road succeeds.
TEST_F(WordWegFehler, a_hand_over_file_that_cannot_be_written_leaves_the_document_whole) {
    for (const auto art : {Zwischenordner::Art::nur_lesbar, Zwischenordner::Art::voll}) {
        SCOPED_TRACE(art == Zwischenordner::Art::voll ? "full temporary folder" : "read-only temporary folder");
        Zwischenordner ordner(art);
        if (!ordner.ok())
            GTEST_SKIP() << "kein tmpfs einzuhängen (Rechte)";
        zeilen_zufall::pruefen(zeilen_zufall::saaten({1}), zeilen_zufall::Weg::Word,
                               [&](const Fall &f) -> std::optional<Dokument> {
                                   const Ergebnis e = lauf(f);
                                   if (!e.ok || e.meldungen != 0 || !e.dokument) {
                                       std::cout << "Word-Weg: " << (e.meldung + e.ausnahme).toStdString() << std::endl;
                                       return std::nullopt;
                                   }
                                   return e.dokument;
                               });
    }
}

// The same wherever the test runs: writing the hand-over file fails as on a
// full or a read-only folder, or its folder is missing; the console says why.
TEST_F(WordWegFehler, a_hand_over_file_refused_by_the_system_leaves_the_document_whole_and_says_why) {
    static QStringList konsole;
    const QtMessageHandler vorher = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        konsole << m;
    });
    struct Zurueck {
        QtMessageHandler vorher;
        QByteArray tmpdir = qgetenv("TMPDIR");
        ~Zurueck() {
            WordServer::set_handover_failure_hook(nullptr);
            if (tmpdir.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
            qInstallMessageHandler(vorher);
        }
    } zurueck{vorher};
    const QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const struct {
        const char *name;
        int fehler;
        bool ordner_fehlt;  // else the writing fails through the hook
    } faelle[] = {
        {"full folder", ENOSPC, false},
        {"read-only folder", EROFS, false},
        {"missing folder", ENOENT, true},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        konsole.clear();
        int verweigert = 0, eingefuegt = 0;
        if (fall.ordner_fehlt) {
            qputenv("TMPDIR", QDir(ordner.path()).filePath(QStringLiteral("fehlt")).toLocal8Bit());
            WordServer::set_handover_failure_hook(nullptr);
        } else {
            qputenv("TMPDIR", ordner.path().toLocal8Bit());
            WordServer::set_handover_failure_hook([&verweigert, fehler = fall.fehler] {
                ++verweigert;
                throw std::system_error(fehler, std::generic_category());
            });
        }
        zeilen_zufall::pruefen(zeilen_zufall::saaten({1}), zeilen_zufall::Weg::Word,
                               [&](const Fall &f) -> std::optional<Dokument> {
                                   const Ergebnis e = lauf(f);
                                   eingefuegt += int(gesehen.count("insertDocumentFromURL"));
                                   if (!e.ok || e.meldungen != 0 || !e.dokument) {
                                       std::cout << "Word-Weg: " << (e.meldung + e.ausnahme).toStdString() << std::endl;
                                       return std::nullopt;
                                   }
                                   return e.dokument;
                               });
        EXPECT_EQ(eingefuegt, 0);
        const QStringList zeilen = konsole.filter(QStringLiteral("Zwischendatei"));
        EXPECT_FALSE(zeilen.isEmpty()) << konsole.join(QLatin1Char('\n')).toStdString();
        if (!fall.ordner_fehlt) {
            EXPECT_EQ(zeilen.size(), verweigert) << konsole.join(QLatin1Char('\n')).toStdString();
        }
        const QRegularExpression soll(QStringLiteral("^Word-Server: Zwischendatei ") +
                                      QRegularExpression::escape(QDir(ordner.path()).path()) +
                                      QStringLiteral("(/fehlt)?/quarvel-word-\\w+\\.odt nicht geschrieben \\(") +
                                      QRegularExpression::escape(systemfehler(fall.fehler)) +
                                      QStringLiteral("\\), der Text geht einzeln ins Office$"));
        for (const QString &z : zeilen)
            EXPECT_TRUE(soll.match(z).hasMatch()) << z.toStdString();
    }
}

}  // namespace
