#include "chart/nachrichten.h"
#include "chart/zeichne.h"
#include "foundation/meldung.h"
#include "foundation/string_f.h"
#include "platform/canvas/painter_canvas.h"
#include "platform/system/clipboard.h"

#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zeichne {

using platform::clBlack;

namespace {

long double log2_oder_0(long double v) { return v > 0 ? std::log(v) / std::log(2.0L) : 0; }

// The value axis cannot start at 0: the record says so, a chart window hides
// its two buttons.
void ab0_sperren(diag_record &d, QWidget *yab0_an, QWidget *yab0_aus) {
    d.ab0_erlaubt = false;
    if (yab0_an)
        yab0_an->setVisible(false);
    if (yab0_aus)
        yab0_aus->setVisible(false);
}

// Free; held for a chart that is being filled or styled; drawing.
enum class Marke { frei, gehalten, zeichnet };
Marke zeichenmarke = Marke::frei;

// The mark of a running drawing for the length of one, under a holder or
// on its own.
class Laufmarke {
public:
    Laufmarke() : vorher_(zeichenmarke) {
        if (zeichenmarke == Marke::zeichnet)
            throw EZeichnungLaeuft();
        zeichenmarke = Marke::zeichnet;
    }
    ~Laufmarke() { zeichenmarke = vorher_; }
    Laufmarke(const Laufmarke &) = delete;
    Laufmarke &operator=(const Laufmarke &) = delete;

private:
    Marke vorher_;
};

}  // namespace

EZeichnungLaeuft::EZeichnungLaeuft()
    : std::runtime_error(
          QStringLiteral("Interner Fehler! Eine Grafik wird schon gezeichnet; eine zweite kann erst danach "
                         "gezeichnet werden.")
              .toStdString()) {}

QString EZeichnungLaeuft::meldung() const { return QString::fromUtf8(what()); }

Zeichenrecht::Zeichenrecht() {
    if (zeichenmarke != Marke::frei)
        throw EZeichnungLaeuft();
    zeichenmarke = Marke::gehalten;
}

Zeichenrecht::~Zeichenrecht() { zeichenmarke = Marke::frei; }

