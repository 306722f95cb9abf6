#pragma once

#include "chart/diag_record.h"
#include "pension/r_defs2.h"
#include "platform/canvas/canvas.h"

#include <functional>

// The chart entry points the document output calls: the catalogue's
// fill_graph, the renderer's clipboard bitmap and its drawing on a canvas. They belong to the chart
// subsystems; the output reaches them only through here, and tests may put
// stand-ins in their place.
namespace diagramm_anbindung {

// Fills zeichne::gdaten for zeichne::diagr_typ from the result.
void fill_graph(R_defs2::ergebnis_record &er);

// Draws the chart into a bitmap (landscape when querformat, half size when
// geringe_qualitaet) and puts it on the clipboard; True when it got there.
bool bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(Typendef::diag_record &daten, bool querformat,
                                                           bool geringe_qualitaet);

// Draws the chart onto the canvas: komplettrect gets the background, the
// chart is laid out in nutzrect.
void draw_graph(platform::Canvas &cv, const platform::TRect &komplettrect, const platform::TRect &nutzrect,
                Typendef::diag_record &daten);

// Tests: stand-ins for the first two entry points; empty functions restore them.
struct Ersatz {
    std::function<void(R_defs2::ergebnis_record &)> fill_graph;
    std::function<bool(Typendef::diag_record &, bool, bool)> bitmap;
};
void set_ersatz(Ersatz ersatz);

// Tests: a stand-in for draw_graph; an empty function restores it.
using Zeichnen = std::function<void(platform::Canvas &, const platform::TRect &, const platform::TRect &,
                                    Typendef::diag_record &)>;
void set_zeichnen_ersatz(Zeichnen zeichnen);

}  // namespace diagramm_anbindung
