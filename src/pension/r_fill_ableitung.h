#pragma once

#include "chart/diag_record.h"

// The steps by which charts 34, 56, 47, 53 and 66 turn the rows of a
// statistics chart into their own. A missing input gives a point without a
// value (-11111), never a number computed from the marker.
namespace R_fill::ableitung {

// Minimum or maximum contributions per month (series 1 and 2, row i = year
// 1956 + i) into the Entgeltpunkte that twelve of them buy.
void in_entgeltpunkte(Typendef::diag_record &d);

// Series 1 in millions into its change from the year before, in thousands:
// one row fewer, each labelled with the later year.
void zunahme_in_tausend(Typendef::diag_record &d);

// Net wage, wage tax, employee contributions (series 1..3) into the share of
// the deductions in the gross wage, in percent.
void abzuege_in_prozent(Typendef::diag_record &d);

// Pensions and insured persons (series 1, 2) into insured persons per
// pension. Rows after the last one with insured persons are dropped.
void versicherte_je_rente(Typendef::diag_record &d);

}  // namespace R_fill::ableitung
