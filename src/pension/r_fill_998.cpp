#include "chart/zeichne.h"
#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "pension/r_fill.h"
#include "pension/r_fill_hlp.h"
#include "pension/r_hlp6.h"

// Chart 998: the monthly pension split into its components, one row each.
namespace R_fill {

using R_defs2::ergebnis_record;
using Typendef::datum;
using Typendef::diag_record;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

enum class zweig { anv, knrv };
enum class gebiet { west, ost };

// One line of the composition: its EP value for the normal and for the
// period pension (type 24), and how it is valued.
struct bestandteil {
    const char *label;
    long double ep;
    long double ep_zeitraum;
    bool abzug;
    zweig z;
    gebiet geb;
    std::uint8_t farbe;
    bool sind_pep;
    bool nur_witwen;  // type 22 only, with the prefix of a capped pension
};

// Conversion factors of the general and the miners' branch by pension type.
void faktoren(const ergebnis_record &er, double &raf_anv, double &raf_knrv) {
    const int t = er.rententyp;
    if ((t >= 1 && t <= 21) || t == 23 || t == 24 || t == 30 || t == 31 || t == 35 || t == 36 ||
        t == 40 || t == 41 || t == 45 || t == 46) {
        raf_anv = 1.0;
        raf_knrv = 1.3333;
    } else if (t == 22) {
        raf_anv = er.alt_ehe ? 0.6 : 0.55;
        raf_knrv = er.alt_ehe ? 0.8 : 0.7333;
    } else {
        raf_anv = 0;
        raf_knrv = 0;
    }
}

QString titel2(ergebnis_record &er) {
    const auto &p = R_defs::person;
    if (er.rententyp == 24)
        return s("Altersrente aus Zeitraum von ") + R_defs2::monat_kurz(p.ehe_start.mon) +
               String_f::ganzzahl_to_string(1900 + p.ehe_start.jahr, 5) + s(" bis ") +
               R_defs2::monat_kurz(p.ehe_ende.mon) +
               String_f::ganzzahl_to_string(1900 + p.ehe_ende.jahr, 5) + s(" (bei Beginn am ") +
               Datum_f::date_to_string(er.rentenbeginn) + QLatin1Char(')');
    const datum &ab =
        er.rententyp == 22 ? er.grosse_witwen.termin_sterbevierteljahr : er.rentenbeginn;
    return R_hlp6::name_rente(er) + s(" ab ") + Datum_f::date_to_string(ab) + s(" / ") +
           R_defs2::mk_rechtsstand(er.rechtsstand);
}

// The month the pension values are taken from: the person's chosen one, else
// the calculation's, or the pension start when that is earlier.
void stand(const ergebnis_record &er, int &m, int &j) {
    if (er.ar_abw_west > 0 || er.ar_abw_ost > 0) {
        m = R_defs::person.rentenwert_monat;
        j = 1900 + R_defs::person.rentenwert_jahr;
        return;
    }
    datum d = R_defs::ar_berechnungszeitpunkt;
    if (Datum_f::datum_kleiner(er.rentenbeginn, d)) d = er.rentenbeginn;
    m = d.mon;
    j = 1900 + d.jahr;
}

// A percentage with one decimal, cut rather than rounded; a figure of 100 or
// more keeps all its digits.
QString prozent_eine_stelle(long double x) {
    const QString t = String_f::trim(String_f::numerisch_to_string(x, 5));
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    return komma < 0 ? t : t.left(komma + 2);
}

QString text(ergebnis_record &er, double rw, double ro) {
    const bool euro = er.renten_in_euro_ausgeben;
    int m, j;
    stand(er, m, j);
    const auto V = [euro](double x) {
        return String_f::spaces_to_160(String_f::trim(R_defs2::ar_darstellen(x, euro)));
    };
    const QString st =
        s(" (Stand: ") + R_defs2::monat_kurz(m) + QLatin1Char('/') + QString::number(j) + s(").#");
    QString t = s("Das Dia$gramm stellt die Zu$sam$men$set$zung der mo$nat$li$chen Ren$te dar.#");
    const bool west = er.a_rv_eps_west + er.knrv_eps_west > 0;
    const bool ost = er.a_rv_eps_ost + er.knrv_eps_ost > 0;
    if (west && ost) {
        t += s("Für je 1 Jahr mit ei$nem Durch$schnitts$ver$dienst in den al$ten") +
             s(" Bun$des$län$dern (=1 EP) be$trägt die Ren$te ") + s("des Ver$si$cher$ten ") +
             V(rw) + st + s("Für je 1 Jahr mit ei$nem Durch$schnitts$ver$dienst in den neu$en") +
             s(" Bun$des$län$dern be$trägt die Ren$te ") + s("des Ver$si$cher$ten ") + V(ro) + st;
    } else {
        t += s("Für je 1 Jahr mit ei$nem Durch$schnitts$ver$dienst") +
             (west ? QString() : s(" in den neu$en Bun$des$län$dern")) +
             s(" (=1 EP) be$trägt die Ren$te ") + s("des Ver$si$cher$ten ") + V(west ? rw : ro) +
             st;
    }
    const long double z = er.zugangsfaktor;
    if (z < 1)
        t += s("We$gen vor$zei$ti$ger In$an$spruch$nah$me ist die$se Ren$te um ") +
             prozent_eine_stelle((1 - z) * 100) + s("% ge$min$dert.#");
    else if (z > 1)
        t += s("We$gen spä$te$rer In$an$spruch$nah$me ist die$se Ren$te um ") +
             prozent_eine_stelle((z - 1) * 100) + s("% er$höht.#");
    if (er.knrv_eps_west + er.knrv_eps_ost > 0)
        t += s("Die Bei$trä$ge zur knapp$schaft$li$chen Ren$ten$ver$si$che$rung sind hö$her als "
               "die ") +
             s("Bei$trä$ge zur all$ge$mei$nen Ren$ten$ver$si$che$rung. Mit dem ") +
             s("Mehr$be$trag wird der Teil der Ren$te fi$nan$ziert, wel$cher ei$ne "
               "Be$triebs$ren$te ") +
             s("er$set$zen soll. Des$halb sind knapp$schaft$li$che Zei$ten ein Drit$tel mehr "
               "wert.#");
    t += s("EP = Ent$gelt$punk$te");
    return t;
}

// Adds one component row unless its EP value rounds to nothing.
void dazu(ergebnis_record &er, long double wert, long double raf, long double r,
          const QString &label, std::uint8_t farbe, bool sind_pep) {
    String_f::runde(wert, 4);
    if (wert == 0) return;
    Typendef::diag_zeile *zeile = neue_zeile(zeichne::gdaten, QString());
    if (!zeile) return;
    const long double z = sind_pep ? 1.0L : er.zugangsfaktor;
    const QString einheit = sind_pep ? QStringLiteral("p") : QString();
    long double w = wert * raf * r * z;
    String_f::runde(w, 2);
    zeile->x_wert =
        label + QStringLiteral(" (") + String_f::trim(String_f::numerisch4_to_string(wert, 8)) +
        QLatin1Char(' ') + einheit + QStringLiteral("EP/ ") +
        String_f::trim(R_defs2::komma_zwei_waehrung(w, 11, er.renten_in_euro_ausgeben)) +
        QLatin1Char(')');
    zeile->y_wert[1] = w;
    zeile->farbnr = farbe;
}

}  // namespace

