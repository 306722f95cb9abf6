#pragma once

#include "foundation/feld.h"

#include <QImage>

// The shaded pictures that columns and bars are filled with: ibar k changes
// colour along its 207-pixel width, isenk k along its 207-pixel height.
class Tfarbverlaeufe {
public:
    static constexpr int laenge = 207;
    static constexpr int dicke = 25;

    Feld<QImage, 1, 13> ibar;
    Feld<QImage, 1, 10> isenk;

    // Builds all pictures from the colour table.
    void erzeugen();
};

extern Tfarbverlaeufe farbverlaeufe;
