#include "pension/r_defs.h"

#include <memory>
#include <vector>

namespace R_defs {

namespace {
// About 400 KB each: on the heap for the whole run.
diag_record &neuer_diag_record() {
    static std::vector<std::unique_ptr<diag_record>> speicher;
    return *speicher.emplace_back(std::make_unique<diag_record>());
}
}  // namespace

Feld<stufenlos_mdh_rec, 1, 40> par_stufenlos_mdh;
std::int16_t anz_stufenlos_mdh = 0;
Feld<bmg_rec, 1, 100> par_bmg_west;
std::int16_t anz_bmg_west = 0;
Feld<bmg_rec, 1, 50> par_bmg_ost;
std::int16_t anz_bmg_ost = 0;
Feld<ar_west_rec, 1, 70> par_ar_west;
std::int16_t anz_ar_west = 0;
Feld<ar_ost_rec, 1, 60> par_ar_ost;
std::int16_t anz_ar_ost = 0;
Feld<std::int32_t, 1977, 2050> par_bezugs_groesse_west;
Feld<std::int32_t, 1924, 2003> par_durchschn_entgelte;
Feld<long double, 1950, 1991> par_umrechnungsfaktor;
Feld<proviso_rec, 1991, 2030> par_proviso_und_endgueltig;

personentyp person;
seiten_parameter_rec seiten_parameter;
seiten_parameter_rec merk_seiten_parameter;
sammlung_record sammel;

std::int32_t versionsjahr = 0;
bool berater = false;
bool office = false;
bool euro_als_grafik = false;
QString id_ausdruck;
bool erster_verlauf = false;
bool diagpar_gesamtleist_bbg = false;
bool diagpar_jahresvergleich_bbg = false;
std::int32_t regelaltersgrenze_jahre = 0;
std::int32_t regelaltersgrenze_monate = 0;
datum tagesdatum;
datum ar_berechnungszeitpunkt;

diag_record &va_av_bei_beginn = neuer_diag_record();
diag_record &va_kapitalbedarf = neuer_diag_record();
diag_record &va_av_ab_beginn = neuer_diag_record();
diag_record &eu_diag_daten = neuer_diag_record();
diag_record &hv_diag_daten = neuer_diag_record();
diag_record &ar_diag_daten = neuer_diag_record();
diag_record &ar_kaufkraft_diag_daten = neuer_diag_record();
diag_record &eu_vgl_av_diag_daten = neuer_diag_record();
diag_record &hinzu_diag_daten_rente = neuer_diag_record();
diag_record &hinzu_diag_daten_gesamtek = neuer_diag_record();
diag_record &ar_optimal_diag_daten = neuer_diag_record();

bool rechner_aus_kalmora = false;
int basis = 0;
datum upd;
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