void Zeichnung::daten_reihen_diagramm() {
    diag_record &d = daten;
    bestimme_min_max(min_wert, max_wert, x_max_wert);
    if (d.letzte_grau) {
        max_wert *= 1.05L;
        x_max_wert *= 1.05L;
    }
    nachrichten_verarbeiten();
    bestimme_achsen_schrittweite(schritt_y, min_y_achse, max_y_achse, diff_y_achse, min_wert, max_wert);
    nachrichten_verarbeiten();
    if (x_max_wert > 0) {
        bestimme_x_achsen_schrittweite(schritt_x_punkt, max_x_achse, x_max_wert);
    } else {
        schritt_x_punkt = 0;
        max_x_achse = 0;
    }

    // The scaling keeps a logarithmic axis above 0.
    long double log_min = 0, log_max = 0;
    if (d.logarith) {
        log_min = log2_oder_0(min_y_achse);
        log_max = log2_oder_0(max_y_achse);
    }
    const long double log_diff = log_max - log_min;

    nachrichten_verarbeiten();
    bestimme_erl_rechteck(erl_zwischen, erl_text_breite, erl_text_hoehe, erl_x, erl_y, erl_rand_x, erl_rand_y,
                          erl_maxlaenge_vor_tab, erl_breiteste_zahl, erl_breiteste_zahl_mit_rest_der_zeile);
    diag_x = erl_x + erl_text_breite + 3 * erl_rand_x;
    if (erl_x == 0)
        diag_x += nutzrect.Left;

    nachkomma = achsen_nachkomma(schritt_y);

    nachrichten_verarbeiten();
    bestimme_beschr_breite(beschr_y_text_breite, beschr_y_tick_breite, beschr_y_abstand_text_tick_breite,
                           beschr_y_sicherheitsrand, ueberstand_hoechste_y_beschr, min_y_achse, max_y_achse,
                           nachkomma, d.suff);
    beschr_y_gesamt_breite = beschr_y_text_breite + beschr_y_tick_breite + beschr_y_abstand_text_tick_breite +
                             beschr_y_sicherheitsrand;

    int diag_innen_breite = nutzrect.Right - diag_x - beschr_y_gesamt_breite;
    if (d.linke_y_achse)
        diag_innen_breite -= beschr_y_gesamt_breite;

    int abstand_zur_achse = cv.text_width(d.werte[1].x_wert) / 2 + 2;
    int schritt_x = 0, frei = 0;
    if (x_max_wert > 0) {
        abstand_zur_achse = 0;
    } else {
        ermittle_freiraum(schritt_x, frei, abstand_zur_achse, diag_innen_breite);
        diag_innen_breite -= 2 * frei;
    }

    int hoehe_legende = 0, breite_legende = 0, legende_y_rand = 0, legende_zeilen_hoehe = 0;
    int legende_breitester = 0, anz_vert = 0, anz_horiz = 0;
    nachrichten_verarbeiten();
    bestimme_legende(hoehe_legende, breite_legende, legende_y_rand, legende_zeilen_hoehe, legende_breitester,
                     anz_vert, anz_horiz, diag_innen_breite);
    const int gesamt_legende_hoehe = hoehe_legende + 2 * legende_y_rand;

    int beschr_x_text_hoehe = 0, beschr_x_zeilen = 0, beschr_x_tick_hoehe = 0;
    int beschr_x_abstand_text_tick_hoehe = 0;
    nachrichten_verarbeiten();
    bestimme_beschr_hoehe(beschr_x_text_hoehe, beschr_x_zeilen, beschr_x_tick_hoehe,
                          beschr_x_abstand_text_tick_hoehe, x_max_wert);
    const int beschr_x_gesamt_hoehe =
        beschr_x_zeilen * beschr_x_text_hoehe + beschr_x_tick_hoehe + beschr_x_abstand_text_tick_hoehe;

    int titel_x_gesamt_hoehe = 0, titel_x_breite = 0;
    nachrichten_verarbeiten();
    bestimme_titel_x(titel_x_gesamt_hoehe, titel_x_breite);

    start_x = diag_x + frei + (d.linke_y_achse ? beschr_y_gesamt_breite : 0);
    start_y = nutzrect.Bottom - beschr_x_gesamt_hoehe - titel_x_gesamt_hoehe - gesamt_legende_hoehe;
    const int titel_x_x = start_x + (diag_innen_breite - titel_x_breite) / 2;
    const int titel_x_y = start_y + beschr_x_gesamt_hoehe;
    const int legende_x = start_x + (diag_innen_breite - breite_legende) / 2;
    const int legende_y = nutzrect.Bottom - hoehe_legende - legende_y_rand;

    nachrichten_verarbeiten();
    bestimme_titel(titel_hoehe, titel_breite, titel_x, titel_y, titel_x1, titel_y1, titel1_font_size, titel_x2,
                   titel_y2, titel2_font_size, gesamt_titel_hoehe, diag_innen_breite, start_x);
    const int diag_innen_hoehe = nutzrect.Bottom - nutzrect.Top - gesamt_titel_hoehe -
                                 ueberstand_hoechste_y_beschr - beschr_x_gesamt_hoehe - titel_x_gesamt_hoehe -
                                 gesamt_legende_hoehe;

    if (min_wert < 0.000001L)
        ab0_sperren(d, yab0_an, yab0_aus);

    init_stile_farben_canvas();
    ursprung_y = start_y;
    if (!d.logarith && min_y_achse < 0)
        ursprung_y += pixel(diag_innen_hoehe * min_y_achse / diff_y_achse);

    nachrichten_verarbeiten();
    achsen_zeichnen(start_x, start_y, ursprung_y, diag_innen_hoehe, diag_innen_breite);
    if (d.hintergrund_y_zeigen)
        zeichne_hintergrundreihe(start_x, start_y, ursprung_y, schritt_x, abstand_zur_achse, diag_innen_hoehe,
                                 min_y_achse, diff_y_achse, log_min, log_diff);
    nachrichten_verarbeiten();
    zeichne_y_beschrift_und_raster(start_x, start_y, beschr_y_text_breite, beschr_y_tick_breite,
                                   beschr_y_abstand_text_tick_breite, diag_innen_hoehe, diag_innen_breite,
                                   nachkomma, min_wert, max_wert, min_y_achse, diff_y_achse, schritt_y, log_min,
                                   log_diff, true, true, d.suff);
    nachrichten_verarbeiten();
    zeichne_x_beschrift_und_raster(start_x, start_y, abstand_zur_achse, diag_innen_hoehe, diag_innen_breite,
                                   beschr_x_tick_hoehe, beschr_x_abstand_text_tick_hoehe, schritt_x,
                                   schritt_x_punkt, max_x_achse);
    if (d.art == diag_typ::flaeche)
        cv.pen.style = d.flaechen_pen_style;
    nachrichten_verarbeiten();
    zeichne_datenreihen(start_x, start_y, ursprung_y, schritt_x, abstand_zur_achse, diag_innen_hoehe,
                        diag_innen_breite, min_y_achse, diff_y_achse, log_min, log_diff);
    setze_hintergrund_etc();
    nachrichten_verarbeiten();
    if (d.titel_darstellen)
        zeichne_haupt_titel(titel_x, titel_y, titel_breite, titel_hoehe, titel_x1, titel_y1, titel_x2, titel_y2,
                            titel1_font_size, titel2_font_size);
    if (!d.x_titel.isEmpty())
        zeichne_x_titel(titel_x_x, titel_x_y);
    nachrichten_verarbeiten();
    if (d.anz_legend_effektiv > 0)
        zeichne_legende(legende_x, legende_y, legende_y_rand, breite_legende, hoehe_legende, anz_horiz, anz_vert,
                        legende_breitester, legende_zeilen_hoehe);
    nachrichten_verarbeiten();
    if (d.senkrechte > 0)
        zeichne_senkrechte(start_x, start_y, schritt_x, abstand_zur_achse, diag_innen_hoehe);
    nachrichten_verarbeiten();
    if (d.erlaeut)
        zeichne_erlaeut(erl_x, erl_y, erl_rand_x, erl_rand_y, erl_text_breite, erl_text_hoehe, erl_zwischen,
                        erl_maxlaenge_vor_tab, erl_breiteste_zahl, erl_breiteste_zahl_mit_rest_der_zeile);
}

