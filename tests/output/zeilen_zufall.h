#pragma once

#include "foundation/typendef.h"
#include "output/r_puffer.h"
#include "platform/automation/variant.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <vector>

// Random buffers for the word-processor roads and what the rows' codes make
// of them: the text per paragraph, the page per section and, for every
// character and paragraph mark, the format in effect, carried from row to
// row. The document a road made is read back and compared with it.
namespace zeilen_zufall {

using Automation::Variant;

struct Zeile {
    QString text;
    std::uint8_t art = R_puffer::zeile_text;
};
using Puffer = std::vector<Zeile>;

// The print settings a buffer is written with.
struct Einstellungen {
    QString schrift = QStringLiteral("Courier New"), kopf_schrift = QStringLiteral("Arial");
    int groesse = 10, kopf_groesse = 11;
    double oben = 2.2, kopf_oben = 4.5;  // cm

    void setzen() const {
        Typendef::ohne_briefkopf_schrift = schrift;
        Typendef::ohne_briefkopf_groesse = groesse;
        Typendef::mit_briefkopf_schrift = kopf_schrift;
        Typendef::mit_briefkopf_groesse = kopf_groesse;
        Typendef::ohne_briefkopf_oben = (long double)oben;
        Typendef::mit_briefkopf_oben = (long double)kopf_oben;
    }
};

struct Fall {
    Einstellungen e;
    Puffer zeilen;
};

struct Format {
    QString schrift;
    double groesse = 0;
    bool fett = false, unterstrichen = false;
    bool operator==(const Format &) const = default;
};

inline QString beschreibung(const Format &f) {
    return QStringLiteral("%1 %2%3%4")
        .arg(f.schrift)
        .arg(f.groesse)
        .arg(f.fett ? QStringLiteral(" fett") : QString())
        .arg(f.unterstrichen ? QStringLiteral(" unterstrichen") : QString());
}

struct Absatz {
    QString text;
    std::vector<Format> zeichen;
    Format marke;
    bool neue_seite = false;  // a section begins here
    bool kopfseite = false;   // on a letterhead page
};
using Dokument = std::vector<Absatz>;

// The one place the two roads differ: Word's section break ends the paragraph
// at the insertion point, Writer's page break goes onto it.
enum class Weg { Word, Writer };

inline bool kopfseite_ab(const Puffer &p, size_t ab) {
    using namespace R_puffer;
    for (size_t i = ab; i < p.size(); ++i) {
        const std::uint8_t k = p[i].art;
        if (k == zeile_briefkopf)
            return true;
        if (k == zeile_text || k == zeile_nicht_textdatei || k == zeile_seitenumbruch || k == zeile_diagrammseite)
            return false;
    }
    return false;
}

// The document the rows describe. Letterhead rows print nothing here (neither
// picture nor text is set): they only make their page a letterhead page.
inline Dokument erwarten(const Fall &fall, Weg weg) {
    using namespace R_puffer;
    const Einstellungen &e = fall.e;
    Dokument d(1);
    Format f{QStringLiteral("Liberation Serif"), 12, false, false};
    bool start_job = true, neue_seite = true;
    for (size_t i = 0; i < fall.zeilen.size(); ++i) {
        const Zeile &z = fall.zeilen[i];
        if (neue_seite) {
            const bool kopf = kopfseite_ab(fall.zeilen, i);
            if (!start_job) {
                if (weg == Weg::Word) {
                    d.back().marke = f;
                    d.emplace_back();
                }
                // Writer's break on the first paragraph starts no page before it.
                d.back().neue_seite = d.size() > 1;
            }
            start_job = false;
            d.back().kopfseite = kopf;
            f.schrift = kopf ? e.kopf_schrift : e.schrift;
            f.groesse = kopf ? e.kopf_groesse : e.groesse;
            neue_seite = false;
        }
        if (z.art == zeile_text || z.art == zeile_nicht_textdatei) {
            for (const QChar c : z.text) {
                switch (c.unicode()) {
                case fett_an: f.fett = true; break;
                case fett_aus: f.fett = false; break;
                case unterstrichen_an: f.unterstrichen = true; break;
                case unterstrichen_aus: f.unterstrichen = false; break;
                case klein_an: f.groesse = 6; break;
                case klein_aus: f.groesse = e.groesse; break;
                default:
                    if (!ist_steuerzeichen(c)) {
                        d.back().text += c;
                        d.back().zeichen.push_back(f);
                    }
                }
            }
            d.back().marke = f;
            const bool kopf = d.back().kopfseite;
            d.emplace_back();
            d.back().kopfseite = kopf;
        } else if (z.art == zeile_seitenumbruch) {
            neue_seite = true;
        }
    }
    d.back().marke = f;
    return d;
}

// The main text of a document in the office, with the page each paragraph's
// style gives: a letterhead page is known by its top margin.
inline Dokument lesen(const Variant &doc, const Einstellungen &e) {
    auto format = [](const Variant &o) {
        return Format{o.get("CharFontName").toString(), o.get("CharHeight").toDouble(),
                      o.get("CharWeight").toDouble() > 100, o.get("CharUnderline").toInt() != 0};
    };
    const Variant stile = doc.invoke("getStyleFamilies").invoke("getByName", {"PageStyles"});
    Dokument d;
    const Variant absaetze = doc.invoke("getText").invoke("createEnumeration");
    while (absaetze.invoke("hasMoreElements").toBool()) {
        const Variant p = absaetze.invoke("nextElement");
        if (!p.invoke("supportsService", {"com.sun.star.text.Paragraph"}).toBool())
            continue;
        Absatz a;
        a.marke = format(p);
        const Variant stil = p.get("PageDescName");
        a.neue_seite = !d.empty() && ((!stil.isEmpty() && !stil.toString().isEmpty()) || p.get("BreakType").toInt() == 4);
        const int oben = stile.invoke("getByName", {p.get("PageStyleName")}).get("TopMargin").toInt();
        a.kopfseite = std::abs(oben - int(e.kopf_oben * 1000)) < std::abs(oben - int(e.oben * 1000));
        const Variant teile = p.invoke("createEnumeration");
        while (teile.invoke("hasMoreElements").toBool()) {
            const Variant t = teile.invoke("nextElement");
            if (t.get("TextPortionType").toString() != QLatin1String("Text"))
                continue;
            const QString s = t.invoke("getString").toString();
            if (s.isEmpty())
                continue;
            const Format tf = format(t);
            a.text += s;
            a.zeichen.insert(a.zeichen.end(), size_t(s.size()), tf);
        }
        d.push_back(a);
    }
    return d;
}

// What differs, the first few described; empty when the document is the model's.
struct Abweichung {
    int zeichen = 0, marken = 0, sonst = 0;
    QStringList erste;
    bool leer() const { return zeichen + marken + sonst == 0; }
    QString text() const {
        return QStringLiteral("%1 Zeichen, %2 Absatzmarken, %3 sonst falsch; zuerst:\n  ")
                   .arg(zeichen)
                   .arg(marken)
                   .arg(sonst) +
               erste.join(QStringLiteral("\n  "));
    }
};

inline Abweichung vergleichen(const Dokument &soll, const Dokument &ist) {
    Abweichung a;
    auto notieren = [&](int &zaehler, const QString &was) {
        ++zaehler;
        if (a.erste.size() < 6)
            a.erste << was;
    };
    if (soll.size() != ist.size()) {
        QStringList s, i;
        for (const Absatz &x : soll)
            s << x.text;
        for (const Absatz &x : ist)
            i << x.text;
        notieren(a.sonst, QStringLiteral("%1 Absätze statt %2: [%3] statt [%4]")
                               .arg(ist.size())
                               .arg(soll.size())
                               .arg(i.join(QStringLiteral("|")), s.join(QStringLiteral("|"))));
        return a;
    }
    for (size_t n = 0; n < soll.size(); ++n) {
        const Absatz &s = soll[n], &i = ist[n];
        const QString wo = QStringLiteral("Absatz %1").arg(n);
        if (s.text != i.text) {
            notieren(a.sonst, wo + QStringLiteral(": Text \"%1\" statt \"%2\"").arg(i.text, s.text));
            continue;
        }
        if (s.neue_seite != i.neue_seite || s.kopfseite != i.kopfseite)
            notieren(a.sonst, wo + QStringLiteral(": neue Seite %1, Briefkopfseite %2 statt %3, %4")
                                       .arg(i.neue_seite)
                                       .arg(i.kopfseite)
                                       .arg(s.neue_seite)
                                       .arg(s.kopfseite));
        for (size_t k = 0; k < s.zeichen.size(); ++k)
            if (!(s.zeichen[k] == i.zeichen[k]))
                notieren(a.zeichen, wo + QStringLiteral(" \"%1\" Zeichen %2 '%3': %4 statt %5")
                                         .arg(s.text)
                                         .arg(k)
                                         .arg(s.text[qsizetype(k)])
                                         .arg(beschreibung(i.zeichen[k]), beschreibung(s.zeichen[k])));
        if (!(s.marke == i.marke))
            notieren(a.marken, wo + QStringLiteral(" \"%1\" Absatzmarke: %2 statt %3")
                                    .arg(s.text, beschreibung(i.marke), beschreibung(s.marke)));
    }
    return a;
}

// A buffer as the rows of a table: kind and text, codes as \x escapes.
inline QString beschreibung(const Fall &f) {
    QString s = QStringLiteral("Seiten: %1 %2, Briefkopf %3 %4; %5 Zeilen:")
                    .arg(f.e.schrift)
                    .arg(f.e.groesse)
                    .arg(f.e.kopf_schrift)
                    .arg(f.e.kopf_groesse)
                    .arg(f.zeilen.size());
    for (const Zeile &z : f.zeilen) {
        s += QStringLiteral("\n  %1 \"").arg(z.art);
        for (const QChar c : z.text)
            s += c.unicode() < 32 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
        s += QLatin1Char('"');
    }
    return s;
}

// More than 87 text rows, so that the Word road's refreshes fall in between;
// texts with umlauts, the euro sign, tabs and the characters markup escapes,
// the codes anywhere, empty rows, page breaks and letterhead pages. A third
// of the text rows hold "|", the Writer road's stand-in, alone or doubled,
// at the row's start, at its end or within; drawn apart from the rest, so
// that a seed's rows are those it gave before with the strokes added.
inline Fall erzeugen(std::uint32_t saat) {
    std::mt19937 zufall(saat);
    auto wuerfel = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(zufall)); };
    std::mt19937 strich_zufall(saat ^ 0x7c7c7c7cu);
    auto strich_wuerfel = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(strich_zufall)); };
    auto striche = [&](QString &text) {
        const int art = strich_wuerfel(18);
        if (art >= 6)
            return;
        const QString strich = art % 2 ? QStringLiteral("||") : QStringLiteral("|");
        const qsizetype wo = art < 2 ? 0 : art < 4 ? text.size() : strich_wuerfel(int(text.size()) + 1);
        text.insert(wo, strich);
    };
    struct Seite {
        const char *schrift;
        int groesse;
    };
    const Seite seiten[] = {{"Courier New", 10}, {"Liberation Mono", 9}, {"Arial", 11}, {"Liberation Sans", 12}};
    Fall f;
    const Seite &ohne = seiten[wuerfel(4)], &mit = seiten[wuerfel(4)];
    f.e.schrift = QString::fromLatin1(ohne.schrift);
    f.e.groesse = ohne.groesse;
    f.e.kopf_schrift = QString::fromLatin1(mit.schrift);
    f.e.kopf_groesse = mit.groesse;
    const QString zeichen = QStringLiteral("abcxyzABCZ019 .,-äöüÄÖÜß€<&>'\"\t");
    const char16_t formate[] = {R_puffer::fett_an,          R_puffer::fett_aus, R_puffer::unterstrichen_an,
                                R_puffer::unterstrichen_aus, R_puffer::klein_an, R_puffer::klein_aus};
    const char16_t stumme[] = {3, 5, 6, 30, 31};
    int textzeilen = 0;
    const int ziel = 88 + wuerfel(30);
    while (textzeilen < ziel) {
        Zeile z;
        const int art = wuerfel(100);
        if (art < 7) {
            z.art = R_puffer::zeile_seitenumbruch;
        } else if (art < 11) {
            z.art = R_puffer::zeile_briefkopf;
        } else if (art < 13) {
            z.art = R_puffer::zeile_nur_textdatei;
            z.text = QStringLiteral("nur Textdatei");
        } else {
            z.art = wuerfel(2) ? R_puffer::zeile_text : R_puffer::zeile_nicht_textdatei;
            ++textzeilen;
            const int laenge = wuerfel(5) == 0 ? 0 : 1 + wuerfel(12);
            for (int k = 0; k < laenge; ++k) {
                const int w = wuerfel(20);
                if (w < 6)
                    z.text += QChar(formate[wuerfel(6)]);
                else if (w == 6)
                    z.text += QChar(stumme[wuerfel(5)]);
                else
                    z.text += zeichen[wuerfel(int(zeichen.size()))];
            }
            striche(z.text);
        }
        f.zeilen.push_back(z);
    }
    return f;
}

