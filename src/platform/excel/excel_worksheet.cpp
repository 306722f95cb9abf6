#include "platform/excel/excel_worksheet.h"

#include "platform/excel/excel_range.h"

namespace ExcelServer {

Variant ExcelWorksheet::call(CallKind kind, const Member &member, Args &args) {
    enum { Name, Range };
    switch (member_id({{Name, "Name"}, {Range, "Range"}}, member)) {
    case Name:
        expect_args(kind, member, args, 0, false);
        if (kind == CallKind::Put) {
            sheet_.invoke(QStringLiteral("setName"), {args.back().toString()});
            return {};
        }
        return sheet_.invoke(QStringLiteral("getName"));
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
        const Variant range = sheet_.invoke(QStringLiteral("getCellRangeByName"), {address});
        return Variant(std::make_shared<ExcelRange>(office_, doc_, range, address));
    }
    }
}

}  // namespace ExcelServer
