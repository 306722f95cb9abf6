#include "app/r_defs.h"

namespace R_defs {

bool rechner_aus_kalmora = false;
int basis = 0;
Typendef::datum upd;
bool resize_erlaubt = false;
sel_tage merk_sel_tage;
bool uebergehe_auto_puffer_fehler = false;
bool wiederhergestellt = false;
bool convert2016needed = false;
bool ergebnis_vorhanden_fuer_rechner = false;
bool unterlagen_beifuegen = false;
QString unterlagen_dateiname;
bool fehlersuche = false;
QString oo_version;

void init() {
    rechner_aus_kalmora = false;
    basis = 80;
    upd = Typendef::no_datum;
    resize_erlaubt = true;
    for (auto &tag : merk_sel_tage)
        for (auto &monat : tag)
            monat.fill(0);
    uebergehe_auto_puffer_fehler = false;
    wiederhergestellt = false;
    convert2016needed = false;
    ergebnis_vorhanden_fuer_rechner = false;
    unterlagen_beifuegen = false;
    unterlagen_dateiname.clear();
    fehlersuche = false;
    oo_version = QStringLiteral("????");
}

}  // namespace R_defs
