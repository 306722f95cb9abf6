#pragma once

#include "foundation/meldung.h"
#include "foundation/tekledit.h"
#include "foundation/tools.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>

// What the benchmarks of a run on the office share: timing, the closing
// message answered, the office left without the documents a run made.
namespace bench_office {

using clock_type = std::chrono::steady_clock;

inline double seconds_of(const std::function<void()> &f) {
    const auto start = clock_type::now();
    f();
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The mean real length of a Delay(ms).
inline double delay_seconds(int ms) {
    constexpr int rounds = 20;
    return seconds_of([ms] {
               for (int i = 0; i < rounds; ++i)
                   Tools::Delay(ms);
           }) /
           rounds;
}

// Presses OK in the closing message as soon as it shows.
inline void answer_messages(QTimer &timer) {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (auto *form = qobject_cast<meldung::TMsgForm *>(QApplication::activeModalWidget()))
            if (form->isVisible())
                if (auto *ok = form->findChild<QPushButton *>(QStringLiteral("OK")))
                    ok->click();
    });
    timer.start();
}

// Closes the office's documents that support `service`
// ("com.sun.star.text.TextDocument").
inline void close_documents(const char *service) {
    const auto desktop = Uno::service_manager().invoke("createInstance", {"com.sun.star.frame.Desktop"});
    const auto components = desktop.invoke("getComponents").invoke("createEnumeration");
    while (components.invoke("hasMoreElements").toBool()) {
        const auto c = components.invoke("nextElement");
        if (c.invoke("supportsService", {service}).toBool())
            c.invoke("close", {true});
    }
}

}  // namespace bench_office