// The shortest failing case found within `versuche` runs: whole stretches of
// rows left out, then single characters of the rows that remain.
inline Fall schrumpfen(Fall f, const std::function<bool(const Fall &)> &scheitert, int versuche = 150) {
    auto probieren = [&](const Fall &kandidat) {
        if (versuche <= 0)
            return false;
        --versuche;
        return scheitert(kandidat);
    };
    for (size_t stueck = f.zeilen.size() / 2; stueck >= 1 && versuche > 0; stueck /= 2) {
        for (size_t ab = 0; ab < f.zeilen.size() && f.zeilen.size() > 1;) {
            Fall k = f;
            const size_t bis = std::min(ab + stueck, k.zeilen.size());
            k.zeilen.erase(k.zeilen.begin() + qsizetype(ab), k.zeilen.begin() + qsizetype(bis));
            if (!k.zeilen.empty() && probieren(k))
                f = k;
            else
                ab += stueck;
        }
    }
    for (size_t z = 0; z < f.zeilen.size(); ++z)
        for (qsizetype c = 0; c < f.zeilen[z].text.size();) {
            Fall k = f;
            k.zeilen[z].text.remove(c, 1);
            if (probieren(k))
                f = k;
            else
                ++c;
        }
    return f;
}

// The seeds to run: the suite's own, or those of QUARVEL_SAATEN ("1-200").
inline std::vector<std::uint32_t> saaten(std::vector<std::uint32_t> eigene) {
    const char *env = std::getenv("QUARVEL_SAATEN");
    if (!env || !*env)
        return eigene;
    const QStringList teile = QString::fromLatin1(env).split(QLatin1Char('-'));
    const std::uint32_t von = teile[0].toUInt(), bis = teile.size() > 1 ? teile[1].toUInt() : von;
    std::vector<std::uint32_t> s;
    for (std::uint32_t i = von; i <= bis; ++i)
        s.push_back(i);
    return s;
}

