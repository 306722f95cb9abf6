#pragma once

#include "foundation/feld.h"

// Built-in constants of the pension law.
namespace R_const {

// Saar franc to DM, by year of the earnings.
extern const Feld<long double, 1947, 1959> saarkurs;

}  // namespace R_const
