#include "output/r_print.h"

namespace R_print {

bool pdf_ausgabe(Lauf &) { weg_fehlt(QStringLiteral("PDF-Datei")); }

}  // namespace R_print