void Zeichnung::querbalken_diagramm() {
    diag_record &d = daten;
    bestimme_min_max(min_wert, max_wert, x_max_wert);

    int beschr_x_text_breite = 0, beschr_x_tick_breite = 0, beschr_x_abstand_text_tick_breite = 0;
    int beschr_x_sicherheitsrand = 0, beschr_x_gesamt_breite = 0, diag_innen_breite = 0;
    int beschr_max_y_breite = 0;
    for (;;) {
        nachrichten_verarbeiten();
        bestimme_achsen_schrittweite(schritt_y, min_y_achse, max_y_achse, diff_y_achse, min_wert, max_wert);
        nachkomma = achsen_nachkomma(schritt_y);

        nachrichten_verarbeiten();
        bestimme_erl_rechteck(erl_zwischen, erl_text_breite, erl_text_hoehe, erl_x, erl_y, erl_rand_x,
                              erl_rand_y, erl_maxlaenge_vor_tab, erl_breiteste_zahl,
                              erl_breiteste_zahl_mit_rest_der_zeile);
        diag_x = erl_x + erl_text_breite + 3 * erl_rand_x;
        if (erl_x == 0)
            diag_x += nutzrect.Left;

        bestimme_quer_beschr_breite(beschr_x_text_breite, beschr_x_tick_breite, beschr_x_abstand_text_tick_breite,
                                    beschr_x_sicherheitsrand);
        beschr_x_gesamt_breite = beschr_x_text_breite + beschr_x_tick_breite + beschr_x_abstand_text_tick_breite +
                                 beschr_x_sicherheitsrand;

        nachrichten_verarbeiten();
        beschr_max_y_breite =
            cv.text_width(String_f::trim(String_f::mk_beschrift(max_y_achse, nachkomma, d.suff)));
        diag_innen_breite = nutzrect.Right - diag_x - beschr_x_gesamt_breite - beschr_max_y_breite / 2 - 4;

        // Fewer value steps while a label is wider than one step; one step
        // over the whole axis is the least there is.
        const long double schritt_pixel = diag_innen_breite / diff_y_achse * schritt_y;
        if (schritt_pixel < beschr_max_y_breite + 2 && d.y_teiler > 1) {
            d.y_teiler = std::max(d.y_teiler / 2, 1);
            continue;
        }
        break;
    }

    int hoehe_legende = 0, breite_legende = 0, legende_y_rand = 0, legende_zeilen_hoehe = 0;
    int legende_breitester = 0, anz_vert = 0, anz_horiz = 0;
    nachrichten_verarbeiten();
    bestimme_legende(hoehe_legende, breite_legende, legende_y_rand, legende_zeilen_hoehe, legende_breitester,
                     anz_vert, anz_horiz, diag_innen_breite);
    const int gesamt_legende_hoehe = hoehe_legende + 2 * legende_y_rand;

    int beschr_y_text_hoehe = 0, beschr_zeilen = 0, beschr_y_tick_hoehe = 0, beschr_y_abstand_text_tick_hoehe = 0;
    nachrichten_verarbeiten();
    bestimme_beschr_hoehe_quer(beschr_y_text_hoehe, beschr_zeilen, beschr_y_tick_hoehe,
                               beschr_y_abstand_text_tick_hoehe);
    const int beschr_y_gesamt_hoehe =
        beschr_zeilen * beschr_y_text_hoehe + beschr_y_tick_hoehe + beschr_y_abstand_text_tick_hoehe;

    int abstand_zur_achse = (beschr_zeilen * beschr_y_text_hoehe) / 2 + 1;
    start_x = diag_x + beschr_x_gesamt_breite;
    const int legende_x = start_x + diag_innen_breite / 2 - breite_legende / 2;
    const int legende_y = nutzrect.Bottom - hoehe_legende - legende_y_rand;

    nachrichten_verarbeiten();
    bestimme_titel(titel_hoehe, titel_breite, titel_x, titel_y, titel_x1, titel_y1, titel1_font_size, titel_x2,
                   titel_y2, titel2_font_size, gesamt_titel_hoehe, diag_innen_breite, start_x);
    int diag_innen_hoehe = nutzrect.Bottom - nutzrect.Top - gesamt_titel_hoehe - 2 * beschr_y_gesamt_hoehe -
                           gesamt_legende_hoehe;

    int schritt_x = 0, frei = 0;
    ermittle_freiraum_quer(schritt_x, frei, abstand_zur_achse, diag_innen_hoehe);
    diag_innen_hoehe -= 2 * frei;
    start_y = nutzrect.Bottom - frei - beschr_y_gesamt_hoehe - gesamt_legende_hoehe;

    if (min_wert < 0.000001L)
        ab0_sperren(d, yab0_an, yab0_aus);

    init_stile_farben_canvas();
    ursprung_y = start_y;

    nachrichten_verarbeiten();
    achsen_zeichnen_quer(start_x, start_y, ursprung_y, diag_innen_hoehe, diag_innen_breite);
    nachrichten_verarbeiten();
    zeichne_y_beschrift_und_raster_quer(start_x, start_y, beschr_y_text_hoehe, beschr_y_tick_hoehe,
                                        beschr_y_abstand_text_tick_hoehe, diag_innen_hoehe, diag_innen_breite,
                                        nachkomma, min_wert, max_wert, min_y_achse, diff_y_achse, schritt_y, true,
                                        true, d.suff);
    nachrichten_verarbeiten();
    zeichne_x_beschrift_und_raster_quer(start_x, start_y, abstand_zur_achse, diag_innen_hoehe, diag_innen_breite,
                                        beschr_x_tick_breite, beschr_x_abstand_text_tick_breite,
                                        beschr_x_text_breite, schritt_x);
    nachrichten_verarbeiten();
    zeichne_datenreihen_quer(start_x, start_y, ursprung_y, schritt_x, abstand_zur_achse, diag_innen_breite,
                             min_y_achse, diff_y_achse);
    setze_hintergrund_etc();
    nachrichten_verarbeiten();
    if (d.titel_darstellen)
        zeichne_haupt_titel(titel_x, titel_y, titel_breite, titel_hoehe, titel_x1, titel_y1, titel_x2, titel_y2,
                            titel1_font_size, titel2_font_size);
    nachrichten_verarbeiten();
    if (d.anz_legend_effektiv > 0)
        zeichne_legende(legende_x, legende_y, legende_y_rand, breite_legende, hoehe_legende, anz_horiz, anz_vert,
                        legende_breitester, legende_zeilen_hoehe);
    nachrichten_verarbeiten();
    if (d.erlaeut)
        zeichne_erlaeut(erl_x, erl_y, erl_rand_x, erl_rand_y, erl_text_breite, erl_text_hoehe, erl_zwischen,
                        erl_maxlaenge_vor_tab, erl_breiteste_zahl, erl_breiteste_zahl_mit_rest_der_zeile);
}

