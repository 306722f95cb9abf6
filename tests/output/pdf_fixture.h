#pragma once

#include "chart/zeichne.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "output/r_print.h"
#include "output/r_puffer.h"
#include "pension/r_defs.h"

#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The inputs of the document output that a test sets, put back afterwards:
// the buffer, the margins and letterhead settings, the print id and the chart
// stand-ins. Margins start at 2 cm left and top.
class AusgabeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        R_puffer::dr_zeile = 0;
        Typendef::ohne_briefkopf_links = Typendef::mit_briefkopf_links = 2;
        Typendef::ohne_briefkopf_oben = Typendef::mit_briefkopf_oben = 2;
        R_defs::id_ausdruck.clear();
        R_defs::seiten_parameter.kopf_drucken.clear();
        R_defs::sammel = {};
        R_print::briefkopf_text_fettdruck = false;
    }
    void TearDown() override {
        R_puffer::dr_zeile = 0;
        Typendef::ohne_briefkopf_links = alt_.ol;
        Typendef::mit_briefkopf_links = alt_.ml;
        Typendef::ohne_briefkopf_oben = alt_.oo;
        Typendef::mit_briefkopf_oben = alt_.mo;
        Typendef::brkopf_vonlinks = alt_.bl;
        Typendef::brkopf_vonoben = alt_.bo;
        Typendef::brkopf_breite = alt_.bb;
        Typendef::brkopf_hoehe = alt_.bh;
        Typendef::brkopfmittext_vonlinks = alt_.tl;
        Typendef::brkopfmittext_vonoben = alt_.to;
        R_defs::id_ausdruck.clear();
        R_defs::seiten_parameter.kopf_drucken.clear();
        R_defs::sammel = {};
        R_print::briefkopf_text_fettdruck = false;
        diagramm_anbindung::set_zeichnen_ersatz({});
    }

    static void zeilen(const std::vector<std::pair<std::uint8_t, QString>> &z) {
        for (const auto &[art, text] : z)
            R_puffer::put(text, art);
    }

    // A chart stand-in that records the rectangles and styles it is drawn
    // with and paints the rectangle's border red, so that the picture shows.
    struct Gezeichnet {
        std::int32_t diagr_typ;
        platform::TRect komplett, nutz;
        QString stile;
    };
    static QString stile(const Typendef::diag_record &d) {
        return QStringLiteral("hintergrund=%1 farbig=%2 schraffur=%3 erl_breite=%4 dicke=%5 raster=%6,%7 "
                              "muster=%8/%9 achsen=%10 beschr=%11 flaechen_pen=%12 legende=%13 linien=%14 "
                              "x_titel=%15 allg=%16 schrumpfen=%17 erlaeut=%18 titel=%19")
            .arg(d.hintergrund, 0, 16).arg(d.farbig).arg(d.schraffur).arg(d.vorgabe_erl_text_breite).arg(d.dicke)
            .arg(d.raster_laenge).arg(d.raster_strich_laenge).arg(d.muster_mul).arg(d.muster_div)
            .arg(d.achsen_und_raster_dicke).arg(d.achsen_beschr_size).arg(int(d.flaechen_pen_style))
            .arg(d.legende_font_size).arg(d.linien_grafik_dicke).arg(d.x_titel_font_size).arg(d.allg_font_size)
            .arg(d.schriften_schrumpfen_erlaubt).arg(d.erlaeut).arg(d.titel_darstellen);
    }
    std::vector<Gezeichnet> gezeichnet;
    void diagramme_aufzeichnen() {
        diagramm_anbindung::set_zeichnen_ersatz(
            [this](platform::Canvas &cv, const platform::TRect &k, const platform::TRect &n, Typendef::diag_record &d) {
                gezeichnet.push_back({zeichne::diagr_typ, k, n, stile(d)});
                cv.pen.color = 0x0000FF;
                cv.brush.style = platform::BrushStyle::Clear;
                cv.rectangle(k.Left, k.Top, k.Right, k.Bottom);
            });
    }

private:
    struct {
        long double ol = Typendef::ohne_briefkopf_links, ml = Typendef::mit_briefkopf_links,
                    oo = Typendef::ohne_briefkopf_oben, mo = Typendef::mit_briefkopf_oben,
                    bl = Typendef::brkopf_vonlinks, bo = Typendef::brkopf_vonoben, bb = Typendef::brkopf_breite,
                    bh = Typendef::brkopf_hoehe, tl = Typendef::brkopfmittext_vonlinks,
                    to = Typendef::brkopfmittext_vonoben;
    } alt_;
};
