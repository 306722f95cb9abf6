#include "output/r_print.h"

namespace R_print {

bool writer_ausgabe(Lauf &) { weg_fehlt(QStringLiteral("LibreOffice/OpenOffice Writer")); }

}  // namespace R_print
