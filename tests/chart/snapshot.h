#pragma once

#include "platform/canvas/recording_canvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// What a drawing did, one readable line per operation, compared with a
// committed text under tests/chart/snapshots. QUARVEL_SNAPSHOTS_SCHREIBEN=1
// writes the texts instead (after a deliberate change of the drawing).
namespace snapshot {

inline QString farbe(std::uint32_t c) { return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0')); }

inline QString punkte(const QVector<QPointF> &pts) {
    QStringList l;
    for (const QPointF &p : pts)
        l << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    return l.join(QLatin1Char(' '));
}

inline QString text(const platform::RecordingCanvas &cv) {
    using Art = platform::RecordingCanvas::Art;
    QStringList zeilen;
    // A run of pixels in one colour (a dotted grid line) is one line.
    int lauf = 0;
    QPointF lauf_anfang, lauf_ende;
    platform::TColor lauf_farbe = 0;
    auto lauf_schliessen = [&] {
        if (lauf > 0)
            zeilen << QStringLiteral("pixels %1 %2..%3 %4")
                          .arg(lauf)
                          .arg(punkte({lauf_anfang}), punkte({lauf_ende}), farbe(lauf_farbe));
        lauf = 0;
    };
    for (const auto &o : cv.ops) {
        if (o.art == Art::Pixel) {
            if (lauf > 0 && o.color != lauf_farbe)
                lauf_schliessen();
            if (lauf == 0) {
                lauf_anfang = o.pts[0];
                lauf_farbe = o.color;
            }
            lauf_ende = o.pts[0];
            ++lauf;
            continue;
        }
        lauf_schliessen();
        const QString stift = QStringLiteral("pen %1/%2/%3").arg(farbe(o.pen.color)).arg(int(o.pen.style)).arg(o.pen.width);
        const QString pinsel = QStringLiteral("brush %1/%2").arg(farbe(o.brush.color)).arg(int(o.brush.style));
        switch (o.art) {
        case Art::Line: zeilen << QStringLiteral("line %1 %2").arg(punkte(o.pts), stift); break;
        case Art::Rectangle: zeilen << QStringLiteral("rect %1 %2 %3").arg(punkte(o.pts), stift, pinsel); break;
        case Art::Polygon: zeilen << QStringLiteral("polygon %1 %2 %3").arg(punkte(o.pts), stift, pinsel); break;
        case Art::Polyline: zeilen << QStringLiteral("polyline %1 %2").arg(punkte(o.pts), stift); break;
        case Art::Pixel: break;
        case Art::Text:
            zeilen << QStringLiteral("text %1 \"%2\" %3 %4%5 colour %6 %7")
                          .arg(punkte(o.pts), QString(o.text).replace(QLatin1Char('\r'), QLatin1String("\\r")),
                               o.font.name)
                          .arg(o.font.size)
                          .arg(o.font.bold() ? QStringLiteral(" bold") : QString())
                          .arg(farbe(o.font.color), pinsel);
            break;
        case Art::Stretch: zeilen << QStringLiteral("picture %1").arg(punkte(o.pts)); break;
        case Art::GpLine: zeilen << QStringLiteral("gp-line %1 %2 w%3").arg(punkte(o.pts), farbe(o.argb)).arg(o.width); break;
        case Art::GpFillPolygon: zeilen << QStringLiteral("gp-fill %1 %2").arg(punkte(o.pts), farbe(o.argb)); break;
        case Art::GpDrawPolygon: zeilen << QStringLiteral("gp-outline %1 %2 w%3").arg(punkte(o.pts), farbe(o.argb)).arg(o.width); break;
        case Art::GpFillPie:
            zeilen << QStringLiteral("gp-pie %1 %2 %3+%4").arg(punkte(o.pts), farbe(o.argb)).arg(o.start).arg(o.sweep);
            break;
        }
    }
    lauf_schliessen();
    return zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

inline QString ordner() { return QString::fromUtf8(QUARVEL_CHART_TESTS) + QStringLiteral("/snapshots"); }

inline void vergleichen(const platform::RecordingCanvas &cv, const QString &name) {
    const QString ist = text(cv);
    QFile f(ordner() + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (qEnvironmentVariableIntValue("QUARVEL_SNAPSHOTS_SCHREIBEN") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ist.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no snapshot " << qPrintable(f.fileName());
    const QString soll = QString::fromUtf8(f.readAll());
    if (soll == ist)
        return;
    const QStringList s = soll.split(QLatin1Char('\n')), i = ist.split(QLatin1Char('\n'));
    for (int n = 0; n < std::max(s.size(), i.size()); ++n)
        if (n >= s.size() || n >= i.size() || s[n] != i[n]) {
            ADD_FAILURE() << qPrintable(name) << " differs from line " << n + 1 << ":\n  expected: "
                          << qPrintable(n < s.size() ? s[n] : QString()) << "\n  actual:   "
                          << qPrintable(n < i.size() ? i[n] : QString());
            return;
        }
}

}  // namespace snapshot
