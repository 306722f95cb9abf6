#include "chart/zeichne.h"

#include "chart/farbverlaeufe.h"

#include <memory>

namespace zeichne {

namespace {
// The records live on the heap for the whole run; resetting reconstructs
// them in place so that references to them stay valid.
const auto gdaten_speicher = std::make_unique<diag_record>();
const auto rechnergdaten_speicher = std::make_unique<diag_record>();
const auto balk_speicher = std::make_unique<balk_array>();

template <class T>
void leeren(T &t) {
    std::destroy_at(&t);
    std::construct_at(&t);
}
}  // namespace

diag_record &gdaten = *gdaten_speicher;
diag_record &rechnergdaten = *rechnergdaten_speicher;
std::int32_t diagr_typ = 0;
balk_array &balk = *balk_speicher;
bool rund = true;
bool abgeschraegt = false;
long double deltax = 1;
long double deltay = 1;

void init_graph() {
    leeren(gdaten);
    leeren(balk);
    diag_record &d = gdaten;
    d.max_vorgabe = -11111;
    d.y_teiler = 12;
    d.renten_betrag = 0;
    d.logarith_erlaubt = true;
    d.logarith = true;
    d.ab0_erlaubt = true;
    d.ab0 = false;
    d.erlaeut = true;
    d.stapeln = d.verteilung = d.linientyp = d.balkentyp = d.flaechentyp = d.quer = false;
    d.prozent_verteilung = false;
    d.titel_darstellen = true;
    d.linke_y_achse = true;
    d.anz_gruppen = 0;
    d.anz_werte = 0;
    d.anz_datenreihen = 1;
    d.titel1.clear();
    d.titel2.clear();
    d.anz_legend = 0;
    for (int i = 1; i <= Typendef::max_datenreihen; ++i) {
        d.legend[i].clear();
        d.reihe_format[i] = Typendef::treihenformat::fm_standard;
        d.reihe_excel_farbe[i] = 0;
        for (int n = 1; n <= Typendef::max_werte; ++n)
            balk[n][i].anzeige.clear();
    }
    d.hintergrund_y_zeigen = false;
    d.etext.clear();
    d.kommentar.clear();
    d.suff.clear();
    d.suff_anzeige.clear();
    d.nachkomma_anzeige = 2;
    d.einbalk_mit_y_achse = true;
    d.mind2_eu_und_danach_nicht_wieder = false;
    d.mind2_hv_und_danach_nicht_wieder = false;
    d.luecke_insgesamt = false;
    d.letzte_grau = false;
}

namespace {

bool hat_negativen_ersten_wert(const diag_record &d) {
    for (int n = 1; n <= d.n_werte(); ++n)
        if (d.werte[n].y_wert[1] < 0)
            return true;
    return false;
}

bool legende_zeigen(const diag_record &d, int i) {
    if (d.legend[i].isEmpty() || d.reihe_nur_exportieren[i])
        return false;
    const QChar erstes = d.legend[i][0];
    if (erstes == marke::senkrechte || erstes == marke::hintergrund)
        return true;
    for (int n = 1; n <= d.n_werte(); ++n) {
        const long double y = d.werte[n].y_wert[i];
        if (y != 0 && y != Typendef::fehlwert)
            return true;
    }
    return false;
}

void art_ableiten(diag_record &d) {
    if (d.quer) {
        d.logarith = false;
        d.logarith_erlaubt = false;
        d.ab0 = true;
        d.ab0_erlaubt = false;
        d.art = diag_typ::querbalken;
    } else if (d.verteilung) {
        d.logarith = false;
        d.logarith_erlaubt = false;
        d.ab0 = true;
        if (hat_negativen_ersten_wert(d))
            d.ab0 = false;
        d.ab0_erlaubt = false;
        d.art = diag_typ::einbalken;
    } else if (d.stapeln) {
        d.logarith = false;
        d.logarith_erlaubt = false;
        // These chart numbers keep the zero-based axis their fill chose.
        if (diagr_typ != 902 && diagr_typ != 903 && diagr_typ != 904 && diagr_typ != 907)
            d.ab0 = true;
        d.ab0_erlaubt = false;
        d.art = d.flaechentyp ? diag_typ::stapelflaechen : diag_typ::stapelbalken;
    } else if (d.flaechentyp) {
        d.art = diag_typ::flaeche;
    } else if (d.linientyp || (d.anz_datenreihen > 2 && !d.balkentyp)) {
        d.art = diag_typ::linien;
    } else {
        d.art = diag_typ::balken;
    }
}

}  // namespace

void nach_init() {
    diag_record &d = gdaten;
    art_ableiten(d);
    if (d.etext.isEmpty())
        d.etext = QStringLiteral("Hier wurde noch keine Erläuterung vergeben!#Das wird aber nachgeholt!");
    d.zeig_legend_eintr.fill(false);
    d.anz_legend_effektiv = 0;
    for (int i = 1; i <= d.n_legend(); ++i) {
        d.zeig_legend_eintr[i] = legende_zeigen(d, i);
        if (d.zeig_legend_eintr[i])
            ++d.anz_legend_effektiv;
    }
}

void init() {
    rund = true;
    abgeschraegt = false;
    farbverlaeufe.erzeugen();
}

Zeichnung::Zeichnung(platform::Canvas &cv, const TRect &komplettrect, const TRect &nutzrect,
                     diag_record &daten, QWidget *yab0_an, QWidget *yab0_aus)
    : cv(cv), komplettrect(komplettrect), nutzrect(nutzrect), daten(daten), yab0_an(yab0_an),
      yab0_aus(yab0_aus) {}

}  // namespace zeichne
