/*
 * Connects to Excel through the TExcel* wrappers held in six module-wide pointers, then writes
 * sheet names, numbers, text, formulas and number formats into its worksheets. init_excel_2007
 * runs create, connect, font, window and workbook in that order. lcid, read during the connect, is
 * passed to every later application call, and the font width needs the font read just before it.
 * Each step is recorded by excelprot in the step log, and most failures go there through
 * log_failure as well. After disconnect_excel_2007 frees the application wrapper and the first
 * workbook and sheet, app() and writes to the main sheet throw until the next init.
 */
#include "sheet/excel_2007_com.h"

#include "foundation/meldung.h"
#include "foundation/tools.h"
#include "platform/excel/excel_server.h"
#include "platform/system/regional.h"
#include "sheet/excel_common.h"

#include <QCoreApplication>

namespace excel_2007_com {

using Automation::Variant;
using namespace com_calc;
using namespace excel_common;
using namespace ExcelServer;

// QPointer turns null when the widget it points to is destroyed, so a deleted memo leaves a null
// here rather than a dangling pointer.
QPointer<QPlainTextEdit> excelmemo;

std::unique_ptr<TExcelApplication> ExcelApp_2007;
std::unique_ptr<TExcelWorkbook> wkbk_2007;
std::unique_ptr<TExcelWorksheet> ws_2007;
std::unique_ptr<TExcelWorkbook> wkbk2_2007;
std::unique_ptr<TExcelWorksheet> ws2_2007;
std::unique_ptr<TExcelWorksheet> ws3_2007;

namespace {

constexpr const char *unit = "excel_2007_com";

// Writes the exception's text into the step log after a fixed prefix.
void log_failure(const std::exception &e) {
    excelprot(QStringLiteral("Fehler aufgetreten: ") + QString::fromUtf8(e.what()));
}

void message(const QString &text, meldung::TMsgDlgType type) {
    meldung::Meld(text, type, {meldung::mbOK}, 0, 0, nullptr);
}

TExcelApplication &app() { return application(ExcelApp_2007.get(), unit); }

const TExcelWorksheet &sheet(TUsedSheet used_sheet) {
    return worksheet(ws_2007.get(), ws2_2007.get(), used_sheet, unit);
}

// Throws through sheet() when the chosen worksheet wrapper is null, e.g. for the main sheet after
// a disconnect.
Variant cell(const QString &zelle, TUsedSheet used_sheet) { return range(sheet(used_sheet), zelle, zelle); }

// Assigning each pointer destroys any wrapper from a previous connection. A log line follows each
// creation, so the log shows how far creation got before a throw.
void create_objects() {
    ExcelApp_2007 = std::make_unique<TExcelApplication>();
    excelprot(QStringLiteral("ExcelApp_2007:=TExcelApplication.create ausgeführt."));
    wkbk_2007 = std::make_unique<TExcelWorkbook>();
    excelprot(QStringLiteral("wkbk_2007:=TExcelWorkbook.create ausgeführt."));
    ws_2007 = std::make_unique<TExcelWorksheet>();
    excelprot(QStringLiteral("ws_2007:=TExcelWorksheet.create ausgeführt."));
    wkbk2_2007 = std::make_unique<TExcelWorkbook>();
    excelprot(QStringLiteral("wkbk2_2007:=TExcelWorkbook ausgeführt."));
    ws2_2007 = std::make_unique<TExcelWorksheet>();
    excelprot(QStringLiteral("ws2_2007:=TExcelWorksheet ausgeführt."));
    ws3_2007 = std::make_unique<TExcelWorksheet>();
    excelprot(QStringLiteral("ws3_2007:=TExcelWorksheet.create ausgeführt."));
}

// False when the warning about open workbooks ended the connection.
bool connect_application(bool warnen_wenn_bereits_offen) {
    ExcelApp_2007->Connect();
    excelprot(QStringLiteral("ExcelApp_2007.Connect ausgeführt."));
    if (warnen_wenn_bereits_offen && ExcelApp_2007->Workbooks().get(QStringLiteral("Count")).toInt() > 0) {
        ExcelApp_2007->Disconnect();
        message(warnmeldung_wenn_bereits_offen, meldung::mtWarning);
        return false;
    }
    // lcid is the language id of Excel's user interface and is passed to every application setter
    // and getter below.
    lcid = ExcelApp_2007->LanguageSettings().get(QStringLiteral("LanguageID"), {msoLanguageIDUI}).toInt();
    excelprot(QStringLiteral("LCID ausgelesen."));
    const Regional::Separators system = Regional::system_settings();
    excelprot(QStringLiteral("SystemFormatSettings:=TFormatSettings.create ausgeführt."));
    // Both separator sets passed are the system's, so the plain formats follow the system settings
    // rather than those the program started with.
    set_formats_for_lcid(lcid, system, system);
    excelprot(QStringLiteral("Formatsettings für aktuelle Session gesetzt."));
    ExcelApp_2007->Set_Visible(lcid, true);
    excelprot(QStringLiteral("ExcelApp_2007.Visible[lcid]:=True ausgeführt."));
    return true;
}

// Each read falls back on its own; a screen without fonts gives the width 7.
void read_standard_font() {
    try {
        excel_standardfont_name = ExcelApp_2007->Get_StandardFont(lcid);
        excelprot(QStringLiteral("Standardfont ermittelt."));
    } catch (const std::exception &e) {
        qWarning("Excel-Standardschrift: %s", e.what());
        excel_standardfont_name = QStringLiteral("Calibri");
    }
    try {
        excel_standardfont_size = round_half_even(ExcelApp_2007->Get_StandardFontSize(lcid));
        excelprot(QStringLiteral("Standardfont Size ermittelt."));
    } catch (const std::exception &e) {
        qWarning("Excel-Standardschriftgröße: %s", e.what());
        excel_standardfont_size = 11;
    }
    try {
        // The width uses whatever name and size were just set, fallback or not, so it has to be
        // computed last; e.g. if both reads fail it measures "1" in Calibri 11.
        excel_standard_zeichenbreite = width_of_one(excel_standardfont_name, excel_standardfont_size);
    } catch (const std::exception &e) {
        qWarning("Breite der Ziffer 1: %s", e.what());
        excel_standard_zeichenbreite = 7;
    }
    excelprot(QStringLiteral("Zeichenbreite für Standardfont berechnet."));
}

void small_window() {
    // Pixels are turned into points, e.g. at 120 pixels per inch a width of 1200 pixels gives 1200
    // * 72 / 120 = 720 points.
    const double ppi = screen_pixels_per_inch();
    ExcelApp_2007->Set_WindowState(lcid, xlNormal);
    excelprot(QStringLiteral("ExcelApp_2007.WindowState[lcid]:=wstate ausgeführt."));
    ExcelApp_2007->Set_Left(lcid, 0);
    excelprot(QStringLiteral("ExcelApp_2007.left[lcid]:=0 ausgeführt."));
    ExcelApp_2007->Set_Top(lcid, 0);
    excelprot(QStringLiteral("ExcelApp_2007.top[lcid]:=0 ausgeführt."));
    ExcelApp_2007->Set_Width(lcid, standard_excel_width * 72 / ppi);
    excelprot(QStringLiteral("ExcelApp_2007.width[lcid]:=standard_excel_width*72/screen.PixelsPerInch ausgeführt."));
    ExcelApp_2007->Set_Height(lcid, standard_excel_height * 72 / ppi);
    excelprot(QStringLiteral("ExcelApp_2007.height[lcid]:=standard_excel_height*72/screen.PixelsPerInch ausgeführt."));
    QCoreApplication::processEvents();
}

void new_workbook(bool erzeuge_leeres_blatt) {
    if (erzeuge_leeres_blatt) {
        // The workbook comes from the single-worksheet template, and ws_2007 wraps its first
        // sheet, which the discovery then writes into.
        wkbk_2007->ConnectTo(ExcelApp_2007->Workbooks().invoke(QStringLiteral("Add"), {xlWBATWorksheet, lcid}));
        excelprot(QStringLiteral("ConnectTo(ExcelApp_2007.Workbooks.Add ausgeführt."));
        ws_2007->ConnectTo(wkbk_2007->Worksheets().get(QStringLiteral("Item"), {1}));
        excelprot(QStringLiteral("ConnectTo(wkbk_2007.Worksheets[1] ausgeführt."));
        // The flag is set only after the discovery returns, so a throw leaves it unset and the
        // next init tries again.
        if (!funktionen_uebersetzt) {
            ExcelApp_2007->Set_ScreenUpdating(lcid, false);
            excelprot(QStringLiteral("ExcelApp_2007.ScreenUpdating[lcid] := false ausgeführt."));
            uebersetze_funktionen_excel_2007();
            excelprot(QStringLiteral("uebersetze_funktionen_excel_2007 ausgeführt."));
            funktionen_uebersetzt = true;
        }
    }
    // Reached on every path that does not throw, whether or not a workbook was added.
    ExcelApp_2007->Set_ScreenUpdating(lcid, true);
    excelprot(QStringLiteral("ExcelApp_2007.ScreenUpdating[lcid] := true ausgeführt."));
}

}  // namespace

// Returns false after the first failing step has shown its message; only a failed window resize is
// just warned about. A false from connect_application returns with no error message, since the
// user has already seen the warning.
bool init_excel_2007(bool warnen_wenn_bereits_offen, bool kleines_fenster, bool erzeuge_leeres_blatt) {
    screen_updaten = true;
    try {
        create_objects();
    } catch (const std::exception &e) {
        log_failure(e);
        message(msg_no_excel_objects, meldung::mtError);
        return false;
    }
    try {
        if (!connect_application(warnen_wenn_bereits_offen))
            return false;
    } catch (const std::exception &e) {
        log_failure(e);
        qWarning("Excel-Verbindung: %s", e.what());
        message(with_cause(msg_no_excel_connection, QString::fromUtf8(e.what())), meldung::mtError);
        return false;
    }
    // read_standard_font catches the failures of its three reads, so this handler is reached only
    // by a throw outside them, such as from its last log line.
    try {
        read_standard_font();
    } catch (const std::exception &e) {
        log_failure(e);
        meldung::melderror(msg_standardfont_error, nullptr);
        return false;
    }
    if (kleines_fenster) {
        try {
            small_window();
        } catch (const std::exception &e) {
            qWarning("Excel-Fenster: %s", e.what());
            message(msg_no_resize, meldung::mtWarning);
        }
    }
    try {
        new_workbook(erzeuge_leeres_blatt);
    } catch (const std::exception &e) {
        log_failure(e);
        message(msg_no_excel_worksheet, meldung::mtError);
        return false;
    }
    return true;
}

// The three wrappers are freed only after Disconnect succeeds, and a second call then throws from
// app() and reports the error. The second workbook and sheet wrappers stay allocated.
bool disconnect_excel_2007() {
    bool result = true;
    try {
        screen_update_excel_2007(true);
    } catch (const std::exception &e) {
        // Redrawing on again is a courtesy; letting go of Excel matters.
        qWarning("Excel-Bildschirmaktualisierung: %s", e.what());
    }
    try {
        app().Disconnect();
        ExcelApp_2007.reset();
        wkbk_2007.reset();
        ws_2007.reset();
    } catch (const std::exception &e) {
        qWarning("Excel-Verbindung trennen: %s", e.what());
        result = false;
    }
    if (!result)
        meldung::melderror(msg_no_excel_disconnect, nullptr);
    return result;
}

// Waits 50 ms on both sides of the switch and handles pending Qt events before and after. A throw
// leaves screen_updaten unchanged.
bool screen_update_excel_2007(bool scr_updaten) {
    QCoreApplication::processEvents();
    Tools::Delay(50);
    app().Set_ScreenUpdating(lcid, scr_updaten);
    Tools::Delay(50);
    screen_updaten = scr_updaten;
    QCoreApplication::processEvents();
    return true;
}

bool set_sheet_name_excel_2007(const QString &s, TUsedSheet used_sheet) {
    sheet(used_sheet).Set_Name(s);
    return true;
}

// Numbers go through Value2. A failure escapes to the caller, so true only means the function
// returned.
bool set_cell_number_excel_2007(const QString &zelle, double zahlenwert, TUsedSheet used_sheet) {
    put(cell(zelle, used_sheet), dispid_value2, zahlenwert);
    return true;
}

// The text format goes to the main worksheet whatever used_sheet says.
bool set_cell_text_excel_2007(const QString &zelle, const QString &textwert, TUsedSheet used_sheet) {
    // A failure in either step escapes as an exception, so a cell whose format could not be set is
    // not written at all.
    set_cells_numberformat_excel_2007(zelle, QStringLiteral("@"), main_sheet);
    const QString text = excel_common::text_cell_value(textwert);
    put(cell(zelle, used_sheet), dispid_value2, text);
    return true;
}

// The Formula property takes the English syntax, hence the comma separator.
bool set_cell_formula_excel_2007(const QString &zelle, const QString &formel, TUsedSheet used_sheet) {
    put(cell(zelle, used_sheet), dispid_formula, excel_common::english_formula(formel));
    return true;
}

bool set_cells_numberformat_excel_2007(const QString &zellbereich, const QString &zahlenformat,
                                       TUsedSheet used_sheet) {
    put(range(sheet(used_sheet), zellbereich_von(zellbereich), zellbereich_bis(zellbereich)),
        dispid_number_format, zahlenformat);
    return true;
}

// Needs ws_2007, so it can only work after new_workbook has added a workbook.
void uebersetze_funktionen_excel_2007() { discover_function_names(sheet(main_sheet)); }

}  // namespace excel_2007_com
