#pragma once

#include "platform/print/spooler.h"

#include <QMarginsF>

// The paper a device mode asks for on a device, and its margins: what the
// device capabilities and a job's page both count from.
namespace Spooler {

// The device mode's codes that the arithmetic tells apart; any other paper
// code is A4.
constexpr std::int16_t paper_a5 = 11;
constexpr std::int16_t paper_a3 = 8;
constexpr std::int16_t orientation_landscape = 2;

inline bool is_landscape(const DeviceMode &mode) { return mode.orientation == orientation_landscape; }

// The device's size of the mode's paper, or the whole sheet of the
// standard size when the device does not have it.
PaperSize paper_of(const DeviceInfo &info, const DeviceMode &mode);

// Margins of the imageable area in points for the orientation: a landscape
// sheet is the upright one turned, its left margin the upright top one.
QMarginsF margins_of(const PaperSize &p, bool landscape);

}  // namespace Spooler
