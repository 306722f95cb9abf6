#include "output/r_puffer.h"

#include <algorithm>
#include <limits>

namespace R_puffer {

namespace {

// 7050 rows are too large for the stack of a test and are better made once.
output_array &neuer_puffer() { return *new output_array(); }

bool eines_von(std::uint8_t k, std::initializer_list<std::uint8_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

bool suche(std::int32_t z, std::uint8_t gesucht, std::initializer_list<std::uint8_t> ende) {
    const int bis = zeilen_im_puffer();
    for (int i = std::max(z, 1); i <= bis; ++i) {
        const std::uint8_t k = outpt.feld[i].kennzeichen;
        if (k == gesucht)
            return true;
        if (eines_von(k, ende))
            return false;
    }
    return false;
}

}  // namespace

output_array &outpt = neuer_puffer();
output_array &scr_outp = neuer_puffer();
std::int32_t dr_zeile = 0;

const QString abbruch_text =
    QStringLiteral("Abbruch des Ausdruckes/der Anzeige, da mehr als 7048 Zeilen Text!");

bool ist_steuerzeichen(QChar c) {
    switch (c.unicode()) {
    case 1: case 2: case 3: case 5: case 6: case 10: case 11: case 16: case 17: case 30: case 31:
        return true;
    default:
        return false;
    }
}

QString ohne_steuerzeichen(const QString &s) {
    QString t;
    t.reserve(s.size());
    for (QChar c : s)
        if (!ist_steuerzeichen(c))
            t.append(c);
    return t;
}

// The count goes on past the last row so that readers see that rows were
// lost; it stops at the integer maximum instead of wrapping into negative rows.
void put(const QString &s, std::uint8_t kennziffer) {
    if (dr_zeile < std::numeric_limits<std::int32_t>::max())
        ++dr_zeile;
    if (dr_zeile < 1 || dr_zeile >= max_zeilen)
        return;
    output_zeile &z = outpt.feld[dr_zeile];
    if (dr_zeile == letzte_zeile) {
        z.daten = abbruch_text;
        z.kennzeichen = zeile_text;
    } else {
        z.daten = s;
        z.kennzeichen = kennziffer;
    }
}

int zeilen_im_puffer() { return std::clamp(dr_zeile, 0, letzte_zeile); }

bool kopfseite_ab(std::int32_t z) {
    return suche(z, zeile_briefkopf, {zeile_text, zeile_nicht_textdatei, zeile_seitenumbruch, zeile_diagrammseite});
}

bool diagrammseite_ab(std::int32_t z) {
    return suche(z, zeile_diagrammseite, {zeile_text, zeile_nicht_textdatei, zeile_seitenumbruch, zeile_briefkopf});
}

std::optional<std::int32_t> dezimalzahl(const QString &s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    if (i == s.size())
        return std::nullopt;
    for (qsizetype j = i; j < s.size(); ++j)
        if (s[j] < u'0' || s[j] > u'9')
            return std::nullopt;
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<diagrammzeile> lies_diagrammzeile(const QString &s) {
    const qsizetype k = s.indexOf(u':');
    const qsizetype e = s.indexOf(u'#');
    if (k < 0 || e < 0 || e < k)
        return std::nullopt;
    // 0-based: the number runs from index 2 up to the ":".
    const auto nummer = dezimalzahl(k > 2 ? s.mid(2, k - 2) : QString());
    const auto teil = dezimalzahl(s.mid(k + 1, e - k - 1));
    if (!nummer || !teil)
        return std::nullopt;
    return diagrammzeile{*nummer, *teil, s.mid(e + 1, 100)};
}

}  // namespace R_puffer
