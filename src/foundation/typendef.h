#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Types and settings shared by the whole system.
namespace Typendef {

// A calendar date of three bytes; all zero is the empty date.
struct datum {
    std::uint8_t tag = 0;   // 1..31
    std::uint8_t mon = 0;   // 1..12
    std::uint8_t jahr = 0;  // year minus 1900
    friend bool operator==(const datum &, const datum &) = default;
};
static_assert(sizeof(datum) == 3);

inline constexpr datum no_datum{0, 0, 0};

// Index 1..12; index 0 unused.
inline const std::array<QString, 13> monat_name = {
    QString(), QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MRZ"),
    QStringLiteral("APR"), QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"),
    QStringLiteral("AUG"), QStringLiteral("SEP"), QStringLiteral("OKT"), QStringLiteral("NOV"),
    QStringLiteral("DEZ")};

}  // namespace Typendef
