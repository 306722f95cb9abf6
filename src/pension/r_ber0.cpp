#include "pension/r_ber0.h"

#include "foundation/datum_f.h"
#include "foundation/string_f.h"
#include "pension/r_const.h"
#include "pension/r_rente.h"

#include <algorithm>

namespace R_ber0 {

using Typendef::auf_rec;
using Typendef::datum;

namespace {

constexpr long double dm_je_euro = 1.95583L;

constexpr datum tag(int t, int m, int j) {
    return datum{std::uint8_t(t), std::uint8_t(m), std::uint8_t(j - 1900)};
}

bool vor(const datum &a, const datum &b) { return Datum_f::datum_kleiner(a, b); }

// State of one computation, in the order the steps fill it.
struct rechnung {
    auf_rec a;
    int gebiet, zweig, grob, art;
    int laenge;   // L, days by the 30-day convention
    int im_jahr;  // year of start
    long double entgelt;
    long double satz = 0;
    long double satz_an = 0;
};

bool ist(int wert, std::initializer_list<int> liste) {
    return std::find(liste.begin(), liste.end(), wert) != liste.end();
}

// Rate of the branch weighted by the days of each month of the period.
void tagesgewichteter_satz(rechnung &k, int zweig) {
    for (int n = k.a.start.mon; n <= k.a.ende.mon; ++n) {
        const long double tage = Datum_f::tage_im_monat(k.a.start, k.a.ende, std::uint8_t(n));
        k.satz += tage * R_rente::btr_satz(std::uint8_t(zweig), std::uint8_t(n), k.im_jahr) / k.laenge;
        if (zweig == 3)
            k.satz_an += tage * R_rente::btr_satz(4, std::uint8_t(n), k.im_jahr) / k.laenge;
    }
}

void fiktives_entgelt(rechnung &k) {
    const int j = k.im_jahr;
    if (k.art == 4) {
        const long double basis =
            j < 1992 ? R_rente::durchschnitts_entgelt_endgueltig(j - 2) * (j < 1984 ? 0.9L : 0.7L)
                     : R_rente::bezugsgroesse_west(j) * 0.8L;
        k.entgelt = k.laenge * basis / 360;
    } else if (k.art == 7 && k.a.betrag == 0) {
        long double basis;
        if (j < 1992)
            basis = R_rente::durchschnitts_entgelt_endgueltig(j) * (j < 1982 ? 1.0L : 0.75L);
        else
            basis = R_rente::bezugsgroesse_west(j) * (j < 2000 ? 0.8L : 0.6L);
        k.entgelt = k.laenge * basis / 360;
    } else if (k.art == 11 && vor(tag(31, 3, 1995), k.a.start) &&
               (k.a.spezial3 == 2 || k.a.spezial3 == 3)) {
        static constexpr long double f2[] = {0.266667L, 0.355555L, 0.533333L,
                                             0.4L,      0.6L,      0.8L};
        static constexpr long double f3[] = {0.189L, 0.2295L, 0.27L,  0.301L, 0.3655L, 0.43L,
                                             0.49L,  0.595L,  0.7L,   0.7L,   0.85L,   1.0L};
        const int s4 = k.a.spezial4;
        // A level outside the tables has no factor: no fictitious earnings.
        long double f = 0;
        if (k.a.spezial3 == 2 && s4 >= 1 && s4 <= 6) f = f2[s4 - 1];
        if (k.a.spezial3 == 3 && s4 >= 1 && s4 <= 12) f = f3[s4 - 1];
        k.entgelt = k.laenge * R_rente::bezugsgroesse_west(j) * f / 360;
    }
}

bool hoeherer_satz_nach_bezugsmonat(const rechnung &k) {
    return k.grob == 500 ||
           (k.grob == 1100 && (k.a.spezial2 == 2 || k.a.spezial2 == 4) && k.a.spezial1 == 2);
}

void satz_nach_bezugsmonat(rechnung &k) {
    int m, y;
    if (k.grob == 500) {
        m = k.a.spezial1;
        y = 1900 + k.a.spezial2;
    } else {
        m = k.a.spezial3;
        y = 1900 + k.a.spezial4;
    }
    if (m == 0) m = k.a.ende.mon;
    if (y == 1900) y = 1900 + k.a.ende.jahr;
    for (int n = k.a.start.mon; n <= k.a.ende.mon; ++n) {
        const long double hoeher =
            std::max(R_rente::btr_satz(std::uint8_t(k.zweig), std::uint8_t(n), k.im_jahr),
                     R_rente::btr_satz(std::uint8_t(k.zweig), std::uint8_t(m), y));
        k.satz += hoeher * Datum_f::tage_im_monat(k.a.start, k.a.ende, std::uint8_t(n)) / k.laenge;
    }
}

long double monatsentgelt_nach_klasse(const rechnung &k) {
    const int kl = k.a.klasse;
    if (vor(k.a.start, tag(1, 3, 1957))) return 0;
    if (kl > 150) return (kl - 150) * 100;
    if (kl < 8) return kl * 100;
    if (kl == 8) return 375;
    if (kl <= 49) return (kl - 10) * 50 + 800;
    if (kl == 51) return 12.5L;
    // Class 50 would come to -50 by the scale of classes 52 to 99: a negative
    // contribution; it counts as no earnings.
    if (kl == 50) return 0;
    if (kl <= 99) return (kl - 51) * 50;
    return k.a.betrag;
}

void freiwillig_nach_klasse(rechnung &k) {
    if (k.gebiet == 1) {
        if (k.grob == 513)
            k.entgelt = k.a.klasse < 210 ? (k.a.klasse - 200) * 3 : (k.a.klasse - 205) * 6;
        else if (k.grob == 514)
            k.entgelt = (k.a.klasse - 214) * 5;
        k.satz = 100;
    } else {
        if (k.grob == 531) {
            const bool dezember = k.a.spezial1 == 0;
            k.satz = R_rente::btr_satz(1, dezember ? 12 : k.a.spezial1,
                                       1900 + (dezember ? k.a.ende.jahr : k.a.spezial2));
        } else {
            tagesgewichteter_satz(k, k.zweig);
        }
        k.entgelt = monatsentgelt_nach_klasse(k);
    }
    const int start_mon = k.a.start.mon;
    if (start_mon == k.a.ende.mon)
        k.entgelt = k.entgelt * k.laenge / Datum_f::tage_pro_monat(std::uint8_t(start_mon), k.im_jahr);
    else
        k.entgelt = k.entgelt * (k.a.ende.mon - start_mon + 1);
    if (k.gebiet == 0 && k.a.klasse >= 101 && k.a.klasse <= 112)
        k.entgelt = R_rente::durchschnitts_entgelt_endgueltig(k.im_jahr) * k.a.ep;
}

// The 1100 periods with a reference month are a subset of kind 11; they take
// the reference-month rule, which the general rule of kind 11 would hide.
void beitragssatz(rechnung &k) {
    if (hoeherer_satz_nach_bezugsmonat(k)) {
        satz_nach_bezugsmonat(k);
    } else if (ist(k.art, {1, 2, 4, 7, 11}) || k.grob == 505) {
        tagesgewichteter_satz(k, k.zweig);
    } else if (k.art == 22) {
        if (k.a.spezial1 != 0)
            k.satz = 5.0L;
        else
            k.satz = vor(k.a.start, tag(1, 7, 2006)) ? 12.0L : 15.0L;
    } else if (k.art == 3 || (k.grob >= 511 && k.grob <= 514) || k.grob == 531) {
        freiwillig_nach_klasse(k);
    } else if (k.art == 13) {
        tagesgewichteter_satz(k, 1);
    } else if (k.art == 5 && k.grob >= 520) {
        k.satz = R_rente::btr_satz(1, k.a.spezial1, 1900 + k.a.spezial2);
    }
}

// Saar franc earnings; a year without a rate has no DM value.
void saarkurs_anwenden(rechnung &k) {
    const auto &kurs = R_const::saarkurs;
    k.entgelt *= kurs.in_range(k.im_jahr) ? kurs[k.im_jahr] : 0;
}

void ost_vor_juli_1990(const rechnung &k, long double &an, long double &ag) {
    long double satz = 6.0L;
    const long double satz_an = 6.0L;
    if (k.zweig == 3)
        satz = k.im_jahr < 1978 ? 12.0L : 13.5L;
    else if (k.im_jahr >= 1978)
        satz = 7.5L;
    ag = k.a.sva_vor_hochwertung / 100.0L * satz / 100 + k.a.fzr_vor_hochwertung / 100.0L * 0.06L;
    an = k.a.sva_vor_hochwertung / 100.0L * satz_an / 100 + k.a.fzr_vor_hochwertung / 100.0L * 0.06L;
    if (k.art == 2) {
        an = an + ag;
        ag = 0;
    }
    an = an / dm_je_euro;
    ag = ag / dm_je_euro;
}

long double beitrag(const rechnung &k) {
    long double entgelt = k.entgelt;
    if (k.gebiet == 1 && ist(k.art, {1, 2, 13})) entgelt = k.a.sva_vor_hochwertung / 100.0L;
    long double r = entgelt * k.satz / 100;
    if (k.art == 5 && k.grob >= 520) {
        if (k.a.spezial2 < 102) r = r / dm_je_euro;
    } else if (k.im_jahr < 2002) {
        r = r / dm_je_euro;
    }
    String_f::runde(r, 2);
    return r;
}

void verteilen(const rechnung &k, long double r, long double &an, long double &ag, long double &ka,
               long double &frwn) {
    const int s1 = k.a.spezial1;
    const bool ab_april_1995 = !vor(k.a.start, tag(1, 4, 1995));
    if (k.art == 1) {
        if (k.zweig == 3) {
            // Without a rate there is no contribution to split.
            an = k.satz == 0 ? 0 : r / k.satz * k.satz_an;
            ag = r - an;
        } else {
            an = r / 2;
            ag = r / 2;
        }
    } else if (k.art == 5 && k.grob >= 520) {
        frwn = r;
    } else if ((k.grob == 1300 && s1 == 7) || ist(k.art, {2, 3, 5}) ||
               (k.art == 11 && !ab_april_1995)) {
        an = r;
    } else if (k.art == 22) {
        ag = r;
    } else if (ist(k.art, {4, 7, 11}) || (k.art == 13 && (s1 == 2 || s1 == 3)) ||
               (k.art == 13 && k.gebiet == 1 && s1 == 8)) {
        ka = r;
    } else if (k.art == 13 && k.gebiet == 0 && s1 == 8) {
        an = r / 2;
        ag = r / 2;
    } else if (k.grob == 1300) {
        an = r / 2;
        ka = r / 2;
    }
}

}  // namespace

void aufwand(auf_rec a, long double &an, long double &ag, long double &ka, long double &frwn) {
    an = ag = ka = frwn = 0;
    rechnung k{a,
               Typendef::auf_gebiet(a),
               Typendef::auf_zweig(a),
               Typendef::auf_grob(a),
               Typendef::auf_art(a),
               Datum_f::tage_genau(a.start, a.ende),
               1900 + a.start.jahr,
               a.betrag};
    k.a.laenge = std::int16_t(k.laenge);

    if (k.art == 7 && k.gebiet == 1 && vor(a.start, tag(3, 10, 1990))) return;
    // Every rate is weighted by the days of the period: no days, no cost.
    if (k.laenge <= 0) return;

    fiktives_entgelt(k);
    beitragssatz(k);
    if (k.grob == 102) saarkurs_anwenden(k);

    if (k.gebiet == 1 && (k.art == 1 || k.art == 2) && vor(a.start, tag(1, 7, 1990))) {
        ost_vor_juli_1990(k, an, ag);
    } else {
        verteilen(k, beitrag(k), an, ag, ka, frwn);
    }
    String_f::runde(an, 2);
    String_f::runde(ag, 2);
    String_f::runde(frwn, 2);
    String_f::runde(ka, 2);
}

long double mindest_zuschlag(R_defs2::ergebnis_record &er, std::uint8_t dauer) {
    if (!(er.zuschlag > 0)) return 0;
    long double r = dauer * er.zuschlag_monatlich;
    String_f::runde(r, 4);
    return r;
}

}  // namespace R_ber0
