#include "pension/r_hlp6.h"

#include "pension/r_defs.h"

namespace R_hlp6 {

namespace {

QString altersrente_nach_art(std::uint8_t rentenart) {
    switch (rentenart) {
    case 1: return QStringLiteral("Regelaltersrente");
    case 2: return QStringLiteral("Altersrente für Frauen");
    case 3: return QStringLiteral("Altersrente wegen Arbeitslosigkeit");
    case 4: return QStringLiteral("Altersrente für Bergleute unter Tage");
    case 5: return QStringLiteral("Altersrente für Schwerbehinderte");
    case 6: return QStringLiteral("Altersrente für langjährig Versicherte");
    case 7: return QStringLiteral("Altersrente nach Altersteilzeitarbeit");
    case 8: return QStringLiteral("Altersrente f. bes. langjährig Versicherte");
    default: return QString();
    }
}

}  // namespace

QString name_rente(R_defs2::ergebnis_record &er) {
    const int typ = er.rententyp;
    if ((typ >= 1 && typ <= 5) || typ == 30 || typ == 31) return QStringLiteral("Regelaltersrente");
    if ((typ >= 6 && typ <= 20) || typ == 35 || typ == 36 || typ == 40 || typ == 41 || typ == 45 ||
        typ == 46)
        return altersrente_nach_art(er.rentenart);
    switch (typ) {
    case 21: return QStringLiteral("Rente wegen verminderter Erwerbsfähigkeit");
    case 22:
        return QStringLiteral("Große Witwe") +
               (R_defs::person.anrede == 1 ? QStringLiteral("n") : QStringLiteral("r")) +
               QStringLiteral("rente");
    case 23: return QStringLiteral("Erziehungsrente");
    case 24: return QStringLiteral("Altersrente aus Zeitraum");
    default: return QString();
    }
}

}  // namespace R_hlp6
