/*
 * Drives LibreOffice Calc through UNO over COM automation. init_oo gets the service manager,
 * creates the desktop and helper services, optionally opens a new one-sheet document and shrinks
 * its window, sets the plain formats and, on its own document only, discovers the localized
 * function names. The UNO objects live in module-level variables such as oDocument, oSheet and
 * oSheet2, which every writer reads, so init has to have set them first. Cells are addressed by
 * name as one-cell ranges, and formulas are sent with ";" as the argument separator.
 */
#include "sheet/oo_com.h"

#include "foundation/meldung.h"
#include "foundation/tools.h"
#include "platform/automation/automation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace Oo_com {

using Automation::Variant;
using namespace com_calc;

namespace {

// The discovery writes into A1:A10 and clears them afterwards; it may only do
// so on a document this connection made, never on one opened before (which
// may by now hold the user's data).
bool document_is_ours = false;

// main_sheet picks oSheet; any other value picks oSheet2.
const Variant &sheet_of(TUsedSheet used_sheet) {
    return used_sheet == main_sheet ? oSheet : oSheet2;
}

// A single cell is addressed as a range: C4 becomes C4:C4.
Variant one_cell_range(const QString &zelle, TUsedSheet used_sheet) {
    return sheet_of(used_sheet).invoke(QStringLiteral("getcellrangebyname"),
                                       {zelle + QLatin1Char(':') + zelle});
}

// Gives 0 when there is no primary screen, which makes the small window zero pixels wide.
int screen_width() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

// Opens a new Calc document in a new frame, then removes the sheet at index 1 until one sheet is
// left. The count is re-read each round since every removal shrinks it: with 3 sheets the one at
// index 1 is removed twice.
void new_document_with_one_sheet() {
    oDocument = oStarDesktop.invoke(QStringLiteral("LoadComponentFromURL"),
                                    {QStringLiteral("private:factory/scalc"), QStringLiteral("_blank"),
                                     0, dummyArray()});
    const Variant sheets = oDocument.invoke(QStringLiteral("sheets"));
    while (sheets.invoke(QStringLiteral("getcount")).toInt() > 1) {
        const QString name =
            sheets.invoke(QStringLiteral("getbyindex"), {1}).invoke(QStringLiteral("getname")).toString();
        sheets.invoke(QStringLiteral("removebyname"), {name});
    }
    oSheet = sheets.invoke(QStringLiteral("getbyindex"), {0});
}

void small_window() {
    oWindow = oDocument.invoke(QStringLiteral("getcurrentcontroller"))
                  .invoke(QStringLiteral("getframe"))
                  .invoke(QStringLiteral("getcontainerwindow"));
    // One third of the screen width, e.g. 1920 pixels give 640. The values are passed by reference
    // as setpossize's arguments.
    int x = 0, y = 0, width = screen_width() / 3, height = 639;
    oWindow.invoke(QStringLiteral("setpossize"),
                   {Variant::byRef(&x), Variant::byRef(&y), Variant::byRef(&width),
                    Variant::byRef(&height), 15});
}

}  // namespace

// A null or empty result throws EOOoError naming the service, so callers need not test what they
// get back.
Variant CreateUnoService(const QString &serviceName) {
    const Variant service = oServiceManager.invoke(QStringLiteral("createInstance"), {serviceName});
    if (isNullEmpty(service))
        throw EOOoError(QStringLiteral("Kann den service %1 nicht erzeugen").arg(serviceName));
    return service;
}

