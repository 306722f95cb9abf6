#include "output/r_print.h"

namespace R_print {

bool drucker_ausgabe(Lauf &) { weg_fehlt(QStringLiteral("Drucker")); }

}  // namespace R_print
