#pragma once

#include <signal.h>

namespace R_print {

// Under a file-size limit the kernel ends the process with SIGXFSZ before a
// write fails. While a road writes its file the signal is ignored, so the
// write fails with EFBIG and the road shows its own message.
class Dateigrenze_als_fehler {
public:
    Dateigrenze_als_fehler() {
        struct sigaction ignorieren = {};
        ignorieren.sa_handler = SIG_IGN;
        sigemptyset(&ignorieren.sa_mask);
        gesetzt_ = sigaction(SIGXFSZ, &ignorieren, &vorher_) == 0;
    }
    ~Dateigrenze_als_fehler() {
        if (gesetzt_)
            sigaction(SIGXFSZ, &vorher_, nullptr);
    }
    Dateigrenze_als_fehler(const Dateigrenze_als_fehler &) = delete;
    Dateigrenze_als_fehler &operator=(const Dateigrenze_als_fehler &) = delete;

private:
    struct sigaction vorher_ = {};
    bool gesetzt_ = false;
};

}  // namespace R_print