// Returns false when the service manager cannot be created or comes back empty, or when a service
// or the new document fails. A failed resize only warns.
bool init_oo(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt) {
    screen_updaten = true;
    // A later connection must not take the document of an earlier one for its own.
    document_is_ours = false;
    QString cause;
    try {
        oServiceManager = Automation::CreateOleObject(QStringLiteral("com.sun.star.ServiceManager"));
    } catch (const std::exception &e) {
        qWarning("LibreOffice nicht erreichbar: %s", e.what());
        cause = QString::fromUtf8(e.what());
        // Cleared so the emptiness test below also handles the throwing case, and the caught text
        // goes into the message as its cause.
        oServiceManager.clear();
    }
    if (isNullEmpty(oServiceManager)) {
        meldung::melderror(with_cause(msg_no_oo_connection, cause), nullptr);
        return false;
    }

    try {
        oStarDesktop = CreateUnoService(QStringLiteral("com.sun.star.frame.Desktop"));
        odisp = CreateUnoService(QStringLiteral("com.sun.star.frame.DispatchHelper"));
        oIntrospection = CreateUnoService(QStringLiteral("com.sun.star.beans.Introspection"));
        oReflection = CreateUnoService(QStringLiteral("com.sun.star.reflection.CoreReflection"));
        if (erzeuge_leeres_blatt) {
            new_document_with_one_sheet();
            document_is_ours = true;
        }
    } catch (const std::exception &e) {
        qWarning("Calc-Dokument: %s", e.what());
        meldung::Meld(msg_no_oo_worksheet, meldung::mtError, {meldung::mbOK}, 0, 0, nullptr);
        return false;
    }

    if (kleines_fenster) {
        try {
            small_window();
        } catch (const std::exception &e) {
            qWarning("Calc-Fenster: %s", e.what());
            meldung::Meld(msg_no_resize, meldung::mtWarning, {meldung::mbOK}, 0, 0, nullptr);
        }
    }

    // Runs whether or not a document was made, using the separators of the running program.
    set_plain_formats(Regional::process_settings());
    if (document_is_ours)
        uebersetze_funktionen_oo();
    return true;
}

// Only turns redrawing and automatic calculation back on; the UNO objects stay as they are, and
// the result is always true.
bool disconnect_oo() {
    screen_update_oo(true);
    return true;
}

// Redrawing is stopped by locking the controllers and adding an action lock, and automatic
// calculation is switched along with it. A failure on the main document skips the rest but is only
// logged. screen_updaten records the request either way.
bool screen_update_oo(bool scr_updaten) {
    QCoreApplication::processEvents();
    Tools::Delay(50);
    auto switch_locks = [scr_updaten](const Variant &doc) {
        if (scr_updaten) {
            doc.invoke(QStringLiteral("UnlockControllers"));
            doc.invoke(QStringLiteral("removeActionLock"));
        } else {
            doc.invoke(QStringLiteral("LockControllers"));
            doc.invoke(QStringLiteral("addActionLock"));
        }
    };
    try {
        oDocument.invoke(QStringLiteral("enableAutomaticCalculation"), {scr_updaten});
        switch_locks(oDocument);
        // The second document is optional: an empty or null variant means there is none, and a
        // failure on it is logged on its own.
        if (!oDocument2.isEmpty() && !oDocument2.isNull()) {
            try {
                switch_locks(oDocument2);
            } catch (const std::exception &e) {
                qWarning("Bildschirmaktualisierung zweites Dokument: %s", e.what());
            }
        }
    } catch (const std::exception &e) {
        // Screen updating is a convenience: the caller's work goes on without it.
        qWarning("Bildschirmaktualisierung: %s", e.what());
    }
    screen_updaten = scr_updaten;
    QCoreApplication::processEvents();
    return true;
}

bool set_sheet_name_oo(const QString &s, TUsedSheet used_sheet) {
    sheet_of(used_sheet).invoke(QStringLiteral("setName"), {s});
    return true;
}

bool set_cell_number_oo(const QString &zelle, double zahlenwert, TUsedSheet used_sheet) {
    // The number goes by reference to setvalue. Any failure escapes, so true only means the call
    // returned.
    one_cell_range(zelle, used_sheet).invoke(QStringLiteral("setvalue"), {Variant::byRef(&zahlenwert)});
    return true;
}

