#include "output/diagramm_anbindung.h"

#include "chart/zeichne.h"
#include "pension/r_fill_graph.h"

namespace diagramm_anbindung {

namespace {
Ersatz ersatz;
Zeichnen zeichnen_ersatz;
}

void set_ersatz(Ersatz e) { ersatz = std::move(e); }

void set_zeichnen_ersatz(Zeichnen z) { zeichnen_ersatz = std::move(z); }

void draw_graph(platform::Canvas &cv, const platform::TRect &komplettrect, const platform::TRect &nutzrect,
                Typendef::diag_record &daten) {
    if (zeichnen_ersatz)
        zeichnen_ersatz(cv, komplettrect, nutzrect, daten);
    else
        zeichne::draw_graph(cv, komplettrect, nutzrect, daten);
}

void fill_graph(R_defs2::ergebnis_record &er) {
    if (ersatz.fill_graph)
        ersatz.fill_graph(er);
    else
        R_fill::fill_graph(er);
}

bool bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(Typendef::diag_record &daten, bool querformat,
                                                           bool geringe_qualitaet) {
    if (ersatz.bitmap)
        return ersatz.bitmap(daten, querformat, geringe_qualitaet);
    return zeichne::bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(daten, querformat, geringe_qualitaet);
}

}  // namespace diagramm_anbindung
