#include "chart/zeichne.h"

namespace zeichne {

void Zeichnung::bestimme_erl_rechteck(int &erl_zwischen, int &erl_text_breite, int &erl_text_hoehe, int &erl_x,
                                      int &erl_y, int &erl_rand_x, int &erl_rand_y, int &erl_maxlaenge_vor_tab,
                                      int &erl_breiteste_zahl, int &erl_breiteste_zahl_mit_rest_der_zeile) {
    erl_zwischen = erl_text_breite = erl_text_hoehe = erl_x = erl_y = erl_rand_x = erl_rand_y = 0;
}

void Zeichnung::zeichne_erlaeut(int erl_x, int erl_y, int erl_rand_x, int erl_rand_y, int erl_text_breite,
                                int erl_text_hoehe, int erl_zwischen, int erl_maxlaenge_vor_tab,
                                int erl_breiteste_zahl, int erl_breiteste_zahl_mit_rest_der_zeile) {}

}  // namespace zeichne