void fill998(ergebnis_record &er) {
    diag_record &g = zeichne::gdaten;
    const bool euro = er.renten_in_euro_ausgeben;
    g.renten_betrag = er.rentenbetrag;
    g.titel1 = person_titel(s("Monatsrente für "));
    g.titel2 = titel2(er);
    if (er.rententyp == 21 && er.eu.gegeben != 1)
        g.kommentar =
            s("Die Anspruchsvoraussetzungen für die Zahlung der Erwerbsminderungsrente fehlen!");
    g.anz_datenreihen = 1;
    g.anz_werte = 0;

    // Pension values are euro for a start after 2001, DM before.
    double rw =
        double(er.rententyp == 22 ? er.rentenwert_west_3_nach_tod : er.aktueller_rentenwert_west);
    double ro =
        double(er.rententyp == 22 ? er.rentenwert_ost_3_nach_tod : er.aktueller_rentenwert_ost);
    const bool a = er.rentenbeginn.jahr > 101;
    if (a != euro) {
        rw = double(R_defs2::dm_euro_5(rw, a, euro));
        ro = double(R_defs2::dm_euro_5(ro, a, euro));
    }
    g.etext = text(er, rw, ro);

    double raf_anv, raf_knrv;
    faktoren(er, raf_anv, raf_knrv);
    const bool zeitraum = er.rententyp == 24;
    const bool witwe = er.rententyp == 22;
    const QString gekuerzt = er.witwen_deckelung ? s("gekürzte ") : QString();
    const bestandteil tabelle[] = {
        {"Abschlag aus Versorgungsausgleich A-RV West", er.versorg_abschlag_anv_west,
         er.z_versorg_abschl_anv_west, true, zweig::anv, gebiet::west, 3, false, false},
        {"Abschlag aus Versorgungsausgleich KnRV West", er.versorg_abschlag_knrv_west,
         er.z_versorg_abschl_knrv_west, true, zweig::knrv, gebiet::west, 3, false, false},
        {"Abschlag aus Versorgungsausgleich A-RV Ost", er.versorg_abschlag_anv_ost,
         er.z_versorg_abschl_anv_ost, true, zweig::anv, gebiet::ost, 3, false, false},
        {"Abschlag aus Versorgungsausgleich KnRV Ost", er.versorg_abschlag_knrv_ost,
         er.z_versorg_abschl_knrv_ost, true, zweig::knrv, gebiet::ost, 3, false, false},
        {"Beitragszeiten A-RV West",
         er.a_rv_eps_aus_btr_west - er.ep_kez_a_rv_west - er.stoerfaelle_a_rv_west,
         er.z_a_rv_eps_aus_btr_west - er.z_ep_kez_a_rv_west - er.z_stoerfaelle_a_rv_west, false,
         zweig::anv, gebiet::west, 1, false, false},
        {"Beitragszeiten KnRV West",
         er.knrv_eps_aus_btr_west - er.ep_kez_knrv_west - er.stoerfaelle_knrv_west,
         er.z_knrv_eps_aus_btr_west - er.z_ep_kez_knrv_west - er.z_stoerfaelle_knrv_west, false,
         zweig::knrv, gebiet::west, 1, false, false},
        {"Beitragszeiten A-RV Ost",
         er.a_rv_eps_aus_btr_ost - er.ep_kez_a_rv_ost - er.stoerfaelle_a_rv_ost,
         er.z_a_rv_eps_aus_btr_ost - er.z_ep_kez_a_rv_ost - er.z_stoerfaelle_a_rv_ost, false,
         zweig::anv, gebiet::ost, 1, false, false},
        {"Beitragszeiten KnRV Ost",
         er.knrv_eps_aus_btr_ost - er.ep_kez_knrv_ost - er.stoerfaelle_knrv_ost,
         er.z_knrv_eps_aus_btr_ost - er.z_ep_kez_knrv_ost - er.z_stoerfaelle_knrv_ost, false,
         zweig::knrv, gebiet::ost, 1, false, false},
        {"Kindererziehungszeiten A-RV West", er.pauschale_kez_a_rv_west,
         er.z_pauschale_kez_a_rv_west, false, zweig::anv, gebiet::west, 2, false, false},
        {"Kindererziehungszeiten KnRV West", er.pauschale_kez_knrv_west,
         er.z_pauschale_kez_knrv_west, false, zweig::knrv, gebiet::west, 2, false, false},
        {"Kindererziehungszeiten A-RV Ost", er.pauschale_kez_a_rv_ost, er.z_pauschale_kez_a_rv_ost,
         false, zweig::anv, gebiet::ost, 2, false, false},
        {"Kindererziehungszeiten KnRV Ost", er.pauschale_kez_knrv_ost, er.z_pauschale_kez_knrv_ost,
         false, zweig::knrv, gebiet::ost, 2, false, false},
        {"Zuschlag für vor '92 geborene Kinder A-RV West", er.pep_zuschlag_kez_a_rv_west,
         er.z_pep_zuschlag_kez_a_rv_west, false, zweig::anv, gebiet::west, 2, true, false},
        {"Zuschlag für vor '92 geborene Kinder KnRV West", er.pep_zuschlag_kez_knrv_west,
         er.z_pep_zuschlag_kez_knrv_west, false, zweig::knrv, gebiet::west, 2, true, false},
        {"Zuschlag für vor '92 geborene Kinder A-RV Ost", er.pep_zuschlag_kez_a_rv_ost,
         er.z_pep_zuschlag_kez_a_rv_ost, false, zweig::anv, gebiet::ost, 2, true, false},
        {"Zuschlag für vor '92 geborene Kinder KnRV Ost", er.pep_zuschlag_kez_knrv_ost,
         er.z_pep_zuschlag_kez_knrv_ost, false, zweig::knrv, gebiet::ost, 2, true, false},
        {"Zuschläge für beitragsgeminderte Zeiten A-RV West", er.bgm_zuschlag_anv_west,
         er.z_bgm_zuschlag_anv_west, false, zweig::anv, gebiet::west, 4, false, false},
        {"Zuschläge für beitragsgeminderte Zeiten KnRV West", er.bgm_zuschlag_knrv_west,
         er.z_bgm_zuschlag_knrv_west, false, zweig::knrv, gebiet::west, 4, false, false},
        {"Zuschläge für beitragsgeminderte Zeiten A-RV Ost", er.bgm_zuschlag_anv_ost,
         er.z_bgm_zuschlag_anv_ost, false, zweig::anv, gebiet::ost, 4, false, false},
        {"Zuschläge für beitragsgeminderte Zeiten KnRV Ost", er.bgm_zuschlag_knrv_ost,
         er.z_bgm_zuschlag_knrv_ost, false, zweig::knrv, gebiet::ost, 4, false, false},
        {"beitragsfreie Zeiten A-RV West", er.bfz_wert_anv_west, er.z_bfz_wert_anv_west, false,
         zweig::anv, gebiet::west, 5, false, false},
        {"beitragsfreie Zeiten KnRV West", er.bfz_wert_knrv_west, er.z_bfz_wert_knrv_west, false,
         zweig::knrv, gebiet::west, 5, false, false},
        {"beitragsfreie Zeiten A-RV Ost", er.bfz_wert_anv_ost, er.z_bfz_wert_anv_ost, false,
         zweig::anv, gebiet::ost, 5, false, false},
        {"beitragsfreie Zeiten KnRV Ost", er.bfz_wert_knrv_ost, er.z_bfz_wert_knrv_ost, false,
         zweig::knrv, gebiet::ost, 5, false, false},
        {"Leistungszuschlag West", er.leistungszuschlag_west, er.z_leistungszuschlag_west, false,
         zweig::knrv, gebiet::west, 7, false, false},
        {"Leistungszuschlag Ost", er.leistungszuschlag_ost, er.z_leistungszuschlag_ost, false,
         zweig::knrv, gebiet::ost, 7, false, false},
        {"Kinderkomponente West", er.ep_diagr_kikomp_west, 0, false, zweig::anv, gebiet::west, 2,
         true, true},
        {"Kinderkomponente Ost", er.ep_diagr_kikomp_ost, 0, false, zweig::anv, gebiet::ost, 2, true,
         true},
        {"Zuschlag aus Versorgungsausgleich A-RV West", er.versorg_zuschlag_anv_west,
         er.z_versorg_zuschl_anv_west, false, zweig::anv, gebiet::west, 3, false, false},
        {"Zuschlag aus Versorgungsausgleich KnRV West", er.versorg_zuschlag_knrv_west,
         er.z_versorg_zuschl_knrv_west, false, zweig::knrv, gebiet::west, 3, false, false},
        {"Zuschlag aus Versorgungsausgleich A-RV Ost", er.versorg_zuschlag_anv_ost,
         er.z_versorg_zuschl_anv_ost, false, zweig::anv, gebiet::ost, 3, false, false},
        {"Zuschlag aus Versorgungsausgleich KnRV Ost", er.versorg_zuschlag_knrv_ost,
         er.z_versorg_zuschl_knrv_ost, false, zweig::knrv, gebiet::ost, 3, false, false},
        {"Zuschlag für geringfügige Beschäftigung (kein PFL)", er.zuschlag_gering_alle,
         er.z_zuschlag_gering, false, zweig::anv, gebiet::west, 2, false, false},
        {"Zuschläge für Ausgleichsbeiträge wegen Frührente A-RV West", er.ausgleich_anv_west,
         er.z_ausgleich_anv_west, false, zweig::anv, gebiet::west, 3, false, false},
        {"Zuschläge für Ausgleichsbeiträge wegen Frührente KnRV West", er.ausgleich_knrv_west,
         er.z_ausgleich_knrv_west, false, zweig::knrv, gebiet::west, 3, false, false},
        {"Zuschläge für Ausgleichsbeiträge wegen Frührente A-RV Ost", er.ausgleich_anv_ost,
         er.z_ausgleich_anv_ost, false, zweig::anv, gebiet::ost, 3, false, false},
        {"Zuschläge für Ausgleichsbeiträge wegen Frührente KnRV Ost", er.ausgleich_knrv_ost,
         er.z_ausgleich_knrv_ost, false, zweig::knrv, gebiet::ost, 3, false, false},
        {"Auflösung unverbrauchter Wertguthaben A-RV West", er.stoerfaelle_a_rv_west,
         er.z_stoerfaelle_a_rv_west, false, zweig::anv, gebiet::west, 3, false, false},
        {"Auflösung unverbrauchter Wertguthaben KnRV West", er.stoerfaelle_knrv_west,
         er.z_stoerfaelle_knrv_west, false, zweig::knrv, gebiet::west, 3, false, false},
        {"Auflösung unverbrauchter Wertguthaben A-RV Ost", er.stoerfaelle_a_rv_ost,
         er.z_stoerfaelle_a_rv_ost, false, zweig::anv, gebiet::ost, 3, false, false},
        {"Auflösung unverbrauchter Wertguthaben KnRV Ost", er.stoerfaelle_knrv_ost,
         er.z_stoerfaelle_knrv_ost, false, zweig::knrv, gebiet::ost, 3, false, false},
        {"Zuschläge für Abfindungen in die Rentenversicherung", er.ep_rvabfindung,
         er.z_ep_rvabfindung, false, zweig::anv, gebiet::west, 3, false, false},
        {"Zuschläge für besondere Auslandsverwendung", er.auslandsverwendung_zuschlag,
         er.z_auslandsverwendung_zuschlag, false, zweig::anv, gebiet::west, 3, false, false},
    };
    for (const bestandteil &b : tabelle) {
        if (b.nur_witwen && !witwe) continue;
        long double raf = b.z == zweig::knrv ? raf_knrv : raf_anv;
        if (b.abzug) raf = -raf;
        const QString label = b.nur_witwen ? gekuerzt + s(b.label) : s(b.label);
        dazu(er, zeitraum ? b.ep_zeitraum : b.ep, raf, b.geb == gebiet::ost ? ro : rw, label,
             b.farbe, b.sind_pep);
    }

    if (er.hv_steigerungsbetraege > 0) {
        const long double f = witwe ? 0.6L : 1.0L;
        const long double hv = R_defs2::dm_euro_2(er.hv_steigerungsbetraege, false, euro) * f;
        if (Typendef::diag_zeile *z = neue_zeile(g, QString())) {
            z->x_wert = s("Höherversicherung (") +
                        String_f::trim(R_defs2::komma_zwei_waehrung(hv, 10, euro)) +
                        QLatin1Char(')');
            z->y_wert[1] = hv;
            z->farbnr = 4;
        }
    }
}

}  // namespace R_fill
