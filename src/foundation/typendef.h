#pragma once

#include "foundation/meldung.h"

#include <QString>
#include <QStringList>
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

inline const QString digits = QStringLiteral("0123456789");

inline constexpr int mrSave = 24;
inline constexpr int mrSaveCopy = 25;
inline constexpr int mrDiscard = 26;
inline constexpr int mrDiscardInput = 27;
inline constexpr int mrMin = 28;
inline constexpr int mrCut = 29;
inline constexpr int mrCorrect = 30;
inline constexpr meldung::TMsgDlgButtons mbyesno{meldung::mbYes, meldung::mbNo};

inline constexpr int max_werte = 500;
inline constexpr int max_datenreihen = 25;

// Fonts: a fixed-pitch and a proportional family, each with an older fallback
// (the xp_ ones). Sizes in points; _reduce_height in pixels that input fields
// take off their height for that font.
extern QString xp_fix_font;
extern int xp_fix_font_size;
extern int xp_fix_font_reduce_height;
extern QString xp_prop_font;
extern int xp_prop_font_size;
extern int xp_prop_font_reduce_height;
extern QString fix_font;
extern int fix_font_size;
extern int fix_font_reduce_height;
extern QString prop_font;
extern int prop_font_size;
extern int prop_font_reduce_height;
extern bool vista_fonts_allowed;

// Hooks for F6 (calculator) and F7 (person information); null when unassigned.
using prechner = void (*)(QString &wert, const QString &maske);
using ppersoninfo = void (*)(bool);

extern prechner rechneraufruf;
extern bool rechner_aktiv;
extern bool modul_solo;
extern ppersoninfo personinfoaufruf;
extern bool personinfo_aktiv;
extern bool return_to_tab;
extern bool return_to_confirm;
extern bool bei_abbr_fragen;
extern bool showfieldnames;
extern bool firstclick_left;
extern bool firstclick_select;
extern bool prot_export;  // step logs of the spreadsheet layer and the document output

extern QString abbr_frage;
extern QString datum_angeben;
extern QString datum_unzulaessig;
extern QString datum_mit_monat_jahr_angeben;
extern QString datum_monat_jahr_unzulaessig;
extern QString monat_angeben;
extern QString monat_unzulaessig;
extern QString tag_monat_angeben;
extern QString tag_monat_unzulaessig;
extern QString jahr_angeben;
extern QString jahr_unzulaessig;
extern QString jahr_angeben_vor_hochzaehlen;
extern QString jahr_angeben_vor_runterzaehlen;
extern QString wert_angeben;
extern QString combo_wert_unzulaessig;
extern QString zahlenwert_unzulaessig;
extern QString etwas_eingeben;

// Print settings per page kind, set by the embedding application: printer
// names, paper bins, font names and sizes (points), margins in centimetres.
extern QString ohne_briefkopf_drucker, mit_briefkopf_drucker, verkleinert_drucker,
    diagramme_drucker, listen_drucker;
extern int ohne_briefkopf_zufuhr, mit_briefkopf_zufuhr, verkleinert_zufuhr, diagramme_zufuhr,
    listen_zufuhr;
extern QString ohne_briefkopf_schrift, mit_briefkopf_schrift, verkleinert_schrift,
    diagramme_schrift, listen_schrift;
extern int ohne_briefkopf_groesse, mit_briefkopf_groesse, listen_groesse;
extern long double ohne_briefkopf_links, mit_briefkopf_links, verkleinert_links, diagramme_links,
    listen_links;
extern long double ohne_briefkopf_oben, mit_briefkopf_oben, verkleinert_oben, diagramme_oben,
    listen_oben;
// Letterhead picture and letterhead text position, centimetres.
extern long double brkopf_vonlinks, brkopf_vonoben, brkopf_breite, brkopf_hoehe;
extern long double brkopfmittext_vonlinks, brkopfmittext_vonoben;
extern int diagramme_farbe_erzwingen;  // 1: charts always in colour

void choose_fonts();
// The choice for a given set of installed families and screen density.
void choose_fonts(const QStringList &installed_families, int dots_per_inch);

// Switches between the preferred and the fallback fonts.
void font_umschalten(bool mit_meldung);

// Makes every control on every window re-apply the current fonts through its
// font_laden slot.
void komponenten_neu_zeichnen();

void init();

}  // namespace Typendef
