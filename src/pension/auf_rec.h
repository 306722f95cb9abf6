#pragma once

#include "foundation/typendef.h"

#include <cstdint>

// One contribution period of a calculation. Belongs with the shared types but
// lives beside the pension code that reads it.
namespace Typendef {

struct auf_rec {
    std::int16_t ursprung = 0;
    std::uint16_t beitragsart = 0;  // area, branch and kind, see the decoders below
    datum start;
    datum ende;                     // same calendar year as start
    long double betrag = 0;         // earnings, the contribution base
    std::int32_t sva_vor_hochwertung = 0;  // East, in hundredths
    std::int32_t fzr_vor_hochwertung = 0;  // East, in hundredths
    long double sva = 0;
    long double fzr = 0;
    std::uint8_t klasse = 0;
    std::uint8_t spezial1 = 0;
    std::uint8_t spezial2 = 0;
    std::uint8_t spezial3 = 0;
    std::uint8_t spezial4 = 0;
    std::uint8_t spezial5 = 0;
    std::uint8_t spezial6 = 0;
    std::uint8_t spezial7 = 0;
    std::uint8_t parallel_stueck = 0;
    long double ep = 0;
    std::uint8_t tage_in_woche = 0;
    std::uint16_t status = 0;
    std::int16_t laenge = 0;        // days, 30-day months
    bool originaer_ost = false;
};

// 0 = West, 1 = East.
inline int auf_gebiet(const auf_rec &a) { return a.beitragsart / 30000; }
// 1 salaried, 2 workers, 3 miners.
inline int auf_zweig(const auf_rec &a) { return (a.beitragsart % 30000) / 10000 + 1; }
inline int auf_grob(const auf_rec &a) { return a.beitragsart % 10000; }
inline int auf_art(const auf_rec &a) { return auf_grob(a) / 100; }

}  // namespace Typendef
