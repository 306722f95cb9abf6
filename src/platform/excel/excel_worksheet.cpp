#include "platform/excel/excel_worksheet.h"

#include "platform/excel/excel_range.h"

namespace ExcelServer {

ExcelWorksheet::ExcelWorksheet(OfficePtr office, DocumentPtr doc, const Variant &sheet)
    : ExcelObject(std::move(office)), doc_(std::move(doc)), sheet_(std::make_shared<Sheet>(sheet)) {}

Variant ExcelWorksheet::call(CallKind kind, const Member &member, Args &args) {
    return of_workbook(*doc_, member, [&] { return worksheet_call(kind, member, args); });
}

Variant ExcelWorksheet::worksheet_call(CallKind kind, const Member &member, Args &args) {
    enum { Name, Range };
    switch (member_id({{Name, "Name"}, {Range, "Range"}}, member)) {
    case Name: {
        expect_args(kind, member, args, 0, false);
        const Variant &sheet = live_sheet(*doc_, *sheet_, member.text(), typeName());
        if (kind == CallKind::Put) {
            set_name(member, args.back().toString());
            return {};
        }
        sheet_->name = sheet.invoke(QStringLiteral("getName")).toString();
        return sheet_->name;
    }
    default: {
        // Range(Cell1, Cell2): the rectangle with these two corners.
        if (kind == CallKind::Put || args.empty() || args.size() > 2)
            fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(args.size()));
        QString address = args[0].toString();
        if (args.size() == 2 && !args[1].isEmpty()) {
            const QString to = args[1].toString();
            if (to.compare(address, Qt::CaseInsensitive) != 0)
                address += QLatin1Char(':') + to;
        }
        // Only a range's use writes: whether the sheet is still there is
        // looked at then.
        const Variant range = sheet_->object.invoke(QStringLiteral("getCellRangeByName"), {address});
        return Variant(std::make_shared<ExcelRange>(office_, doc_, sheet_, range, address));
    }
    }
}

// The office leaves a sheet's name as it was where it refuses the new one
// (a character it does not take, empty, the name of another sheet); Excel
// raises there, and so does this.
void ExcelWorksheet::set_name(const Member &member, const QString &name) {
    const Variant &sheet = sheet_->object;
    sheet.invoke(QStringLiteral("setName"), {name});
    sheet_->name = sheet.invoke(QStringLiteral("getName")).toString();
    if (sheet_->name != name)
        fail(member, QStringLiteral("LibreOffice nimmt den Blattnamen „%1“ nicht an, das Blatt heißt weiter „%2“")
                         .arg(name, sheet_->name));
}

}  // namespace ExcelServer
