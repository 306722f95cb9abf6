#pragma once

#include "foundation/feld.h"

// Economic parameters of the projections.
namespace R_param {

// Yearly rise of the consumer prices of all private households, in percent.
// The rate may be negative: -11111 marks a year that is not known.
extern const Feld<float, 1992, 2016> steig;

}  // namespace R_param
