#include "output/diagramm_anbindung.h"

#include "pension/r_fill_graph.h"

namespace diagramm_anbindung {

namespace {
Ersatz ersatz;
Zeichnen zeichnen_ersatz;
}

void set_ersatz(Ersatz e) { ersatz = std::move(e); }

void set_zeichnen_ersatz(Zeichnen z) { zeichnen_ersatz = std::move(z); }

// The renderer is not linked yet: the chart's area stays empty.
void draw_graph(platform::Canvas &cv, const platform::TRect &komplettrect, const platform::TRect &nutzrect,
                Typendef::diag_record &daten) {
    if (zeichnen_ersatz)
        zeichnen_ersatz(cv, komplettrect, nutzrect, daten);
}

void fill_graph(R_defs2::ergebnis_record &er) {
    if (ersatz.fill_graph)
        ersatz.fill_graph(er);
    else
        R_fill::fill_graph(er);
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
