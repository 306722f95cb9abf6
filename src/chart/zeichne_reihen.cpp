#include "chart/zeichne.h"

namespace zeichne {

void Zeichnung::zeichne_datenreihen(int start_x, int start_y, int ursprung_y, int schritt_x,
                                    int abstand_zur_achse, int diag_innen_hoehe, int diag_innen_breite,
                                    long double min_y_achse, long double diff_y_achse, long double log_min,
                                    long double log_diff) {}
void Zeichnung::zeichne_datenreihen_quer(int start_x, int start_y, int ursprung_y, int schritt_x,
                                         int abstand_zur_achse, int diag_innen_breite, long double min_y_achse,
                                         long double diff_y_achse) {}
void Zeichnung::zeichne_hintergrundreihe(int start_x, int start_y, int ursprung_y, int schritt_x,
                                         int abstand_zur_achse, int diag_innen_hoehe, long double min_y_achse,
                                         long double diff_y_achse, long double log_min, long double log_diff) {}

}  // namespace zeichne
