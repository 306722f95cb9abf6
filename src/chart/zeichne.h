#pragma once

#include "chart/diag_record.h"
#include "foundation/feld.h"
#include "platform/canvas/canvas.h"

#include <QPoint>
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <stdexcept>

class QWidget;

// The chart renderer: the current chart, its reset and kind derivation, and
// the drawing context that every drawing routine works in.
namespace zeichne {

using Typendef::balk_array;
using Typendef::diag_record;
using Typendef::diag_typ;
using platform::ARGB;
using platform::BrushStyle;
using platform::PenStyle;
using platform::TColor;
using platform::TRect;

using muster = Feld<std::int32_t, 1, 8>;

// Marks in chart texts.
namespace marke {
inline constexpr QChar absatz = u'#';           // explanation: paragraph with separator line
inline constexpr QChar zeilenende = u'\r';      // line break in texts and category labels
inline constexpr QChar trennstelle = u'$';      // explanation: invisible hyphenation point
inline constexpr QChar festes_leerzeichen = u'\u00B0';  // explanation: space that never breaks
inline constexpr QChar zahlenspalte = u'\u00B2';        // explanation: right-aligned digit column
inline constexpr QChar rest_rechts = u'\u00A9';         // explanation: rest of line right-aligned
inline constexpr QChar senkrechte = u'|';       // legend: entry of the vertical marker
inline constexpr QChar hintergrund = u'}';      // legend: entry of the background series
inline constexpr char16_t xy[] = u"XY";         // category label: numeric x values in x_punkt
}  // namespace marke

extern diag_record &gdaten;
extern diag_record &rechnergdaten;
extern std::int32_t diagr_typ;
extern balk_array &balk;
extern bool rund;
extern bool abgeschraegt;
extern long double deltax;
extern long double deltay;
extern const Feld<muster, 1, 10> mu_init;

void init_graph();
void nach_init();
void init();

TColor dunkler(TColor tc, std::uint8_t b);
TColor heller(TColor tc, std::uint8_t b);
ARGB gdip_heller(ARGB c, std::uint8_t b);
ARGB tcolor_to_cardinal(TColor tc);

// Measures become pixels to the nearest integer, halves to the even one.
inline int pixel(long double v) { return static_cast<int>(std::nearbyintl(v)); }

// Lines of a category label, for measuring and drawing alike: one more than
// its CRs, at most three.
inline int beschriftungszeilen(const QString &x_wert) {
    const qsizetype crs = x_wert.count(marke::zeilenende);
    return 1 + static_cast<int>(crs < 2 ? crs : 2);
}

struct GpPen {
    ARGB color = 0xFF000000;
    double width = 1.0;
};

struct GpBrush {
    ARGB color = 0xFF000000;
};

// The state of one drawing. Every drawing routine is a member and reads and
// writes these variables directly.
class Zeichnung {
public:
    Zeichnung(platform::Canvas &cv, const TRect &komplettrect, const TRect &nutzrect, diag_record &daten,
              QWidget *yab0_an = nullptr, QWidget *yab0_aus = nullptr);
    Zeichnung(const Zeichnung &) = delete;
    Zeichnung &operator=(const Zeichnung &) = delete;

    // Parameters
    platform::Canvas &cv;
    TRect komplettrect;
    TRect nutzrect;
    diag_record &daten;
    QWidget *yab0_an;
    QWidget *yab0_aus;

    // Series styles
    Feld<TColor, 1, 25> farben;
    Feld<BrushStyle, 1, 25> fuellstile;
    Feld<TColor, 1, 25> musterstiftfarbe;
    Feld<PenStyle, 1, 25> stile;
    TColor hg_y_farbe = 0;
    Feld<muster, 1, 25> mu;

    // Dash state of the polyline being drawn
    std::int32_t musterzaehler = 0, index = 1;
    std::int32_t lastxa = -1, lastya = 0, lastxb = 0, lastyb = 0;
    bool an = false, angebrochen = false;

    // Value scale
    long double min_wert = 0, max_wert = 0, x_max_wert = 0;
    long double schritt_y = 0, min_y_achse = 0, max_y_achse = 0, diff_y_achse = 0;
    long double schritt_x_punkt = 0, max_x_achse = 0;

