#pragma once

#include "platform/print/spooler.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Schedulers that fail the way a real one can, on a socket of their own
// (unique per run) for CUPS_SERVER. Each ends its thread and closes every
// descriptor when destroyed.
namespace cups_stoerung {

inline int lauschen(const QString &pfad) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = pfad.toLocal8Bit();
    std::strncpy(a.sun_path, p.constData(), sizeof a.sun_path - 1);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline int verbinden(const QByteArray &pfad) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, pfad.constData(), sizeof a.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Between the program and the real scheduler: passes everything until a
// connection has sent `grenze` bytes (more than any request but a
// document), then holds that connection's further data (stuck) or closes
// it (the scheduler ended).
class Zwischenstelle {
public:
    // nie_antworten: accepts and never answers (ziel and grenze unused).
    enum Art { nie_antworten, anhalten, abbrechen };

    // ziel: the real scheduler's socket; empty with nie_antworten.
    Zwischenstelle(Art art, const QByteArray &ziel = {}, qint64 grenze = 0)
        : art_(art), ziel_(ziel), grenze_(grenze) {
        pfad_ = dir_.filePath(QStringLiteral("s.sock"));
        lausch_ = lauschen(pfad_);
        thread_ = std::thread([this] { laufen(); });
    }
    ~Zwischenstelle() {
        ende_ = true;
        thread_.join();
        for (auto &[client, v] : verbindungen_) {
            ::close(client);
            if (v.server >= 0) ::close(v.server);
        }
        if (lausch_ >= 0) ::close(lausch_);
    }
    Zwischenstelle(const Zwischenstelle &) = delete;
    Zwischenstelle &operator=(const Zwischenstelle &) = delete;

    bool bereit() const { return dir_.isValid() && lausch_ >= 0; }
    QByteArray pfad() const { return pfad_.toLocal8Bit(); }

private:
    struct Verbindung {
        int server = -1;
        qint64 gesendet = 0;
        bool angehalten = false;
    };

