/*
 * Provides the helpers the two Excel back-ends share: looking up the wrapper objects, building
 * ranges, setting range properties by dispatch id, preparing text and formulas for Excel,
 * measuring the screen and fonts, and finding Excel's localized function names. The look-ups throw
 * Automation::Error naming the calling module when a pointer is null. As a result every writer
 * fails the same way before init or after a disconnect.
 */
#include "sheet/excel_common.h"

#include "platform/automation/automation.h"
#include "platform/excel/excel_server.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <stdexcept>

namespace excel_common {

using Automation::Variant;
using namespace com_calc;

const TExcelWorksheet &worksheet(const TExcelWorksheet *main, const TExcelWorksheet *second,
                                 TUsedSheet used_sheet, const char *unit) {
    const TExcelWorksheet *ws = used_sheet == main_sheet ? main : second;
    if (!ws)
        throw Automation::Error(QString::fromLatin1(unit), QStringLiteral("TExcelWorksheet"),
                                QStringLiteral("kein Excel-Arbeitsblatt vorhanden"));
    return *ws;
}

Variant range(const TExcelWorksheet &ws, const QString &from, const QString &to) {
    return ws.Range(from, to);
}

void put(const Variant &range, int dispid, const Variant &value) {
    Automation::call(range, Automation::CallKind::Put, Automation::Member(dispid), {value});
}

QString text_cell_value(const QString &textwert) {
    QString text = textwert;
    // Only a text of two or more characters is changed: "'abc" is sent as "''abc", while a lone
    // "'" is sent unchanged.
    if (text.size() > 1 && text.startsWith(QLatin1Char('\'')))
        text.prepend(QLatin1Char('\''));
    return text;
}

QString english_formula(const QString &formel) {
    QString f = formel;
    // Every occurrence is replaced, e.g. with ";" as separator "=round(b2;0)" becomes
    // "=round(b2,0)". With "," the formula is returned unchanged.
    if (com_calc::parameter_trennstring != QLatin1String(","))
        f.replace(com_calc::parameter_trennstring, QStringLiteral(","));
    return f;
}

TExcelApplication &application(TExcelApplication *app, const char *unit) {
    if (!app)
        throw Automation::Error(QString::fromLatin1(unit), QStringLiteral("TExcelApplication"),
                                QStringLiteral("keine Excel-Anwendung vorhanden"));
    return *app;
}

double screen_pixels_per_inch() {
    // Falls back to 96 when the program runs without a GUI application or without a primary
    // screen.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInch();
    return 96;
}

int width_of_one(const QString &font_name, int size_points) {
    // QFont and QFontMetrics need a GUI application, so without one, or without a screen, this
    // throws instead of measuring.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        throw std::runtime_error("kein Bildschirm");
    QFont font(font_name);
    font.setPointSize(size_points);
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("1"));
}

// std::nearbyint rounds in the current rounding mode, which by default sends halves to the even
// neighbour: 10.5 gives 10, 11.5 gives 12.
int round_half_even(double x) { return static_cast<int>(std::nearbyint(x)); }

namespace {

struct Discovery {
    const char *cell;
    const char *formula;
    QString *name;
};

}  // namespace

// Writes each English probe formula into its cell of the main sheet and reads back the
// FormulaLocal text to take the localized function names. It then takes the argument separator
// from A7 and clears A1:A12, so whatever those cells held is lost.
void discover_function_names(const TExcelWorksheet &ws) {
    const Discovery rows[] = {
        {"A1", "=sum(b1:c1)", &fkt_sum},
        {"A2", "=round(b2,0)", &fkt_round},
        {"A3", "=if(b3=0,1,0)", &fkt_if},
        {"A4", "=subtotal(9,b4:c4)", &fkt_subtotal},
        {"A5", "=sumproduct((b5:c5)*(d5:e5))", &fkt_sumproduct},
        {"A6", "=vlookup(b6,c6:c7,1,0)", &fkt_vlookup},
        {"A7", "=and(B8=0,c8=0)", &fkt_and},
        {"A8", "=date(2010,1,1)", &fkt_date},
        {"A9", "=isblank(A1)", &fkt_isblank},
        {"A10", "=today()", &fkt_today},
        {"A11", "=iserror(A1)", &fkt_iserror},
        {"A12", "=find(\"A\",A1)", &fkt_find},
    };
    for (const Discovery &d : rows)
        set_cell_formula(QString::fromLatin1(d.cell), QString::fromLatin1(d.formula), main_sheet);
    const auto formula_local = [&ws](const QString &cell) {
        return Automation::call(range(ws, cell, cell), Automation::CallKind::Get,
                                Automation::Member(ExcelServer::dispid_formula_local))
            .toString();
    };
    for (const Discovery &d : rows)
        *d.name = function_name_of(formula_local(QString::fromLatin1(d.cell)));
    // A7 holds the and() probe, whose text has B8 directly before an argument separator.
    fkt_separator = separator_after_b8(formula_local(QStringLiteral("A7")));
    Automation::call(range(ws, QStringLiteral("A1"), QStringLiteral("A12")), Automation::CallKind::Method,
                     Automation::Member(ExcelServer::dispid_clear));
}

}  // namespace excel_common