    // Explanation box
    int erl_x = 0, erl_y = 0, erl_rand_x = 0, erl_rand_y = 0;
    int erl_text_breite = 0, erl_text_hoehe = 0, erl_zwischen = 0;
    int erl_maxlaenge_vor_tab = 0, erl_breiteste_zahl = 0, erl_breiteste_zahl_mit_rest_der_zeile = 0;

    // Layout
    int diag_x = 0, start_x = 0, start_y = 0, ursprung_y = 0, nachkomma = 0;
    int beschr_y_gesamt_breite = 0, beschr_y_text_breite = 0, beschr_y_tick_breite = 0;
    int beschr_y_abstand_text_tick_breite = 0, beschr_y_sicherheitsrand = 0;
    int ueberstand_hoechste_y_beschr = 0;

    // Title
    int titel_x = 0, titel_y = 0, titel_breite = 0, titel_hoehe = 0;
    int titel_x1 = 0, titel_y1 = 0, titel1_font_size = 0;
    int titel_x2 = 0, titel_y2 = 0, titel2_font_size = 0;
    int gesamt_titel_hoehe = 0;

    // GDI+: the canvas draws anti-aliased itself; these hold pen, brush and
    // the two clip areas the scale comes from.
    GpPen gdip_pen;
    GpBrush gdip_brush;
    QRectF gprectf;
    TRect cvcliprect;

    // Axis scaling and label metrics
    void bestimme_min_max(long double &min_wert, long double &max_wert, long double &x_max_wert);
    void bestimme_achsen_schrittweite(long double &schritt_y, long double &min_y_achse,
                                      long double &max_y_achse, long double &diff_y_achse,
                                      long double min_wert, long double max_wert);
    void bestimme_x_achsen_schrittweite(long double &schritt_x_punkt, long double &max_x_achse,
                                        long double x_max_wert);
    static int bestimme_genutzte_nachkomma(long double r);
    // Decimals of the value labels for a step: those it uses, 2 instead of 1
    // when the labels are in euro (shared by the layouts).
    int achsen_nachkomma(long double schritt_y);
    void bestimme_beschr_breite(int &beschr_y_text, int &beschr_y_tick, int &beschr_y_abstand_text_tick,
                                int &beschr_y_sicherheitsrand, int &ueberstand_hoechste_y_beschr,
                                long double min_y_achse, long double max_y_achse, int nachkomma,
                                const QString &suffix);
    void bestimme_quer_beschr_breite(int &beschr_x_text, int &beschr_x_tick, int &beschr_x_abstand_text_tick,
                                     int &beschr_x_sicherheitsrand);
    void bestimme_beschr_hoehe(int &beschr_x_text_hoehe, int &beschr_x_zeilen, int &beschr_x_tick_hoehe,
                               int &beschr_x_abstand_text_tick_hoehe, long double x_max_wert);
    void bestimme_beschr_hoehe_quer(int &beschr_y_text_hoehe, int &beschr_zeilen, int &beschr_y_tick_hoehe,
                                    int &beschr_y_abstand_text_tick_hoehe);
    void bestimme_legende(int &hoehe_legende, int &breite_legende, int &legende_y_rand,
                          int &legende_zeilen_hoehe, int &legende_breitester, int &anz_vert, int &anz_horiz,
                          int maximal_breite);
    void bestimme_titel(int &titel_hoehe, int &titel_breite, int &titel_x, int &titel_y, int &titel_x1,
                        int &titel_y1, int &titel1_font_size, int &titel_x2, int &titel_y2,
                        int &titel2_font_size, int &gesamt_titel_hoehe, int maximal_breite, int offset_x);
    void bestimme_titel_x(int &titel_x_gesamt_hoehe, int &titel_x_breite);
    void ermittle_freiraum(int &schritt_x, int &frei, int &abstand_zur_achse, int diag_innen_breite);
    void ermittle_freiraum_quer(int &schritt_x, int &frei, int &abstand_zur_achse, int diag_innen_hoehe);