void draw_graph(platform::Canvas &cv, const TRect &komplettrect, const TRect &nutzrect, diag_record &daten,
                QWidget *yab0_an, QWidget *yab0_aus) {
    const Laufmarke laeuft;
    nachrichten_verarbeiten();

    Zeichnung z(cv, komplettrect, nutzrect, daten, yab0_an, yab0_aus);
    z.gprectf = cv.gp_visible_clip_bounds();
    z.cvcliprect = cv.clip_rect();
    // Nothing visible: nothing to draw, and no scale between the two.
    if (z.gprectf.width() <= 0 || z.gprectf.height() <= 0 || z.cvcliprect.Width() <= 0 ||
        z.cvcliprect.Height() <= 0)
        return;
    deltax = z.cvcliprect.Width() / static_cast<long double>(z.gprectf.width());
    deltay = z.cvcliprect.Height() / static_cast<long double>(z.gprectf.height());

    z.gdip_pen = GpPen{0xFF000000, 1.0};

    cv.font.size = daten.allg_font_size;
    daten.linien_grafik_dicke = cv.text_height(QStringLiteral("1")) / 3;

    if (diagr_typ == 907 || diagr_typ == 999)
        for (int n = 1; n <= Typendef::max_werte; ++n)
            for (int i = 1; i <= Typendef::max_datenreihen; ++i)
                balk[n][i] = Typendef::balk_rect{};

    switch (daten.art) {
    case diag_typ::einbalken: z.einbalken_diagramm(); break;
    case diag_typ::querbalken: z.querbalken_diagramm(); break;
    default: z.daten_reihen_diagramm(); break;
    }
}

