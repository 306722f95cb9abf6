#include "foundation/tools.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <exception>
#include <time.h>

namespace Tools {

int minimum_ms = 20;
QString letzter_fehler;

std::uint32_t tick_count() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void Delay(int ms) {
    try {
        const std::uint32_t start = tick_count();
        std::int64_t elapsed = 0;
        do {
            QThread::msleep(static_cast<unsigned long>(minimum_ms));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            elapsed = ticks_since(start, tick_count());
        } while (static_cast<std::int64_t>(ms) > elapsed);
    } catch (const std::exception &) {
        // A handler that raised inside the wait must not stop the caller's step.
    }
}

QString strich(const QString &a) {
    if (a.isEmpty())
        return QStringLiteral("/");
    if (a.endsWith(QLatin1Char('/')))
        return a;
    return a + QLatin1Char('/');
}

void init() {
    // The finest sleep the system clock offers, in whole milliseconds, at least 1.
    timespec res{};
    if (clock_getres(CLOCK_MONOTONIC, &res) != 0) {
        minimum_ms = 20;
        return;
    }
    const long long ns = static_cast<long long>(res.tv_sec) * 1000000000LL + res.tv_nsec;
    minimum_ms = static_cast<int>(std::max(1LL, (ns + 999999LL) / 1000000LL));
}

}  // namespace Tools
