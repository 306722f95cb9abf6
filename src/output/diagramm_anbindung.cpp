#include "output/diagramm_anbindung.h"

namespace diagramm_anbindung {

namespace {
Ersatz ersatz;
}

void set_ersatz(Ersatz e) { ersatz = std::move(e); }

// The chart catalogue is not linked yet: the record stays as init_graph reset
// it, as it does for a chart number the catalogue does not know.
void fill_graph(R_defs2::ergebnis_record &er) {
    if (ersatz.fill_graph)
        ersatz.fill_graph(er);
}

// The clipboard rendering is not linked yet: no bitmap, so the chart fails
// with its message.
bool bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(Typendef::diag_record &daten, bool querformat,
                                                           bool geringe_qualitaet) {
    if (ersatz.bitmap)
        return ersatz.bitmap(daten, querformat, geringe_qualitaet);
    return false;
}

}  // namespace diagramm_anbindung

namespace diagramm_anbindung {

namespace {
Zeichner zeichner;
}

void set_zeichner(Zeichner z) { zeichner = std::move(z); }

// The renderer is not linked yet: the bitmap stays as the caller made it.
void draw_graph(platform::Canvas &cv, const platform::TRect &komplettrect, const platform::TRect &nutzrect,
                Typendef::diag_record &daten) {
    if (zeichner)
        zeichner(cv, komplettrect, nutzrect, daten);
}

}  // namespace diagramm_anbindung
