#pragma once

#include <QChar>
#include <QLocale>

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
// The locale those variables name now (C when none does).
QLocale system_locale();

}  // namespace Regional
