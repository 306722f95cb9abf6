#pragma once

#include "platform/automation/office_object.h"
#include "platform/automation/office_window.h"

#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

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
    // A spreadsheet of no window, made on first use, where a formula is tried
    // before it goes into a cell (its first sheet); closed when the last object goes.
    Variant trial;
    Variant trial_sheet;

    Office() = default;
    Office(const Office &) = delete;
    Office &operator=(const Office &) = delete;
    ~Office();
};
using OfficePtr = std::shared_ptr<Office>;

// One spreadsheet document, shared by its workbook, worksheets and ranges.
struct Document {
    Variant model;
    QString title;         // as the office last named it, to name it once closed
    Variant window;        // the frame's container window, once asked for
    std::optional<Automation::OfficeWindow> frame;  // the same as Excel's window, once asked for
    Variant parser;        // formula parser with Excel's English names
    Automation::ScreenLocks locks;  // of ScreenUpdating off
    QHash<QString, int> format_keys;  // format string -> number format key
    QHash<int, bool> text_formats;    // number format key -> is the text format "@"
    Variant undo;          // the office's undo manager, once asked for
};
using DocumentPtr = std::shared_ptr<Document>;

// One worksheet, shared by its ranges. The office's sheet object answers for
// whichever sheet takes its place once the user deletes the sheet, and for
// the first sheet once the user deletes all its rows or columns; a new sheet
// may take a deleted one's name and code name. Its drawing page is the
// office's one object that stays with the sheet through renames and moves and
// goes with it, so it is compared at every use; where it differs, the sheet is
// looked for by it among the workbook's sheets. Nothing is registered with
// the office for it: the office outlives this program, and a listener of a
// program that is gone makes it fail where it reports to it.
struct Sheet {
    explicit Sheet(const Variant &sheet);

    Variant object;
    Variant page;
    QString name;        // as last read or set here, to name the sheet when it is gone
    bool gone = false;   // found deleted once: an object of a deleted sheet stays dead
    int renewed = 0;     // times the object was found again in place of one gone astray
};
using SheetPtr = std::shared_ptr<Sheet>;

// Whether the user closed the document in the office; a lost connection raises.
bool is_closed(Document &doc);
// The error of `operation` on `object` of a workbook the user closed.
Error closed_workbook(const Document &doc, const QString &operation, const QString &object);

// The sheet's object, or raises for `operation` on `object` when the user
// deleted the sheet or closed its workbook in the office.
const Variant &live_sheet(Document &doc, Sheet &sheet, const QString &operation, const QString &object);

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
    // Does the work of a call on an object of the workbook `doc`: once the
    // user closed the workbook, whatever failed raises saying so.
    Variant of_workbook(Document &doc, const Member &member, const std::function<Variant()> &work) const;
};

using Automation::office_struct;
using Automation::property_value;

}  // namespace ExcelServer
