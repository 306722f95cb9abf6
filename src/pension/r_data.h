#pragma once

#include "chart/diag_record.h"
#include "foundation/feld.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

// Statistics charts from built-in tables: the pension insurance, contribution
// rates and ceilings, economic ratios. Each fill appends one row per year to
// the record passed, which zeichne::init_graph has just reset.
namespace R_data {

using Typendef::diag_record;

// A table of n integer columns per year. A missing value is -1.
template <int N, int Lo, int Hi>
using jahrestabelle = Feld<Feld<std::int32_t, 1, N>, Lo, Hi>;

inline constexpr std::int32_t kein_wert = -1;

// A table of the years Lo..Hi without any value.
template <int N, int Lo, int Hi>
jahrestabelle<N, Lo, Hi> leer() {
    jahrestabelle<N, Lo, Hi> t;
    for (auto &zeile : t) zeile.fill(kein_wert);
    return t;
}

template <int N>
using zeile = std::pair<int, std::array<std::int32_t, N>>;

// A table of the years Lo..Hi with the rows given, no value elsewhere.
template <int N, int Lo, int Hi>
jahrestabelle<N, Lo, Hi> mit_zeilen(std::initializer_list<zeile<N>> zeilen) {
    auto t = leer<N, Lo, Hi>();
    for (const auto &[jahr, werte] : zeilen)
        for (int i = 1; i <= N; ++i) t[jahr][i] = werte[std::size_t(i - 1)];
    return t;
}

// Read access to a year table of any range and width, so that a chart can be
// filled from a table other than its built-in one (a small one in a test).
class tabelle_ref {
public:
    template <int N, int Lo, int Hi>
    tabelle_ref(const jahrestabelle<N, Lo, Hi> &t)
        : erstes_(Lo),
          letztes_(Hi),
          spalten_(N),
          tabelle_(&t),
          lesen_([](const void *p, int j, int c) {
              return (*static_cast<const jahrestabelle<N, Lo, Hi> *>(p))[j][c];
          }) {}

