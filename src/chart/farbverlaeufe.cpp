#include "chart/farbverlaeufe.h"

#include <QColor>
#include <cmath>

Tfarbverlaeufe farbverlaeufe;

namespace {

struct Farbpaar {
    QRgb dunkel, hell;
    bool breite_mitte;  // the light colour spans about the middle fifth
};

// Pictures 1 to 10 shade the colour set's series colours.
const Farbpaar paare[13] = {
    {0xCD0000, 0xFF8686, false}, {0x004E00, 0x86D486, false}, {0x0087CD, 0x86FFFF, false},
    {0xAA7C00, 0xFFFF86, false}, {0x0000CD, 0x8686FF, false}, {0xC234C2, 0xFFBAFF, false},
    {0x440002, 0xF7373C, false}, {0xCD4700, 0xFFCD86, false}, {0x8E8E8E, 0xFFFFFF, true},
    {0x51350F, 0xD7BB95, false}, {0x3C513D, 0x99A49A, true},  {0xA4BCF8, 0xFCFDFE, true},
    {0x141414, 0x969696, true},
};

// Colour at position i of the gradient: dark at both ends, light in the middle.
QRgb farbe_bei(const Farbpaar &p, int i) {
    const int mitte = Tfarbverlaeufe::laenge / 2;
    const int plateau = p.breite_mitte ? Tfarbverlaeufe::laenge / 10 : 0;
    const int abstand = std::abs(i - mitte);
    const double t = abstand <= plateau ? 0.0 : double(abstand - plateau) / (mitte - plateau);
    auto kanal = [t](int hell, int dunkel) { return int(std::lround(hell + (dunkel - hell) * t)); };
    return qRgb(kanal(qRed(p.hell), qRed(p.dunkel)), kanal(qGreen(p.hell), qGreen(p.dunkel)),
                kanal(qBlue(p.hell), qBlue(p.dunkel)));
}

QImage verlauf(const Farbpaar &p, bool waagerecht) {
    const int l = Tfarbverlaeufe::laenge, d = Tfarbverlaeufe::dicke;
    // In the bitmap's own format: the painter then stretches it with a plain
    // scaled copy instead of converting every pixel on each column.
    QImage bild(waagerecht ? l : d, waagerecht ? d : l, QImage::Format_RGB32);
    for (int i = 0; i < l; ++i) {
        const QRgb c = farbe_bei(p, i);
        for (int j = 0; j < d; ++j)
            bild.setPixel(waagerecht ? i : j, waagerecht ? j : i, c);
    }
    return bild;
}

}  // namespace

void Tfarbverlaeufe::erzeugen() {
    for (int k = ibar.low; k <= ibar.high; ++k)
        ibar[k] = verlauf(paare[k - 1], true);
    for (int k = isenk.low; k <= isenk.high; ++k)
        isenk[k] = verlauf(paare[k - 1], false);
}
