#include "foundation/typendef.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Typendef {

QString xp_fix_font;
int xp_fix_font_size = 0;
int xp_fix_font_reduce_height = 0;
QString xp_prop_font;
int xp_prop_font_size = 0;
int xp_prop_font_reduce_height = 0;
QString fix_font;
int fix_font_size = 0;
int fix_font_reduce_height = 0;
QString prop_font;
int prop_font_size = 0;
int prop_font_reduce_height = 0;
bool vista_fonts_allowed = true;

prechner rechneraufruf = nullptr;
bool rechner_aktiv = false;
bool modul_solo = false;
ppersoninfo personinfoaufruf = nullptr;
bool personinfo_aktiv = false;
bool return_to_tab = false;
bool return_to_confirm = false;
bool bei_abbr_fragen = false;
bool showfieldnames = false;
bool firstclick_left = false;
bool firstclick_select = false;
bool prot_export = false;

QString abbr_frage;
QString datum_angeben;
QString datum_unzulaessig;
QString datum_mit_monat_jahr_angeben;
QString datum_monat_jahr_unzulaessig;
QString monat_angeben;
QString monat_unzulaessig;
QString tag_monat_angeben;
QString tag_monat_unzulaessig;
QString jahr_angeben;
QString jahr_unzulaessig;
QString jahr_angeben_vor_hochzaehlen;
QString jahr_angeben_vor_runterzaehlen;
QString wert_angeben;
QString combo_wert_unzulaessig;
QString zahlenwert_unzulaessig;
QString etwas_eingeben;

QString ohne_briefkopf_drucker, mit_briefkopf_drucker, verkleinert_drucker, diagramme_drucker,
    listen_drucker;
int ohne_briefkopf_zufuhr = 0, mit_briefkopf_zufuhr = 0, verkleinert_zufuhr = 0,
    diagramme_zufuhr = 0, listen_zufuhr = 0;
QString ohne_briefkopf_schrift, mit_briefkopf_schrift, verkleinert_schrift, diagramme_schrift,
    listen_schrift;
int ohne_briefkopf_groesse = 0, mit_briefkopf_groesse = 0, listen_groesse = 0;
long double ohne_briefkopf_links = 0, mit_briefkopf_links = 0, verkleinert_links = 0,
    diagramme_links = 0, listen_links = 0;
long double ohne_briefkopf_oben = 0, mit_briefkopf_oben = 0, verkleinert_oben = 0,
    diagramme_oben = 0, listen_oben = 0;
long double brkopf_vonlinks = 0, brkopf_vonoben = 0, brkopf_breite = 0, brkopf_hoehe = 0;
long double brkopfmittext_vonlinks = 0, brkopfmittext_vonoben = 0;
int diagramme_farbe_erzwingen = 0;

void choose_fonts(const QStringList &installed_families, int dots_per_inch) {
    xp_fix_font = QStringLiteral("Courier New");
    xp_fix_font_size = 11;
    xp_fix_font_reduce_height = 1;
    xp_prop_font = QStringLiteral("Tahoma");
    xp_prop_font_size = 10;
    xp_prop_font_reduce_height = 0;

    fix_font = QStringLiteral("Consolas");
    fix_font_size = 11;
    fix_font_reduce_height = 2;
    prop_font = QStringLiteral("Segoe UI");
    prop_font_size = 10;
    prop_font_reduce_height = 1;

    if (dots_per_inch == 120) {
        xp_fix_font_size = 9;
        fix_font_size = 9;
        xp_prop_font_size = 8;
        prop_font_size = 8;
    }

    const auto installed = [&](const QString &family) {
        return installed_families.contains(family, Qt::CaseInsensitive);
    };
    if (!installed(fix_font) || !vista_fonts_allowed) {
        fix_font = xp_fix_font;
        fix_font_size = xp_fix_font_size;
        fix_font_reduce_height = xp_fix_font_reduce_height;
    }
    if (!installed(prop_font) || !vista_fonts_allowed) {
        prop_font = xp_prop_font;
        prop_font_size = xp_prop_font_size;
        prop_font_reduce_height = xp_prop_font_reduce_height;
    }
}