    int erstes_jahr() const { return erstes_; }
    int letztes_jahr() const { return letztes_; }
    int spalten() const { return spalten_; }
    bool hat(int jahr) const { return jahr >= erstes_ && jahr <= letztes_; }
    // Column c (1-based) of a year the table holds.
    std::int32_t operator()(int jahr, int c) const { return lesen_(tabelle_, jahr, c); }

private:
    int erstes_, letztes_, spalten_;
    const void *tabelle_;
    std::int32_t (*lesen_)(const void *, int, int);
};

// Minimum, maximum and self-employed standard contribution in cents per month
// (DM before 2002, euro from 2002).
extern const jahrestabelle<3, 1957, 2018> mdh_west;
extern const jahrestabelle<3, 1992, 2018> mdh_ost;
// Saving, state, net wage, wage, unemployment and employment ratio in tenths of a percent.
extern const jahrestabelle<6, 1960, 2001> quoten;
// Pensions in payment and insured persons in thousands.
extern const jahrestabelle<2, 1962, 2016> data;
// Average monthly payment in euro: men West, women West, men East, women East.
extern const jahrestabelle<4, 1992, 2016> zahlb;
// Standard pension level in percent at 40 and 45 insurance years (-1: no value).
extern const Feld<Feld<float, 1, 2>, 1957, 2016> niveau;
// Monthly health insurance ceiling (DM before 2002; -1: no value).
extern const Feld<long double, 1957, 2018> west_kv;
extern const Feld<long double, 1991, 2018> ost_kv;
// Monthly marginal employment limit in cents (DM before 2002).
extern const jahrestabelle<1, 1957, 2002> west_gering;
extern const jahrestabelle<1, 1991, 2002> ost_gering;
// Insured persons ArV, AnV, KnRV in thousands.
extern const jahrestabelle<3, 1962, 1999> west8;
extern const jahrestabelle<3, 1991, 1999> ost8;
// Compulsorily (10) and voluntarily (11) insured men, women.
extern const jahrestabelle<2, 1983, 1998> west10;
extern const jahrestabelle<2, 1992, 1998> ost10;
extern const jahrestabelle<2, 1981, 1998> west11;
extern const jahrestabelle<2, 1992, 1998> ost11;
// Average age at end of pension, men, women, in tenths of a year.
extern const jahrestabelle<2, 1960, 1999> west12;
extern const jahrestabelle<2, 1993, 1999> ost12;
// Average duration of payment ArV, AnV, KnRV (13) and men, women (14), tenths of a year.
extern const jahrestabelle<3, 1960, 1999> west13;
extern const jahrestabelle<3, 1995, 1999> ost13;
extern const jahrestabelle<2, 1960, 1999> west14;
extern const jahrestabelle<2, 1995, 1999> ost14;
// Pensions in payment ArV, AnV, KnRV.
extern const jahrestabelle<3, 1960, 2000> west15;
extern const jahrestabelle<3, 1993, 2000> ost15;
// Millions (DM before 2002): fluctuation reserve ArV, AnV; income and expenditure
// of ArV+AnV and of KnRV; federal grants to ArV, AnV, KnRV.
extern const jahrestabelle<2, 1974, 1998> schw;
extern const jahrestabelle<2, 1958, 2000> deut_arv_anv;
extern const jahrestabelle<2, 1958, 1998> deut_knrv;
extern const jahrestabelle<3, 1965, 1998> zusch;
// Unemployed and short-time workers in thousands.
extern const jahrestabelle<2, 1960, 2001> ohne;
// Tenths of a percent: civil servants; part-time men, women; five sectors.
extern const jahrestabelle<1, 1960, 1997> beamte;
extern const jahrestabelle<2, 1960, 1998> teilz;
extern const jahrestabelle<5, 1960, 1999> wertsch;
// Billions (DM before 2002): GDP; consumption, saving; employee and entrepreneurial
// income; employer contributions, employee contributions, wage tax, net wage.
extern const jahrestabelle<1, 1960, 1999> bip;
extern const jahrestabelle<2, 1960, 1999> verf_ek;
extern const jahrestabelle<2, 1960, 1999> volks_ek;
extern const jahrestabelle<4, 1960, 1999> unselb_ek;

void fill8(int nr, diag_record &daten);   // nr 8 or 9
void fill10(diag_record &daten);
void fill11(diag_record &daten);
void fill12(diag_record &daten);
void fill13(diag_record &daten);
void fill14(diag_record &daten);
void fill15(diag_record &daten);
void fill16(diag_record &daten);
void fill19(diag_record &daten);
void fill20(diag_record &daten);
void fill21(diag_record &daten);
void fill22(diag_record &daten);
void fill23(diag_record &daten);
void fill24(diag_record &daten);
void fill26(diag_record &daten);
void fill27(diag_record &daten);
void fill28(diag_record &daten);
void fill29(diag_record &daten);
void fill30(diag_record &daten);
void fill33(diag_record &daten);
void fill35(diag_record &daten);
void fill36(diag_record &daten);
void fill37(int nr, diag_record &daten);  // nr 1..6: charts 37..42
void fill45(diag_record &daten);
void fill46(diag_record &daten);
void fill48(diag_record &daten);
void fill49(diag_record &daten);
void fill50(diag_record &daten);
void fill51(diag_record &daten);
void fill52(diag_record &daten);
void fill55(diag_record &daten);

// The same charts from the tables given: the rows run over the years of the
// (West) table, an East table's series starts with its first year.
void fill8(int nr, diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill10(diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill11(diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill12(diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill13(diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill14(diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill15(diag_record &daten, tabelle_ref west, tabelle_ref ost);
void fill16(diag_record &daten, tabelle_ref t);
void fill20(diag_record &daten, tabelle_ref t);
void fill21(diag_record &daten, tabelle_ref t);
void fill22(diag_record &daten, tabelle_ref t);
void fill23(diag_record &daten, tabelle_ref t);
void fill45(diag_record &daten, tabelle_ref t);
void fill46(diag_record &daten, tabelle_ref t);
void fill48(diag_record &daten, tabelle_ref t);
void fill49(diag_record &daten, tabelle_ref t);
void fill50(diag_record &daten, tabelle_ref t);
void fill51(diag_record &daten, tabelle_ref t);
void fill52(diag_record &daten, tabelle_ref t);
void fill55(diag_record &daten, tabelle_ref t);

}  // namespace R_data
