#include "pension/r_fill.h"

#include <cstddef>
#include <utility>

namespace R_fill {

namespace {

// A table whose rows are all given, row Lo first.
template <int Lo, typename T, std::size_t N, std::size_t S>
Feld<Feld<T, 1, int(S)>, Lo, Lo + int(N) - 1> zeilen(const T (&w)[N][S]) {
    Feld<Feld<T, 1, int(S)>, Lo, Lo + int(N) - 1> f;
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t k = 0; k < S; ++k) f[Lo + int(i)][1 + int(k)] = w[i][k];
    return f;
}

// A year table of which only some years are known: every other entry holds
// the marker.
template <int Lo, int Hi, typename T>
Feld<T, Lo, Hi> jahre(T marker, std::initializer_list<std::pair<int, T>> bekannt) {
    Feld<T, Lo, Hi> f;
    f.fill(marker);
    for (const auto &[jahr, wert] : bekannt) f[jahr] = wert;
    return f;
}

template <int Lo, int Hi>
Feld<zeile2i, Lo, Hi> jahre2(std::int32_t marker,
                             std::initializer_list<std::pair<int, std::pair<int, int>>> bekannt) {
    Feld<zeile2i, Lo, Hi> f;
    for (auto &z : f) z.fill(marker);
    for (const auto &[jahr, wert] : bekannt) {
        f[jahr][1] = wert.first;
        f[jahr][2] = wert.second;
    }
    return f;
}

// Pensioners by monthly payment in bands of 150 euro, in % (men, women).
// Source: Deutsche Rentenversicherung (Stand 31.12.2016); all rows.
constexpr float sch_neu_werte[11][2] = {
    {0.5F, 0.4F},   {1.0F, 1.9F},   {1.5F, 3.3F},   {3.5F, 7.3F},
    {7.6F, 16.7F},  {13.2F, 26.3F}, {17.2F, 20.4F}, {17.7F, 11.1F},
    {13.7F, 6.2F},  {9.0F, 3.5F},   {15.2F, 3.0F}};
constexpr float sch_alt_werte[11][2] = {
    {7.1F, 6.6F},   {6.1F, 17.2F},  {5.3F, 15.3F},  {5.5F, 12.8F},
    {6.1F, 13.4F},  {7.4F, 12.9F},  {8.4F, 9.3F},   {10.0F, 5.5F},
    {11.4F, 3.2F},  {10.6F, 1.9F},  {22.1F, 1.9F}};

// Pension in % of the last monthly earnings, per earnings band (men, women).
// Source: VDR-Statistik Rentenzugänge 2001 (reduced earning capacity and old
// age) and 2000 (occupational disability); all rows.
constexpr long double verh_em_erwerbsminderung_werte[16][2] = {
    {136.31L, 137.34L}, {106.39L, 80.29L}, {79.73L, 57.4L},   {59.98L, 46.92L},
    {50.83L, 43.7L},    {45.6L, 40.54L},   {38.91L, 34.29L},  {39.21L, 33.81L},
    {35.77L, 32.03L},   {34.04L, 30.97L},  {32.65L, 30.5L},   {31.76L, 29.11L},
    {31.11L, 28.62L},   {31.33L, 27.71L},  {29.8L, 24.59L},   {28.37L, 24.87L}};
constexpr long double verh_em_alter_werte[16][2] = {
    {209.0L, 136.92L}, {130.72L, 84.37L}, {106.15L, 64.21L}, {81.28L, 50.92L},
    {68.05L, 49.01L},  {60.68L, 45.24L},  {55.9L, 40.59L},   {53.05L, 40.07L},
    {50.43L, 38.41L},  {48.19L, 37.48L},  {46.36L, 36.48L},  {44.64L, 35.53L},
    {43.07L, 34.66L},  {42.31L, 33.92L},  {40.14L, 33.14L},  {37.99L, 31.64L}};
constexpr long double verh_em_berufsunfaehigkeit_werte[16][2] = {
    {142.1L, 83.04L},  {73.66L, 51.85L},  {51.64L, 40.29L},  {41.16L, 32.59L},
    {37.57L, 30.98L},  {33.96L, 26.91L},  {32.69L, 23.84L},  {29.28L, 21.0L},
    {27.63L, 19.41L},  {26.75L, 20.26L},  {25.28L, 18.3L},   {24.2L, 19.96L},
    {23.36L, 17.81L},  {21.4L, 11.35L},   {20.47L, 22.16L},  {19.42L, 19.46L}};

// Workers' pensioners by monthly payment in bands of 100 euro, in tenths of a
// percent (men West, women West, men East, women East). Source: Arbeits- und
// Sozialstatistik BMGS, Stand 01.07.2003; all rows.
constexpr std::int32_t anv_werte[21][4] = {
    {9, 33, 0, 2},      {20, 97, 0, 6},     {26, 99, 23, 52},   {26, 96, 2, 42},
    {27, 90, 4, 66},    {28, 100, 9, 124},  {30, 104, 21, 219}, {35, 100, 36, 183},
    {40, 79, 65, 111},  {49, 60, 97, 73},   {64, 45, 122, 49},  {83, 33, 133, 33},
    {97, 22, 133, 21},  {107, 14, 126, 12}, {109, 9, 101, 5},   {107, 4, 71, 2},
    {83, 2, 36, 1},     {43, 1, 13, 0},     {12, 0, 6, 0},      {2, 0, 2, 0},
    {1, 0, 0, 0}};

}  // namespace

