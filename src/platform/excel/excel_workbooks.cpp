#include "platform/excel/excel_workbooks.h"

#include "platform/excel/excel_server.h"
#include "platform/excel/excel_workbook.h"
#include "platform/calls/call_thread.h"

namespace ExcelServer {

Variant ExcelWorkbooks::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, Add };
    switch (member_id({{Count, "Count"}, {Add, "Add"}}, member)) {
    case Count:
        expect_args(kind, member, args, 0, false);
        if (kind == CallKind::Put)
            read_only(member);
        return count();
    default:
        // Add(Template, lcid): both optional.
        if (kind == CallKind::Put || args.size() > 2)
            fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(args.size()));
        return add(args);
    }
}

// Every open spreadsheet document counts, also those of the user.
int ExcelWorkbooks::count() {
    return Automation::count_documents(office_->desktop, QStringLiteral("com.sun.star.sheet.SpreadsheetDocument"));
}

// A new document with one worksheet (xlWBATWorksheet), or the office's default
// new document without a template. It opens invisible while the application is.
Variant ExcelWorkbooks::add(const Args &args) {
    const bool one_sheet = !args.empty() && !args.front().isEmpty();
    if (one_sheet && args.front().toInt() != xlWBATWorksheet)
        throw Error(QStringLiteral("Add"), typeName(),
                    QStringLiteral("Vorlage %1 wird nicht unterstützt").arg(args.front().toString()));
    auto doc = std::make_shared<Document>();
    doc->model = office_->desktop.invoke(
        QStringLiteral("loadComponentFromURL"),
        {QStringLiteral("private:factory/scalc"), QStringLiteral("_blank"), 0,
         Variant::array({property_value(QStringLiteral("Hidden"), !state_->visible)})});
    // A document that failed to become the workbook is closed again: left
    // open it would be hidden while the application is, and count as open.
    try {
        doc->title = doc->model.invoke(QStringLiteral("getTitle")).toString();
        if (one_sheet) {
            const Variant sheets = doc->model.invoke(QStringLiteral("getSheets"));
            for (int n = sheets.invoke(QStringLiteral("getCount")).toInt(); n > 1; --n)
                sheets.invoke(QStringLiteral("removeByName"),
                              {sheets.invoke(QStringLiteral("getByIndex"), {n - 1})
                                   .invoke(QStringLiteral("getName"))});
        }
        state_->adopt(office_, doc);
    } catch (const Calls::GivenUp &) {
        throw;  // the caller moved on: the record is no longer this call's
    } catch (...) {
        state_->forget(doc);
        Automation::close_unfinished(doc->model, "Excel-Server: neue Arbeitsmappe nicht geschlossen");
        throw;
    }
    return Variant(std::make_shared<ExcelWorkbook>(office_, doc));
}

}  // namespace ExcelServer
