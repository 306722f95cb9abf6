#pragma once

#include "foundation/feld.h"
#include "foundation/typendef.h"
#include "pension/auf_rec.h"

#include <QString>
#include <cstdint>

// The calculation result and the small money and text routines the charts use.
namespace R_defs2 {

using Typendef::auf_rec;
using Typendef::datum;

// One month, or a run of months, of the insurance history.
struct mo_record {
    std::uint8_t jahr = 0;   // year - 1900
    std::uint8_t dauer = 0;  // months
    std::uint32_t a_rv = 0;  // status bits, general branch
    std::uint32_t knrv = 0;  // status bits, miners' branch
    long double anheb_a_rv_wert = 0;
    long double anheb_knrv_wert = 0;
    long double a_rv_kez_diff = 0;
    long double knrv_kez_diff = 0;
    // in 1/10000 Entgeltpunkt
    std::uint16_t diagr_pflegebuez_wert = 0;
    std::uint16_t diagr_kibuez_wert = 0;
    std::uint16_t diagr_ausbild_wert = 0;
    std::uint16_t a_rv_bfz_wert = 0;
    std::uint16_t knrv_bfz_wert = 0;
    std::uint16_t a_rv_ez_wert = 0;
    std::uint16_t knrv_ez_wert = 0;
    std::uint16_t a_rv_mind_wert = 0;
    std::uint16_t knrv_mind_wert = 0;
    std::uint16_t a_rv_bgm_wert = 0;
    std::uint16_t knrv_bgm_wert = 0;
};

inline constexpr std::uint32_t mindest = 8192;  // status bit: minimum Entgeltpunkte

struct eu_rec {
    std::uint8_t gegeben = 0;  // 1 = entitlement given
};

struct grosse_witwen_rec {
    datum termin_sterbevierteljahr;
};

// The calculation result. Large: keep it on the heap or in static storage and
// pass it by reference.
struct ergebnis_record {
    ergebnis_record() = default;
    ergebnis_record(const ergebnis_record &) = delete;
    ergebnis_record &operator=(const ergebnis_record &) = default;

    std::int32_t zeile = 0;
    bool renten_in_euro_ausgeben = false;
    std::uint8_t rententyp = 0;
    std::uint8_t rentenart = 0;
    datum rentenbeginn;
    datum rechtsstand;
    datum aktueller_rentenwert_datum_fuer_ar_diagramm;
    eu_rec eu;
    grosse_witwen_rec grosse_witwen;

    Feld<mo_record, 1, 4010> mo;
    std::int32_t mo_anz = 0;
    Feld<auf_rec, 1, 3000> auf;
    std::int32_t anz_auf = 0;
    Feld<auf_rec, 1, 1000> auf_gering;
    std::int32_t anz_auf_gering = 0;

    // minimum-earnings supplement
    long double zuschlag = 0;
    long double zuschlag_monatlich = 0;

    // contributions by payer, euro
    long double summe_selbst_getragen = 0;
    long double summe_nachentrichtet = 0;
    long double summe_hoeherversicherung = 0;
    long double summe_arbeitgeber = 0;
    long double summe_kassen = 0;

    std::int32_t paz_berech_alle = 0;
    std::int32_t paz_berech_anv = 0;
    std::int32_t paz_berech_knrv = 0;
    std::int32_t naz_berech = 0;
    Feld<Feld<std::uint8_t, 1, 12>, 1900, 2155> merk_paz;  // 0 = month not marked
    long double gesamtleist_durchschnitt = 0;
    long double anrech_mindestbewertung_anv = 0;
    long double anrech_mindestbewertung_knrv = 0;
    std::int32_t monate_krank_arbeitslos_anv = 0;
    std::int32_t monate_krank_arbeitslos_knrv = 0;
    std::int32_t monate_schule_anv = 0;
    std::int32_t monate_schule_knrv = 0;

    // monthly pension and its composition
    long double rentenbetrag = 0;
    long double zugangsfaktor = 0;
    bool alt_ehe = false;
    bool witwen_deckelung = false;
    long double ar_abw_west = 0;
    long double ar_abw_ost = 0;
    long double aktueller_rentenwert_west = 0;  // euro after 2001, else DM
    long double aktueller_rentenwert_ost = 0;
    long double rentenwert_west_3_nach_tod = 0;
    long double rentenwert_ost_3_nach_tod = 0;
    long double a_rv_eps_west = 0;
    long double knrv_eps_west = 0;
    long double a_rv_eps_ost = 0;
    long double knrv_eps_ost = 0;
    long double hv_steigerungsbetraege = 0;  // DM

