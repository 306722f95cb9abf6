#include "output/r_print.h"

namespace R_print {

bool word_ausgabe(Lauf &) { weg_fehlt(QStringLiteral("Microsoft Word")); }

void word_freigeben() {}

}  // namespace R_print
