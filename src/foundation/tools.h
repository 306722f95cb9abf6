#pragma once

#include <QString>
#include <cstdint>

// Waiting that keeps the window alive, and folder names.
namespace Tools {

extern int minimum_ms;        // sleep step of Delay, in milliseconds
extern QString letzter_fehler;

// Milliseconds since an arbitrary start, as an unsigned 32-bit counter that wraps.
std::uint32_t tick_count();

// Elapsed milliseconds between two tick readings; correct across one wrap.
inline std::uint32_t ticks_since(std::uint32_t start, std::uint32_t now) { return now - start; }

// Waits at least ms milliseconds, processing pending events after every sleep
// step; at least one step happens, also for ms <= 0. Never throws.
void Delay(int ms);

// The folder name with exactly one trailing separator ("/" on this platform).
QString strich(const QString &a);

void init();

}  // namespace Tools
