#pragma once

#include "foundation/typendef.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"

#include <QString>

// The print settings the printer road's tests start from: every page kind on
// quarvel_pdf, tray 0, Courier New 10 pt, 2 cm from the left and 1.5 cm from
// the top, one copy, no letterhead, an empty buffer.
inline void druck_einstellungen_fuer_tests() {
    using namespace Typendef;
    for (QString *d : {&ohne_briefkopf_drucker, &mit_briefkopf_drucker, &verkleinert_drucker, &diagramme_drucker,
                       &listen_drucker})
        *d = QStringLiteral("quarvel_pdf");
    for (int *z : {&ohne_briefkopf_zufuhr, &mit_briefkopf_zufuhr, &verkleinert_zufuhr, &diagramme_zufuhr,
                   &listen_zufuhr})
        *z = 0;
    for (QString *s : {&ohne_briefkopf_schrift, &mit_briefkopf_schrift, &verkleinert_schrift, &listen_schrift})
        *s = QStringLiteral("Courier New");
    diagramme_schrift = QStringLiteral("Liberation Sans");
    ohne_briefkopf_groesse = mit_briefkopf_groesse = listen_groesse = 10;
    for (long double *l : {&ohne_briefkopf_links, &mit_briefkopf_links, &listen_links})
        *l = 2.0L;
    for (long double *o : {&ohne_briefkopf_oben, &mit_briefkopf_oben, &listen_oben})
        *o = 1.5L;
    diagramme_farbe_erzwingen = 0;
    R_defs::seiten_parameter = R_defs::seiten_parameter_rec{};
    R_defs::seiten_parameter.anz_ausdrucke = 1;
    R_defs::sammel = R_defs::sammlung_record{};
    R_defs::berater = R_defs::office = R_defs::euro_als_grafik = false;
    R_defs::id_ausdruck = QStringLiteral("ID-4711");
    R_puffer::dr_zeile = 0;
}