    // Colours, styles and drawing primitives
    void init_stile_farben_canvas();
    void rechteck(int xl, int yu, int xr, int yo);
    void zeichne_rechteck(int xl, int yu, int xr, int yo, bool erlaube_3d, bool waagerecht, int color_nr);
    void zeichne_polygon(QPoint linksunten, QPoint linksoben, QPoint rechtsoben, QPoint rechtsunten,
                         bool erlaube_3d);
    void init_linien(std::uint8_t nr);
    void linie(int x1, int y1, int x2, int y2, std::uint8_t lart);

    // --- Explanation box, frame, labels, legend and series ---
    // Explanation box: measured before the plot is placed, drawn at the end.
    void bestimme_erl_rechteck(int &erl_zwischen, int &erl_text_breite, int &erl_text_hoehe, int &erl_x,
                               int &erl_y, int &erl_rand_x, int &erl_rand_y, int &erl_maxlaenge_vor_tab,
                               int &erl_breiteste_zahl, int &erl_breiteste_zahl_mit_rest_der_zeile);
    void zeichne_erlaeut(int erl_x, int erl_y, int erl_rand_x, int erl_rand_y, int erl_text_breite,
                         int erl_text_hoehe, int erl_zwischen, int erl_maxlaenge_vor_tab, int erl_breiteste_zahl,
                         int erl_breiteste_zahl_mit_rest_der_zeile);

    // Frame, labels, grid, titles and legend; the _quer forms are for
    // horizontal bars.
    void achsen_zeichnen(int start_x, int start_y, int ursprung_y, int diag_innen_hoehe, int diag_innen_breite);
    void achsen_zeichnen_quer(int start_x, int start_y, int ursprung_y, int diag_innen_hoehe,
                              int diag_innen_breite);
    void zeichne_y_beschrift_und_raster(int start_x, int start_y, int beschr_y_text_breite,
                                        int beschr_y_tick_breite, int beschr_y_abstand_text_tick_breite,
                                        int hoehe, int breite, int nachkomma, long double min_wert,
                                        long double max_wert, long double min_y_achse, long double diff_y_achse,
                                        long double schritt_y, long double log_min, long double log_diff,
                                        bool achse_2_zeichnen, bool raster_zeichnen, const QString &suffix);
    void zeichne_y_beschrift_und_raster_quer(int start_x, int start_y, int beschr_y_text_hoehe,
                                             int beschr_y_tick_hoehe, int beschr_y_abstand_text_tick_hoehe,
                                             int hoehe, int breite, int nachkomma, long double min_wert,
                                             long double max_wert, long double min_y_achse,
                                             long double diff_y_achse, long double schritt_y,
                                             bool achse_2_zeichnen, bool raster_zeichnen, const QString &suffix);
    void zeichne_x_beschrift_und_raster(int start_x, int start_y, int abstand_zur_achse, int diag_innen_hoehe,
                                        int diag_innen_breite, int beschr_x_tick_hoehe,
                                        int beschr_x_abstand_text_tick_hoehe, int schritt_x,
                                        long double schritt_x_punkt, long double max_x_achse);
    void zeichne_x_beschrift_und_raster_quer(int start_x, int start_y, int abstand_zur_achse,
                                             int diag_innen_hoehe, int diag_innen_breite,
                                             int beschr_x_tick_breite, int beschr_x_abstand_text_tick_breite,
                                             int beschr_x_text_breite, int schritt_x);
    void zeichne_x_titel(int titel_x_x, int titel_x_y);
    void zeichne_haupt_titel(int titel_x, int titel_y, int titel_breite, int titel_hoehe, int titel_x1,
                             int titel_y1, int titel_x2, int titel_y2, int titel1_font_size,
                             int titel2_font_size);
    void zeichne_legende(int legende_x, int legende_y, int legende_y_rand, int breite_legende,
                         int hoehe_legende, int anz_horiz, int anz_vert, int legende_breitester,
                         int legende_zeilen_hoehe);
    void zeichne_senkrechte(int start_x, int start_y, int schritt_x, int abstand_zur_achse,
                            int diag_innen_hoehe);
    void setze_hintergrund_etc();

