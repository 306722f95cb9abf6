#include "pension/r_defs2.h"

#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_defs.h"
#include "pension/r_rente.h"

#include <array>

namespace R_defs2 {

ergebnis_record pers;
datum eu_anspr_bis;

namespace {

constexpr long double dm_je_euro = 1.95583L;

long double dm_euro(long double r, bool in_euro, bool umrechnen, std::uint8_t stellen) {
    if (umrechnen && !in_euro) {
        r = r / dm_je_euro;
        String_f::runde(r, stellen);
    } else if (in_euro && !umrechnen) {
        r = r * dm_je_euro;
        String_f::runde(r, stellen);
    }
    return r;
}

// Chooses the text with or without the hyphenation marks.
QString t(bool trennzeichen, const char *mit, const char *ohne) {
    return QString::fromUtf8(trennzeichen ? mit : ohne);
}

QString monat_und_jahr(const datum &d) {
    return monat_kurz(d.mon) + String_f::ganzzahl_to_string(1900 + d.jahr, 5);
}

QString ab_satz(const datum &d, const QString &suffix, bool trennzeichen) {
    return QStringLiteral("Ab ") + monat_und_jahr(d) +
           t(trennzeichen, " sind Zei$ten aus der Hoch$rech$nung", " sind Zeiten aus der Hochrechnung") +
           suffix + t(trennzeichen, " be$rück$sich$tigt.", " berücksichtigt.");
}

}  // namespace

long double dm_euro_2(long double r, bool betrag_liegt_in_euro_vor, bool betrag_in_euro_umrechnen) {
    return dm_euro(r, betrag_liegt_in_euro_vor, betrag_in_euro_umrechnen, 2);
}

long double dm_euro_5(long double r, bool betrag_liegt_in_euro_vor, bool betrag_in_euro_umrechnen) {
    return dm_euro(r, betrag_liegt_in_euro_vor, betrag_in_euro_umrechnen, 5);
}

QString komma_zwei_waehrung(long double r, int n, bool betrag_liegt_in_euro_vor) {
    String_f::runde(r, 2);
    // Like komma_2, a number wider than n keeps all its digits.
    return String_f::komma_2(r, n) +
           (betrag_liegt_in_euro_vor ? QStringLiteral(" € ") : QStringLiteral(" DM"));
}

QString ar_darstellen(long double r, bool ist_euro) {
    String_f::runde(r, 5);
    QString s = String_f::numerischx_to_string(r, 12, 5);
    if (s.endsWith(QStringLiteral("000"))) s.chop(3);
    s += ist_euro ? QStringLiteral(" €") : QStringLiteral(" DM");
    return String_f::trim(s).rightJustified(12, QLatin1Char(' '));
}

QString monat_kurz(int m) {
    if (m < 1 || m > 12) return QStringLiteral("   ");
    return Typendef::monat_name[std::size_t(m)];
}

QString mk_rechtsstand(const datum &stand) {
    return QStringLiteral("Rechtsstand ") + monat_kurz(stand.mon) + QLatin1Char(' ') +
           QStringLiteral("%1").arg((1900 + stand.jahr) % 100, 2, 10, QLatin1Char('0'));
}

std::uint8_t gen_hrnr_fuer_diag_und_va(std::uint8_t rententyp, std::uint8_t hr_diagramm_und_va) {
    switch (rententyp) {
    case 1: case 6: case 11: case 16: {
        static constexpr std::uint8_t nach_hr[] = {1, 2, 6, 7, 3, 4, 5};
        return hr_diagramm_und_va <= 6 ? nach_hr[hr_diagramm_und_va] : 2;
    }
    case 3: case 8: case 13: case 18: return 3;
    case 4: case 9: case 14: case 19: return 4;
    case 5: case 10: case 15: case 20: return 5;
    case 30: case 35: case 40: case 45: return 6;
    case 31: case 36: case 41: case 46: return 7;
    default: return 2;
    }
}

QString gen_zeiten_ab(std::uint8_t hr, bool trennzeichen) {
    const R_defs::personentyp &p = R_defs::person;
    if (hr == 1) {
        const datum d = R_rente::folgemonat_erster(p.berechnungsdatum);
        return t(trennzeichen, "Es wur$den nur Zei$ten aus der Grund$be$rech$nung vor ",
                 "Es wurden nur Zeiten aus der Grundberechnung vor ") +
               monat_und_jahr(d) + t(trennzeichen, " be$rück$sich$tigt.", " berücksichtigt.");
    }
    QString suffix;
    if (R_defs::seiten_parameter.hochrechnungen_nummerieren == 1)
        suffix = t(trennzeichen, "s$va$ri$an$te ", "svariante ") + QString::number(hr - 1);
    if (hr >= 2 && hr <= 4) {
        const R_defs::hochrech_rec &h = p.hochrech[hr - 1];
        std::array<datum, 10> von = {h.pfl1_von, h.pfl2_von, h.pfl3_von,  h.alo1_von, h.alo2_von,
                                     h.alo3_von, h.frw1_von, h.frw2_von, h.pflege_von, h.rbz_von};
        const datum d = Datum_f::min_datum_nicht_leer(von);
        if (d.tag == 0) return QString();
        return ab_satz(d, suffix, trennzeichen);
    }
    if (hr >= 5) return ab_satz(p.weitere_hr_ab, suffix, trennzeichen);
    return QString();
}

QString fruehest_name(std::uint8_t i) {
    switch (i) {
    case 1: return QStringLiteral("Regelaltersrente");
    case 2: return QStringLiteral("für Frauen");
    case 3: return QStringLiteral("wegen Arbeitslosigkeit");
    case 4: return QStringLiteral("für langj. u.T. besch. Bergleute");
    case 5:
        if (R_defs::person.bueu_recht_2000 == 1 || 1900 + R_defs::person.geburtsdatum.jahr < 1946)
            return QStringLiteral("für schwerbehinderte Menschen u.ä.");
        return QStringLiteral("für schwerbehinderte Menschen");
    case 6: return QStringLiteral("für langjährig Versicherte");
    case 7: return QStringLiteral("nach Altersteilzeitarbeit");
    case 8: return QStringLiteral("für bes. langjährig Versicherte");
    default: return QString();
    }
}

}  // namespace R_defs2
