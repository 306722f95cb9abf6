#pragma once

#include "chart/diag_record.h"
#include "foundation/feld.h"
#include "foundation/typendef.h"

#include <QString>
#include <cstdint>

// Inputs that the embedding application provides: the insured person, the
// statutory parameter tables, page options and program options. Nothing in
// this program writes them; here they stay zero or empty.
namespace R_defs {

using Typendef::datum;

// Start dates of the periods of one projection variant.
struct hochrech_rec {
    datum pfl1_von;
    datum pfl2_von;
    datum pfl3_von;
    datum alo1_von;
    datum alo2_von;
    datum alo3_von;
    datum frw1_von;
    datum frw2_von;
    datum pflege_von;
    datum rbz_von;
};

struct beitragstyp {
    std::uint16_t beitragsart = 0;
    std::uint8_t start_jahr = 0;  // year - 1900
    long double betrag1 = 0;
};

struct stoerfall_rec {
    datum eintritt;
    long double a_rv_west = 0;
    long double knrv_west = 0;
    long double a_rv_ost = 0;
    long double knrv_ost = 0;
};

struct ausgleich_rec {
    std::uint8_t mon = 0;
    std::uint8_t jahr = 0;  // year - 1900
    long double a_rv_west = 0;
    long double knrv_west = 0;
    long double a_rv_ost = 0;
    long double knrv_ost = 0;
};

struct rvabfindung_rec {
    std::uint8_t mon = 0;
    std::uint8_t jahr = 0;  // year - 1900
    long double betrag = 0;
};

struct personentyp {
    QString nachname;  // at most 40 characters
    QString vorname;   // at most 30
    QString variante;  // at most 40: name of the calculation variant
    datum geburtsdatum;
    datum berechnungsdatum;
    std::uint8_t anrede = 0;  // 1 = woman
    datum ehe_start;
    datum ehe_ende;
    std::uint8_t anzahl_ehen = 0;
    std::uint8_t familienstand = 0;
    std::uint8_t bueu_recht_2000 = 0;
    datum weitere_hr_ab;
    Feld<hochrech_rec, 1, 3> hochrech;
    std::uint8_t hr_diagramm_und_va = 0;
    std::uint8_t rentenwert_monat = 0;  // 0 = no pension value chosen
    std::uint8_t rentenwert_jahr = 0;   // year - 1900
    long double rentenanpassungssatz_west = 0;  // percent per year
    long double rentenanpassungssatz_ost = 0;
    long double preissteigerung = 0;            // percent per year
    std::int32_t av_derzeit = 0;                // net income per month
    std::int32_t av_angestrebt = 0;             // 0 = none given
    std::uint8_t verzehr_av = 0;                // years
    long double zinsgewinn_av = 0;              // percent
    std::int32_t anz_beitraege = 0;
    Feld<beitragstyp, 1, 1000> beitraege;
    std::int32_t anzahl_stoerfaelle = 0;
    Feld<stoerfall_rec, 1, 8> stoerfaelle;
    std::int32_t anzahl_ausgleich = 0;
    Feld<ausgleich_rec, 1, 8> ausgleich;
    std::int32_t anzahl_rvabfindung = 0;
    Feld<rvabfindung_rec, 1, 3> rvabfindung;
};

// Statutory parameter tables. Every dated row type starts with beginn, ende so
// that one lookup serves them all.
struct stufenlos_mdh_rec {
    datum beginn;
    datum ende;
    long double btrsatz_a_rv = 0;
    long double btrsatz_knrv = 0;
    long double pfl_mindest = 0;
    long double handwerker_regel = 0;
    long double frw_a_rv_mindest = 0;
    long double frw_knrv_mindest = 0;
    long double pfl_frw_max = 0;
    long double fikt_entgelt_a_rv_max = 0;
};

struct bmg_rec {
    datum beginn;
    datum ende;
    std::int32_t arv = 0;
    std::int32_t anv = 0;
    std::int32_t knrv = 0;
};

struct ar_west_rec {
    datum beginn;
    datum ende;
    double ar = 0;
    std::int32_t albm = 0;
    std::int32_t albm_knrv = 0;
    long double anwart = 0;
    long double anwart_knrv = 0;
    double hoechst_va = 0;
};

struct ar_ost_rec {
    datum beginn;
    datum ende;
    double ar = 0;
};

struct proviso_rec {
    long double prov_faktor = 0;
    std::int32_t prov_entgelt = 0;
    long double endg_faktor = 0;
    std::int32_t endg_entgelt = 0;
};

// Rows in use of the dated tables.
extern Feld<stufenlos_mdh_rec, 1, 40> par_stufenlos_mdh;
extern std::int16_t anz_stufenlos_mdh;
extern Feld<bmg_rec, 1, 100> par_bmg_west;
extern std::int16_t anz_bmg_west;
extern Feld<bmg_rec, 1, 50> par_bmg_ost;
extern std::int16_t anz_bmg_ost;
extern Feld<ar_west_rec, 1, 70> par_ar_west;
extern std::int16_t anz_ar_west;
extern Feld<ar_ost_rec, 1, 60> par_ar_ost;
extern std::int16_t anz_ar_ost;
// Year tables; 0 = no value.
extern Feld<std::int32_t, 1977, 2050> par_bezugs_groesse_west;
extern Feld<std::int32_t, 1924, 2003> par_durchschn_entgelte;
extern Feld<long double, 1950, 1991> par_umrechnungsfaktor;
extern Feld<proviso_rec, 1991, 2030> par_proviso_und_endgueltig;

// Page and print options of a document, read by the charts and the output.
struct seiten_parameter_rec {
    std::uint8_t seiten_nummerieren = 0;
    std::uint8_t hochrechnungen_nummerieren = 0;  // 1 = projections are numbered
    std::int32_t start_seiten_nr = 0;
    std::uint8_t seiten_hinweise_ungerade = 0;
    QString kopf_drucken;  // at most 25 characters
    QString ausgabe_datei_oder_drucker;
    std::uint8_t loesche_nachher = 0;
    std::uint8_t ergebnisse_darstellen = 0;
    std::uint8_t ergebnisse_vergleichen = 0;
    std::uint8_t vergleich_in_word = 0;
    std::uint8_t einleitungstext_raus = 0;
    std::uint8_t unverb_klausel_raus = 0;
    std::uint8_t kurz_oder_detail = 0;
    std::uint8_t daten_exportieren = 0;
    std::uint8_t sortiert_ausdrucken = 0;
    std::uint8_t anschreiben_abfassung = 0;
    std::uint8_t ohne_voraussetzungen = 0;
    std::uint8_t ausweisen = 0;
    std::uint8_t multipage = 0;
    std::uint8_t multipagedanach = 0;
    std::uint8_t kurz_nur_ausfuehrliche = 0;
    std::uint8_t anz_ausdrucke = 0;
    std::uint8_t kopf_auf_seite = 0;
    std::uint8_t briefkopf_in_textverarb_einbetten = 0;
    double erster_angelegt = 0;
    double zweiter_angelegt = 0;
    QString erster_name;
    QString zweiter_name;
    bool vgl_erster_fall_ist_original = false;
    std::uint8_t datenexport_calc = 0;
    std::uint8_t datenexport_calc_type = 0;
    QString datenexport_calc_ordner;
    QString datenexport_calc_dateiname;
    datum ausstellungsdatum;
    std::uint8_t seite_anschreiben = 0;
    std::uint8_t seite_ergebnis = 0;
    std::uint8_t seite_wichtiges_zur_rentenhoehe = 0;
    std::uint8_t ergebnis_teilrenten = 0;
    std::uint8_t gesamt_btr_aufwand = 0;
    std::uint8_t seite_zeitl_vorauss = 0;
    std::uint8_t seite_lang_bu_eu = 0;
    std::uint8_t seite_eingabedaten = 0;
    std::uint8_t seite_besonderheiten = 0;
    std::uint8_t seite_umrech_syst = 0;
    std::uint8_t seite_berechnungsgang = 0;
    std::uint8_t seite_ep_fuer_btr = 0;
    std::uint8_t seite_gesamtleist = 0;
    std::uint8_t seite_zusaetzliche = 0;
    std::uint8_t seite_versorgungsausgleich = 0;
    std::uint8_t seite_zusaetzliche_ep_verletztenrente = 0;
    std::uint8_t seite_hinw_berater = 0;
    std::uint8_t lesezeichen_darstellen = 0;
    std::uint8_t seite_kurz_ergebnis = 0;
    std::uint8_t seite_kurz_verlauf = 0;
    std::uint8_t seite_kurz_ausg = 0;
    std::uint8_t seite_kurz_bu_eu = 0;
    std::uint8_t seite_va_anschreiben = 0;
    std::uint8_t seite_va_altersversorgung = 0;
    std::uint8_t seite_va_berufsunfaehigkeit = 0;
    std::uint8_t seite_va_erwerbsunfaehigkeit = 0;
    std::uint8_t seite_va_unfallversicherung = 0;
    std::uint8_t seite_va_hinterbliebenenvers = 0;
    std::uint8_t seite_va_bausteine = 0;
    std::uint8_t seite_va_hinweis_finanz = 0;
    std::uint8_t seite_va_separates_angebot = 0;
    std::uint8_t seite_diag_monatsrente = 0;
    std::uint8_t seite_diag_jahresvergleich = 0;
    std::uint8_t seite_diag_beitragsaufwand = 0;
    std::uint8_t seite_diag_gesamtleist = 0;
    std::uint8_t seite_diag_eu = 0;
    std::uint8_t seite_diag_hinter = 0;
    std::uint8_t seite_diag_ar = 0;
    std::uint8_t seite_diag_eu_kurz = 0;
    std::uint8_t seite_diag_hinter_kurz = 0;
    std::uint8_t seite_diag_ar_kurz = 0;
    std::uint8_t seite_diag_hinzu = 0;
    std::uint8_t seite_diag_beibeginn = 0;
    std::uint8_t seite_diag_kapitalbedarf = 0;
    std::uint8_t seite_diag_abbeginn = 0;
    std::uint8_t seite_diag_aktueller_rentenwert = 0;
    std::uint8_t seite_diag_erhoehung_west = 0;
    std::uint8_t seite_diag_erhoehung_ost = 0;
    std::uint8_t seite_diag_durchschnittsentgelt = 0;
    std::uint8_t seite_diag_hochwertung = 0;
    std::uint8_t seite_diag_bemessungsgrenze = 0;
    std::uint8_t seite_diag_maxep = 0;
    std::uint8_t seite_diag_preissteigerung = 0;
    std::uint8_t seite_diag_btrsaetze_rv = 0;
    std::uint8_t seite_diag_btrsaetze_sozial = 0;
    std::uint8_t seite_diag_schichtarv = 0;
    std::uint8_t seite_diag_schichtknrv = 0;
    std::uint8_t seite_diag_standardniveau = 0;
    std::uint8_t seite_diag_artneu = 0;
    std::uint8_t seite_diag_nettolohn = 0;
    std::uint8_t seite_diag_arbeitslose = 0;
    std::uint8_t seite_diag_bezugsdauer = 0;
    std::uint8_t seite_diag_ursachen_bu = 0;
    std::uint8_t seite_diag_art_neue_renten = 0;
};

// Folders, file names and letterhead data of the embedding application.
struct sammlung_record {
    QString Briefkopfname;           // full path of the letterhead picture
    Feld<QString, 1, 8> Briefkopftext;
    QString ausgabe_dateiname;       // default path of the text file
};

extern personentyp person;
extern seiten_parameter_rec seiten_parameter;
extern seiten_parameter_rec merk_seiten_parameter;
extern sammlung_record sammel;

extern std::int32_t versionsjahr;  // year of the data version
extern bool berater;
extern bool office;
extern bool euro_als_grafik;
extern QString id_ausdruck;
extern bool erster_verlauf;
extern bool diagpar_gesamtleist_bbg;      // ceiling background on chart 997
extern bool diagpar_jahresvergleich_bbg;  // ceiling background on chart 999
extern std::int32_t regelaltersgrenze_jahre;
extern std::int32_t regelaltersgrenze_monate;
extern datum tagesdatum;
extern datum ar_berechnungszeitpunkt;

// Charts the pension calculation prepares whole; the fill routines copy their rows.
using Typendef::diag_record;
extern diag_record &va_av_bei_beginn;        // 920: provision at pension start
extern diag_record &va_kapitalbedarf;        // 925: capital needed
extern diag_record &va_av_ab_beginn;         // 930: provision from pension start
extern diag_record &eu_diag_daten;           // 900: reduced earning capacity
extern diag_record &hv_diag_daten;           // 901: widow's or widower's pension
extern diag_record &ar_diag_daten;           // 902: highest age pension
extern diag_record &ar_kaufkraft_diag_daten; // 903: the same in purchasing power
extern diag_record &eu_vgl_av_diag_daten;    // 904: age or reduced earning capacity
extern diag_record &hinzu_diag_daten_rente;  // 905: pension by additional earnings
extern diag_record &hinzu_diag_daten_gesamtek;  // 906: income by additional earnings
extern diag_record &ar_optimal_diag_daten;   // 907: yield up to the regular age

// Application state, set by init() at program start.
extern bool rechner_aus_kalmora;
extern int basis;
extern datum upd;
extern bool resize_erlaubt;
// Selected days by day, month and year.
using sel_tage = Feld<Feld<Feld<std::uint8_t, 1900, 2154>, 1, 12>, 1, 31>;
extern sel_tage merk_sel_tage;
extern bool uebergehe_auto_puffer_fehler;
extern bool wiederhergestellt;
extern bool convert2016needed;
extern bool ergebnis_vorhanden_fuer_rechner;
extern bool unterlagen_beifuegen;
extern QString unterlagen_dateiname;
extern bool fehlersuche;
extern QString oo_version;

void init();

}  // namespace R_defs
