#include "pension/r_data.h"

namespace R_data {

void fill8(int nr, diag_record &daten) { (void)nr; (void)daten; }
void fill10(diag_record &daten) { (void)daten; }
void fill11(diag_record &daten) { (void)daten; }
void fill12(diag_record &daten) { (void)daten; }
void fill13(diag_record &daten) { (void)daten; }
void fill14(diag_record &daten) { (void)daten; }
void fill15(diag_record &daten) { (void)daten; }
void fill16(diag_record &daten) { (void)daten; }
void fill19(diag_record &daten) { (void)daten; }
void fill20(diag_record &daten) { (void)daten; }
void fill21(diag_record &daten) { (void)daten; }
void fill22(diag_record &daten) { (void)daten; }
void fill23(diag_record &daten) { (void)daten; }
void fill24(diag_record &daten) { (void)daten; }
void fill26(diag_record &daten) { (void)daten; }
void fill27(diag_record &daten) { (void)daten; }
void fill28(diag_record &daten) { (void)daten; }
void fill29(diag_record &daten) { (void)daten; }
void fill30(diag_record &daten) { (void)daten; }
void fill33(diag_record &daten) { (void)daten; }
void fill35(diag_record &daten) { (void)daten; }
void fill36(diag_record &daten) { (void)daten; }
void fill37(int nr, diag_record &daten) { (void)nr; (void)daten; }
void fill45(diag_record &daten) { (void)daten; }
void fill46(diag_record &daten) { (void)daten; }
void fill48(diag_record &daten) { (void)daten; }
void fill49(diag_record &daten) { (void)daten; }
void fill50(diag_record &daten) { (void)daten; }
void fill51(diag_record &daten) { (void)daten; }
void fill52(diag_record &daten) { (void)daten; }
void fill55(diag_record &daten) { (void)daten; }

}  // namespace R_data
