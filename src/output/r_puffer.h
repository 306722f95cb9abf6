#pragma once

#include "foundation/feld.h"

#include <QString>
#include <cstdint>
#include <optional>

// The output-line buffer: every document is first written here row by row and
// then rendered by one of the roads of the document output.
namespace R_puffer {

// Row kinds.
inline constexpr std::uint8_t zeile_text = 0;
inline constexpr std::uint8_t zeile_nur_textdatei = 2;
inline constexpr std::uint8_t zeile_nicht_textdatei = 4;
inline constexpr std::uint8_t zeile_seitenumbruch = 6;
inline constexpr std::uint8_t zeile_diagrammseite = 11;
inline constexpr std::uint8_t zeile_diagramm_im_text = 12;
inline constexpr std::uint8_t zeile_briefkopf = 15;

// Inline control characters of text rows.
inline constexpr char16_t fett_an = 16;
inline constexpr char16_t fett_aus = 17;
inline constexpr char16_t unterstrichen_an = 2;
inline constexpr char16_t unterstrichen_aus = 1;
inline constexpr char16_t klein_an = 10;
inline constexpr char16_t klein_aus = 11;

// One of the eleven codes every road removes from the visible text.
bool ist_steuerzeichen(QChar c);
// The text without its control characters.
QString ohne_steuerzeichen(const QString &s);

struct output_zeile {
    QString daten;
    std::uint8_t bytes = 0;
    std::uint8_t kennzeichen = 0;
    std::uint8_t merkkennz = 0;
    std::uint8_t schriftkennz = 0;
    std::int32_t ursprung = 0;
};

inline constexpr int max_zeilen = 7050;
// The last row ever written: the abort line.
inline constexpr int letzte_zeile = 7049;

struct output_array {
    Feld<output_zeile, 1, max_zeilen> feld;
};

extern output_array &outpt;
extern output_array &scr_outp;
// put calls since the buffer was last emptied; producers empty it by setting 0.
extern std::int32_t dr_zeile;

extern const QString abbruch_text;

void put(const QString &s, std::uint8_t kennziffer);

// The last row a reader may take: min(dr_zeile, 7049), never below 0.
int zeilen_im_puffer();

// True if a letterhead row comes from row z on before a row of kind 0, 4, 6 or 11.
bool kopfseite_ab(std::int32_t z);
// True if a chart-page row comes from row z on before a row of kind 0, 4, 6 or 15.
bool diagrammseite_ab(std::int32_t z);

// A chart row: two free characters, the chart number up to the first ":", the
// part number up to the first "#", then (kind 12) the lines the chart takes.
struct diagrammzeile {
    std::int32_t nummer = 0;
    std::int32_t teil = 0;
    QString zeilen;  // at most 100 characters after "#"
};

// Nothing when ":" or "#" is missing, "#" comes before ":", or a number is not
// a decimal integer.
std::optional<diagrammzeile> lies_diagrammzeile(const QString &s);

// A decimal integer with an optional sign and nothing else around it.
std::optional<std::int32_t> dezimalzahl(const QString &s);

}  // namespace R_puffer
