#pragma once

#include "platform/automation/variant.h"

// Wrapper components of the Excel application, a workbook and a worksheet.
// Creating one starts nothing; Connect reaches Excel (the running instance or
// a new one), ConnectTo attaches to an object Excel handed out, Disconnect
// lets go and closes nothing. A member used while not connected raises.
// Properties that take Excel's locale argument take it first.

class TExcelApplication {
public:
    void Connect();
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    const Automation::Variant &DefaultInterface() const;

    Automation::Variant Workbooks() const;
    Automation::Variant LanguageSettings() const;
    void Set_Visible(int lcid, bool visible) const;
    QString Get_StandardFont(int lcid) const;
    double Get_StandardFontSize(int lcid) const;
    void Set_WindowState(int lcid, int state) const;
    void Set_Left(int lcid, double points) const;
    void Set_Top(int lcid, double points) const;
    void Set_Width(int lcid, double points) const;
    void Set_Height(int lcid, double points) const;
    void Set_ScreenUpdating(int lcid, bool on) const;

private:
    Automation::Variant intf_;
};

class TExcelWorkbook {
public:
    void ConnectTo(const Automation::Variant &workbook);
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    const Automation::Variant &DefaultInterface() const;

    Automation::Variant Worksheets() const;

private:
    Automation::Variant intf_;
};

class TExcelWorksheet {
public:
    void ConnectTo(const Automation::Variant &worksheet);
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    const Automation::Variant &DefaultInterface() const;

    QString Get_Name() const;
    void Set_Name(const QString &name) const;
    // The range with the corners cell1 and cell2.
    Automation::Variant Range(const Automation::Variant &cell1, const Automation::Variant &cell2) const;

private:
    Automation::Variant intf_;
};
