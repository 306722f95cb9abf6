#pragma once

#include "foundation/feld.h"

#include <cstdint>

// Built-in constants of the pension law.
namespace R_const {

// Saar franc to DM, by year of the earnings.
extern const Feld<long double, 1947, 1959> saarkurs;

// Social insurance contribution rates by year, in hundredths of a percent:
// pension (A-RV), health, unemployment, long-term care; -1 = not known.
extern const Feld<Feld<std::int32_t, 1, 4>, 1957, 2018> saetze;

}  // namespace R_const