const Feld<zeile2s, 1, 11> sch_neu = zeilen<1>(sch_neu_werte);
const Feld<zeile2s, 1, 11> sch_alt = zeilen<1>(sch_alt_werte);
const Feld<zeile2e, 1, 16> verh_em_erwerbsminderung = zeilen<1>(verh_em_erwerbsminderung_werte);
const Feld<zeile2e, 1, 16> verh_em_alter = zeilen<1>(verh_em_alter_werte);
const Feld<zeile2e, 1, 16> verh_em_berufsunfaehigkeit =
    zeilen<1>(verh_em_berufsunfaehigkeit_werte);
const Feld<zeile4i, 1, 21> anv = zeilen<1>(anv_werte);

// Population by sex, in thousands (men, women); from 1991 with
// the new Länder. Source: Arbeits- und Sozialstatistik BMGS. Given: 1975,
// 1990, 1991, 2000; the other 22 years are not known here (-1).
const Feld<zeile2i, 1975, 2000> bev_mw = jahre2<1975, 2000>(
    -1, {{1975, {29524, 32323}}, {1990, {30583, 32671}}, {1991, {38658, 41327}},
         {2000, {40116, 42072}}});

// Net wage and salary sum in % of the gross sum; from 1991 with the new
// Länder. Source: Deutsche Rentenversicherung. Given: 1950, 2000, 2016; the
// other 64 years are not known here (-1).
const Feld<float, 1950, 2016> nettoquote =
    jahre<1950, 2016, float>(-1.0F, {{1950, 87.4F}, {2000, 66.9F}, {2016, 66.3F}});

// Population in thousands; from 1991 with the new Länder.
// Source: Arbeits- und Sozialstatistik BMGS (Stand 01.07.2001), 2001
// provisional. Given: 1960, 1990, 1991, 2001; the other 38 years are not
// known here (-1).
const Feld<std::int32_t, 1960, 2001> bev = jahre<1960, 2001, std::int32_t>(
    -1, {{1960, 55433}, {1990, 63254}, {1991, 79984}, {2001, 82335}});

// Live births minus deaths, in hundreds; negative values are a surplus of
// deaths, so the marker is -11111. From 1990 with the new Länder. Source:
// Arbeits- und Sozialstatistik BMGS, 2000 provisional. Given: 1965, 1973,
// 2000; the other 33 years are not known here.
const Feld<std::int32_t, 1965, 2000> nat = jahre<1965, 2000, std::int32_t>(
    -11111, {{1965, 3667}, {1973, -954}, {2000, -717}});

}  // namespace R_fill
