#include "platform/excel/excel_object.h"

#include "platform/automation/uno_provider.h"

namespace ExcelServer {

int ExcelObject::callTimeoutMs() const {
    const auto smgr = office_ ? office_->smgr.object() : nullptr;
    return smgr ? smgr->callTimeoutMs() : 0;
}

// An unanswered call of ours is waiting for the office: dropping the office's
// connection makes it return.
void ExcelObject::abortCalls() {
    if (const auto smgr = office_ ? office_->smgr.object() : nullptr)
        smgr->abortCalls();
}

Variant ExcelObject::dispatch(CallKind kind, const Member &member, Args &args) {
    try {
        return call(kind, member, args);
    } catch (const Error &e) {
        if (e.operation == member.text() && e.object == typeName())
            throw;
        throw Error(member.text(), typeName(), QString::fromUtf8(e.what()));
    }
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

void ExcelObject::fail(const Member &member, const QString &message) const {
    throw Error(member.text(), typeName(), message);
}

void ExcelObject::read_only(const Member &member) const {
    fail(member, QStringLiteral("die Eigenschaft kann nur gelesen werden"));
}

void ExcelObject::write_only(const Member &member) const {
    fail(member, QStringLiteral("die Eigenschaft kann hier nur gesetzt werden"));
}

Variant office_struct(const QString &type) { return Uno::create_struct(type); }

Variant property_value(const QString &name, const Variant &value) {
    Variant p = office_struct(QStringLiteral("com.sun.star.beans.PropertyValue"));
    p.put(QStringLiteral("Name"), name);
    p.put(QStringLiteral("Value"), value);
    return p;
}

}  // namespace ExcelServer
