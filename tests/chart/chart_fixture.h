#pragma once

#include "chart/zeichne.h"
#include "platform/canvas/recording_canvas.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// A freshly reset current chart and a drawing context on a recording canvas
// whose characters are as wide as the font size and twice as high.
class ChartTest : public ::testing::Test {
protected:
    using Art = platform::RecordingCanvas::Art;

    void SetUp() override {
        zeichne::init_graph();
        zeichne::diagr_typ = 0;
        zeichne::deltax = 1;
        zeichne::deltay = 1;
        z = std::make_unique<zeichne::Zeichnung>(cv, platform::TRect{0, 0, 1000, 800},
                                                 platform::TRect{0, 0, 1000, 800}, d);
    }

    // Sets row after row of series 1, 2, ... to the given values.
    void zeilen(std::initializer_list<std::initializer_list<long double>> rows) {
        int i = 0;
        for (const auto &row : rows) {
            ++i;
            int j = 0;
            for (long double v : row)
                d.werte[i].y_wert[++j] = v;
            d.anz_datenreihen = std::max<int>(d.anz_datenreihen, j);
        }
        d.anz_werte = i;
    }

    Typendef::diag_record &d = zeichne::gdaten;
    platform::RecordingCanvas cv;
    std::unique_ptr<zeichne::Zeichnung> z;
};