inline bool schrumpfen_an() {
    const char *env = std::getenv("QUARVEL_SCHRUMPFEN");
    return !env || QByteArray(env) != "0";
}

// Each seed's buffer down the road and compared with the rows' rules; a
// failure reports its seed and the shortest failing buffer found. `lauf`
// writes the document and returns what it holds.
inline void pruefen(const std::vector<std::uint32_t> &saaten, Weg weg,
                    const std::function<std::optional<Dokument>(const Fall &)> &lauf) {
    int gehalten = 0;
    std::optional<std::uint32_t> erste_abweichung;
    for (const std::uint32_t saat : saaten) {
        std::cout << "Saat " << saat << std::endl;
        const Fall fall = erzeugen(saat);
        auto abweichung = [&](const Fall &f) -> std::optional<Abweichung> {
            const std::optional<Dokument> ist = lauf(f);
            if (!ist)
                return std::nullopt;
            return vergleichen(erwarten(f, weg), *ist);
        };
        const std::optional<Abweichung> a = abweichung(fall);
        if (a && a->leer()) {
            ++gehalten;
            continue;
        }
        QString bericht = a ? a->text() : QStringLiteral("der Weg scheiterte");
        // Only the first failure is shrunk: each try is a whole run of the road.
        if (schrumpfen_an() && saat == erste_abweichung.value_or(saat)) {
            erste_abweichung = saat;
            const Fall kurz = schrumpfen(fall, [&](const Fall &f) {
                const auto k = abweichung(f);
                return !k || !k->leer();
            });
            const auto k = abweichung(kurz);
            bericht += QStringLiteral("\nkürzester Fall: ") + beschreibung(kurz) + QStringLiteral("\n") +
                       (k ? k->text() : QStringLiteral("der Weg scheiterte"));
        }
        ADD_FAILURE() << "Saat " << saat << ": " << bericht.toStdString();
    }
    std::cout << "gehalten: " << gehalten << " von " << saaten.size() << std::endl;
}

