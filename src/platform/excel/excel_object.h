#pragma once

#include "platform/automation/office_object.h"

#include <QHash>
#include <initializer_list>
#include <memory>

// What the objects of the Excel-compatible server share.
namespace ExcelServer {

using Automation::Args;
using Automation::CallKind;
using Automation::Error;
using Automation::Member;
using Automation::Variant;

// The office one Application talks to, and the screen it measures windows on.
struct Office {
    Variant smgr;
    Variant desktop;
    double pixels_per_inch = 96;
};
using OfficePtr = std::shared_ptr<Office>;

// One spreadsheet document, shared by its workbook, worksheets and ranges.
struct Document {
    Variant model;
    Variant window;        // the frame's container window, once asked for
    Variant parser;        // formula parser with Excel's English names
    Automation::ScreenLocks locks;  // of ScreenUpdating off
    QHash<QString, int> format_keys;  // format string -> number format key
    QHash<int, bool> text_formats;    // number format key -> is the text format "@"
};
using DocumentPtr = std::shared_ptr<Document>;

// One worksheet, shared by its ranges. The office's sheet object answers for
// whichever sheet takes its place once the user deletes the sheet; its code
// name stays through renames and tells whether it is still the same sheet.
struct Sheet {
    Variant object;
    QString code_name;
    QString name;  // as last read or set here, to name the sheet when it is gone
};
using SheetPtr = std::shared_ptr<Sheet>;

// The sheet's object, or raises for `operation` on `object` when the user
// deleted the sheet in the office.
const Variant &live_sheet(Sheet &sheet, const QString &operation, const QString &object);

// A member as the server knows it: its name and, where Excel gives one, its
// dispatch id.
struct MemberDef {
    int id;
    const char *name;
    int dispid = -1;
};

// Base of the server's objects. Calls carry the office's time limit; an error
// names the Excel member and object, with the office's words as the cause.
class ExcelObject : public Automation::OfficeObject<Office> {
protected:
    using OfficeObject::OfficeObject;

    // The id of the member in defs, or raises "unbekannter Name".
    int member_id(std::initializer_list<MemberDef> defs, const Member &member) const;
    // Checks the argument count: `fixed` arguments, then Excel's optional
    // locale argument where the member takes one, then the value of a put.
    void expect_args(CallKind kind, const Member &member, const Args &args, int fixed,
                     bool takes_lcid) const;
    [[noreturn]] void read_only(const Member &member) const;
    [[noreturn]] void write_only(const Member &member) const;
};

using Automation::office_struct;
using Automation::property_value;

}  // namespace ExcelServer