// Turns every bare line feed into CR LF and leaves existing CR LF pairs single, e.g. "a\r\nb\nc"
// becomes "a\r\nb\r\nc". Existing pairs are parked as the character 1 first, since replacing line
// feeds directly would turn "\r\n" into "\r\r\n". A text without a line feed is returned
// unchanged.
QString line_breaks_crlf(const QString &text) {
    if (!text.contains(QChar(10)))
        return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(QChar(1)));
    t.replace(QChar(10), QStringLiteral("\r\n"));
    t.replace(QChar(1), QStringLiteral("\r\n"));
    return t;
}

bool set_cell_text_oo(const QString &zelle, const QString &textwert, TUsedSheet used_sheet) {
    one_cell_range(zelle, used_sheet).put(QStringLiteral("string"), line_breaks_crlf(textwert));
    return true;
}

// Calc is sent ";" between arguments, so the program's separator is changed to it: with "," as
// separator, "=round(b2,0)" becomes "=round(b2;0)".
bool set_cell_formula_oo(const QString &zelle, const QString &formel, TUsedSheet used_sheet) {
    QString f = formel;
    if (parameter_trennstring != QLatin1String(";"))
        f.replace(parameter_trennstring, QStringLiteral(";"));
    one_cell_range(zelle, used_sheet).put(QStringLiteral("formula"), f);
    return true;
}

bool delete_cells_all_oo(const QString &zellbereich, TUsedSheet used_sheet) {
    // The flag set goes by reference to ClearContents, and the range is given by name, e.g.
    // "A1:A10".
    int flags = 1023;
    sheet_of(used_sheet)
        .invoke(QStringLiteral("getcellrangebyname"), {zellbereich})
        .invoke(QStringLiteral("ClearContents"), {Variant::byRef(&flags)});
    return true;
}

// getcellbyposition takes a zero-based column and row, hence the subtractions. The cell is kept in
// oCell, and its formula text comes back in local syntax.
QString get_cell_text_oo(const QString &zelle, TUsedSheet used_sheet) {
    int column = spalte_to_nummer(extract_spalte(zelle)) - 1;
    int row = extract_zeile(zelle) - 1;
    oCell = sheet_of(used_sheet).invoke(QStringLiteral("getcellbyposition"),
                                        {Variant::byRef(&column), Variant::byRef(&row)});
    return oCell.get(QStringLiteral("formulalocal")).toString();
}

// Works like the Excel discovery but with ";" separators and ten probes, without iserror and find.
// A1:A10 of the main sheet are cleared at the end.
void uebersetze_funktionen_oo() {
    struct Probe {
        const char *zelle;
        const char *formel;
        QString *name;
    };
    const Probe probes[] = {
        {"A1", "=sum(b1:c1)", &fkt_sum},
        {"A2", "=round(b2;0)", &fkt_round},
        {"A3", "=if(b3=0;1;0)", &fkt_if},
        {"A4", "=subtotal(9;b4:c4)", &fkt_subtotal},
        {"A5", "=sumproduct((b5:c5)*(d5:e5))", &fkt_sumproduct},
        {"A6", "=vlookup(b6;c6:c7;1;0)", &fkt_vlookup},
        {"A7", "=and(B8=0;c8=0)", &fkt_and},
        {"A8", "=date(2010;1;1)", &fkt_date},
        {"A9", "=isblank(A1)", &fkt_isblank},
        {"A10", "=today()", &fkt_today},
    };
    for (const Probe &p : probes)
        set_cell_formula(QString::fromLatin1(p.zelle), QString::fromLatin1(p.formel), main_sheet);
    for (const Probe &p : probes)
        *p.name = function_name_of(get_cell_text_oo(QString::fromLatin1(p.zelle), main_sheet));
    fkt_separator = separator_after_b8(get_cell_text_oo(QStringLiteral("A7"), main_sheet));
    delete_cells_all_oo(QStringLiteral("A1:A10"), main_sheet);
}

}  // namespace Oo_com
