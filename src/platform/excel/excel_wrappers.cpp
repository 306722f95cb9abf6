/*
 * Client-side wrappers that reach the Excel automation objects through Automation::Variant.
 * TExcelApplication creates its object by ProgID, after making sure the class is registered.
 * TExcelWorkbook and TExcelWorksheet attach to objects obtained elsewhere through ConnectTo. Every
 * member goes through DefaultInterface.
 */
#include "platform/excel/excel_wrappers.h"

#include "platform/automation/office_object.h"
#include "platform/excel/excel_server.h"

using Automation::connect_to;
using Automation::connected_interface;
using Automation::Variant;

// Returns early when already connected and keeps the existing application. The class is registered
// first because CreateOleObject looks the ProgID up.
void TExcelApplication::Connect() {
    if (connected())
        return;
    ExcelServer::register_class();
    intf_ = Automation::CreateOleObject(QStringLiteral("Excel.Application"));
}

void TExcelApplication::Disconnect() { intf_.clear(); }

// Every member below reaches the server through this. A wrapper used before it is connected is
// left to connected_interface, which is given the wrapper's name.
const Variant &TExcelApplication::DefaultInterface() const { return connected_interface(intf_, "TExcelApplication"); }

Variant TExcelApplication::Workbooks() const { return DefaultInterface().get(QStringLiteral("Workbooks")); }

Variant TExcelApplication::LanguageSettings() const {
    return DefaultInterface().get(QStringLiteral("LanguageSettings"));
}

// Properties are written as Put calls with the locale id first and the new value last.
void TExcelApplication::Set_Visible(int lcid, bool visible) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "Visible", {lcid, visible});
}

// Reads pass the locale id as the property's only argument.
QString TExcelApplication::Get_StandardFont(int lcid) const {
    return DefaultInterface().get(QStringLiteral("StandardFont"), {lcid}).toString();
}

double TExcelApplication::Get_StandardFontSize(int lcid) const {
    return DefaultInterface().get(QStringLiteral("StandardFontSize"), {lcid}).toDouble();
}

void TExcelApplication::Set_WindowState(int lcid, int state) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "WindowState", {lcid, state});
}

void TExcelApplication::Set_Left(int lcid, double points) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "Left", {lcid, points});
}

void TExcelApplication::Set_Top(int lcid, double points) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "Top", {lcid, points});
}

void TExcelApplication::Set_Width(int lcid, double points) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "Width", {lcid, points});
}

void TExcelApplication::Set_Height(int lcid, double points) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "Height", {lcid, points});
}

void TExcelApplication::Set_ScreenUpdating(int lcid, bool on) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "ScreenUpdating", {lcid, on});
}

// Creates nothing; it attaches to a workbook obtained elsewhere, such as the result of Workbooks'
// Add.
void TExcelWorkbook::ConnectTo(const Variant &workbook) { connect_to(intf_, workbook, "TExcelWorkbook"); }

void TExcelWorkbook::Disconnect() { intf_.clear(); }

const Variant &TExcelWorkbook::DefaultInterface() const { return connected_interface(intf_, "TExcelWorkbook"); }

Variant TExcelWorkbook::Worksheets() const { return DefaultInterface().get(QStringLiteral("Worksheets")); }

void TExcelWorksheet::ConnectTo(const Variant &worksheet) { connect_to(intf_, worksheet, "TExcelWorksheet"); }

void TExcelWorksheet::Disconnect() { intf_.clear(); }

const Variant &TExcelWorksheet::DefaultInterface() const { return connected_interface(intf_, "TExcelWorksheet"); }

QString TExcelWorksheet::Get_Name() const { return DefaultInterface().get(QStringLiteral("Name")).toString(); }

void TExcelWorksheet::Set_Name(const QString &name) const { DefaultInterface().put(QStringLiteral("Name"), name); }

// cell2 is always passed. The server ignores it when it is empty or equals cell1 ignoring case, so
// Range("A1", "a1") is the single cell A1.
Variant TExcelWorksheet::Range(const Variant &cell1, const Variant &cell2) const {
    return DefaultInterface().get(QStringLiteral("Range"), {cell1, cell2});
}
