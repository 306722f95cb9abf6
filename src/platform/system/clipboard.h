#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstddef>
#include <functional>
#include <stdexcept>

// The clipboard a chart bitmap is handed over through: Qt's clipboard, and,
// while there is a connection to an office, the office's own clipboard with
// the office's own copy of the picture, handed over as a PNG, so that pasting
// in one of its documents inserts it (also in an office without a display,
// which cannot read ours).
namespace Clipboard {

// The clipboard did not take the picture.
class Fehler : public std::runtime_error {
public:
    explicit Fehler(const QString &meldung);
    QString meldung() const { return QString::fromUtf8(what()); }
};

// Qt's clipboard first, then the office's; raises Fehler when either step
// fails. Starts no office.
void assign(const QImage &bild);

// The PNG the office gets: fast compression, the pictures are charts.
// Raises Fehler when it cannot be written.
QByteArray png(const QImage &bild);
// Its rows are compressed in bands of about this many bytes, side by side.
inline constexpr std::size_t png_bandgroesse = std::size_t(1) << 19;
// The office step alone: the PNG on the office's clipboard, when connected.
void an_office_uebergeben(const QByteArray &png);

// Tests: the hook runs before each step and may raise to make it fail.
enum class Schritt { qt, office };
using FailureHook = std::function<void(Schritt)>;
void set_failure_hook(FailureHook hook);

}  // namespace Clipboard
