#pragma once

#include "foundation/feld.h"
#include "foundation/typendef.h"
#include "platform/canvas/canvas.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "Extended must be the 80-bit format");

// The chart record and its parts. They belong to the shared types but live
// with the chart library so that the foundation does not depend on it.
namespace Typendef {

// Marks a missing value in a series.
inline constexpr long double fehlwert = -11111;

enum class diag_typ : std::uint8_t {
    balken, linien, flaeche, stapelbalken, stapelflaechen, einbalken, querbalken
};

enum class treihenformat : std::uint8_t { fm_standard, fm_euro2, fm_2, fm_4 };

struct balk_rect {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString anzeige;
};

using balk_array = Feld<Feld<balk_rect, 1, max_datenreihen>, 1, max_werte>;

// One category of a chart.
struct diag_zeile {
    QString x_wert;
    Feld<long double, 1, max_datenreihen> x_punkt;
    Feld<long double, 1, max_datenreihen> y_wert;
    Feld<std::uint8_t, 1, max_datenreihen> y_farb;
    std::uint8_t farbnr = 0;
    bool transparent = false;
    bool vorverlegt = false;
    bool disposition = false;
};

// Rows bracketed together in the single-column chart.
struct diag_gruppe {
    std::int32_t von = 0, bis = 0;
    long double yvon = 0, ybis = 0;
    QString beschr;
};

// One chart, about 400 KB: keep it on the heap. Copying is possible only by
// assignment, so that nothing copies it by passing it by value.
struct diag_record {
    diag_record() = default;
    diag_record(const diag_record &) = delete;
    diag_record &operator=(const diag_record &) = default;

    diag_typ art = diag_typ::balken;
    QString titel1;
    QString titel2;
    QString x_titel;
    std::int32_t anz_datenreihen = 0;
    std::int32_t anz_legend = 0;
    std::int32_t anz_werte = 0;
    Feld<QString, 1, max_datenreihen> legend;
    Feld<std::uint8_t, 1, max_datenreihen> legend_farbe;
    Feld<bool, 1, max_datenreihen> reihe_nur_exportieren;
    Feld<treihenformat, 1, max_datenreihen> reihe_format;
    Feld<std::uint8_t, 1, max_datenreihen> reihe_excel_farbe;
    double max_vorgabe = 0;
    datum start_x_als_datum;
    datum ende_x_als_datum;
    Feld<diag_zeile, 1, max_werte> werte;
    bool hintergrund_y_zeigen = false;
    Feld<long double, 1, max_werte> hintergrund_y_werte;
    std::uint8_t hintergrund_y_farbe = 0;
    bool hintergrund_sop_eop_eoso = false;
    long double vorgabe_100prozent = 0;
    bool luecke_insgesamt = false;
    std::int32_t anz_gruppen = 0;
    Feld<diag_gruppe, 1, max_datenreihen> gruppe;
    QString etext;
    QString kommentar;
    std::int32_t senkrechte = 0;
    std::int32_t y_teiler = 0;
    bool logarith_erlaubt = false;
    bool logarith = false;
    bool erlaeut = false;
    bool ab0_erlaubt = false;
    bool ab0 = false;
    bool stapeln = false;
    bool prozent_verteilung = false;
    bool verteilung = false;
    bool linientyp = false;
    bool balkentyp = false;
    bool flaechentyp = false;
    bool quer = false;
    bool schriften_schrumpfen_erlaubt = false;
    bool titel_darstellen = false;
    bool linke_y_achse = false;
    QString suff;
    QString suff_anzeige;
    std::int32_t nachkomma_anzeige = 0;
    platform::TColor hintergrund = 0;
    bool farbig = false;
    bool einbalk_mit_y_achse = false;
    std::int32_t schraffur = 0;
    std::int32_t vorgabe_erl_text_breite = 0;
    std::int32_t raster_laenge = 0;
    std::int32_t raster_strich_laenge = 0;
    std::int32_t achsen_und_raster_dicke = 0;
    std::int32_t achsen_beschr_size = 0;
    std::int32_t muster_mul = 0;
    std::int32_t muster_div = 0;
    std::int32_t dicke = 0;
    platform::PenStyle flaechen_pen_style = platform::PenStyle::Solid;
    std::int32_t legende_font_size = 0;
    std::int32_t linien_grafik_dicke = 0;
    std::int32_t x_titel_font_size = 0;
    std::int32_t allg_font_size = 0;
    bool letzte_grau = false;
    Feld<bool, 1, max_datenreihen> zeig_legend_eintr;
    std::int32_t anz_legend_effektiv = 0;
    bool mind2_eu_und_danach_nicht_wieder = false;
    bool mind2_hv_und_danach_nicht_wieder = false;
    bool regar_schlechter = false;
    bool abschlagsfrei_vor_regar_schlechter = false;
    long double renten_betrag = 0;

    // The counts clipped to the array bounds: the fills do not check them.
    int n_werte() const { return std::clamp(anz_werte, 0, max_werte); }
    int n_reihen() const { return std::clamp(anz_datenreihen, 0, max_datenreihen); }
    int n_legend() const { return std::clamp(anz_legend, 0, max_datenreihen); }
    int n_gruppen() const { return std::clamp(anz_gruppen, 0, max_datenreihen); }
};

}  // namespace Typendef
