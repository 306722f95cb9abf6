#pragma once

#include <QString>

#include <cstdio>
#include <functional>

// Runs seeds 1 to `last`, or those the environment variable `variable` names
// ("first-last"), printing whether each held: random tests try new cases
// without a rebuild.
inline void for_each_seed(const char *variable, unsigned last, const std::function<bool(unsigned)> &check) {
    unsigned first = 1;
    const QString range = qEnvironmentVariable(variable);
    if (!range.isEmpty()) {
        first = range.section('-', 0, 0).toUInt();
        last = range.section('-', -1).toUInt();
    }
    for (unsigned seed = first; seed <= last; ++seed) {
        const bool held = check(seed);
        printf("seed %u %s\n", seed, held ? "gehalten" : "fehlgeschlagen");
        fflush(stdout);
    }
}
