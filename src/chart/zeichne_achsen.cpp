#include "chart/zeichne.h"

namespace zeichne {

void Zeichnung::achsen_zeichnen(int start_x, int start_y, int ursprung_y, int diag_innen_hoehe,
                                int diag_innen_breite) {}
void Zeichnung::achsen_zeichnen_quer(int start_x, int start_y, int ursprung_y, int diag_innen_hoehe,
                                     int diag_innen_breite) {}
void Zeichnung::zeichne_y_beschrift_und_raster(int start_x, int start_y, int beschr_y_text_breite,
                                               int beschr_y_tick_breite, int beschr_y_abstand_text_tick_breite,
                                               int hoehe, int breite, int nachkomma, long double min_wert,
                                               long double max_wert, long double min_y_achse,
                                               long double diff_y_achse, long double schritt_y,
                                               long double log_min, long double log_diff, bool achse_2_zeichnen,
                                               bool raster_zeichnen, const QString &suffix) {}
void Zeichnung::zeichne_y_beschrift_und_raster_quer(int start_x, int start_y, int beschr_y_text_hoehe,
                                                    int beschr_y_tick_hoehe,
                                                    int beschr_y_abstand_text_tick_hoehe, int hoehe, int breite,
                                                    int nachkomma, long double min_wert, long double max_wert,
                                                    long double min_y_achse, long double diff_y_achse,
                                                    long double schritt_y, bool achse_2_zeichnen,
                                                    bool raster_zeichnen, const QString &suffix) {}
void Zeichnung::zeichne_x_beschrift_und_raster(int start_x, int start_y, int abstand_zur_achse,
                                               int diag_innen_hoehe, int diag_innen_breite,
                                               int beschr_x_tick_hoehe, int beschr_x_abstand_text_tick_hoehe,
                                               int schritt_x, long double schritt_x_punkt,
                                               long double max_x_achse) {}
void Zeichnung::zeichne_x_beschrift_und_raster_quer(int start_x, int start_y, int abstand_zur_achse,
                                                    int diag_innen_hoehe, int diag_innen_breite,
                                                    int beschr_x_tick_breite,
                                                    int beschr_x_abstand_text_tick_breite,
                                                    int beschr_x_text_breite, int schritt_x) {}
void Zeichnung::zeichne_x_titel(int titel_x_x, int titel_x_y) {}
void Zeichnung::zeichne_haupt_titel(int titel_x, int titel_y, int titel_breite, int titel_hoehe, int titel_x1,
                                    int titel_y1, int titel_x2, int titel_y2, int titel1_font_size,
                                    int titel2_font_size) {}
void Zeichnung::zeichne_legende(int legende_x, int legende_y, int legende_y_rand, int breite_legende,
                                int hoehe_legende, int anz_horiz, int anz_vert, int legende_breitester,
                                int legende_zeilen_hoehe) {}
void Zeichnung::zeichne_senkrechte(int start_x, int start_y, int schritt_x, int abstand_zur_achse,
                                   int diag_innen_hoehe) {}
void Zeichnung::setze_hintergrund_etc() {}

}  // namespace zeichne
