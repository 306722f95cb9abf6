#pragma once

#include "chart/diag_record.h"
#include "foundation/feld.h"
#include "pension/r_defs2.h"

#include <cstdint>

// Reference charts and personal charts: each routine fills zeichne::gdaten,
// reset by init_graph just before, for the chart of its number.
namespace R_fill {

// Reference charts from statutory values and built-in tables.
void fill1();
void fill2();
void fill3();
void fill4();
void fill5();
void fill6();
void fill7();
void fill31();
void fill32();
void fill34();
void fill43();
void fill47();
void fill53();
void fill54();
void fill56();
void fill57();
void fill59();
void fill60();
void fill61();
void fill62();
void fill63();
void fill64();
void fill65();
void fill66();
void fill67();
void fill68();
void fill69();
void fill70();
void fill71();
void fill72();
void fill73();
// Ten series of random values: shows the colours.
void fill_test();

// Built-in tables of the reference charts. In the year tables -1 marks a
// value that is not known (-11111 in nat, whose values may be negative).
using zeile2i = Feld<std::int32_t, 1, 2>;
using zeile4i = Feld<std::int32_t, 1, 4>;
using zeile2s = Feld<float, 1, 2>;
using zeile2e = Feld<long double, 1, 2>;

extern const Feld<zeile2i, 1975, 2000> bev_mw;     // thousands: men, women
extern const Feld<float, 1950, 2016> nettoquote;   // net wage in % of gross wage
extern const Feld<zeile2s, 1, 11> sch_neu;         // % of pensioners East: men, women
extern const Feld<zeile2s, 1, 11> sch_alt;         // % of pensioners West: men, women
// Pension in % of the last earnings per earnings band: men, women.
extern const Feld<zeile2e, 1, 16> verh_em_erwerbsminderung;
extern const Feld<zeile2e, 1, 16> verh_em_alter;
extern const Feld<zeile2e, 1, 16> verh_em_berufsunfaehigkeit;
// Tenths of a percent of pensioners: men West, women West, men East, women East.
extern const Feld<zeile4i, 1, 21> anv;
extern const Feld<std::int32_t, 1960, 2001> bev;   // thousands of persons
extern const Feld<std::int32_t, 1965, 2000> nat;   // hundreds: births minus deaths

// Personal charts (900 and above): they read the calculation result.

// Development charts: copies of the prepared records of R_defs.
void fill900(R_defs2::ergebnis_record &er);
void fill901(R_defs2::ergebnis_record &er);
void fill902(R_defs2::ergebnis_record &er);
void fill903(R_defs2::ergebnis_record &er);
void fill904(R_defs2::ergebnis_record &er);
void fill905(R_defs2::ergebnis_record &er);
void fill906(R_defs2::ergebnis_record &er);
void fill907(R_defs2::ergebnis_record &er);
// Exchanges the values of two series in every row; nothing else moves.
void tausche_datenreihe(Typendef::diag_record &gdaten, int reihe1, int reihe2);
// Provision against the need: at pension start, capital need, development.
void fill920(R_defs2::ergebnis_record &er);
void fill925(R_defs2::ergebnis_record &er);
void fill930(R_defs2::ergebnis_record &er);
// Year by year: contributions by payer, EP of the total performance value,
// EP by kind of period.
void fill996(R_defs2::ergebnis_record &er);
void fill997(R_defs2::ergebnis_record &er);
void fill999(R_defs2::ergebnis_record &er);
// Composition of the monthly pension.
void fill998(R_defs2::ergebnis_record &er);

}  // namespace R_fill
