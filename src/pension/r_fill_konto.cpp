/*
 * Builds the yearly account charts 996, 997 and 999 in zeichne::gdaten from the result record er
 * and the person in R_defs::person. Each fill first calls konto, which writes the titles, fixes
 * the span of years and labels one row per year. konto returns a jahre helper that maps a calendar
 * year to its row. The fill then sets legends, adds values per series through jahre::dazu, which
 * drops years outside the span, and writes the explanatory text. fill_graph applies the chart
 * settings afterwards, so they win over fields set here.
 */
#include "chart/zeichne.h"
#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_ber0.h"
#include "pension/r_const.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "pension/r_fill.h"
#include "pension/r_hlp6.h"
#include "pension/r_rente.h"

#include <algorithm>

// The yearly accounts 996, 997 and 999: one column per calendar year from early
// working age to the end of the insurance history.
namespace R_fill {

using R_defs2::ergebnis_record;
using Typendef::diag_record;

namespace {

// DM per euro: 996 divides DM amounts by it to show euros.
constexpr long double dm_je_euro = 1.95583L;

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Counts of the result and the person come from elsewhere: never past the array.
template <typename F>
int bis_zu(std::int32_t anzahl, const F &) {
    // Clamps a count to 0..F::high of the array type. A negative count gives 0, so the loop does
    // not run at all.
    return std::clamp<int>(anzahl, 0, F::high);
}

// The rows of the chart: years von..bis.
struct jahre {
    diag_record &g;
    int von = 0;
    int geburtsjahr = 0;

