/*
 * Answers Excel's Worksheets members, Count and Item, over the sheets of one office document. call
 * wraps worksheets_call in of_workbook, and worksheets_call dispatches by member. item finds a
 * sheet by name or by 1-based index and wraps it in a new ExcelWorksheet on every call.
 */
#include "platform/excel/excel_worksheets.h"

#include "platform/excel/excel_worksheet.h"

namespace ExcelServer {

Variant ExcelWorksheets::call(CallKind kind, const Member &member, Args &args) {
    return of_workbook(*doc_, member, [&] { return worksheets_call(kind, member, args); });
}

Variant ExcelWorksheets::worksheets_call(CallKind kind, const Member &member, Args &args) {
    enum { Count, Item };
    // Dispatch id 0 is the default member, Item.
    switch (member_id({{Count, "Count"}, {Item, "Item", 0}}, member)) {
    case Count:
        expect_args(kind, member, args, 0, false);
        if (kind == CallKind::Put)
            read_only(member);
        return doc_->model.invoke(QStringLiteral("getSheets")).invoke(QStringLiteral("getCount"));
    default:
        expect_args(kind, member, args, 1, false);
        if (kind == CallKind::Put)
            read_only(member);
        return item(args.front());
    }
}

Variant ExcelWorksheets::item(const Variant &index) {
    const Variant sheets = doc_->model.invoke(QStringLiteral("getSheets"));
    Variant sheet;
    // A string index looks the sheet up by name. Any other kind is read as a number.
    if (index.kind() == Variant::Kind::String) {
        sheet = sheets.invoke(QStringLiteral("getByName"), {index});
    } else {
        const int i = index.toInt();
        const int count = sheets.invoke(QStringLiteral("getCount")).toInt();
        // Indexes 0 and count+1 raise here before reaching getByIndex. With 3 sheets, index 3
        // becomes office index 2.
        if (i < 1 || i > count)
            throw Error(QStringLiteral("Item"), typeName(),
                        QStringLiteral("Index %1 außerhalb von 1 bis %2").arg(i).arg(count));
        sheet = sheets.invoke(QStringLiteral("getByIndex"), {i - 1});
    }
    return Variant(std::make_shared<ExcelWorksheet>(office_, doc_, sheet));
}

}  // namespace ExcelServer
