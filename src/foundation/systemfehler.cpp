#include "foundation/systemfehler.h"

#include "foundation/systemdatei.h"

#include <QFileDevice>
#include <QHash>
#include <cerrno>
#include <cstring>

namespace {

// The German texts of the C library by their English originals.
QHash<QByteArray, QString> libc_katalog() {
    const Dateiinhalt datei = lies_datei(QStringLiteral("/usr/share/locale/de/LC_MESSAGES/libc.mo"));
    if (datei.stand != Dateiinhalt::gelesen)
        return {};
    return katalog_texte(datei.daten);
}

const QHash<QByteArray, QString> &katalog() {
    static const QHash<QByteArray, QString> k = libc_katalog();
    return k;
}

}  // namespace

QHash<QByteArray, QString> katalog_texte(const QByteArray &mo) {
    QHash<QByteArray, QString> texte;
    const auto wort = [&mo](quint64 at) -> quint32 {
        quint32 v;
        std::memcpy(&v, mo.constData() + at, 4);
        return v;
    };
    const quint64 groesse = quint64(mo.size());
    if (groesse < 20 || wort(0) != 0x950412deU)  // only the machine's own byte order
        return texte;
    // Both tables must lie in the file, counted in 64 bits: a damaged count
    // would otherwise run the loop up to 2^32 times and its offsets wrap.
    const quint64 n = wort(8), original = wort(12), uebersetzt = wort(16);
    if (original + 8 * n > groesse || uebersetzt + 8 * n > groesse)
        return texte;
    for (quint64 i = 0; i < n; ++i) {
        const quint64 ol = wort(original + 8 * i), oo = wort(original + 8 * i + 4);
        const quint64 tl = wort(uebersetzt + 8 * i), to = wort(uebersetzt + 8 * i + 4);
        if (oo + ol > groesse || to + tl > groesse)
            break;
        texte.insert(mo.mid(qsizetype(oo), qsizetype(ol)), QString::fromUtf8(mo.mid(qsizetype(to), qsizetype(tl))));
    }
    return texte;
}

QString systemfehler_eigen(int nummer) {
    switch (nummer) {
    case EACCES: return QStringLiteral("Keine Berechtigung");
    case EBADF: return QStringLiteral("Ungültiger Dateideskriptor");
    case ECONNREFUSED: return QStringLiteral("Verbindungsaufbau abgelehnt");
    case ECONNRESET: return QStringLiteral("Die Verbindung wurde vom Kommunikationspartner zurückgesetzt");
    case ELOOP: return QStringLiteral("Zu viele Ebenen aus symbolischen Links");
    case ENOENT: return QStringLiteral("Datei oder Verzeichnis nicht gefunden");
    case ENOSPC: return QStringLiteral("Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
    case ENOTDIR: return QStringLiteral("Ist kein Verzeichnis");
    case EPIPE: return QStringLiteral("Datenübergabe unterbrochen (broken pipe)");
    case ETIMEDOUT: return QStringLiteral("Die Wartezeit für die Verbindung ist abgelaufen");
    default: return QStringLiteral("Systemfehler %1").arg(nummer);
    }
}

QString systemfehler(int nummer) {
    if (const char *englisch = strerrordesc_np(nummer)) {
        const auto it = katalog().constFind(QByteArray(englisch));
        if (it != katalog().constEnd() && !it->isEmpty())
            return *it;
    }
    return systemfehler_eigen(nummer);
}

QString systemfehler(const QFileDevice &datei) {
    const QString text = datei.errorString();
    for (int nummer = 1; nummer < 256; ++nummer)
        if (const char *englisch = strerrordesc_np(nummer); englisch && text == QLatin1String(englisch))
            return systemfehler(nummer);
    return text;
}
