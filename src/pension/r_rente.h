#pragma once

#include "foundation/datum_f.h"
#include "foundation/feld.h"
#include "foundation/typendef.h"

#include <algorithm>
#include <cstdint>

// Statutory values of the pension law by month or year: contribution rates and
// ceilings, reference values, pension values, conversion factors. Older values
// are built in; newer ones come from the parameter tables of R_defs.
namespace R_rente {

using Typendef::datum;

// 1-based number of the first row among the first benutzte_zeilen whose ende
// is not before d; 0 when there is none. Never reads past the table, however
// large the count of rows in use claims to be.
template <typename Row, int Hi>
int get_index(const datum &d, const Feld<Row, 1, Hi> &tabelle, int benutzte_zeilen) {
    const int n = std::min(benutzte_zeilen, Hi);
    for (int i = 1; i <= n; ++i)
        if (!Datum_f::datum_kleiner(tabelle[i].ende, d)) return i;
    return 0;
}

// Branch: 1 salaried, 2 workers, 3 miners, 4 employee's part of the miners' rate.
// Raises the date error for a month outside 1..12 or a year outside 1900..2155.
long double btr_satz(std::uint8_t zweig, std::uint8_t m, int j);
std::int32_t beitr_bem(std::uint8_t zweig, std::uint8_t m, int j);
long double beitr_bem_ost(std::uint8_t zweig, std::uint8_t m, int j);
long double bezugsgroesse_west(int j);
long double rentenwert_west(const datum &d);
long double rentenwert_ost(const datum &d);
std::int32_t durchschnitts_entgelt_endgueltig(int j);
long double umrech_faktor_endgueltig(int j, int m);
std::int32_t geringfuegig_grenze(int j);
datum folgemonat_erster(const datum &d);
void start_rente(datum &d);
void r_beginn(int alter, int monate, datum &d);

}  // namespace R_rente
