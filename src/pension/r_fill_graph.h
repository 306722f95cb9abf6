#pragma once

#include "pension/r_defs2.h"

namespace R_fill {

// Fills zeichne::gdaten for the chart number zeichne::diagr_typ and sets the
// chart's display switches and suffixes. Expects a record just reset by
// zeichne::init_graph; zeichne::nach_init follows. An unknown number leaves
// the record as the reset left it.
void fill_graph(R_defs2::ergebnis_record &er);

}  // namespace R_fill
