#include "foundation/string_f.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

static_assert(std::numeric_limits<long double>::digits == 64,
              "money rounding needs 80-bit extended precision");

namespace String_f {

namespace {

constexpr QChar blank = QLatin1Char(' ');

// Number text must not follow the user's locale (a German LC_NUMERIC would
// print a decimal comma where the conversions expect a point).
locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

class CLocaleScope {
public:
    CLocaleScope() : alt_(uselocale(c_locale())) {}
    ~CLocaleScope() { uselocale(alt_); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t alt_;
};

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int hex_value(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Optional sign, then decimal digits or hexadecimal after "$", "x" or "0x";
// the whole text must be the number and its value must fit 32 bits signed.
bool parse_int32(QStringView s, int &wert) {
    qsizetype i = 0;
    bool negativ = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negativ = s[i] == QLatin1Char('-');
        ++i;
    }
    int basis = 10;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        basis = 16;
        ++i;
    } else if (i < s.size() && (s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        basis = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        basis = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    const std::int64_t grenze = negativ ? 2147483648LL : 2147483647LL;
    std::int64_t betrag = 0;
    for (; i < s.size(); ++i) {
        const int ziffer = basis == 16 ? hex_value(s[i]) : (is_digit(s[i]) ? s[i].unicode() - u'0' : -1);
        if (ziffer < 0)
            return false;
        betrag = betrag * basis + ziffer;
        if (betrag > grenze)
            return false;
    }
    wert = static_cast<int>(negativ ? -betrag : betrag);
    return true;
}

long double integer_text_value(const QString &ganz) {
    const QByteArray latin = ganz.toLatin1();
    return strtold_l(latin.constData(), nullptr, c_locale());
}

QString komma_statt_punkt(QString s) {
    const qsizetype p = s.indexOf(QLatin1Char('.'));
    if (p >= 0)
        s[p] = QLatin1Char(',');
    return s;
}

}  // namespace

QString fixed(long double x, int w, int d) {
    if (x == 0)
        x = 0;  // a negative zero is no negative value
    w = std::max(w, 0);
    d = std::max(d, 0);
    CLocaleScope c;
    char kurz[64];
    const int n = std::snprintf(kurz, sizeof kurz, "%*.*Lf", w, d, x);
    if (n < 0)
        return QString();
    if (static_cast<std::size_t>(n) < sizeof kurz)
        return QString::fromLatin1(kurz, n);
    std::string lang(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(lang.data(), lang.size(), "%*.*Lf", w, d, x);
    return QString::fromLatin1(lang.data(), n);
}

QString right(const QString &s, int n) {
    if (n <= 0)
        return QString();
    return s.right(n);
}

QString mkchar(QChar c, int n) {
    if (n <= 0)
        return QString();
    return QString(n, c);
}

QString space(int n) { return mkchar(blank, n); }

QChar upp(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(static_cast<char16_t>(u & ~0x20));
    if ((u >= 224 && u <= 230) || (u >= 232 && u <= 239) || (u >= 242 && u <= 246) ||
        (u >= 249 && u <= 253))
        return QChar(static_cast<char16_t>(u - 32));
    if (u == 255)
        return QChar(static_cast<char16_t>(376));
    return c;
}

QString gross(const QString &s) {
    QString t = s;
    for (QChar &c : t)
        c = upp(c);
    return t;
}

QString trim(const QString &s) {
    qsizetype von = 0;
    qsizetype bis = s.size();
    while (von < bis && s[von] == blank)
        ++von;
    while (bis > von && s[bis - 1] == blank)
        --bis;
    return s.mid(von, bis - von);
}

QString rtrim(const QString &s) {
    qsizetype bis = s.size();
    while (bis > 0 && s[bis - 1] == blank)
        --bis;
    return s.left(bis);
}

QString spaces_to_160(const QString &s) {
    QString t = s;
    t.replace(blank, QChar(160));
    return t;
}

int textlaengepixel(const QString &s, const QFont &f) {
    return QFontMetrics(f).horizontalAdvance(s);
}

int hinter_letzte_ziffer(const QString &s) {
    const qsizetype laenge = s.size();
    qsizetype i = 0;
    while (i < laenge && s[i] == blank)
        ++i;
    while (i < laenge && (is_digit(s[i]) || s[i] == QLatin1Char(',') || s[i] == QLatin1Char('.')))
        ++i;
    return static_cast<int>(i);  // the 0-based index of the first other character
}

void runde(long double &r, std::uint8_t stellen) {
    if (!std::isfinite(r))
        return;
    if (r < 0) {
        // Negative amounts round as the mirror image of positive ones.
        long double betrag = -r;
        runde(betrag, stellen);
        r = betrag == 0 ? 0.0L : -betrag;
        return;
    }
    long double x = r;
    for (int i = 0; i < stellen; ++i)
        x = x * 10;
    if (!std::isfinite(x))
        return;  // too large to carry decimals at all
    // Ten decimals first, so that 2.49999999999 counts as 2.5.
    const QString text = fixed(x, 40, 10);
    const qsizetype punkt = text.indexOf(QLatin1Char('.'));
    long double wert = integer_text_value(trim(text.left(punkt)));
    if (text[punkt + 1] >= QLatin1Char('5'))
        wert = wert + 1;
    for (int i = 0; i < stellen; ++i)
        wert = wert / 10;
    r = wert;
}

bool string_to_ganzzahl_ok(const QString &s) {
    const QString t = trim(s);
    int wert = 0;
    return t.isEmpty() || parse_int32(t, wert);
}

int string_to_ganzzahl(const QString &s) {
    int wert = 0;
    if (!parse_int32(trim(s), wert))
        return 0;
    return wert;
}

QString ganzzahl_to_string(int i, int l) {
    return QString::number(i).rightJustified(std::max(l, 0), blank);
}

QString tausender(int l) {
    QString s = QString::number(l);
    int zaehler = 0;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        ++zaehler;
        if (zaehler % 3 == 0 && i > 0 && s[i - 1] != QLatin1Char('-'))
            s.insert(i, QLatin1Char('.'));
    }
    return s;
}

QString numerisch_to_string(long double r, std::uint8_t l) { return numerischx_to_string(r, l, 2); }

QString numerisch4_to_string(long double r, std::uint8_t l) { return numerischx_to_string(r, l, 4); }

QString numerischx_to_string(long double r, std::uint8_t l, std::uint8_t n) {
    return komma_statt_punkt(fixed(r, l, n));
}

QString komma_2(long double r, int n) { return komma_statt_punkt(fixed(r, n, 2)); }

QString mk_beschrift(long double r, int nachkomma, const QString &suffix) {
    // The integer part with its sign fills positions 1..9, which fixes where
    // the thousands points go.
    QString s = nachkomma > 0 ? komma_statt_punkt(fixed(r, nachkomma + 10, nachkomma))
                              : fixed(r, 9, 0);
    const auto ziffer_davor = [&s](qsizetype pos) {
        return s[pos] != blank && s[pos] != QLatin1Char('-');
    };
    s.insert(3, ziffer_davor(2) ? QLatin1Char('.') : blank);
    if (ziffer_davor(6))
        s.insert(7, QLatin1Char('.'));
    return trim(s) + suffix;
}

}  // namespace String_f
