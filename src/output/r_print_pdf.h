#pragma once

#include "output/r_print.h"
#include "platform/print/pdf_library.h"

namespace R_print {

// The PDF road on a given library; pdf_ausgabe(l) uses the QPdfWriter one.
bool pdf_ausgabe(Lauf &l, platform::PdfLibrary &pdf);

// The message of a PDF file that could not be saved.
extern const QString pdf_speicherfehler;

}  // namespace R_print
