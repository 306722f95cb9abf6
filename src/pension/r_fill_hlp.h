#pragma once

#include "chart/diag_record.h"

#include <QString>
#include <initializer_list>

// Small helpers every chart fill uses.
namespace R_fill {

using Typendef::diag_record;
using Typendef::diag_zeile;

// Appends one row: anz_werte grows by one and the new row gets the category
// label x. A record that already holds max_werte rows takes no further row:
// the result is then nullptr and nothing changes.
diag_zeile *neue_zeile(diag_record &d, const QString &x);

// Appends one row labelled with the year (as decimal text) and the values of
// series 1, 2, ... in that order; false when the record is full.
bool jahr_anhaengen(diag_record &d, int jahr, std::initializer_list<long double> y);

// The title of a personal chart: vortext, then surname, ", ", first name,
// " geb. ", the date of birth and, only for a named variant, " (variant)".
QString person_titel(const QString &vortext);

}  // namespace R_fill