namespace {

// The print styles of a clipboard bitmap; q halves what scales with the size.
void druckstile(diag_record &d, platform::Canvas &cv, int q) {
    d.farbig = true;
    d.hintergrund = platform::clWhite;
    d.raster_laenge = 21 / q;
    d.raster_strich_laenge = 9 / q;
    d.muster_mul = 1;
    d.muster_div = 1;
    d.dicke = 3;
    d.achsen_und_raster_dicke = 2;
    d.achsen_beschr_size = 36 / q;
    d.flaechen_pen_style = PenStyle::Solid;
    d.legende_font_size = 36 / q;
    d.linien_grafik_dicke = 32 / q;
    d.x_titel_font_size = 32 / q;
    d.allg_font_size = 32 / q;
    // In the canvas's own face: the face is set only afterwards.
    cv.font.size = d.allg_font_size;
    d.vorgabe_erl_text_breite = cv.text_width(String_f::mkchar(u'X', 25));
    d.schriften_schrumpfen_erlaubt = true;
}

}  // namespace

namespace {

// Memory of clipboard bitmaps, kept for the next one: a new 39 MB bitmap per
// chart costs more in page faults than the drawing. One is kept: the
// clipboard holds the last bitmap while the next is drawn into the one kept.
// The store is never torn down, as an image may outlive every static object.
struct Bildblock {
    std::size_t groesse;
    void *daten;
};

// The block let go of last is kept.
struct Bildspeicher {
    std::mutex m;
    Bildblock behalten{0, nullptr};
};

Bildspeicher &bildspeicher() {
    static auto *s = new Bildspeicher;
    return *s;
}

void bildblock_zurueck(void *info) {
    auto *b = static_cast<Bildblock *>(info);
    Bildspeicher &s = bildspeicher();
    {
        const std::lock_guard<std::mutex> sperre(s.m);
        std::swap(s.behalten, *b);
    }
    std::free(b->daten);
    delete b;
}

// A white RGB32 bitmap (the painter draws it several times faster than
// 24-bit RGB888), in kept memory when there is a block of its size.
QImage weisses_bild(int breite, int hoehe) {
    const std::size_t zeile = std::size_t(breite) * 4;
    const std::size_t groesse = zeile * std::size_t(hoehe);
    void *daten = nullptr;
    {
        Bildspeicher &s = bildspeicher();
        const std::lock_guard<std::mutex> sperre(s.m);
        if (s.behalten.daten && s.behalten.groesse == groesse) {
            daten = s.behalten.daten;
            s.behalten = {0, nullptr};
        }
    }
    if (!daten)
        daten = std::malloc(groesse);
    if (!daten) {
        QImage bild(breite, hoehe, QImage::Format_RGB32);
        bild.fill(Qt::white);
        return bild;
    }
    // 0xFFFFFFFF is white in RGB32; the C library's fill of a large block
    // does not read the memory first.
    std::memset(daten, 0xFF, groesse);
    return QImage(static_cast<uchar *>(daten), breite, hoehe, qsizetype(zeile), QImage::Format_RGB32,
                  bildblock_zurueck, new Bildblock{groesse, daten});
}

}  // namespace

