#include "platform/excel/excel_object.h"

namespace ExcelServer {

const Variant &live_sheet(Sheet &sheet, const QString &operation, const QString &object) {
    if (!sheet.code_name.isEmpty() &&
        sheet.object.get(QStringLiteral("CodeName")).toString() != sheet.code_name)
        throw Error(operation, object,
                    QStringLiteral("das Arbeitsblatt „%1“ gibt es nicht mehr, es wurde in LibreOffice gelöscht")
                        .arg(sheet.name));
    return sheet.object;
}

int ExcelObject::member_id(std::initializer_list<MemberDef> defs, const Member &member) const {
    for (const MemberDef &d : defs) {
        if (member.dispid >= 0 ? member.dispid == d.dispid
                               : member.name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.id;
    }
    fail(member, QStringLiteral("unbekannter Name"));
}

void ExcelObject::expect_args(CallKind kind, const Member &member, const Args &args, int fixed,
                              bool takes_lcid) const {
    const int value = kind == CallKind::Put ? 1 : 0;
    const int n = static_cast<int>(args.size());
    if (n < fixed + value || n > fixed + value + (takes_lcid ? 1 : 0))
        fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(n));
}

void ExcelObject::read_only(const Member &member) const {
    fail(member, QStringLiteral("die Eigenschaft kann nur gelesen werden"));
}

void ExcelObject::write_only(const Member &member) const {
    fail(member, QStringLiteral("die Eigenschaft kann hier nur gesetzt werden"));
}

}  // namespace ExcelServer
