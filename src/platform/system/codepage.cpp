#include "platform/system/codepage.h"

#include <QList>
#include <array>

namespace Codepage {

namespace {

// The characters of bytes 0x80..0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> oberhalb_7f = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byte_von(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < oberhalb_7f.size(); ++i)
        if (oberhalb_7f[i] != 0 && oberhalb_7f[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QByteArray ansi(const QString &s) {
    QByteArray r;
    r.reserve(s.size());
    for (char32_t c : s.toUcs4())
        r.append(byte_von(c));
    return r;
}

}  // namespace Codepage
