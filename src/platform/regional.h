#pragma once

#include <QChar>

// The regional number settings: separators as the program took them at its
// start (process-wide), or read afresh from the environment's locale.
namespace Regional {

struct Separators {
    QChar thousands;
    QChar decimal;
};

// Taken once, at the first call (the start of the program); callers may set it.
Separators &process_settings();
// Read now from LC_ALL, LC_NUMERIC or LANG, in that order.
Separators system_settings();

}  // namespace Regional
