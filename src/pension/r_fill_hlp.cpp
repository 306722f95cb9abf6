/*
 * Builds chart rows in a diag_record one at a time and composes the personal title line from
 * R_defs::person.
 */
#include "pension/r_fill_hlp.h"

#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_defs.h"

#include <algorithm>

namespace R_fill {

diag_zeile *neue_zeile(diag_record &d, const QString &x) {
    // The count may come from elsewhere: never write past the rows.
    if (d.anz_werte >= Typendef::max_werte) return nullptr;
    // A negative count is taken as 0, so the first row lands at index 1; rows are 1-based.
    d.anz_werte = std::max(d.anz_werte, 0) + 1;
    diag_zeile &z = d.werte[d.anz_werte];
    z.x_wert = x;
    return &z;
}

bool jahr_anhaengen(diag_record &d, int jahr, std::initializer_list<long double> y) {
    diag_zeile *z = neue_zeile(d, QString::number(jahr));
    if (!z) return false;
    int i = 1;
    for (long double w : y) {
        // Values beyond max_datenreihen are dropped, but the row stays.
        if (i > Typendef::max_datenreihen) break;
        z->y_wert[i++] = w;
    }
    return true;
}

QString person_titel(const QString &vortext) {
    using String_f::trim;
    const auto &p = R_defs::person;
    QString t = vortext + trim(p.nachname) + ", " + trim(p.vorname) + " geb. " +
                Datum_f::date_to_string(p.geburtsdatum);
    const QString variante = trim(p.variante);
    if (!variante.isEmpty()) t += " (" + variante + ")";
    return t;
}

}  // namespace R_fill
