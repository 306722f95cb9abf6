#pragma once

#include "pension/auf_rec.h"
#include "pension/r_defs2.h"

#include <cstdint>

// What one contribution period cost and who paid it.
namespace R_ber0 {

// Sets the employee's share an, the employer's share ag, the share of a public
// fund ka and a voluntary back-payment frwn, in euro rounded to cents. A period
// of no length (end before start) costs nothing. Raises the date error for a
// month outside 1..12 met while looking up a contribution rate.
void aufwand(Typendef::auf_rec a, long double &an, long double &ag, long double &ka,
             long double &frwn);

// Earnings-points supplement for minimum earnings over dauer months.
long double mindest_zuschlag(R_defs2::ergebnis_record &er, std::uint8_t dauer);

}  // namespace R_ber0
