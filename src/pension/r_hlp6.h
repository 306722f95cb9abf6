#pragma once

#include "pension/r_defs2.h"

#include <QString>

namespace R_hlp6 {

// German name of the pension of a result; empty when nothing matches.
QString name_rente(R_defs2::ergebnis_record &er);

}  // namespace R_hlp6
