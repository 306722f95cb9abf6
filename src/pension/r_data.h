#pragma once

#include "chart/diag_record.h"

// Statistics charts from built-in tables: the pension insurance, contribution
// rates and ceilings, economic ratios. Each fill appends one row per year to
// the record passed, which zeichne::init_graph has just reset.
namespace R_data {

using Typendef::diag_record;

void fill8(int nr, diag_record &daten);   // nr 8 or 9
void fill10(diag_record &daten);
void fill11(diag_record &daten);
void fill12(diag_record &daten);
void fill13(diag_record &daten);
void fill14(diag_record &daten);
void fill15(diag_record &daten);
void fill16(diag_record &daten);
void fill19(diag_record &daten);
void fill20(diag_record &daten);
void fill21(diag_record &daten);
void fill22(diag_record &daten);
void fill23(diag_record &daten);
void fill24(diag_record &daten);
void fill26(diag_record &daten);
void fill27(diag_record &daten);
void fill28(diag_record &daten);
void fill29(diag_record &daten);
void fill30(diag_record &daten);
void fill33(diag_record &daten);
void fill35(diag_record &daten);
void fill36(diag_record &daten);
void fill37(int nr, diag_record &daten);  // nr 1..6: charts 37..42
void fill45(diag_record &daten);
void fill46(diag_record &daten);
void fill48(diag_record &daten);
void fill49(diag_record &daten);
void fill50(diag_record &daten);
void fill51(diag_record &daten);
void fill52(diag_record &daten);
void fill55(diag_record &daten);

}  // namespace R_data
