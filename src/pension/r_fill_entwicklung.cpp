#include "chart/zeichne.h"
#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "pension/r_fill.h"
#include "pension/r_fill_hlp.h"
#include "pension/r_rente.h"

#include <QDebug>
#include <algorithm>
#include <exception>
#include <optional>

// The development charts 900 to 907: the pension calculation prepares each as a
// whole chart record; these fills copy its rows and write titles, legends and
// the explanation text.
namespace R_fill {

using R_defs2::ergebnis_record;
using Typendef::datum;
using Typendef::diag_record;

namespace {

constexpr long double dm_je_euro = 1.95583L;

const char *const titel_vortext_900 = "Absicherung bei Erwerbsminderung für ";
const char *const x_titel_standard =
    "Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)";

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

QString prozent(long double r) { return String_f::trim(String_f::komma_2(r, 4)); }

QString monat_jahr(int monat, int jahr_seit_1900) {
    return R_defs2::monat_kurz(monat) + QLatin1Char(' ') +
           String_f::ganzzahl_to_string(1900 + jahr_seit_1900, 4);
}

// Step A: the rows and the few fields of the prepared record that belong to the
// chart; the record's counts come from elsewhere and are clipped to the arrays.
void kopiere(diag_record &g, const diag_record &q) {
    g.werte = q.werte;
    g.anz_werte = q.n_werte();
    g.anz_datenreihen = q.n_reihen();
    g.start_x_als_datum = q.start_x_als_datum;
    g.ende_x_als_datum = q.ende_x_als_datum;
}

// The date from which the newest current pension value applies; none while
// the parameter table is empty.
std::optional<datum> neuester_rentenwert_beginn() {
    const int n = std::min<int>(R_defs::anz_ar_west, decltype(R_defs::par_ar_west)::high);
    if (n < 1) return std::nullopt;
    return R_defs::par_ar_west[n].beginn;
}

// Step B2.
void zeiten_satz(QString &etext, int nr, const ergebnis_record &er) {
    const auto &p = R_defs::person;
    const int hr = R_defs2::gen_hrnr_fuer_diag_und_va(er.rententyp, p.hr_diagramm_und_va) == 1
                       ? 1
                       : p.hr_diagramm_und_va + 1;
    QString z = R_defs2::gen_zeiten_ab(std::uint8_t(std::min(hr, 255)), true);
    if (z.isEmpty()) return;
    if (hr > 1 && (nr == 900 || nr == 904)) {
        z.chop(1);
        if (nr == 900)
            etext += z + s("; für die Zeit$ren$te bis 7 Mo$na$te vor dem Ren$ten$be$ginn.#");
        else
            etext += z + s("; für den Mehr$be$trag bei vol$ler Er$werbs$min$") +
                     s("de$rung bis zum Ren$ten$fall im Vor$mo$nat.#");
        return;
    }
    etext += z + QLatin1Char('#');
}

// Step B3.
void rentenwert_satz(QString &etext, int nr, const diag_record &g, const ergebnis_record &er) {
    const auto &p = R_defs::person;
    const QString s0 = s("Zu$grun$de ge$legt wur$de der ak$tu$el$le Ren$ten$wert für ");
    const QString s1 = s("Zu$grun$de ge$legt wur$de der je$weils ");
    const QString s3 = s(" Für die Zu$kunft wur$de der ak$tu$el$le Ren$ten$wert für ");
    if (p.rentenwert_monat > 0) {
        etext += s0 + monat_jahr(p.rentenwert_monat, p.rentenwert_jahr) +
                 (nr == 901 ? QStringLiteral(".") : QStringLiteral(".#"));
        return;
    }
    const std::optional<datum> neuester = neuester_rentenwert_beginn();
    if (!neuester) return;
    datum d = *neuester;
    const bool start_davor = Datum_f::datum_kleiner(g.start_x_als_datum, d);
    const bool ende_danach = Datum_f::datum_groesser(g.ende_x_als_datum, d);
    const QString W = prozent(p.rentenanpassungssatz_west);
    const QString O = prozent(p.rentenanpassungssatz_ost);
    const QString P = prozent(p.preissteigerung);
    const auto D = [&d] { return monat_jahr(d.mon, d.jahr); };

    switch (nr) {
    case 900:
    case 901:
        if (start_davor) {
            etext += s1 + s("gül$ti$ge ak$tu$el$le Ren$ten$wert.");
            if (ende_danach) etext += s3 + D() + s(" un$ver$än$dert un$ter$stellt.");
        } else {
            etext += s0 + D();
            if (nr == 900)
                etext += QLatin1Char('.');
            else if (p.rentenanpassungssatz_west + p.rentenanpassungssatz_ost > 0)
                etext += s(" mit ei$ner jähr$li$chen Er$hö$hung um ") + W + s("% (West) bzw. ") +
                         O + s("% (Ost).");
            else
                etext += QLatin1Char('.');
        }
        if (nr == 900) etext += QLatin1Char('#');
        break;
    case 902:
    case 904:
        if (start_davor) {
            etext += s1 + s("gül$ti$ge ak$tu$el$le Ren$ten$wert.#");
            if (ende_danach) etext += s3 + D() + s(" un$ver$än$dert un$ter$stellt.#");
        } else {
            etext += s0 + D() + s(".#");
        }
        break;
    case 903: {
        const bool steigt =
            p.rentenanpassungssatz_west + p.rentenanpassungssatz_ost + p.preissteigerung > 0;
        if (start_davor) {
            etext += s1 + s("gül$ti$ge ak$tu$el$le Ren$ten$wert.#");
            if (ende_danach) {
                if (steigt)
                    etext += s3 + D() + s(" jähr$li$ch um ") + W + s("% (West) bzw. ") + O +
                             s("% (Ost) er$höht ") +
                             s("so$wie ei$ne Preis$stei$ge$rungs$ra$te von ") + P +
                             s("% be$rück$sich$tigt.#");
                else
                    etext += s3 + D() + s(" un$ver$än$dert un$ter$stellt.#");
            }
        } else if (steigt) {
            etext += s0 + D() + s(" mit ei$ner jähr$li$chen Er$hö$hung um ") + W +
                     s("% (West) bzw. ") + O + s("% (Ost) ") +
                     s("so$wie ei$ne Preis$stei$ge$rungs$ra$te von ") + P + s("%.#");
        } else {
            etext += s0 + D() + s(".#");
        }
        break;
    }
    case 907:
        if (Datum_f::datum_groesser(d, er.aktueller_rentenwert_datum_fuer_ar_diagramm))
            d = er.aktueller_rentenwert_datum_fuer_ar_diagramm;
        etext += s0 + D() + s(".#");
        break;
    default:
        break;
    }
}

// Step E1.
void anspruch_text(QString &etext, const diag_record &g) {
    const datum &bis = R_defs2::eu_anspr_bis;
    if (bis.tag == 0) {
        etext += s("Die An$spruchs$vor$aus$set$zun$gen feh$len für al$le im Dia$gramm ") +
                 s("dar$ge$stell$ten Er$werbs$min$de$rungs$ren$ten. In Aus$nah$me$fäl$len kann ") +
                 s("den$noch ein An$spruch be$ste$hen.");
        return;
    }
    if (g.werte[1].transparent) return;
    datum b = bis;
    b.tag = 1;
    int mon = b.mon + 7;
    if (mon > 12) {
        // Dates end with 2155: a pension start after it cannot be named, so
        // there is no sentence rather than one with a wrapped year.
        if (b.jahr >= 255) return;
        mon -= 12;
        b.jahr = std::uint8_t(b.jahr + 1);
    }
    b.mon = std::uint8_t(mon);
    datum g65;
    R_rente::r_beginn(R_defs::regelaltersgrenze_jahre, R_defs::regelaltersgrenze_monate, g65);
    if (Datum_f::datum_kleiner(b, g65)) {
        const QString x = Datum_f::datum_kleiner(bis, R_defs::tagesdatum) ? QStringLiteral("and")
                                                                          : QStringLiteral("eht");
        etext +=
            s("Bei Er$werbs$min$de$rung am ") + Datum_f::date_to_string(bis) +
            s(" (Ren$ten$be$ginn ") + Datum_f::date_to_string(b) + s(") be$st") + x +
            s(" noch An$spruch auf ") +
            s("ei$ne Ren$te. In Aus$nah$me$fäl$len kann der An$spruch auch da$rü$ber hi$naus ") +
            s("wei$ter be$ste$hen.");
    } else {
        etext += s("Die An$spruchs$vor$aus$set$zun$gen sind für al$le ") +
                 s("im Dia$gramm dar$ge$stell$ten Er$werbs$min$de$rungs$ren$ten ge$ge$ben.");
    }
}

// Step C1/C2: the prepared amounts are euro.
void in_dm(diag_record &g) {
    for (int n = 1; n <= g.n_werte(); ++n)
        for (int k = 1; k <= 6; ++k) g.werte[n].y_wert[k] *= dm_je_euro;
}

// Step C3: values of the age-pension charts, and their footnotes.
void alters_werte(QString &etext, int nr, diag_record &g, const ergebnis_record &er) {
    bool stern = false, zwei_sterne = false;
    for (int n = 1; n <= g.n_werte(); ++n) {
        auto &z = g.werte[n];
        for (int k = 1; k <= 10; ++k) {
            if (z.y_wert[k] == 0)
                z.y_wert[k] = Typendef::fehlwert;
            else if (!er.renten_in_euro_ausgeben)
                z.y_wert[k] *= dm_je_euro;
        }
        if (z.vorverlegt) (z.disposition ? zwei_sterne : stern) = true;
    }
    QStringList zeilen;
    if (stern || zwei_sterne) {
        zeilen << s("Mög$li$che Ren$te bei ge$wünsch$tem frü$he$ren Be$ginn:\r");
        if (stern) zeilen << s("(*) im An$trags$mo$nat\r");
        if (zwei_sterne) zeilen << s("(**) in 3-Mo$nats$frist");
    }
    if (nr != 907) {
        etext += zeilen.join(QString());
        return;
    }
    if (g.abschlagsfrei_vor_regar_schlechter)
        zeilen << s(
            "(--) Teil$ren$te zur ab$schlags$frei$en AR nie$dri$ger als Teil$ren$te der AR mit "
            "Ab$schlä$gen");
    if (g.regar_schlechter)
        zeilen << s(
            "(-) Re$gel$al$ters$ren$te nie$dri$ger als vor$zei$ti$ge Al$ters$ren$te ab "
            "Re$gel$al$ter");
    for (int i = 0; i < zeilen.size(); ++i) {
        etext += zeilen[i];
        if (i + 1 < zeilen.size() && !zeilen[i].endsWith(QLatin1Char('\r')))
            etext += QLatin1Char('\r');
    }
}

void alters_legenden(diag_record &g) {
    static const char *const namen[] = {
        "Regelaltersrente",          "für langjährig Versicherte",
        "wegen Arbeitslosigkeit",    "für bes. langjährig Versicherte",
        "für Schwerbehinderte",      "für Frauen",
        "nach Altersteilzeitarbeit", "für Bergleute unter Tage"};
    for (int i = 1; i <= 8; ++i) g.legend[i] = s(namen[i - 1]);
}

void bestandteil_legenden(diag_record &g, bool einzeln) {
    static const char *const namen[] = {"Beitragszeit",         "Kindererziehung",
                                        "Mindestentgeltpunkte", "beitragsgeminderte Zeit",
                                        "beitragsfreie Zeit",   "sonstige"};
    for (int i = 1; i <= 6; ++i) g.legend[i] = einzeln ? s(namen[i - 1]) : QString();
    if (!einzeln) g.legend[1] = s("Rentenbetrag (Anspruch gegeben)");
    g.legend[7].clear();
    g.legend[8] = s("}kein Anspruch (außer in Ausnahmefällen)");
    g.anz_legend = 8;
}

// Step E2 and E3: the entry for start dates without entitlement shows only
// when there is one; the flag tells whether entitlement, once lost, returns.
void anspruch_legende_und_merker(diag_record &g, bool &mind2) {
    bool ohne_anspruch = false;
    for (int n = 1; n <= g.n_werte(); ++n) ohne_anspruch = ohne_anspruch || g.werte[n].transparent;
    if (!ohne_anspruch) g.anz_legend = 7;
    mind2 = !g.werte[1].transparent && !g.werte[2].transparent;
    bool verloren = false;
    for (int n = 3; n <= g.n_werte(); ++n) {
        if (g.werte[n].transparent)
            verloren = true;
        else if (verloren)
            mind2 = false;
    }
}

void titel(diag_record &g, const char *vortext, const QString &titel2, const QString &x_titel) {
    g.titel1 = person_titel(s(vortext));
    g.titel2 = titel2;
    g.x_titel = x_titel;
}

QString rechtsstand(const ergebnis_record &er) { return R_defs2::mk_rechtsstand(er.rechtsstand); }

// Step B6: a closing paragraph mark is dropped, a closing line break kept.
void schluss(QString &etext) {
    if (etext.endsWith(QLatin1Char('#'))) etext.chop(1);
}

const char *const einleitung_902_903 =
    "Das Dia$gramm stellt für je$den mög$li$chen Ren$ten$be$ginn$ter$min bis ein Jahr nach "
    "Er$rei$chen der Re$gel$al$ters$gren$ze die je$weils höchs$te Al$ters$ren$te dar. "
    "Ab$schlä$ge we$gen vor$zei$ti$gen und Zu$schlä$ge we$gen auf$ge$scho$be$nen "
    "Ren$ten$be$ginns sind ge$son$dert aus$ge$wie$sen.#";

// 902, 903, 904 and 907 share the value pass, the exchange of series and the
// first eight legends.
void alters_diagramm(int nr, const diag_record &quelle, ergebnis_record &er, const char *vortext,
                     const QString &titel2, const QString &x_titel, const char *einleitung) {
    diag_record &g = zeichne::gdaten;
    kopiere(g, quelle);
    if (nr == 907) {
        g.regar_schlechter = quelle.regar_schlechter;
        g.abschlagsfrei_vor_regar_schlechter = quelle.abschlagsfrei_vor_regar_schlechter;
    }
    titel(g, vortext, titel2, x_titel);
    QString etext = s(einleitung);
    zeiten_satz(etext, nr, er);
    rentenwert_satz(etext, nr, g, er);
    alters_werte(etext, nr, g, er);
    schluss(etext);
    g.etext = etext;

    if (nr == 907 && g.anz_werte < 8) g.anz_werte = 8;
    tausche_datenreihe(g, 2, 6);
    tausche_datenreihe(g, 4, 8);
    alters_legenden(g);
}

}  // namespace

void tausche_datenreihe(diag_record &gdaten, int reihe1, int reihe2) {
    if (reihe1 == reihe2) return;
    using R = decltype(gdaten.werte[1].y_wert);
    if (!R::in_range(reihe1) || !R::in_range(reihe2)) return;
    for (int n = 1; n <= gdaten.n_werte(); ++n)
        std::swap(gdaten.werte[n].y_wert[reihe1], gdaten.werte[n].y_wert[reihe2]);
}

void fill900(ergebnis_record &er) {
    diag_record &g = zeichne::gdaten;
    kopiere(g, R_defs::eu_diag_daten);
    titel(
        g, titel_vortext_900,
        s("Entwicklung einer vollen Erwerbsminderungsrente (") + rechtsstand(er) + QLatin1Char(')'),
        s(x_titel_standard));
    if (!R_defs::berater) {
        for (int n = 1; n <= g.n_werte(); ++n) {
            auto &y = g.werte[n].y_wert;
            y[1] = y[1] + y[2] + y[3] + y[4] + y[5] + y[6];
            for (int k = 2; k <= 6; ++k) y[k] = 0;
        }
    }
    QString etext =
        s("Das Dia$gramm stellt die Ent$wick$lung ei$ner Zeit$ren$te we$gen vol$ler "
          "Er$werbs$min$de$rung dar. Bei Zeit$ren$ten liegt der Ein$tritt der "
          "Er$werbs$min$de$rung 7 Mo$na$te vor dem Ren$ten$be$ginn.#");
    zeiten_satz(etext, 900, er);
    rentenwert_satz(etext, 900, g, er);
    anspruch_text(etext, g);
    schluss(etext);
    g.etext = etext;
    if (!er.renten_in_euro_ausgeben) in_dm(g);

    bestandteil_legenden(g, R_defs::berater);
    anspruch_legende_und_merker(g, g.mind2_eu_und_danach_nicht_wieder);
}

void fill901(ergebnis_record &er) {
    diag_record &g = zeichne::gdaten;
    const auto &p = R_defs::person;
    kopiere(g, R_defs::hv_diag_daten);
    const QString gs = p.anrede == 2 ? QStringLiteral("r") : QStringLiteral("n");
    titel(
        g, "Absicherung des Ehepartners - ",
        s("Entwicklung einer Witwe") + gs + s("rente (") + rechtsstand(er) + QLatin1Char(')'),
        p.anzahl_ehen > 0 && p.familienstand == 1
            ? s("Rentenbeginn (oben) / Lebensalter in Jahren + Monaten (Mitte Versicherter/ unten "
                "Ehepartner)")
            : s(x_titel_standard));
    QString etext = s("Das Dia$gramm stellt die Ent$wick$lung der Wit$we") + gs + s("$ren$te ") +
                    s("mit Ren$ten$be$ginn 3 Mo$na$te nach Tod (Ster$be$vier$tel$jahr) dar.#");
    if (p.familienstand != 1)
        etext += s("Ge$zeigt wird eine gro$ße Wit$we") + gs +
                 s("$ren$te. Da$mit wird un$ter$stellt, dass ") +
                 s("ein künf$ti$ger Ehe$part$ner min$des$tens 47 Jah$re alt ist.#");
    zeiten_satz(etext, 901, er);
    rentenwert_satz(etext, 901, g, er);
    schluss(etext);
    g.etext = etext;
    if (!er.renten_in_euro_ausgeben) in_dm(g);

    bestandteil_legenden(g, true);
    anspruch_legende_und_merker(g, g.mind2_hv_und_danach_nicht_wieder);
}

void fill902(ergebnis_record &er) {
    alters_diagramm(902, R_defs::ar_diag_daten, er, "Absicherung im Alter für ",
                    s("Entwicklung der Altersrente (") + rechtsstand(er) + QLatin1Char(')'),
                    s(x_titel_standard), einleitung_902_903);
    diag_record &g = zeichne::gdaten;
    g.legend[9] = s("Abschläge");
    g.legend[10] = s("Zuschläge");
    g.anz_legend = 10;
}

void fill903(ergebnis_record &er) {
    alters_diagramm(
        903, R_defs::ar_kaufkraft_diag_daten, er, "Absicherung im Alter für ",
        s("Entwicklung der KAUFKRAFT-Altersrente (") + rechtsstand(er) + QLatin1Char(')'),
        s(x_titel_standard), einleitung_902_903);
    diag_record &g = zeichne::gdaten;
    g.legend[9] = s("Kaufkraftverlust durch Inflation");
    g.anz_legend = 9;
}

void fill904(ergebnis_record &er) {
    alters_diagramm(904, R_defs::eu_vgl_av_diag_daten, er, "Günstigste Rentenart im Alter für ",
                    s("Entwicklung der Alters- bzw. Erwerbsminderungsrente (") + rechtsstand(er) +
                        QLatin1Char(')'),
                    s(x_titel_standard),
                    "Das Dia$gramm stellt für je$den mög$li$chen Ren$ten$be$ginn$ter$min bis zur "
                    "Re$gel$al$ters$gren$ze die je$weils höchs$te Ren$te dar.#");
    diag_record &g = zeichne::gdaten;
    g.legend[9].clear();
    g.legend[10] = s("Mehrbetrag bei voller Erwerbsminderung");
    g.anz_legend = 10;
}

namespace {

// 905 and 906: the rows as prepared, no value changes.
void hinzuverdienst(const diag_record &quelle, const ergebnis_record &er, const char *titel2,
                    const char *einleitung) {
    diag_record &g = zeichne::gdaten;
    kopiere(g, quelle);
    titel(g, "Hinzuverdienst für ", s(titel2), s("Hinzuverdienst (monatlich/jährlich)"));
    g.etext = s(einleitung);
    const int t = er.rententyp;
    const bool altersrente =
        (t >= 1 && t <= 20) || t == 35 || t == 36 || t == 40 || t == 41 || t == 45 || t == 46;
    g.legend[1] = altersrente && er.rentenart > 1
                      ? s("Rente ") + R_defs2::fruehest_name(er.rentenart)
                      : s("nicht verfügbar");
    g.legend[2] = s("volle Erwerbsminderungsrente");
    g.legend[3] = s("halbe Erwerbsminderungsrente");
    g.anz_legend = 3;
}

}  // namespace

void fill905(ergebnis_record &er) {
    hinzuverdienst(
        R_defs::hinzu_diag_daten_rente, er, "Rentenhöhe bei unterschiedlich hohem Hinzuverdienst",
        "Das Dia$gramm stellt den ver$blei$ben$den Ren$ten$be$trag bei Hin$zu$ver$dienst "
        "dar.#Die mo$nat$li$chen Wer$te sind ein Durch$schnitts$be$trag bei 12 "
        "Mo$na$ten Ren$ten$be$zug");
}

void fill906(ergebnis_record &er) {
    hinzuverdienst(R_defs::hinzu_diag_daten_gesamtek, er,
                   "Gesamteinkommen bei unterschiedlich hohem Hinzuverdienst",
                   "Das Dia$gramm stellt das Ge$samt$ein$kom$men bei Hin$zu$ver$dienst dar.#Die "
                   "mo$nat$li$chen Wer$te sind ein Durch$schnitts$be$trag bei 12 Mo$na$ten "
                   "Ren$ten$be$zug");
}

void fill907(ergebnis_record &er) {
    // The chart is an optional part of a printed result: whatever goes wrong
    // here must not end the document, so the chart keeps what was written.
    try {
        alters_diagramm(
            907, R_defs::ar_optimal_diag_daten, er, "optimaler Altersrentenbeginn für ",
            s("Rentenertrag bis zur Regelaltersgrenze (") + rechtsstand(er) + QLatin1Char(')'),
            s("Rentenbeginn (oben)/Lebensalter bei Rentenbeginn (Mitte)/Rentenertrag "
              "aufgezehrt ab Lebensalter (unten)"),
            "Das Dia$gramm stellt für je$den mög$li$chen Ren$ten$be$ginn$ter$min bis "
            "zum Er$rei$chen der Re$gel$al$ters$gren$ze den Ren$ten$er$trag dar.#");
        diag_record &g = zeichne::gdaten;
        g.legend[9] = s("Summe der Kürzungsbeträge wegen Hinzuverdienst");
        g.legend[10] = s("Summe Hinzuverdienste");
        g.legend[11] = s("Zugangsfaktor");
        g.legend[12] = s("höchste EP in letzten 15 Jahren");
        g.anz_legend = 12;
        for (int i = 9; i <= 12; ++i) g.reihe_nur_exportieren[i] = true;
        g.reihe_format[11] = Typendef::treihenformat::fm_4;
        g.reihe_format[12] = Typendef::treihenformat::fm_4;
        g.anz_datenreihen = 12;
    } catch (const std::exception &e) {
        qWarning() << "Diagramm 907 unvollständig:" << e.what();
    } catch (...) {
        qWarning() << "Diagramm 907 unvollständig";
    }
}

}  // namespace R_fill
