#pragma once

#include "foundation/feld.h"
#include "foundation/typendef.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <span>

// Calendar dates 1900..2155 in the three-byte record, their German text form
// "dd.mm.yyyy" and day counts by the 30-day month of the pension calculation.
namespace Datum_f {

using Typendef::datum;

// The general error of this unit: an internal error with its German message.
class Fehler : public std::exception {
public:
    explicit Fehler(const QString &meldung);
    const QString &meldung() const noexcept { return meldung_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString meldung_;
    QByteArray utf8_;
};

// als_datum was given a day, month or year that makes no date.
class UnzulaessigesDatum : public Fehler {
public:
    UnzulaessigesDatum();
};

// tage_pro_monat was given a month outside 1..12.
class UnzulaessigeMonatsangabe : public Fehler {
public:
    UnzulaessigeMonatsangabe();
};

// Days per month of a common year.
extern const Feld<std::uint8_t, 1, 12> monatstage;

// Throws UnzulaessigesDatum unless t.m.j exists between 1900 and 2155.
datum als_datum(int t, int m, int j);
bool datum_exist(datum d);
// "dd.mm.yyyy"; a two-digit year 0..34 means 20xx, 35..99 means 19xx.
bool datum_zulaessig(const QString &s);
// Reads the fields without checking that the date exists.
datum string_to_date(const QString &s);
// Always ten characters; blanks for the empty date.
QString date_to_string(datum d);
void komplettiere_datum(QString &s);

// The empty date is earlier than every real date.
bool datum_kleiner(datum a, datum b);
bool datum_kleiner_gleich(datum a, datum b);
bool datum_groesser(datum a, datum b);
// The earliest date with a day; the empty date if there is none.
datum min_datum_nicht_leer(std::span<const datum> darray);
// Sorts as text: "2018 1 5" for 5 January 2018.
QString test_datum(datum d);

// Throws UnzulaessigeMonatsangabe for a month outside 1..12.
std::uint8_t tage_pro_monat(std::uint8_t m, int j);
// Days of d1..d2 (one calendar year, d1 <= d2), every month counted as 30.
int tage_genau(datum d1, datum d2);
// Days of d1..d2 falling into month b (13: the part in d2's month), 30-day months.
int tage_im_monat(datum d1, datum d2, std::uint8_t b);

}  // namespace Datum_f
