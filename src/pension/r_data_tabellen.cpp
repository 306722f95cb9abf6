#include "pension/r_data.h"

#include <array>
#include <initializer_list>
#include <utility>

// The built-in statistics tables. Only published figures are entered; every
// other entry is -1 (no value), which the charts leave out. Where a column is
// derived, the rule is the statutory one that the chart's own text states, and
// it reproduces every figure given for that column.
namespace R_data {

namespace {

// Contribution rate of the general pension insurance in force in December, in
// tenths of a percent (SGB VI and the earlier insurance laws).
std::int32_t satz_dezember(int j) {
    if (j <= 1967) return 140;
    if (j == 1968) return 150;
    if (j == 1969) return 160;
    if (j <= 1972) return 170;
    if (j <= 1980) return 180;
    static constexpr std::int32_t ab_1981[] = {
        185, 180, 185, 185, 192, 192, 187, 187, 187, 187,  // 1981..1990
        177, 177, 175, 192, 186, 192, 203, 203, 195, 193,  // 1991..2000
        191, 191, 195, 195, 195, 195, 199, 199, 199, 199,  // 2001..2010
        199, 196, 189, 189, 187, 187, 187, 186};           // 2011..2018
    return ab_1981[j - 1981];
}

// Monthly contribution ceiling of the general pension insurance, West (annex 2
// SGB VI): DM up to 2001, euro from 2002.
std::int32_t bbg_west(int j) {
    static constexpr std::int32_t werte[] = {
        750,  750,  800,  850,  900,  950,  1000, 1100, 1200, 1300,  // 1957..1966
        1400, 1600, 1700, 1800, 1900, 2100, 2300, 2500, 2800, 3100,  // 1967..1976
        3400, 3700, 4000, 4200, 4400, 4700, 5000, 5200, 5400, 5600,  // 1977..1986
        5700, 6000, 6100, 6300, 6500, 6800, 7200, 7600, 7800, 8000,  // 1987..1996
        8200, 8400, 8500, 8600, 8700, 4500, 5100, 5150, 5200, 5250,  // 1997..2006
        5250, 5300, 5400, 5500, 5500, 5600, 5800, 5950, 6050, 6200,  // 2007..2016
        6350, 6500};                                                 // 2017..2018
    return werte[j - 1957];
}

// Monthly contribution ceiling of the pension insurance, East (annex 2a SGB VI), DM.
std::int32_t bbg_ost(int j) {
    static constexpr std::int32_t werte[] = {4800, 5300, 5900, 6400, 6800,
                                             7100, 7000, 7200, 7100};  // 1992..2000
    return werte[j - 1992];
}

// Marginal employment limit West per month (section 8 SGB IV): one seventh of the
// reference value up to March 1999, then the fixed amount; DM up to 2001.
std::int32_t gering_west(int j) {
    static constexpr std::int32_t bis_2001[] = {470, 480, 500, 530, 560, 580,
                                                590, 610, 620, 630, 630, 630};  // 1990..2001
    if (j <= 2001) return bis_2001[j - 1990];
    if (j == 2002) return 325;
    return j <= 2012 ? 400 : 450;
}

// Monthly reference value West (section 18 SGB IV): DM up to 2001, euro from 2002.
std::int32_t bezugsgroesse_west(int j) {
    static constexpr std::int32_t werte[] = {
        3500, 3710, 3920, 4060, 4130, 4270, 4340, 4410, 4480, 4480,  // 1992..2001
        2345, 2380, 2415, 2415, 2450, 2450, 2485, 2520, 2555, 2555,  // 2002..2011
        2625, 2695, 2765, 2835, 2905, 2975, 3045};                   // 2012..2018
    return werte[j - 1992];
}

// Rate (tenths of a percent) times a monthly base, in cents, rounded half up.
std::int32_t beitrag(std::int32_t satz, std::int32_t basis) { return (satz * basis + 5) / 10; }

// Source: BMGS, contribution amounts of the pension insurance (the source chart
// 33's text names). Given: 1978 minimum (3600), the standard contributions of
// 1977 and 1978. Derived by the rules the charts' texts state:
// - minimum = rate x minimum base: 100 DM up to 1977; from 1992 the marginal
//   employment limit (1979..1991: base steps not known, no value);
// - maximum = rate x contribution ceiling, every year;
// - standard contribution of the self-employed = rate x reference value from
//   1992 (1962..1991 other than 1977, 1978: no value; undefined before 1962).
// Published amounts found agree: maximum 1997 1 664.60 DM; minimum and maximum
// 2012 (78.40 / 1 097.60 EUR), 2013 (85.05 / 1 096.20), 2014 (85.05 / 1 124.55).
jahrestabelle<3, 1957, 2018> mdh_west_tabelle() {
    auto t = leer<3, 1957, 2018>();
    for (int j = 1957; j <= 2018; ++j) {
        const std::int32_t satz = satz_dezember(j);
        if (j <= 1977) t[j][1] = beitrag(satz, 100);
        if (j >= 1992) t[j][1] = beitrag(satz, gering_west(j));
        t[j][2] = beitrag(satz, bbg_west(j));
        if (j >= 1992) t[j][3] = beitrag(satz, bezugsgroesse_west(j));
    }
    t[1977][3] = 32700;
    t[1978][1] = 3600;
    t[1978][3] = 35000;
    return t;
}

// Source: BMGS, as for mdh_west. Given: 1992, 2002, 2018. From 2002 the minimum
// is the West one (one marginal employment limit for both areas). Other years:
// no value (the East minimum was a lower amount whose bases are not held here).
jahrestabelle<3, 1992, 2018> mdh_ost_tabelle() {
    auto t = mit_zeilen<3, 1992, 2018>({{1992, {5310, 120400, 37170}},
                                        {2002, {6208, 85950, 37436}},
                                        {2018, {8370, 120900, 50127}}});
    for (int j = 2002; j <= 2018; ++j) t[j][1] = mdh_west[j][1];
    return t;
}

// Source: BMGS, marginal employment limit per month in cents. Given: West 1957,
// 1991, 2002 and from 1990 the statutory limit (1/7 of the reference value, then
// 630 DM); East 1991, 2002 and 2000, 2001 (one limit for both areas since April
// 1999). Other years: no value.
jahrestabelle<1, 1957, 2002> west_gering_tabelle() {
    auto t = leer<1, 1957, 2002>();
    t[1957][1] = 9375;
    for (int j = 1990; j <= 2001; ++j) t[j][1] = gering_west(j) * 100;
    t[2002][1] = 32500;
    return t;
}

jahrestabelle<1, 1991, 2002> ost_gering_tabelle() {
    return mit_zeilen<1, 1991, 2002>(
        {{1991, {25000}}, {2000, {63000}}, {2001, {63000}}, {2002, {32500}}});
}

// Source: SGB V and XI, health insurance ceiling per month. Given: 1957 and from
// 1971 75 % of the pension ceiling (section 6 SGB V), East also from 1992; both
// areas share one ceiling from 2001; 2003..2018 the published ceilings.
// West 1958..1970: no value.
Feld<long double, 1957, 2018> west_kv_tabelle() {
    Feld<long double, 1957, 2018> t;
    t.fill(kein_wert);
    t[1957] = 660;
    for (int j = 1971; j <= 2002; ++j) t[j] = bbg_west(j) * 3 / 4.0L;
    static constexpr long double ab_2003[] = {3450,   3487.5, 3525,   3562.5, 3562.5, 3600,
                                              3675,   3750,   3712.5, 3825,   3937.5, 4050,
                                              4125,   4237.5, 4350,   4425};  // 2003..2018
    for (int j = 2003; j <= 2018; ++j) t[j] = ab_2003[j - 2003];
    return t;
}

Feld<long double, 1991, 2018> ost_kv_tabelle() {
    Feld<long double, 1991, 2018> t;
    t.fill(kein_wert);
    t[1991] = 2550;
    for (int j = 1992; j <= 2000; ++j) t[j] = bbg_ost(j) * 3 / 4.0L;
    for (int j = 2001; j <= 2018; ++j) t[j] = west_kv[j];
    return t;
}

Feld<Feld<float, 1, 2>, 1957, 2016> niveau_tabelle() {
    Feld<Feld<float, 1, 2>, 1957, 2016> t;
    for (auto &z : t) z.fill(float(kein_wert));
    t[1957][1] = 50.9f;
    t[1957][2] = 57.3f;
    t[2016][1] = 39.6f;
    t[2016][2] = 44.5f;
    return t;
}

}  // namespace

const jahrestabelle<3, 1957, 2018> mdh_west = mdh_west_tabelle();
const jahrestabelle<3, 1992, 2018> mdh_ost = mdh_ost_tabelle();

// Source: VDR calculations from Federal Statistical Office and SVR data (41: BA
// and Federal Statistical Office). Given: 1960, 1992, 2000, 2001; other years no value.
const jahrestabelle<6, 1960, 2001> quoten = mit_zeilen<6, 1960, 2001>({
    {1960, {86, 329, 842, 601, 13, 478}},
    {1992, {131, 481, 684, 736, 84, 494}},
    {2000, {-1, -1, 646, -1, 107, -1}},
    {2001, {-1, -1, 654, -1, 103, -1}},
});

// Source: pensions in payment BMGS / VDR statistics, insured persons Federal
// Statistical Office (microcensus). Given: 1962, 2015, 2016; other years no value.
const jahrestabelle<2, 1962, 2016> data = mit_zeilen<2, 1962, 2016>({
    {1962, {8120, 25880}},
    {2015, {25520, 53813}},
    {2016, {25646, -1}},
});

// Source: Federal Statistical Office, average payments of pensions in payment.
// Given: 1992, 2016; other years no value.
const jahrestabelle<4, 1992, 2016> zahlb = mit_zeilen<4, 1992, 2016>({
    {1992, {860, 374, 641, 428}},
    {2016, {1050, 618, 1118, 887}},
});

// Source: Federal Statistical Office, standard pension level. Given: 1957, 2016;
// other years no value.
const Feld<Feld<float, 1, 2>, 1957, 2016> niveau = niveau_tabelle();

const Feld<long double, 1957, 2018> west_kv = west_kv_tabelle();
const Feld<long double, 1991, 2018> ost_kv = ost_kv_tabelle();
const jahrestabelle<1, 1957, 2002> west_gering = west_gering_tabelle();
const jahrestabelle<1, 1991, 2002> ost_gering = ost_gering_tabelle();

// Tables filled from published figures. Each names the publication, the table
// and the address where it was read, and states its unit rule once. A year or
// column the source does not show stays -1; nothing is interpolated.

// Unemployed (column 1), annual averages, thousands: the published count
// rounded to the nearest thousand (half up). Where the source already rounds
// to one decimal of a thousand, the stored value is that published rounded
// figure rounded again (1962: 154.5 stored as 155; 1974: 582.5 as 583).
// - 1962..1982: Statistisches Bundesamt/bpb, Datenreport 2002, Tab. 8
//   "Arbeitslose, offene Stellen und Arbeitslosenquoten im früheren
//   Bundesgebiet 1950 bis 2000" (source Bundesanstalt für Arbeit), given in
//   1 000 with one decimal, every second or fourth year; read at
//   https://www.yumpu.com/de/document/view/20587434/datenreport-2002/97
// - 1984..2001: German History in Documents and Images, "Dauerthema:
//   Arbeitslosigkeit (1991-2005)", table "Registrierte Arbeitslose,
//   Arbeitslosenquote" (persons): up to 1990 the former federal territory,
//   from 1991 Germany; read at
//   https://germanhistorydocs.ghi-dc.org/sub_document.cfm?document_id=3114&language=german
//   Where the two overlap (1984, 1986, 1988, 1990) they agree.
// - 1967: Chronik-Verlag, "Arbeitswelt 1967" (annual average 459 489); read at
//   http://chroniknet.de/extra/zeitgeschichte/arbeitswelt-1967/
// Short-time workers (column 2): no source found, no value.
const jahrestabelle<2, 1960, 2001> ohne = mit_zeilen<2, 1960, 2001>({
    {1962, {155, -1}},  {1966, {161, -1}},  {1967, {459, -1}},  {1970, {149, -1}},
    {1974, {583, -1}},  {1976, {1060, -1}}, {1980, {889, -1}},  {1982, {1833, -1}},
    {1984, {2266, -1}}, {1985, {2304, -1}}, {1986, {2228, -1}}, {1987, {2229, -1}},
    {1988, {2242, -1}}, {1989, {2038, -1}}, {1990, {1883, -1}}, {1991, {2602, -1}},
    {1992, {2979, -1}}, {1993, {3419, -1}}, {1994, {3698, -1}}, {1995, {3612, -1}},
    {1996, {3965, -1}}, {1997, {4384, -1}}, {1998, {4281, -1}}, {1999, {4100, -1}},
    {2000, {3890, -1}}, {2001, {3853, -1}},
});

// Gross domestic product at current prices, billions DM: the published
// billions of euro x 1.95583, rounded to the nearest billion (half up).
// Statistisches Bundesamt/bpb, Datenreport 2002, chapter 12.4, Tab. 1
// "Bruttoinlandsprodukt" (Germany, 1991..2001); read at
// https://www.yumpu.com/de/document/view/20587434/datenreport-2002/244
// 1960..1990 (former federal territory): no source found, no value.
const jahrestabelle<1, 1960, 1999> bip = mit_zeilen<1, 1960, 1999>({
    {1991, {2938}}, {1992, {3155}}, {1993, {3235}}, {1994, {3394}}, {1995, {3523}},
    {1996, {3586}}, {1997, {3661}}, {1998, {3774}}, {1999, {3861}},
});

// Average age at which pensions on own insurance end (West, men and women)
// and their average duration, tenths of a year: the published years x 10.
// Statistics of the Deutsche Rentenversicherung (as of June 2023), old
// Länder, pensions for reduced earning capacity and old age, 1960 only
// (before 1980 ArV and AnV without the KnRV), as quoted by aba:
// age  https://www.aba-online.de/demografisches-und-soziales-umfeld/2019-05-16-c-gesetzliche-rentenversicherung-entwicklung-des-durchschnittlichen-rentenwegfallsalters-den-alten-bundeslaendern-sei
// duration  https://www.aba-online.de/grv-durchschnittliche-rentenbezugsdauer
// Age: other years and the East, no year-by-year source found, no value.
const jahrestabelle<2, 1960, 1999> west12 = mit_zeilen<2, 1960, 1999>({{1960, {686, 678}}});

// Duration, further years of the same DRV statistics (men, women):
// - 1980: slide 4 "Durchschnittliche Rentenbezugsdauer von Rentenwegfällen im
//   Jahr x" (Männer West 11,0, Frauen West 13,8; source Reimann 2006) of
//   A. Jansen, "Reform des Altersübergangs", talk of 19.08.2006; read at
//   https://9dok.net/document/yng0jjvk-in-jahren.html (its 1960 figures agree)
// - 1989 ("im Jahr des Mauerfalls"; 13,6 and 16,9 years): dts
//   Nachrichtenagentur, 15.08.2011, on DRV Bund figures; read at
//   http://dernewsticker.de/news.php?title=Deutsche+Rentner+beziehen+l%E4nger+Versorgungsleistungen&id=218188&i=qbicdd
// - 1990 (13,9 and 17,2 years): bpb, "Zahlen und Fakten: Soziale Situation in
//   Deutschland", Rentenbezugsdauer; read at
//   http://bpb.de/nachschlagen/zahlen-und-fakten/soziale-situation-in-deutschland/61863/rentenbezugsdauer
// The chart's text says its figures are without the miners' insurance ("Die
// Zahlen verstehen sich ohne die Knappschaft."), but from 1980 on the DRV
// series stored here counts the KnRV as well (aba, above: only ArV and AnV
// before 1980), so the 1980, 1989 and 1990 values include it; no series
// without the KnRV was found. Other years: no value.
const jahrestabelle<2, 1960, 1999> west14 = mit_zeilen<2, 1960, 1999>(
    {{1960, {96, 106}}, {1980, {110, 138}}, {1989, {136, 169}}, {1990, {139, 172}}});

// East, 1995 (the first year of the series): 11,6 and 19,6 years; bpb page as
// for 1990 above, and the dts report as for 1989, which agree. The same DRV
// series, so the value counts the KnRV, while the chart's text says the
// figures are without it (see west14). 1996..1999: no value.
const jahrestabelle<2, 1995, 1999> ost14 = mit_zeilen<2, 1995, 1999>({{1995, {116, 196}}});

// Private consumption and private saving, billions DM: the published billions
// of euro x 1.95583, rounded to the nearest billion (half up). Sachverständigenrat,
// Jahresgutachten 2010/11, Tabelle 17* "Verfügbares Einkommen, Primäreinkommen
// und Sparen der privaten Haushalte" (columns 13 and 15), former federal
// territory 1980 (the page shows the other years only from 1980 in five-year
// steps, cut off after 1980); read at
// https://www.yumpu.com/de/document/view/5577908/chancen-fur-einen-stabilen-aufschwung-sachverstandigenrat-zur-/394
const jahrestabelle<2, 1960, 1999> verf_ek = mit_zeilen<2, 1960, 1999>({{1980, {884, 134}}});

// Contributions received (column 1) and pensions paid (column 2) of the
// general pension insurance, which up to 2004 is ArV and AnV together; millions
// DM: the published millions of euro x 1.95583, rounded to the nearest million
// (half up). Deutsche Rentenversicherung Bund, "Rentenversicherung in
// Zeitreihen 2025" (edition of 13.10.2025), p. 244 "Einnahmen allg. RV",
// column Beiträge, and p. 245 "Ausgaben allg. RV", column Rentenausgaben; old
// Länder up to 1990, Germany from 1991; 1960..1990 in five-year steps. Read in
// the text extraction of that PDF (SHA-256 f41ad3a1...) at
// https://github.com/lambadalambda/rente-alternative-history/blob/2fd7a43960c7907c32c7d6900744af058d6ebc38/data/extracted/drv/allgemeine-rv-cashflows.csv
// (the contributions also in data/renten.json of
// https://github.com/GitHubMagnus/bevoelkerungspyramide-und-rentenluecke-deutschland,
// which agrees). 1958, 1959, the years between the five-year steps and
// 1992..1994: not shown there, no value.
const jahrestabelle<2, 1958, 2000> deut_arv_anv = mit_zeilen<2, 1958, 2000>({
    {1960, {13483, 14250}},   {1965, {22496, 22541}},   {1970, {42389, 38393}},
    {1975, {76262, 72831}},   {1980, {111205, 109372}}, {1985, {137661, 141008}},
    {1990, {174916, 175874}}, {1991, {208926, 213072}}, {1995, {270294, 295338}},
    {1996, {282615, 307075}}, {1997, {297402, 317621}}, {1998, {297828, 328581}},
    {1999, {311290, 335963}}, {2000, {317167, 347651}},
});

// The following tables hold no figures: no published source of the stated
// series, split and years was found, so every entry is "no value". The sources
// found gave only totals where the table asks for a split (insured persons and
// pensions by branch, the fluctuation reserve and the finances of ArV and AnV
// apart) or only years after 1999.

// Source: Federal Statistical Office (microcensus; KnRV up to 1973 the KnRV itself).
const jahrestabelle<3, 1962, 1999> west8 = leer<3, 1962, 1999>();
const jahrestabelle<3, 1991, 1999> ost8 = leer<3, 1991, 1999>();
// Source: VDR statistics of active insured persons.
const jahrestabelle<2, 1983, 1998> west10 = leer<2, 1983, 1998>();
const jahrestabelle<2, 1992, 1998> ost10 = leer<2, 1992, 1998>();
// Source: VDR statistics of active insured persons; up to 1991 statistics of direct
// contribution payment.
const jahrestabelle<2, 1981, 1998> west11 = leer<2, 1981, 1998>();
const jahrestabelle<2, 1992, 1998> ost11 = leer<2, 1992, 1998>();
// Source: VDR statistics of pensions ended, several years.
const jahrestabelle<2, 1993, 1999> ost12 = leer<2, 1993, 1999>();
// Source: VDR statistics of pensions ended and the miners' insurance (KnRV West
// has no figure before 1980).
const jahrestabelle<3, 1960, 1999> west13 = leer<3, 1960, 1999>();
const jahrestabelle<3, 1995, 1999> ost13 = leer<3, 1995, 1999>();
// Source: up to 1984 BMGS and the miners' insurance, from 1985 VDR statistics of
// pensions in payment.
const jahrestabelle<3, 1960, 2000> west15 = leer<3, 1960, 2000>();
const jahrestabelle<3, 1993, 2000> ost15 = leer<3, 1993, 2000>();
// Source: VDR, annual accounts. (The copies of the 2025 time-series volume
// found give the federal grant only for ArV and AnV together, and no KnRV
// figures.)
const jahrestabelle<2, 1974, 1998> schw = leer<2, 1974, 1998>();
// The KnRV figures stand in "Rentenversicherung in Zeitreihen 2025", p. 250
// "Einnahmen KnV" and p. 251 "Ausgaben KnV" (as the inventory
// meta/research/drv-zeitreihen-inventar.md of the repository cited for
// deut_arv_anv lists them); that repository extracted neither page, and no
// readable copy of them was found.
const jahrestabelle<2, 1958, 1998> deut_knrv = leer<2, 1958, 1998>();
const jahrestabelle<3, 1965, 1998> zusch = leer<3, 1965, 1998>();
// Source: Federal Statistical Office, BMGS. (No readable copy of the
// microcensus counts of civil servants and dependent employees was found, for
// 1996 neither.)
const jahrestabelle<1, 1960, 1997> beamte = leer<1, 1960, 1997>();
// Source: Federal Statistical Office, IAB calculation.
const jahrestabelle<2, 1960, 1998> teilz = leer<2, 1960, 1998>();
// Source: Federal Statistical Office (51 and 55 also SVR).
const jahrestabelle<2, 1960, 1999> volks_ek = leer<2, 1960, 1999>();
const jahrestabelle<4, 1960, 1999> unselb_ek = leer<4, 1960, 1999>();
const jahrestabelle<5, 1960, 1999> wertsch = leer<5, 1960, 1999>();

}  // namespace R_data