    // The row of year y; nullptr for a year without a row, whose values are left out.
    Typendef::diag_zeile *zeile(int y) const {
        // Rows are 1-based from von: with von 1966, the year 1970 is row 5.
        const int i = y - von + 1;
        if (i < 1 || i > g.n_werte()) return nullptr;
        return &g.werte[i];
    }
    void dazu(int y, int reihe, long double wert) const {
        // Adds to the series rather than setting it, so several entries of one year sum up. A year
        // without a row is dropped.
        if (auto *z = zeile(y)) z->y_wert[reihe] += wert;
    }
    int jahr(int i) const { return von + i - 1; }
};

QString rentenname(ergebnis_record &er) {
    // Type 22 is titled by anrede: 1 gives Witwenrente, any other value Witwerrente.
    if (er.rententyp == 22)
        return R_defs::person.anrede == 1 ? s("Große Witwenrente") : s("Große Witwerrente");
    return R_hlp6::name_rente(er);
}

QString zeitraum_titel(const ergebnis_record &er) {
    const auto &p = R_defs::person;
    // Years are stored relative to 1900 and printed with width 5.
    return s("Altersrente aus Zeitraum von ") + R_defs2::monat_kurz(p.ehe_start.mon) +
           String_f::ganzzahl_to_string(1900 + p.ehe_start.jahr, 5) + s(" bis ") +
           R_defs2::monat_kurz(p.ehe_ende.mon) +
           String_f::ganzzahl_to_string(1900 + p.ehe_ende.jahr, 5) + s(" (bei Beginn am ") +
           Datum_f::date_to_string(er.rentenbeginn) + QLatin1Char(')');
}

// The common part: titles, the span of years and the rows.
jahre konto(ergebnis_record &er, const char *vortext, bool mit_geburtsdatum, bool mit_gering) {
    using String_f::trim;
    diag_record &g = zeichne::gdaten;
    const auto &p = R_defs::person;

    QString t1 = s(vortext) + trim(p.nachname) + s(", ") + trim(p.vorname);
    if (mit_geburtsdatum) t1 += s(" geb. ") + Datum_f::date_to_string(p.geburtsdatum);
    if (!trim(p.variante).isEmpty()) t1 += s(" (") + trim(p.variante) + QLatin1Char(')');
    g.titel1 = t1;
    // Type 24 gets a period title. Every other type gets the pension name, start date and legal
    // state.
    if (er.rententyp == 24)
        g.titel2 = zeitraum_titel(er);
    else
        g.titel2 = QLatin1Char('(') + rentenname(er) + s(" ab ") +
                   Datum_f::date_to_string(er.rentenbeginn) + s(" / ") +
                   R_defs2::mk_rechtsstand(er.rechtsstand) + QLatin1Char(')');

    const int yb = 1900 + p.geburtsdatum.jahr;
    const int yc = 1900 + p.berechnungsdatum.jahr;
    // The default span runs from age 16 to age 65: a birth year of 1950 gives 1966 to 2015.
    int von = yb + 16, bis = yb + 65;
    const int mo_anz = bis_zu(er.mo_anz, er.mo);
    if (mo_anz > 0) {
        // The first and last entries of mo can widen the span. A later calculation year widens it
        // further: with 2024 the span 1966..2015 runs to 2024, 59 rows.
        von = std::min(von, 1900 + er.mo[1].jahr);
        bis = std::max(bis, 1900 + er.mo[mo_anz].jahr);
    }
    const int anz_gering = bis_zu(er.anz_auf_gering, er.auf_gering);
    if (mit_gering && anz_gering > 0) {
        von = std::min(von, 1900 + er.auf_gering[1].start.jahr);
        bis = std::max(bis, 1900 + er.auf_gering[anz_gering].start.jahr);
    }
    bis = std::max(bis, yc);

    // With more years than max_werte, the last years get no row, and zeile drops their values.
    g.anz_werte = std::min(bis - von + 1, Typendef::max_werte);
    for (int i = 1; i <= g.anz_werte; ++i) {
        const int y = von + i - 1;
        // The label is the year, a carriage return, then the age: "1970", CR, "20" for a birth
        // year of 1950.
        g.werte[i].x_wert = QString::number(y) + QLatin1Char('\r') + QString::number(y - yb);
    }
    g.x_titel = s("Kalenderjahr (oben) / Lebensalter (unten)");
    g.y_teiler = 14;
    return jahre{g, von, yb};
}

void berechnungsjahr(diag_record &g, int von, int legende) {
    const int yc = 1900 + R_defs::person.berechnungsdatum.jahr;
    // senkrechte is the row of the calculation year, counted the same way as zeile.
    g.senkrechte = yc - von + 1;
    g.legend[legende] = s("|Berechnungsjahr (") + QString::number(yc) + QLatin1Char(')');
}

// The ceiling of the general branch in Entgeltpunkte. A year without average
// earnings has no value rather than an infinite one.
void bbg_hintergrund(const jahre &j) {
    for (int i = 1; i <= j.g.n_werte(); ++i) {
        const int y = j.jahr(i);
        const long double de = R_rente::durchschnitts_entgelt_endgueltig(y);
        j.g.hintergrund_y_werte[i] =
            de == 0 ? Typendef::fehlwert : R_rente::beitr_bem(1, 12, y) / de;
    }
}

bool mindest(const R_defs2::mo_record &m) {
    // True when the mindest bit is set in the flags of either branch.
    return (m.a_rv & R_defs2::mindest) != 0 || (m.knrv & R_defs2::mindest) != 0;
}

}  // namespace

void fill996(ergebnis_record &er) {
    // Minor employment periods widen the span here, and the title leaves out the date of birth.
    const jahre j = konto(er, "Beitragsaufwand für ", false, true);
    diag_record &g = j.g;
    const auto &p = R_defs::person;
    g.anz_datenreihen = 5;
    g.legend[1] = s("selbst getragene Beiträge");
    g.legend[2] = s("Freiwillige Nachzahlung");
    g.legend[3] = s("Höherversicherungsbeiträge");
    g.legend[4] = s("Arbeitgeberanteil");
    g.legend[5] = s("öffentliche Kassen");
    berechnungsjahr(g, j.von, 6);
    g.anz_legend = 6;

    // Years without a row are skipped before aufwand is asked for the split.
    for (int k = 1; k <= bis_zu(er.anz_auf, er.auf); ++k) {
        const int y = 1900 + er.auf[k].start.jahr;
        if (!j.zeile(y)) continue;
        long double an, ag, ka, frwn;
        R_ber0::aufwand(er.auf[k], an, ag, ka, frwn);
        j.dazu(y, 1, an);
        j.dazu(y, 2, frwn);
        j.dazu(y, 4, ag);
        j.dazu(y, 5, ka);
    }
    for (int k = 1; k <= bis_zu(er.anz_auf_gering, er.auf_gering); ++k) {
        const int y = 1900 + er.auf_gering[k].start.jahr;
        if (!j.zeile(y)) continue;
        long double an, ag, ka, frwn;
        R_ber0::aufwand(er.auf_gering[k], an, ag, ka, frwn);
        // Of the minor employment split, only the employer share is used.
        j.dazu(y, 4, ag);
    }
    for (int k = 1; k <= bis_zu(p.anz_beitraege, p.beitraege); ++k) {
        const auto &b = p.beitraege[k];
        const int y = 1900 + b.start_jahr;
        // Only the last four digits of the kind count: 21601 counts as 1601.
        const int code = b.beitragsart % 10000;
        if (code == 1601) {
            // Code 1601 is taken as DM and converted to euros.
            j.dazu(y, 3, b.betrag1 / dm_je_euro);
        } else if (code == 1602 && R_const::saarkurs.in_range(y)) {
            // Saar currency: only the years of the exchange table.
            j.dazu(y, 3, b.betrag1 * R_const::saarkurs[y] / dm_je_euro);
        }
    }
    for (int k = 1; k <= bis_zu(p.anzahl_stoerfaelle, p.stoerfaelle); ++k) {
        const auto &st = p.stoerfaelle[k];
        // The sum of the four shares is halved and rounded to two places. That same half is added
        // both to series 1 and to series 4.
        long double r = (st.a_rv_west + st.knrv_west + st.a_rv_ost + st.knrv_ost) / 2;
        String_f::runde(r, 2);
        j.dazu(1900 + st.eintritt.jahr, 1, r);
        j.dazu(1900 + st.eintritt.jahr, 4, r);
    }
    for (int k = 1; k <= bis_zu(p.anzahl_ausgleich, p.ausgleich); ++k) {
        const auto &a = p.ausgleich[k];
        // Each ausgleich entry adds its four shares in full to series 1.
        j.dazu(1900 + a.jahr, 1, a.a_rv_west + a.knrv_west + a.a_rv_ost + a.knrv_ost);
    }
    // Each rvabfindung amount goes to series 1 as it stands.
    for (int k = 1; k <= bis_zu(p.anzahl_rvabfindung, p.rvabfindung); ++k)
        j.dazu(1900 + p.rvabfindung[k].jahr, 1, p.rvabfindung[k].betrag);

    QString etext = s(
        "Das Dia$gramm stellt die im Lau$fe des Le$bens für die Er$mitt$lung der Ren$te "
        "ge$zahl$ten Bei$trä$ge dar. Da$bei wer$den Mark wie DM be$han$delt.#Die Senk$rech$te für "
        "das Be$rech$nungs$jahr trennt die bis$he$ri$gen von den in der Zu$kunft lie$gen$den "
        "Bei$trä$gen.#Un$ab$hän$gig vom Jahr der Zah$lung wur$den Bei$trags$sum$men er$mit$telt. "
        "Rück$schlüs$se auf die Ren$ten$hö$he er$lau$ben die$se Sum$men nicht. Für die "
        "Ren$ten$hö$he sind z.B. Bei$trä$ge aus Ar$beits$ent$gel$ten im Wes$ten in 1970 fast 3,5 "
        "mal so viel Wert wie in 1990.#");
    const struct {
        const char *label;
        long double betrag;
    } summen[] = {{"selbst getragen:²", er.summe_selbst_getragen},
                  {"nachgezahlt:²", er.summe_nachentrichtet},
                  {"Höherversicherung:²", er.summe_hoeherversicherung},
                  {"Arbeitgeber:²", er.summe_arbeitgeber},
                  {"öffentliche Kassen:²", er.summe_kassen}};
    const auto zeile = [](const QString &label, long double betrag) {
        // One text line: the label, the amount with two decimals and trimmed, the euro sign and a
        // carriage return.
        return label + String_f::trim(String_f::komma_2(betrag, 11)) + s(" €") + QLatin1Char('\r');
    };
    int gezeigt = 0;
    long double insgesamt = 0;
    for (const auto &su : summen) {
        // Only positive sums get a line. With 1000 own and 500 employer, two lines follow and then
        // a total of 1500.
        if (!(su.betrag > 0)) continue;
        etext += zeile(s(su.label), su.betrag);
        insgesamt += su.betrag;
        ++gezeigt;
    }
    // The total is that of the lines shown above it.
    if (gezeigt > 1) etext += zeile(s("insgesamt:²"), insgesamt);
    // The last line's carriage return becomes '#', so the block ends like the paragraphs before
    // it. With no line shown, the text already ends in '#'.
    if (!etext.endsWith(QLatin1Char('#'))) etext[etext.size() - 1] = QLatin1Char('#');
    etext +=
        s("Der Bei$trags$auf$wand kann we$gen der auf die Ren$ten$be$rech$nung ") +
        s("aus$ge$rich$te$ten Da$ten$er$fas$sung nicht ge$nau be$stimmt wer$den. ") +
        s("Die Be$trä$ge um$fas$sen we$der Bei$trags$zei$ten ohne Un$ter$la$gen ") +
        s("noch Zei$ten der Kin$der$er$zie$hung, nach dem FRG oder im Mar$ken$ver$fah$ren ") +
        s("vor 1957. In den neu$en Bun$des$län$dern wa$ren für Wehr$dienst vor Ok$to$ber ") +
        s("1990 kei$ne Bei$trä$ge zu zah$len. Für 'tat$säch$li$che Ar$beits$ver$dien$ste' ") +
        s("und Über$ent$gel$te wird kein Bei$trags$auf$wand er$mit$telt; bei Zei$ten in ") +
        s("Zu$satz- und Son$der$ver$sor$gun$gen so$wie bei Reichs$bahn und -post kön$nen ") +
        s("er$heb$li$che Ab$wei$chun$gen vor$kom$men.#") +
        s("Die Dar$stel$lung der ge$tra$ge$nen Bei$trä$ge kann aus Ver$ein$fa$chungs$grün$den ") +
        s("von der Rechts$la$ge ab$wei$chen.");
    g.etext = etext;
}

void fill997(ergebnis_record &er) {
    // Minor employment periods do not widen the span here, and the title leaves out the date of
    // birth.
    const jahre j = konto(er, "EP für Gesamtleistungswert für ", false, false);
    diag_record &g = j.g;
    g.anz_datenreihen = 4;
    g.legend[1] = s("unmittelbar rentensteigernde EP");
    g.legend[2] = s("Kinderberücksichtigung");
    g.legend[3] = s("Pflegeberücksichtigung");
    g.legend[4] = s("berufliche Ausbildung");
    // The fifth legend describes the background, not a series; there are only four series.
    g.legend[5] = s("}maßgebende BBG");
    g.anz_legend = 5;
    g.max_vorgabe = 1.99;
    // einstellen later chooses whether this background shows, through the parameter for 997.
    bbg_hintergrund(j);

    for (int k = 1; k <= bis_zu(er.mo_anz, er.mo); ++k) {
        const auto &m = er.mo[k];
        const int y = 1900 + m.jahr;
        if (!j.zeile(y)) continue;
        // Series 1 takes the anheb values as they stand. Series 2 to 4 come scaled by 10000 and
        // are divided back.
        j.dazu(y, 1, m.anheb_a_rv_wert + m.anheb_knrv_wert);
        // Flagged months add their minimum supplement to series 1.
        if (mindest(m)) j.dazu(y, 1, R_ber0::mindest_zuschlag(er, m.dauer));
        j.dazu(y, 2, m.diagr_kibuez_wert / 10000.0L);
        j.dazu(y, 3, m.diagr_pflegebuez_wert / 10000.0L);
        j.dazu(y, 4, m.diagr_ausbild_wert / 10000.0L);
    }
    g.etext =
        s("Das Dia$gramm stellt die im Lau$fe des Le$bens für die Er$mitt$lung des "
          "Ge$samt$leis$tungs$werts be$deut$sa$men Ent$gelt$punk$te dar.#Da$zu ge$hö$ren ne$ben "
          "den "
          "un$mit$tel$bar ren$ten$stei$gern$den Ent$gelt$punk$ten für Bei$trags$zei$ten al$ler Art "
          "mit$tel$bar wir$ken$de Ent$gelt$punk$te für Be$rück$sich$ti$gungs$zei$ten we$gen "
          "Kin$der$er$zie$hung und Pfle$ge so$wie zu$sätz$li$che Ent$gelt$punk$te für Zei$ten der "
          "Be$rufs$aus$bil$dung.#Da Säu$len nur für ein Ka$len$der$jahr dar$stell$bar sind, führt "
          "z.B. ein Durch$schnitts$ver$dienst für 6 Mo$na$te nur zu 0,5\u00a0EP für 12 Mo$na$te "
          "je$doch zu 1,0\u00a0EP.#") +
        s("EP = Entgeltpunkte");
}

namespace {

// Step 3.5 of 999: contribution-free and substitute periods, with the minimum
// valuation of early periods spread over their months.
long double beitragsfrei(const ergebnis_record &er, const R_defs2::mo_record &m, int y) {
    // Under this condition, years up to 1956 count only the ez values, and no minimum valuation is
    // added.
    if (er.paz_berech_alle >= er.naz_berech && y <= 1956)
        return m.a_rv_ez_wert / 10000.0L + m.knrv_ez_wert / 10000.0L;
    long double r = m.a_rv_bfz_wert / 10000.0L + m.knrv_bfz_wert / 10000.0L;
    if (y < 1957) {
        const int m_anv = er.monate_krank_arbeitslos_anv + er.monate_schule_anv;
        // The amount is spread evenly over the branch's months: anrech / m_anv per month, times
        // the entry's months m.dauer. The m_anv > 0 test keeps the divisor nonzero.
        if (er.anrech_mindestbewertung_anv > 0 && m.a_rv_bfz_wert > 0 && m_anv > 0)
            r += er.anrech_mindestbewertung_anv / m_anv * m.dauer;
        const int m_knrv = er.monate_krank_arbeitslos_knrv + er.monate_schule_knrv;
        if (er.anrech_mindestbewertung_knrv > 0 && m.knrv_bfz_wert > 0 && m_knrv > 0)
            r += er.anrech_mindestbewertung_knrv / m_knrv * m.dauer;
    }
    return r;
}

// Months before 1957 without a compulsory contribution count with the average
// of the total performance value, miners' months first. The counters count a
// month whose year has no row as well.
void rueckwaerts_bis_1924(const jahre &j, const ergebnis_record &er) {
    // These are local copies, so the counters in er are not changed.
    int pknrv = er.paz_berech_knrv;
    int panv = er.paz_berech_anv;
    for (int y = 1956; y >= 1924; --y) {
        for (int mon = 12; mon >= 1; --mon) {
            // Months marked in merk_paz are skipped and use up no counter.
            if (er.merk_paz[y][mon] != 0) continue;
            // The miners' counter is used first, then the general one. With pknrv 1 and panv 1,
            // the two newest unmarked months each get a value, and the walk stops at the third.
            if (pknrv > 0)
                --pknrv;
            else if (panv > 0)
                --panv;
            else
                return;
            // Each counted month adds one full average to series 5 of its year.
            j.dazu(y, 5, er.gesamtleist_durchschnitt);
        }
    }
}

}  // namespace

void fill999(ergebnis_record &er) {
    // The title includes the date of birth; minor employment periods do not widen the span.
    const jahre j = konto(er, "Entgeltpunkte für ", true, false);
    diag_record &g = j.g;
    g.anz_datenreihen = 5;
    g.legend[1] = s("Beitragszeit");
    g.legend[2] = s("Kindererziehung");
    g.legend[3] = s("Mindestentgeltpunkte");
    g.legend[4] = s("beitragsgeminderte Zeit");
    g.legend[5] = s("beitragsfreie Zeit");
    berechnungsjahr(g, j.von, 6);
    g.legend[7] = s("}maßgebende BBG");
    g.anz_legend = 7;
    // einstellen later replaces this with the parameter for 999.
    g.hintergrund_y_zeigen = true;
    bbg_hintergrund(j);

    for (int k = 1; k <= bis_zu(er.mo_anz, er.mo); ++k) {
        const auto &m = er.mo[k];
        const int y = 1900 + m.jahr;
        auto *z = j.zeile(y);
        if (!z) continue;
        auto &w = z->y_wert;
        const long double mind = (m.a_rv_mind_wert + m.knrv_mind_wert) / 10000.0L;
        const bool knappschaft =
            (m.anheb_knrv_wert + m.knrv_kez_diff + m.knrv_mind_wert + m.knrv_ez_wert) > 0;
        // The child-rearing and minimum parts are moved out of series 1. Series 1 to 3 together
        // thus still equal the raised values plus any minimum supplement.
        w[1] += m.anheb_a_rv_wert + m.anheb_knrv_wert - m.a_rv_kez_diff - m.knrv_kez_diff - mind;
        w[2] += m.a_rv_kez_diff + m.knrv_kez_diff;
        w[3] += mind;
        if (mindest(m)) w[3] += R_ber0::mindest_zuschlag(er, m.dauer);
        w[4] += m.a_rv_bgm_wert / 10000.0L + m.knrv_bgm_wert / 10000.0L;
        w[5] += beitragsfrei(er, m, y);
        // This is the same row as z, which exists at this point.
        long double &hg = g.hintergrund_y_werte[y - j.von + 1];
        // Years with miners' values add, to the background, the gap between the two beitr_bem
        // results in EP, pro rata by months: 6 months add half a year's gap.
        const long double de = R_rente::durchschnitts_entgelt_endgueltig(y);
        // A row without average earnings keeps no background value.
        if (knappschaft && de != 0)
            hg += (R_rente::beitr_bem(3, 12, y) - R_rente::beitr_bem(1, 12, y)) / de * m.dauer /
                  12.0L;
    }
    // Runs under the same condition that selects the early branch of beitragsfrei.
    if (er.paz_berech_alle >= er.naz_berech) rueckwaerts_bis_1924(j, er);

    QString etext =
        s("Das Dia$gramm stellt die im Lau$fe des Le$bens für die Ren$te 'an$ge$sam$mel$ten' "
          "Ent$gelt$punk$te dar.#Dar$ge$stellt wer$den nur Ent$gelt$punk$te, die sich auf ein "
          "be$stimm$tes Ka$len$der$jahr be$zie$hen. Ent$gelt$punk$te aus Ver$sor$gungs$aus$gleich, "
          "für ge$ring$fü$gi$ge Be$schäf$ti$gun$gen, für Aus$gleichs$bei$trä$ge we$gen "
          "Früh$ren$te, für Ab$fin$dun$gen so$wie Lei$stungs$zu$schlä$ge kön$nen da$her nicht "
          "ge$zeigt wer$den.#Da Säu$len nur für ein Ka$len$der$jahr dar$stell$bar sind, führt z.B. "
          "ein Durch$schnitts$ver$dienst für 6 Mo$na$te nur zu 0,5\u00a0EP für 12 Mo$na$te je$doch "
          "zu 1,0\u00a0EP.#");
    // A legal state before 1997 adds an extra paragraph.
    if (1900 + er.rechtsstand.jahr < 1997)
        etext += s("Auf$wer$tun$gen von Pflicht$bei$trä$gen wäh$rend der Be$rufs$aus$bil$dung "
                   "(pau$schal die er$sten 48 ") +
                 s("Mo$na$te) wer$den als Min$dest$ent$gelt$punk$te dar$ge$stellt. "
                   "Kin$der$er$zie$hungs$zei$ten ne$ben ") +
                 s("Bei$trags$zei$ten kön$nen nur dar$ge$stellt wer$den, wenn die "
                   "Bei$trags$zei$ten ") +
                 s("0,75\u00a0EP/Jahr un$ter$schrei$ten.#");
    etext += s("Die Senk$rech$te für das Be$rech$nungs$jahr trennt die bis$he$ri$gen von den in "
               "der Zu$kunft ") +
             s("lie$gen$den Ent$gelt$punk$ten.#") + s("EP = Entgeltpunkte");
    g.etext = etext;
    g.max_vorgabe = 1.99;
}

}  // namespace R_fill
