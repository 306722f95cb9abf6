#include "platform/excel/excel_workbook.h"

#include "platform/excel/excel_worksheets.h"

namespace ExcelServer {

// Worksheets alone is the collection; Worksheets(i) is its item, as Excel's
// default member makes it.
Variant ExcelWorkbook::call(CallKind kind, const Member &member, Args &args) {
    enum { Worksheets };
    member_id({{Worksheets, "Worksheets"}}, member);
    if (kind == CallKind::Put || args.size() > 1)
        fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(args.size()));
    // The collection alone asks the office nothing.
    if (is_closed(*doc_))
        throw closed_workbook(*doc_, member.text(), typeName());
    auto sheets = std::make_shared<ExcelWorksheets>(office_, doc_);
    if (args.empty())
        return Variant(sheets);
    return sheets->item(args.front());
}

}  // namespace ExcelServer