void choose_fonts() {
    int dpi = 96;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dpi = int(std::lround(screen->logicalDotsPerInch()));
    choose_fonts(QFontDatabase::families(), dpi);
}

static QString font_names() {
    return QStringLiteral("Nichtproportionalschrift:  ") + fix_font + QChar(13) +
           QStringLiteral("Proportionalschrift:  ") + prop_font;
}

void font_umschalten(bool mit_meldung) {
    const QString vorher = font_names();
    vista_fonts_allowed = !vista_fonts_allowed;
    choose_fonts();
    if (mit_meldung)
        meldung::meldinfo(QStringLiteral("Font-Umschaltung (abhängig von den installierten "
                                         "Schriften)") +
                              QChar(13) + QChar(13) + vorher + QChar(13) + QChar(13) +
                              font_names(),
                          nullptr);
}

void komponenten_neu_zeichnen() {
    for (QWidget *form : QApplication::topLevelWidgets()) {
        for (QObject *component : form->findChildren<QObject *>()) {
            // Controls of a window nested in this one belong to that window.
            const auto *w = qobject_cast<QWidget *>(component);
            if (w && w->window() != form)
                continue;
            if (component->metaObject()->indexOfMethod("font_laden()") >= 0)
                QMetaObject::invokeMethod(component, "font_laden", Qt::DirectConnection);
        }
    }
}

void init() {
    rechneraufruf = nullptr;
    rechner_aktiv = false;
    modul_solo = false;
    personinfoaufruf = nullptr;
    personinfo_aktiv = false;
    return_to_tab = true;
    return_to_confirm = true;
    bei_abbr_fragen = true;
    showfieldnames = false;
    firstclick_left = false;
    firstclick_select = false;
    return_to_confirm = false;

    choose_fonts();
    prot_export = false;

    abbr_frage = QStringLiteral("Wollen Sie wirklich abbrechen?");
    datum_angeben = QStringLiteral("Bitte geben Sie ein Datum an!");
    datum_unzulaessig = QStringLiteral("Das eingegebene Datum ist unzulässig!");
    datum_mit_monat_jahr_angeben =
        QStringLiteral("Bitte geben Sie ein Datum mit Monats- und Jahresangabe an!");
    datum_monat_jahr_unzulaessig =
        QStringLiteral("Das eingegebene Datum mit Monats- und Jahresangabe ist unzulässig!");
    monat_angeben = QStringLiteral("Bitte geben Sie einen Monat an!");
    monat_unzulaessig = QStringLiteral("Der eingegebene Monat ist unzulässig!");
    tag_monat_angeben =
        QStringLiteral("Bitte geben Sie ein Datum mit Tages- und Monatsangabe an!");
    tag_monat_unzulaessig =
        QStringLiteral("Das eingegebene Datum mit Tages- und Monatsangabe ist unzulässig!");
    jahr_angeben = QStringLiteral("Bitte geben Sie ein Jahr an!");
    jahr_unzulaessig = QStringLiteral("Das eingegebene Jahr ist unzulässig!");
    jahr_angeben_vor_hochzaehlen = QStringLiteral(
        "Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die Jahreszahl hochzählen!");
    jahr_angeben_vor_runterzaehlen = QStringLiteral(
        "Bitte geben Sie eine zulässige Jahreszahl an, bevor Sie die Jahreszahl abwärts "
        "zählen!");
    wert_angeben = QStringLiteral("Bitte geben Sie einen Wert an!");
    combo_wert_unzulaessig =
        QStringLiteral("Ihre Eingabe ist unzulässig! Berichtigen Sie Ihre Eingabe oder wählen "
                       "Sie einen Eintrag mit der Maus aus!");
    zahlenwert_unzulaessig = QStringLiteral("Der eingegebene Zahlenwert ist unzulässig!");
    etwas_eingeben = QStringLiteral("Bitte geben Sie in diesem Feld etwas ein!");
}

}  // namespace Typendef
