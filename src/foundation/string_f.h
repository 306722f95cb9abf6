#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

class QFont;

// German number formatting, money rounding, integer text and small text helpers.
// Plain functions without state; none throws on bad input.
namespace String_f {

// Fixed-point text of x: exactly d decimals, "." as decimal point whatever the
// process locale, leading "-" for negative values, right-aligned with blanks to
// at least w characters (longer when the number needs more).
QString fixed(long double x, int w, int d);

QString right(const QString &s, int n);
QString mkchar(QChar c, int n);
QString space(int n);
QChar upp(QChar c);
QString gross(const QString &s);
// Only the blank (code 32) counts, not tabs or no-break spaces.
QString trim(const QString &s);
QString rtrim(const QString &s);
QString spaces_to_160(const QString &s);
// Width in pixels on the screen.
int textlaengepixel(const QString &s, const QFont &f);
// 1-based position of the last character of the number at the start of s.
int hinter_letzte_ziffer(const QString &s);

// Rounds half away from zero to `stellen` decimals, through the decimal text
// of r so that 2.345 (held as 2.34499...) still becomes 2.35.
void runde(long double &r, std::uint8_t stellen);

// Optional sign, then decimal digits or hexadecimal after "$", "x" or "0x";
// an empty text counts as valid (value 0).
bool string_to_ganzzahl_ok(const QString &s);
int string_to_ganzzahl(const QString &s);
QString ganzzahl_to_string(int i, int l);
QString tausender(int l);

QString numerisch_to_string(long double r, std::uint8_t l);
QString numerisch4_to_string(long double r, std::uint8_t l);
QString numerischx_to_string(long double r, std::uint8_t l, std::uint8_t n);
// Two decimals, at least n characters; a wider number keeps all its digits.
QString komma_2(long double r, int n);
// Axis and bar label: "." between thousands, "," before the decimals.
QString mk_beschrift(long double r, int nachkomma, const QString &suffix);

}  // namespace String_f