// Short buffers whose second or third row once lost the format the row before
// left: each checks one character or mark (zeichen -1) besides the model.
struct KurzerFall {
    const char *name;
    Einstellungen e;
    Puffer zeilen;
    size_t absatz;
    int zeichen;
    Format soll;
};

inline std::vector<KurzerFall> kurze_faelle() {
    auto seiten = [](const char *schrift, int groesse) {
        Einstellungen e;
        e.schrift = QString::fromLatin1(schrift);
        e.groesse = groesse;
        return e;
    };
    const QString cn = QStringLiteral("Courier New"), lm = QStringLiteral("Liberation Mono"),
                  arial = QStringLiteral("Arial");
    return {
        {"underline off after the text: the empty row's mark not underlined", seiten("Courier New", 10),
         {{QStringLiteral("\x02" "a\x01" "b"), 0}, {QString(), 0}}, 1, -1, {cn, 10, false, false}},
        {"small print off: the empty row's mark 10 pt", seiten("Courier New", 10),
         {{QStringLiteral("\x0a" "a\x0b" "b"), 0}, {QString(), 0}}, 1, -1, {cn, 10, false, false}},
        {"bold off after the euro sign: the empty row's mark not bold", seiten("Courier New", 10),
         {{QStringLiteral("\x10€\x11"), 0}, {QString(), 4}}, 1, -1, {cn, 10, false, false}},
        {"underline on after a blank: the empty row's mark underlined", seiten("Liberation Mono", 9),
         {{QStringLiteral(" \x02"), 0}, {QString(), 0}}, 1, -1, {lm, 9, false, true}},
        {"small print on after the text: the empty row's mark 6 pt", seiten("Arial", 11),
         {{QStringLiteral("r\x0a"), 0}, {QString(), 4}}, 1, -1, {arial, 6, false, false}},
        {"small print on at a row's end reaches the next row's text", seiten("Arial", 11),
         {{QStringLiteral("s\x0a"), 0}, {QStringLiteral("g"), 4}}, 1, 0, {arial, 6, false, false}},
        {"bold on at a row's end reaches the next row's text", seiten("Courier New", 10),
         {{QStringLiteral(" \x10"), 4}, {QStringLiteral("g"), 4}}, 1, 0, {cn, 10, true, false}},
        {"underline off at a row's end reaches the row after the next", seiten("Courier New", 10),
         {{QStringLiteral("\x02"), 4}, {QStringLiteral("e\x01"), 0}, {QStringLiteral("g"), 4}}, 2, 0,
         {cn, 10, false, false}},
        {"bold off at a row's end: the empty row's mark not bold", seiten("Liberation Mono", 9),
         {{QStringLiteral("\x10"), 4}, {QStringLiteral("e\x11"), 4}, {QString(), 0}}, 2, -1, {lm, 9, false, false}},
    };
}

// Each short buffer down the road: the one character or mark as stated, the
// whole document as the model has it.
inline void kurze_faelle_pruefen(Weg weg, const std::function<std::optional<Dokument>(const Fall &)> &lauf) {
    for (const KurzerFall &k : kurze_faelle()) {
        SCOPED_TRACE(k.name);
        const Fall f{k.e, k.zeilen};
        const std::optional<Dokument> ist = lauf(f);
        ASSERT_TRUE(ist.has_value());
        ASSERT_GT(ist->size(), k.absatz);
        const Absatz &a = (*ist)[k.absatz];
        if (k.zeichen < 0) {
            EXPECT_EQ(beschreibung(a.marke).toStdString(), beschreibung(k.soll).toStdString());
        } else {
            ASSERT_GT(a.zeichen.size(), size_t(k.zeichen));
            EXPECT_EQ(beschreibung(a.zeichen[size_t(k.zeichen)]).toStdString(), beschreibung(k.soll).toStdString());
        }
        const Abweichung ab = vergleichen(erwarten(f, weg), *ist);
        EXPECT_TRUE(ab.leer()) << ab.text().toStdString();
    }
}

}  // namespace zeilen_zufall
