#include "platform/system/regional.h"

#include <QLocale>

namespace Regional {

namespace {

Separators of(const QLocale &l) {
    const QString group = l.groupSeparator();
    const QString dec = l.decimalPoint();
    return {group.isEmpty() ? QChar(u' ') : group.at(0), dec.isEmpty() ? QChar(u'.') : dec.at(0)};
}

}  // namespace

QLocale system_locale() {
    QString name;
    for (const char *var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        name = qEnvironmentVariable(var);
        if (!name.isEmpty())
            break;
    }
    // "de_DE.UTF-8@euro" names the locale de_DE.
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLocale::c();
    return QLocale(name);
}

Separators system_settings() { return of(system_locale()); }

Separators &process_settings() {
    static Separators s = system_settings();
    return s;
}

}  // namespace Regional
