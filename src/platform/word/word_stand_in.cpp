#include "platform/word/word_stand_in.h"

namespace WordServer {

void take_out_stand_in(const Variant &cursor, const char *step) {
    cursor.invoke(QString::fromLatin1(step), {1, true});
    if (cursor.invoke(QStringLiteral("getString")).toString() != QLatin1String(" "))
        throw Error(QStringLiteral("setString"), QStringLiteral("Text"), QStringLiteral("Platzhalter nicht gefunden"));
    cursor.invoke(QStringLiteral("setString"), {QString()});
}

}  // namespace WordServer
