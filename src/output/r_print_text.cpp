#include "output/r_print.h"

namespace R_print {

bool textdatei_ausgabe(Lauf &) { weg_fehlt(QStringLiteral("Textdatei")); }

}  // namespace R_print
