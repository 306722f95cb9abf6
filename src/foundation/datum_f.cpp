#include "foundation/datum_f.h"

#include "foundation/string_f.h"

namespace Datum_f {

namespace {

bool ist_ziffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Day, month and year fields lose surrounding blanks and control characters.
QString feld(const QString &s, qsizetype pos, qsizetype laenge) {
    QString f = s.mid(pos, laenge);
    qsizetype von = 0;
    qsizetype bis = f.size();
    while (von < bis && f[von].unicode() <= 32)
        ++von;
    while (bis > von && f[bis - 1].unicode() <= 32)
        --bis;
    return f.mid(von, bis - von);
}

bool sauber(const QString &f) { return !f.isEmpty() && String_f::string_to_ganzzahl_ok(f); }

// A field that is no clean integer counts by its leading digits.
int feldwert(const QString &f) {
    if (sauber(f))
        return String_f::string_to_ganzzahl(f);
    int wert = 0;
    for (qsizetype i = 0; i < f.size() && ist_ziffer(f[i]); ++i)
        wert = wert * 10 + (f[i].unicode() - u'0');
    return wert;
}

// Two-digit years: 0..34 are this century, 35..99 the last one.
int volles_jahr(int j) { return j < 35 ? 2000 + j : 1900 + j; }

int tage_bis_monatsende(datum d1) {
    const int n = tage_pro_monat(d1.mon, 1900 + d1.jahr) - d1.tag + 1;
    return n > 30 || d1.tag == 1 ? 30 : n;
}

int tage_ab_monatsanfang(datum d2) {
    if (d2.tag > 30 || d2.tag == tage_pro_monat(d2.mon, 1900 + d2.jahr))
        return 30;
    return d2.tag;
}

int tage_gleicher_monat(datum d1, datum d2) {
    int n = d2.tag - d1.tag + 1;
    if (n > 30)
        n = 30;
    if (d1.mon == 2 && d1.tag == 1 && d2.tag == tage_pro_monat(2, 1900 + d2.jahr))
        n = 30;
    return n;
}

Feld<std::uint8_t, 1, 12> gemeinjahr() {
    Feld<std::uint8_t, 1, 12> f;
    const std::uint8_t tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        f[m] = tage[m - 1];
    return f;
}

}  // namespace

const Feld<std::uint8_t, 1, 12> monatstage = gemeinjahr();

Fehler::Fehler(const QString &meldung) : meldung_(meldung), utf8_(meldung.toUtf8()) {}

UnzulaessigesDatum::UnzulaessigesDatum()
    : Fehler(QStringLiteral("Interner Fehler! Unzulässiges Datum in ALS_DATUM-Funktion!")) {}

UnzulaessigeMonatsangabe::UnzulaessigeMonatsangabe()
    : Fehler(QStringLiteral("Interner Fehler! Unzulässige Monatsangabe in TAGE_PRO_MONAT-Funktion!")) {}

datum als_datum(int t, int m, int j) {
    if (t < 1 || t > 31 || m < 1 || m > 12 || j < 1900 || j > 2155)
        throw UnzulaessigesDatum();
    const datum d{static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(m),
                  static_cast<std::uint8_t>(j - 1900)};
    if (!datum_exist(d))
        throw UnzulaessigesDatum();
    return d;
}

bool datum_exist(datum d) {
    return d.mon >= 1 && d.mon <= 12 && d.tag >= 1 && d.tag <= tage_pro_monat(d.mon, 1900 + d.jahr);
}

bool datum_zulaessig(const QString &s) {
    if (s.size() > 10)
        return false;
    const QString t = s.leftJustified(10, QLatin1Char(' '));
    const QString tag = feld(t, 0, 2);
    const QString mon = feld(t, 3, 2);
    const QString jahr = feld(t, 6, 4);
    if (!sauber(tag) || !sauber(mon) || !sauber(jahr))
        return false;
    const int tt = String_f::string_to_ganzzahl(tag);
    const int mm = String_f::string_to_ganzzahl(mon);
    int jj = String_f::string_to_ganzzahl(jahr);
    if (tt < 1 || tt > 31 || mm < 1 || mm > 12)
        return false;
    if (jj >= 0 && jj <= 99)
        jj = volles_jahr(jj);
    else if (jj < 1900 || jj > 2155)
        return false;
    return datum_exist({static_cast<std::uint8_t>(tt), static_cast<std::uint8_t>(mm),
                        static_cast<std::uint8_t>(jj - 1900)});
}

datum string_to_date(const QString &s) {
    const QString k = String_f::trim(s);
    if (k.isEmpty() || k == QLatin1String(".  .") || k == QLatin1String("11.11.1111"))
        return Typendef::no_datum;
    const int tag = feldwert(feld(s, 0, 2));
    const int mon = feldwert(feld(s, 3, 2));
    int jahr = feldwert(feld(s, 6, 4));
    if (jahr <= 99)
        jahr = volles_jahr(jahr);
    else if (jahr < 1900 || jahr > 2155)
        jahr = 1900;
    return {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(mon),
            static_cast<std::uint8_t>(jahr - 1900)};
}

QString date_to_string(datum d) {
    if (d.tag == 0)
        return QStringLiteral("  .  .    ");
    int tag = d.tag;
    // An unchecked 29 February of a common year prints as its last day.
    if (tag == 29 && d.mon == 2 && tage_pro_monat(2, 1900 + d.jahr) == 28)
        tag = 28;
    const QChar null = QLatin1Char('0');
    return QStringLiteral("%1.%2.%3")
        .arg(tag, 2, 10, null)
        .arg(int(d.mon), 2, 10, null)
        .arg(1900 + d.jahr, 4, 10, null);
}

void komplettiere_datum(QString &s) { s = date_to_string(string_to_date(s)); }

bool datum_kleiner(datum a, datum b) {
    if (a.jahr != b.jahr)
        return a.jahr < b.jahr;
    if (a.mon != b.mon)
        return a.mon < b.mon;
    return a.tag < b.tag;
}

bool datum_kleiner_gleich(datum a, datum b) { return datum_kleiner(a, b) || a == b; }

bool datum_groesser(datum a, datum b) { return !datum_kleiner_gleich(a, b); }

datum min_datum_nicht_leer(std::span<const datum> darray) {
    datum min = Typendef::no_datum;
    for (const datum &d : darray) {
        if (d.tag == 0)
            continue;
        if (min.tag == 0 || datum_kleiner(d, min))
            min = d;
    }
    return min;
}

QString test_datum(datum d) {
    return QString::number(1900 + d.jahr) + QString::number(d.mon).rightJustified(2, QLatin1Char(' ')) +
           QString::number(d.tag).rightJustified(2, QLatin1Char(' '));
}

std::uint8_t tage_pro_monat(std::uint8_t m, int j) {
    if (m < 1 || m > 12)
        throw UnzulaessigeMonatsangabe();
    if (m == 2 && j % 4 == 0 && (j % 100 != 0 || j % 400 == 0))
        return 29;
    return monatstage[m];
}

int tage_genau(datum d1, datum d2) {
    int n = 0;
    if (d2.mon > d1.mon + 1)
        n = (d2.mon - d1.mon - 1) * 30;
    if (d1.mon != d2.mon) {
        n += tage_ab_monatsanfang(d2);
        n += tage_bis_monatsende(d1);
        return n;
    }
    return tage_gleicher_monat(d1, d2);
}

int tage_im_monat(datum d1, datum d2, std::uint8_t b) {
    if (b == d1.mon && b == d2.mon && d1.jahr == d2.jahr)
        return tage_gleicher_monat(d1, d2);
    if (b == d1.mon)
        return tage_bis_monatsende(d1);
    if (b == d2.mon || b == 13)
        return tage_ab_monatsanfang(d2);
    return 30;
}

}  // namespace Datum_f
