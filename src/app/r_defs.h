#pragma once

#include "foundation/feld.h"
#include "foundation/typendef.h"

#include <QString>
#include <cstdint>

// Application state of the embedding program.
namespace R_defs {

extern bool rechner_aus_kalmora;
extern int basis;
extern Typendef::datum upd;
extern bool resize_erlaubt;
// Selected days by day, month and year.
using sel_tage = Feld<Feld<Feld<std::uint8_t, 1900, 2154>, 1, 12>, 1, 31>;
extern sel_tage merk_sel_tage;
extern bool uebergehe_auto_puffer_fehler;
extern bool wiederhergestellt;
extern bool convert2016needed;
extern bool ergebnis_vorhanden_fuer_rechner;
extern bool unterlagen_beifuegen;
extern QString unterlagen_dateiname;
extern bool fehlersuche;
extern QString oo_version;

void init();

}  // namespace R_defs
