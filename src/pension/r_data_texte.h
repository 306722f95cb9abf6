#pragma once

#include <QString>
#include <array>

// The fixed texts of the statistics charts (internal to R_data and its tests).
namespace R_data {

struct diagramm_text {
    int nr;
    const char16_t *titel1;
    const char16_t *titel2;  // nullptr: no subtitle
    int reihen;              // number of series
    std::array<const char16_t *, 6> legend;
    const char16_t *suff;    // nullptr: suffixes and decimals as the reset left them
    const char16_t *suff_anzeige;
    int nachkomma;
};

struct erlaeuterung {
    int nr;
    const char16_t *text;
};

extern const char16_t *const quoten_titel[6];

// nullptr for a number without a statistics chart.
const diagramm_text *text_zu(int nr);
QString erlaeuterung_zu(int nr);

}  // namespace R_data
