#include "platform/excel/excel_wrappers.h"

#include "platform/automation/automation.h"
#include "platform/excel/excel_server.h"

using Automation::Error;
using Automation::Variant;

namespace {

const Variant &checked(const Variant &intf, const char *wrapper) {
    if (!intf.isObject() || !intf.object())
        throw Error(QStringLiteral("DefaultInterface"), QString::fromLatin1(wrapper),
                    QStringLiteral("nicht verbunden"));
    return intf;
}

void attach(Variant &intf, const Variant &object, const char *wrapper) {
    if (!object.isObject() || !object.object())
        throw Error(QStringLiteral("ConnectTo"), QString::fromLatin1(wrapper),
                    QStringLiteral("kein Objekt übergeben"));
    intf = object;
}

}  // namespace

void TExcelApplication::Connect() {
    if (connected())
        return;
    ExcelServer::register_class();
    intf_ = Automation::CreateOleObject(QStringLiteral("Excel.Application"));
}

void TExcelApplication::Disconnect() { intf_.clear(); }

const Variant &TExcelApplication::DefaultInterface() const { return checked(intf_, "TExcelApplication"); }

Variant TExcelApplication::Workbooks() const { return DefaultInterface().get(QStringLiteral("Workbooks")); }

Variant TExcelApplication::LanguageSettings() const {
    return DefaultInterface().get(QStringLiteral("LanguageSettings"));
}

void TExcelApplication::Set_Visible(int lcid, bool visible) const {
    Automation::call(DefaultInterface(), Automation::CallKind::Put, "Visible", {lcid, visible});
}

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

void TExcelWorkbook::ConnectTo(const Variant &workbook) { attach(intf_, workbook, "TExcelWorkbook"); }

void TExcelWorkbook::Disconnect() { intf_.clear(); }

const Variant &TExcelWorkbook::DefaultInterface() const { return checked(intf_, "TExcelWorkbook"); }

Variant TExcelWorkbook::Worksheets() const { return DefaultInterface().get(QStringLiteral("Worksheets")); }

void TExcelWorksheet::ConnectTo(const Variant &worksheet) { attach(intf_, worksheet, "TExcelWorksheet"); }

void TExcelWorksheet::Disconnect() { intf_.clear(); }

const Variant &TExcelWorksheet::DefaultInterface() const { return checked(intf_, "TExcelWorksheet"); }

QString TExcelWorksheet::Get_Name() const { return DefaultInterface().get(QStringLiteral("Name")).toString(); }

void TExcelWorksheet::Set_Name(const QString &name) const { DefaultInterface().put(QStringLiteral("Name"), name); }

Variant TExcelWorksheet::Range(const Variant &cell1, const Variant &cell2) const {
    return DefaultInterface().get(QStringLiteral("Range"), {cell1, cell2});
}