    // components in Entgeltpunkte; the z_ fields serve pension type 24
    long double versorg_abschlag_anv_west = 0;
    long double versorg_abschlag_knrv_west = 0;
    long double versorg_abschlag_anv_ost = 0;
    long double versorg_abschlag_knrv_ost = 0;
    long double a_rv_eps_aus_btr_west = 0;
    long double knrv_eps_aus_btr_west = 0;
    long double a_rv_eps_aus_btr_ost = 0;
    long double knrv_eps_aus_btr_ost = 0;
    long double ep_kez_a_rv_west = 0;
    long double ep_kez_knrv_west = 0;
    long double ep_kez_a_rv_ost = 0;
    long double ep_kez_knrv_ost = 0;
    long double stoerfaelle_a_rv_west = 0;
    long double stoerfaelle_knrv_west = 0;
    long double stoerfaelle_a_rv_ost = 0;
    long double stoerfaelle_knrv_ost = 0;
    long double pauschale_kez_a_rv_west = 0;
    long double pauschale_kez_knrv_west = 0;
    long double pauschale_kez_a_rv_ost = 0;
    long double pauschale_kez_knrv_ost = 0;
    long double pep_zuschlag_kez_a_rv_west = 0;
    long double pep_zuschlag_kez_knrv_west = 0;
    long double pep_zuschlag_kez_a_rv_ost = 0;
    long double pep_zuschlag_kez_knrv_ost = 0;
    long double bgm_zuschlag_anv_west = 0;
    long double bgm_zuschlag_knrv_west = 0;
    long double bgm_zuschlag_anv_ost = 0;
    long double bgm_zuschlag_knrv_ost = 0;
    long double bfz_wert_anv_west = 0;
    long double bfz_wert_knrv_west = 0;
    long double bfz_wert_anv_ost = 0;
    long double bfz_wert_knrv_ost = 0;
    long double leistungszuschlag_west = 0;
    long double leistungszuschlag_ost = 0;
    long double ep_diagr_kikomp_west = 0;
    long double ep_diagr_kikomp_ost = 0;
    long double versorg_zuschlag_anv_west = 0;
    long double versorg_zuschlag_knrv_west = 0;
    long double versorg_zuschlag_anv_ost = 0;
    long double versorg_zuschlag_knrv_ost = 0;
    long double zuschlag_gering_alle = 0;
    long double ausgleich_anv_west = 0;
    long double ausgleich_knrv_west = 0;
    long double ausgleich_anv_ost = 0;
    long double ausgleich_knrv_ost = 0;
    long double ep_rvabfindung = 0;
    long double auslandsverwendung_zuschlag = 0;

    long double z_versorg_abschl_anv_west = 0;
    long double z_versorg_abschl_knrv_west = 0;
    long double z_versorg_abschl_anv_ost = 0;
    long double z_versorg_abschl_knrv_ost = 0;
    long double z_a_rv_eps_aus_btr_west = 0;
    long double z_knrv_eps_aus_btr_west = 0;
    long double z_a_rv_eps_aus_btr_ost = 0;
    long double z_knrv_eps_aus_btr_ost = 0;
    long double z_ep_kez_a_rv_west = 0;
    long double z_ep_kez_knrv_west = 0;
    long double z_ep_kez_a_rv_ost = 0;
    long double z_ep_kez_knrv_ost = 0;
    long double z_stoerfaelle_a_rv_west = 0;
    long double z_stoerfaelle_knrv_west = 0;
    long double z_stoerfaelle_a_rv_ost = 0;
    long double z_stoerfaelle_knrv_ost = 0;
    long double z_pauschale_kez_a_rv_west = 0;
    long double z_pauschale_kez_knrv_west = 0;
    long double z_pauschale_kez_a_rv_ost = 0;
    long double z_pauschale_kez_knrv_ost = 0;
    long double z_pep_zuschlag_kez_a_rv_west = 0;
    long double z_pep_zuschlag_kez_knrv_west = 0;
    long double z_pep_zuschlag_kez_a_rv_ost = 0;
    long double z_pep_zuschlag_kez_knrv_ost = 0;
    long double z_bgm_zuschlag_anv_west = 0;
    long double z_bgm_zuschlag_knrv_west = 0;
    long double z_bgm_zuschlag_anv_ost = 0;
    long double z_bgm_zuschlag_knrv_ost = 0;
    long double z_bfz_wert_anv_west = 0;
    long double z_bfz_wert_knrv_west = 0;
    long double z_bfz_wert_anv_ost = 0;
    long double z_bfz_wert_knrv_ost = 0;
    long double z_leistungszuschlag_west = 0;
    long double z_leistungszuschlag_ost = 0;
    long double z_versorg_zuschl_anv_west = 0;
    long double z_versorg_zuschl_knrv_west = 0;
    long double z_versorg_zuschl_anv_ost = 0;
    long double z_versorg_zuschl_knrv_ost = 0;
    long double z_zuschlag_gering = 0;
    long double z_ausgleich_anv_west = 0;
    long double z_ausgleich_knrv_west = 0;
    long double z_ausgleich_anv_ost = 0;
    long double z_ausgleich_knrv_ost = 0;
    long double z_ep_rvabfindung = 0;
    long double z_auslandsverwendung_zuschlag = 0;
};

extern ergebnis_record pers;   // the global calculation result
extern datum eu_anspr_bis;     // last date with a reduced-earning-capacity entitlement

// DM to euro (betrag_in_euro_umrechnen) or euro to DM (betrag_liegt_in_euro_vor),
// rounded to 2 or 5 decimals; unchanged and unrounded when both flags agree.
long double dm_euro_2(long double r, bool betrag_liegt_in_euro_vor, bool betrag_in_euro_umrechnen);
long double dm_euro_5(long double r, bool betrag_liegt_in_euro_vor, bool betrag_in_euro_umrechnen);
// Amount with 2 decimals in at least n characters, then " € " or " DM".
QString komma_zwei_waehrung(long double r, int n, bool betrag_liegt_in_euro_vor);
// Pension value with 2 or 5 decimals and currency, right-aligned in 12 characters.
QString ar_darstellen(long double r, bool ist_euro);
// Month abbreviation of month m; three blanks for a month outside 1..12 (the
// empty date), so that a missing date never reads outside the names.
QString monat_kurz(int m);
QString mk_rechtsstand(const datum &stand);
std::uint8_t gen_hrnr_fuer_diag_und_va(std::uint8_t rententyp, std::uint8_t hr_diagramm_und_va);
// From when periods of the basic calculation or a projection were counted;
// with trennzeichen the text carries the hyphenation marks of the charts.
QString gen_zeiten_ab(std::uint8_t hr, bool trennzeichen);
QString fruehest_name(std::uint8_t i);

}  // namespace R_defs2
