/*
 * Picks the fill routine and then the display settings for the chart number in zeichne::diagr_typ,
 * both writing into the shared record zeichne::gdaten. fill_graph first runs fuellen, which hands
 * the number to a fill in R_data or R_fill. Only when fuellen accepts the number does fill_graph
 * run einstellen, which applies that chart's switches and suffixes through the chaining helper
 * Einsteller. Because the settings come second, they overwrite any field that a fill also wrote.
 * The currency text chosen from the result record reaches only the settings.
 */
#include "pension/r_fill_graph.h"

#include "chart/zeichne.h"
#include "pension/r_data.h"
#include "pension/r_defs.h"
#include "pension/r_fill.h"

#include <QString>

namespace R_fill {

namespace {

using Typendef::diag_record;

// Calls the fill of chart number nr; false for a number without a chart.
bool fuellen(int nr, R_defs2::ergebnis_record &er) {
    // Fills that take g write into the shared gdaten. The others take no argument or take er.
    diag_record &g = zeichne::gdaten;
    // Numbers 37 to 42 share one fill, which gets a 1-based index: 40 gives fill37(4, g).
    if (nr >= 37 && nr <= 42) {
        R_data::fill37(nr - 36, g);
        return true;
    }
    switch (nr) {
    case 1: fill1(); break;
    case 2: fill2(); break;
    case 3: fill3(); break;
    case 4: fill4(); break;
    case 5: fill5(); break;
    case 6: fill6(); break;
    case 7: fill7(); break;
    // 8 and 9 share one fill, which receives the chart number itself.
    case 8: case 9: R_data::fill8(nr, g); break;
    case 10: R_data::fill10(g); break;
    case 11: R_data::fill11(g); break;
    case 12: R_data::fill12(g); break;
    case 13: R_data::fill13(g); break;
    case 14: R_data::fill14(g); break;
    case 15: R_data::fill15(g); break;
    case 16: R_data::fill16(g); break;
    case 19: R_data::fill19(g); break;
    case 20: R_data::fill20(g); break;
    case 21: R_data::fill21(g); break;
    case 22: R_data::fill22(g); break;
    case 23: R_data::fill23(g); break;
    case 24: R_data::fill24(g); break;
    case 26: R_data::fill26(g); break;
    case 27: R_data::fill27(g); break;
    case 28: R_data::fill28(g); break;
    case 29: R_data::fill29(g); break;
    case 30: R_data::fill30(g); break;
    case 31: fill31(); break;
    case 32: fill32(); break;
    case 33: R_data::fill33(g); break;
    case 34: fill34(); break;
    case 35: R_data::fill35(g); break;
    case 36: R_data::fill36(g); break;
    case 43: fill43(); break;
    case 45: R_data::fill45(g); break;
    case 46: R_data::fill46(g); break;
    case 47: fill47(); break;
    case 48: R_data::fill48(g); break;
    case 49: R_data::fill49(g); break;
    case 50: R_data::fill50(g); break;
    case 51: R_data::fill51(g); break;
    case 52: R_data::fill52(g); break;
    case 53: fill53(); break;
    case 54: fill54(); break;
    case 55: R_data::fill55(g); break;
    case 56: fill56(); break;
    case 57: fill57(); break;
    case 59: fill59(); break;
    case 60: fill60(); break;
    case 61: fill61(); break;
    case 62: fill62(); break;
    case 63: fill63(); break;
    case 64: fill64(); break;
    case 65: fill65(); break;
    case 66: fill66(); break;
    case 67: fill67(); break;
    case 68: fill68(); break;
    case 69: fill69(); break;
    case 70: fill70(); break;
    case 71: fill71(); break;
    case 72: fill72(); break;
    case 73: fill73(); break;
    // 99 fills nothing: it assigns the whole record zeichne::rechnergdaten over gdaten.
    case 99: g = zeichne::rechnergdaten; break;
    // The 9xx charts are built from the result record er.
    case 900: fill900(er); break;
    case 901: fill901(er); break;
    case 902: fill902(er); break;
    case 903: fill903(er); break;
    case 904: fill904(er); break;
    case 905: fill905(er); break;
    case 906: fill906(er); break;
    case 907: fill907(er); break;
    case 920: fill920(er); break;
    case 925: fill925(er); break;
    case 930: fill930(er); break;
    case 996: fill996(er); break;
    case 997: fill997(er); break;
    case 998: fill998(er); break;
    case 999: fill999(er); break;
    case -99999: fill_test(); break;
    // A number without a case, such as 17, 18, 25, 44 or 58, fills nothing and so gets no
    // settings.
    default: return false;
    }
    return true;
}

// The display switches that belong to each chart. Each setter names one field;
// the order within a chart is the order in which they are applied.
struct Einsteller {
    // Refers to the record being set. The helper owns nothing and is used only within one
    // einstellen call.
    diag_record &g;
    // Each setter writes the given value, true or false, and returns the helper so that calls
    // chain. Fields that are never named keep what the reset and the fill left.
    Einsteller &stapeln(bool b) { g.stapeln = b; return *this; }
    Einsteller &log_erlaubt(bool b) { g.logarith_erlaubt = b; return *this; }
    Einsteller &log(bool b) { g.logarith = b; return *this; }
    Einsteller &ab0_erlaubt(bool b) { g.ab0_erlaubt = b; return *this; }
    Einsteller &ab0(bool b) { g.ab0 = b; return *this; }
    Einsteller &linien(bool b) { g.linientyp = b; return *this; }
    Einsteller &balken(bool b) { g.balkentyp = b; return *this; }
    Einsteller &flaechen(bool b) { g.flaechentyp = b; return *this; }
    Einsteller &verteilung(bool b) { g.verteilung = b; return *this; }
    Einsteller &prozent(bool b) { g.prozent_verteilung = b; return *this; }
    Einsteller &quer(bool b) { g.quer = b; return *this; }
    // The stored suffix, the shown suffix and the shown decimals are always set together.
    Einsteller &suffixe(const QString &suff, const QString &anzeige, int nachkomma) {
        g.suff = suff;
        g.suff_anzeige = anzeige;
        g.nachkomma_anzeige = nachkomma;
        return *this;
    }
    // The currency text serves as both suffixes with two decimals, e.g. " DM" for each.
    Einsteller &waehrung(const QString &waehr) { return suffixe(waehr, waehr, 2); }
};

void einstellen(int nr, const QString &waehr) {
    diag_record &g = zeichne::gdaten;
    Einsteller e{g};
    // 37 to 42 only forbid and switch off the logarithmic scale, then return before the switch.
    if (nr >= 37 && nr <= 42) {
        e.log_erlaubt(false).log(false);
        return;
    }
    switch (nr) {
    case 1: e.log(false); break;
    case 2: e.log_erlaubt(false).log(false).ab0_erlaubt(false).ab0(true).linien(true); break;
    case 3: e.log_erlaubt(true).log(false); break;
    case 4: case 5: case 7: e.log(false).ab0(true).linien(true); break;
    case 6: e.log_erlaubt(false).log(false).linien(true); break;
    case 8: case 9: case 10: case 11: case 15: case 20: case 50: case 51: case 52:
        e.stapeln(true);
        break;
    case 12: case 13: case 14: case 46: case 47: case 55:
        e.stapeln(false).log_erlaubt(false).log(false);
        break;
    case 16: case 43:
        e.stapeln(false).log_erlaubt(false).log(false).ab0_erlaubt(false).ab0(true).linien(true);
        break;
    case 19: e.stapeln(false).log(false).ab0(true); break;
    case 21: case 22: e.stapeln(false).log(false).linien(true); break;
    case 23: e.stapeln(true).log(false); break;
    case 24: case 48: e.stapeln(false).log_erlaubt(false).log(false).linien(true); break;
    case 26: case 27: case 33: case 35: e.stapeln(false).log(false).ab0(true).linien(true); break;
    case 28: e.stapeln(false).log_erlaubt(false).log(false).ab0(true).flaechen(true); break;
    case 29:
        e.stapeln(false).log_erlaubt(false).log(false).ab0_erlaubt(false).ab0(true).flaechen(true);
        break;
    case 30: e.stapeln(true).flaechen(true); break;
    case 31: e.stapeln(false).log_erlaubt(false).log(false).ab0_erlaubt(false); break;
    case 32: e.stapeln(false).log_erlaubt(false).log(false).ab0_erlaubt(false).ab0(true); break;
    case 34: e.log_erlaubt(false).stapeln(false).log(false).ab0(true).linien(true); break;
    case 36: e.stapeln(false).log(false).ab0(true).flaechen(true); break;
    case 56: case 63: case 64: case 99: e.log_erlaubt(false).log(false); break;
    case 45: e.stapeln(true).log(false).ab0(true); break;
    case 49: e.log(false).ab0(true).flaechen(true); break;
    case 53: case 66: e.log_erlaubt(false).log(false).ab0(true).flaechen(true); break;
    case 54: e.log_erlaubt(false).log(false).ab0(false).flaechen(true); break;
    case 57: case 67: case 68: case 920:
        e.verteilung(true).prozent(true).suffixe("% ", "%", 2);
        break;
    case 59: case 61:
        e.log_erlaubt(false).log(false).ab0(true).stapeln(false).suffixe("%", "%", 1);
        break;
    case 60:
        e.log_erlaubt(false).log(false).ab0(true).stapeln(false).linien(true).suffixe("%", "%", 2);
        break;
    case 62: case 65: e.log_erlaubt(false).log(false).ab0(true); break;
    // 69 and 70 use a fixed euro suffix whatever waehr holds.
    case 69: case 70: e.quer(true).suffixe("€", " €", 2); break;
    case 71: case 72: case 73:
        e.log_erlaubt(false).log(false).ab0(true).suffixe("%", "%", 2);
        break;
    case 900: case 901: case 930:
        e.log_erlaubt(false).log(false).ab0(true).stapeln(true).waehrung(waehr);
        break;
    case 902: case 903: case 904: case 907:
        // Only 907 starts the axis at zero; 902 to 904 set ab0 to false.
        e.log_erlaubt(false).log(false).ab0(nr == 907).stapeln(true).balken(true).waehrung(waehr);
        break;
    case 905: case 906:
        e.stapeln(false).log_erlaubt(false).log(false).linien(true).ab0(true).ab0_erlaubt(false);
        // The grey last series is written directly, and only for 906.
        if (nr == 906) g.letzte_grau = true;
        e.suffixe("€ ", "€", 0);
        break;
    case 925:
        e.verteilung(true).prozent(true);
        // Written directly between the chained calls, since Einsteller has no setter for this
        // field.
        g.einbalk_mit_y_achse = false;
        e.suffixe("% ", "%", 2);
        break;
    case 996:
        e.stapeln(true);
        // 996 keeps euros whatever waehr holds: stored and shown suffix " €", two decimals.
        g.suff = " €";
        g.suff_anzeige = g.suff;
        g.nachkomma_anzeige = 2;
        break;
    case 997: case 999:
        e.stapeln(true);
        // The R_defs parameter is chosen by number. For 999 this replaces the true that fill999
        // set. Only the shown suffix becomes " EP", with four decimals; the stored suffix stays as
        // it was.
        g.hintergrund_y_zeigen =
            nr == 997 ? R_defs::diagpar_gesamtleist_bbg : R_defs::diagpar_jahresvergleich_bbg;
        g.suff_anzeige = " EP";
        g.nachkomma_anzeige = 4;
        break;
    case 998: e.verteilung(true).waehrung(waehr); break;
    case -99999: e.stapeln(true).suffixe("€", " €", 2); break;
    // Every number that fuellen accepts has a case above, so through fill_graph this branch is not
    // reached.
    default: break;
    }
}

}  // namespace

void fill_graph(R_defs2::ergebnis_record &er) {
    // The currency text for charts that use waehrung: " € " when pensions are to be given in
    // euros, else " DM".
    const QString waehr = er.renten_in_euro_ausgeben ? QStringLiteral(" € ") : QStringLiteral(" DM");
    const int nr = zeichne::diagr_typ;
    // The order matters: settings applied after the fill win over any field that both write.
    if (fuellen(nr, er)) einstellen(nr, waehr);
}

}  // namespace R_fill