QImage bitmap_optimiert_fuer_clipboard_zeichnen(diag_record &daten, bool querformat, bool geringe_qualitaet) {
    const int q = geringe_qualitaet ? 2 : 1;
    const int bildschirm_b = (querformat ? 1200 : 900) / q;
    const int bildschirm_h = (querformat ? 900 : 1200) / q;
    const int b_wmf = 3 * bildschirm_b, h_wmf = 3 * bildschirm_h;

    // Before the print styles are written: a refused drawing changes nothing.
    std::optional<Zeichenrecht> eigenes;
    if (zeichenmarke != Marke::gehalten)
        eigenes.emplace();  // raises EZeichnungLaeuft while a chart draws
    QImage bild = weisses_bild(b_wmf, h_wmf);
    {
        platform::PainterCanvas cv(bild);
        druckstile(daten, cv, q);
        cv.font.name = QStringLiteral("Arial");
        cv.font.style = 0;
        cv.pen.color = clBlack;
        cv.brush.color = 0xC0C0C0;
        const TRect r{0, 0, b_wmf - 1, h_wmf - 1};
        draw_graph(cv, r, r, daten, nullptr, nullptr);
    }
    return bild;
}

bool bitmap_optimiert_fuer_clipboard_zeichnen_und_kopieren(diag_record &daten, bool querformat,
                                                           bool geringe_qualitaet) {
    const QImage bild = bitmap_optimiert_fuer_clipboard_zeichnen(daten, querformat, geringe_qualitaet);
    bool ok = true;
    bool nochmal = false;
    do {
        ok = true;
        nochmal = false;
        try {
            Clipboard::assign(bild);
        } catch (const std::exception &e) {
            // Whatever went wrong, the user may try again.
            qWarning("Zwischenablage: %s", e.what());
            ok = false;
            nochmal = meldung::Meld(QStringLiteral("Die Zwischenablage konnte nicht geöffnet werden!\r\r"
                                                   "Wollen Sie es nochmal versuchen?"),
                                    meldung::mtConfirmation, {meldung::mbYes, meldung::mbNo}, 0,
                                    meldung::ModalResults[meldung::mbNo], nullptr) ==
                      meldung::ModalResults[meldung::mbYes];
        }
    } while (nochmal);
    return ok;
}

}  // namespace zeichne