    // Series; they record hit rectangles and display texts in balk.
    void zeichne_datenreihen(int start_x, int start_y, int ursprung_y, int schritt_x, int abstand_zur_achse,
                             int diag_innen_hoehe, int diag_innen_breite, long double min_y_achse,
                             long double diff_y_achse, long double log_min, long double log_diff);
    void zeichne_datenreihen_quer(int start_x, int start_y, int ursprung_y, int schritt_x,
                                  int abstand_zur_achse, int diag_innen_breite, long double min_y_achse,
                                  long double diff_y_achse);
    void zeichne_hintergrundreihe(int start_x, int start_y, int ursprung_y, int schritt_x,
                                  int abstand_zur_achse, int diag_innen_hoehe, long double min_y_achse,
                                  long double diff_y_achse, long double log_min, long double log_diff);
    // --- end of explanation box, frame, labels, legend and series ---

    // --- Layouts ---
    // The two multi-series layouts and the single column; each measures,
    // places and draws the whole chart.
    void daten_reihen_diagramm();
    void querbalken_diagramm();
    void einbalken_diagramm();
    void bestimme_beschr_rechts(int &beschr_rechts_tick, int &beschr_rechts_breite,
                                int &beschr_rechts_abstand_tick_text);
    void bestimme_klammer_breite(int &beschr_klammer_breite, int &beschr_klammer_abstand, int &klammer_breite,
                                 int &klammer_abstand_zu_y_beschr, long double min_y_achse,
                                 long double max_y_achse, const QString &suffix);
    void bestimme_kommentar(int &kommentar_x, int &kommentar_y, int &kommentar_text_hoehe,
                            int &kommentar_rand_oben_unten, int links, int rechts);
    void zeichne_zusammensetzung(int diag_hoehe, int einbalk_breite, int beschr_rechts_tick,
                                 int beschr_rechts_abstand_tick_text, long double min_y_achse);
    void zeichne_klammern(int start_x, int beschr_klammer_abstand, int klammer_breite,
                          int klammer_abstand_zu_y_beschr, int klammer_gesamt_breite, int beschr_y_gesamt_breite,
                          int diag_hoehe, long double max_wert, const QString &suffix);
    void klammer(bool textausgabe, int xpos, int beschr_klammer_abstand, int klammer_breite, int yo, int yu,
                 const QString &s);
    // --- end of layouts ---

private:
    int x_breite() { return cv.text_width(QStringLiteral("X")); }
    int x_hoehe() { return cv.text_height(QStringLiteral("X")); }
    void naechstes_element(std::uint8_t lart);
};

// --- Entry points ---
// A drawing started while another one runs (from the message loop that the
// layouts let run) would share the chart record and the bar table.
class EZeichnungLaeuft : public std::runtime_error {
public:
    EZeichnungLaeuft();
    QString meldung() const;
};

// Holds the chart record (and diagr_typ) for one chart, from before it is
// filled or styled until it is drawn: a drawing or a holder started
// meanwhile is refused with EZeichnungLaeuft before it changes anything.
// The entry points draw under a holder that is there, else take their own.
class Zeichenrecht {
public:
    Zeichenrecht();
    ~Zeichenrecht();
    Zeichenrecht(const Zeichenrecht &) = delete;
    Zeichenrecht &operator=(const Zeichenrecht &) = delete;
};

// Draws daten onto cv: komplettrect gets the background, the chart is laid
// out in nutzrect. The two buttons (both or neither) are hidden when the
// value axis cannot start at 0.
void draw_graph(platform::Canvas &cv, const TRect &komplettrect, const TRect &nutzrect, diag_record &daten,
                QWidget *yab0_an = nullptr, QWidget *yab0_aus = nullptr);
// The chart with the clipboard's print styles in a new bitmap: 3600 x 2700
// (portrait 2700 x 3600), both halved in low quality.
QImage bitmap_optimiert_fuer_clipboard_zeichnen(diag_record &daten, bool querformat, bool geringe_qualitaet);
// That bitmap put on the clipboard, asking to try again while it fails;
// False when the user gives up.
bool bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(diag_record &daten, bool querformat,
                                                           bool geringe_qualitaet);
// --- end of entry points ---

}  // namespace zeichne