    void laufen() {
        char puffer[65536];
        while (!ende_) {
            std::vector<pollfd> fds{{lausch_, POLLIN, 0}};
            for (auto &[client, v] : verbindungen_) {
                if (!v.angehalten) fds.push_back({client, POLLIN, 0});
                if (v.server >= 0) fds.push_back({v.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            for (const pollfd &p : fds) {
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (p.fd == lausch_) {
                    const int c = ::accept4(lausch_, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c < 0) continue;
                    Verbindung v;
                    if (art_ != nie_antworten) v.server = verbinden(ziel_);
                    v.angehalten = art_ == nie_antworten;
                    verbindungen_[c] = v;
                    continue;
                }
                weiter(p.fd, puffer, sizeof puffer);
            }
        }
    }

    void weiter(int fd, char *puffer, size_t groesse) {
        for (auto it = verbindungen_.begin(); it != verbindungen_.end(); ++it) {
            Verbindung &v = it->second;
            const int client = it->first;
            if (fd != client && fd != v.server) continue;
            const ssize_t n = ::read(fd, puffer, groesse);
            if (n <= 0) {
                ::close(client);
                if (v.server >= 0) ::close(v.server);
                verbindungen_.erase(it);
                return;
            }
            if (fd == v.server) {
                (void)!::write(client, puffer, size_t(n));
                return;
            }
            v.gesendet += n;
            if (grenze_ > 0 && v.gesendet > grenze_) {
                if (art_ == abbrechen) {
                    ::close(client);
                    ::close(v.server);
                    verbindungen_.erase(it);
                } else {
                    v.angehalten = true;
                }
                return;
            }
            (void)!::write(v.server, puffer, size_t(n));
            return;
        }
    }

    Art art_;
    QByteArray ziel_;
    qint64 grenze_;
    QTemporaryDir dir_{QStringLiteral("/tmp/quarvel-stoerung-XXXXXX")};
    QString pfad_;
    int lausch_ = -1;
    std::atomic<bool> ende_{false};
    std::map<int, Verbindung> verbindungen_;
    std::thread thread_;
};

// A slow link between the program and the real scheduler: passes at most
// `bytes_pro_s` each way, in small steady steps. With `halt_nach` set, the
// connection that has sent that many bytes stops moving from then on (its
// data is neither read nor passed on) until the program closes it; other
// connections pass.
class Leitung {
public:
    using Uhr = std::chrono::steady_clock;

    Leitung(const QByteArray &ziel, int bytes_pro_s, qint64 halt_nach = 0)
        : ziel_(ziel), je_schritt_(std::max(1, bytes_pro_s / 50)), halt_nach_(halt_nach) {
        pfad_ = dir_.filePath(QStringLiteral("l.sock"));
        lausch_ = lauschen(pfad_);
        thread_ = std::thread([this] { laufen(); });
    }
    ~Leitung() {
        ende_ = true;
        thread_.join();
        for (auto &[client, v] : verbindungen_) {
            ::close(client);
            ::close(v.server);
        }
        if (lausch_ >= 0) ::close(lausch_);
    }
    Leitung(const Leitung &) = delete;
    Leitung &operator=(const Leitung &) = delete;

    bool bereit() const { return dir_.isValid() && lausch_ >= 0; }
    QByteArray pfad() const { return pfad_.toLocal8Bit(); }
    // When a connection stopped moving; nothing while none did.
    std::optional<Uhr::time_point> angehalten() const {
        const Uhr::rep t = angehalten_.load();
        if (t == 0) return std::nullopt;
        return Uhr::time_point(Uhr::duration(t));
    }

private:
    struct Verbindung {
        int server = -1;
        qint64 gesendet = 0;
        bool angehalten = false;
    };

    // Up to `budget` bytes from one side to the other; false when either
    // side has ended.
    static bool weiter(int von, int nach, char *puffer, size_t &budget, qint64 &gezaehlt) {
        if (budget == 0) return true;
        const ssize_t n = ::recv(von, puffer, budget, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        for (ssize_t geschrieben = 0; geschrieben < n;) {
            const ssize_t w = ::send(nach, puffer + geschrieben, size_t(n - geschrieben), MSG_NOSIGNAL);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            geschrieben += w;
        }
        budget -= size_t(n);
        gezaehlt += n;
        return true;
    }

    void laufen() {
        std::vector<char> puffer(static_cast<size_t>(je_schritt_));
        auto naechster = Uhr::now();
        while (!ende_) {
            pollfd p{lausch_, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) {
                const int c = ::accept4(lausch_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) {
                    Verbindung v;
                    v.server = verbinden(ziel_);
                    if (v.server < 0)
                        ::close(c);
                    else
                        verbindungen_[c] = v;
                }
            }
            size_t hin = size_t(je_schritt_), her = size_t(je_schritt_);
            for (auto it = verbindungen_.begin(); it != verbindungen_.end();) {
                Verbindung &v = it->second;
                bool offen = true;
                if (v.angehalten) {
                    // Only the program's close is noticed.
                    pollfd h{it->first, POLLRDHUP, 0};
                    offen = !(::poll(&h, 1, 0) > 0 && (h.revents & (POLLHUP | POLLRDHUP | POLLERR)));
                } else {
                    qint64 zurueck = 0;
                    offen = weiter(it->first, v.server, puffer.data(), hin, v.gesendet) &&
                            weiter(v.server, it->first, puffer.data(), her, zurueck);
                    if (halt_nach_ > 0 && v.gesendet >= halt_nach_) {
                        v.angehalten = true;
                        angehalten_ = Uhr::now().time_since_epoch().count();
                    }
                }
                if (offen) {
                    ++it;
                    continue;
                }
                ::close(it->first);
                ::close(v.server);
                it = verbindungen_.erase(it);
            }
            naechster += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(naechster);
        }
    }

    QByteArray ziel_;
    int je_schritt_;
    qint64 halt_nach_;
    QTemporaryDir dir_{QStringLiteral("/tmp/quarvel-leitung-XXXXXX")};
    QString pfad_;
    int lausch_ = -1;
    std::atomic<bool> ende_{false};
    std::atomic<Uhr::rep> angehalten_{0};
    std::map<int, Verbindung> verbindungen_;
    std::thread thread_;
};

// Points CUPS_SERVER elsewhere for a scope.
// The spooler's time limit for the scheduler, set for a scope and put back
// when it ends, also when a test fails inside it.
class Frist {
public:
    explicit Frist(int ms) : alt_(Spooler::time_limit()) { Spooler::set_time_limit(ms); }
    ~Frist() { Spooler::set_time_limit(alt_); }
    Frist(const Frist &) = delete;
    Frist &operator=(const Frist &) = delete;

private:
    int alt_;
};

class Server {
public:
    explicit Server(const QByteArray &wert) : alt_(qgetenv("CUPS_SERVER")) { qputenv("CUPS_SERVER", wert); }
    ~Server() { qputenv("CUPS_SERVER", alt_); }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

private:
    QByteArray alt_;
};

}  // namespace cups_stoerung
