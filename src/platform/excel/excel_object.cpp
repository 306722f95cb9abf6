/*
 * Shared helpers of the server's objects: closing the formula-trial spreadsheet when the office
 * goes, telling whether the user closed a document, and finding a sheet again after the user
 * moved, renamed or deleted it. live_sheet checks a sheet's object by its drawing page, searches
 * all sheets for that page when they differ, and otherwise marks the sheet gone and raises.
 * of_workbook and live_sheet both turn a failed call into the closed-workbook error once is_closed
 * says so. member_id and expect_args check a call's member and argument count before any work.
 */
#include "platform/excel/excel_object.h"

#include "platform/automation/uno_provider.h"
#include "platform/calls/call_thread.h"

namespace ExcelServer {

Office::~Office() {
    // At the program's end the connection is gone before the last object.
    if (!trial.isObject() || !Uno::connected())
        return;
    try {
        trial.invoke(QStringLiteral("close"), {true});
    } catch (const std::exception &e) {
        qWarning("Excel-Server: Dokument zum Prüfen von Formeln nicht geschlossen: %s", e.what());
    } catch (const Calls::GivenUp &) {
        qWarning("Excel-Server: Dokument zum Prüfen von Formeln nicht geschlossen");
    }
}

bool is_closed(Document &doc) {
    try {
        // Any call of the document model: a closed one refuses all of them.
        doc.title = doc.model.invoke(QStringLiteral("getTitle")).toString();
        return false;
    } catch (const Error &) {
        // With the connection lost the error is raised as it is, not taken for a closed document.
        if (!Uno::connected())
            throw;
        return true;
    }
}

Error closed_workbook(const Document &doc, const QString &operation, const QString &object) {
    return Error(operation, object,
                 QStringLiteral("die Arbeitsmappe „%1“ wurde in LibreOffice geschlossen").arg(doc.title));
}

Sheet::Sheet(const Variant &sheet)
    : object(sheet), page(sheet.invoke(QStringLiteral("getDrawPage"))),
      name(sheet.invoke(QStringLiteral("getName")).toString()) {}

namespace {

// The sheet whose drawing page is `page` among the document's, or none.
Variant sheet_of_page(Document &doc, const Variant &page) {
    const Variant sheets = doc.model.invoke(QStringLiteral("getSheets"));
    for (int i = 0, n = sheets.invoke(QStringLiteral("getCount")).toInt(); i < n; ++i) {
        Variant sheet = sheets.invoke(QStringLiteral("getByIndex"), {i});
        if (Uno::same_object(sheet.invoke(QStringLiteral("getDrawPage")), page))
            return sheet;
    }
    return {};
}

}  // namespace

const Variant &live_sheet(Document &doc, Sheet &sheet, const QString &operation, const QString &object) {
    if (!sheet.gone) {
        try {
            // Usually the object still answers for its own sheet, and this is the only call made.
            if (Uno::same_object(sheet.object.invoke(QStringLiteral("getDrawPage")), sheet.page))
                return sheet.object;
            // The page found among the workbook's sheets means the sheet was only moved or
            // renamed; ranges see `renewed` change and are made again.
            if (Variant found = sheet_of_page(doc, sheet.page); found.isObject()) {
                sheet.object = std::move(found);
                ++sheet.renewed;
                return sheet.object;
            }
        } catch (const Error &) {
            // A failure while the document is still open is raised as it is; one of a closed
            // document falls through to the closed-workbook error.
            if (!Uno::connected() || !is_closed(doc))
                throw;
        }
        sheet.gone = true;
    }
    // Closing is checked first, so a closed workbook is reported as closed rather than as a
    // deleted sheet.
    if (is_closed(doc))
        throw closed_workbook(doc, operation, object);
    throw Error(operation, object,
                QStringLiteral("das Arbeitsblatt „%1“ gibt es nicht mehr, es wurde in LibreOffice gelöscht")
                    .arg(sheet.name));
}

int ExcelObject::member_id(std::initializer_list<MemberDef> defs, const Member &member) const {
    for (const MemberDef &d : defs) {
        // A given dispid decides alone; otherwise the name matches case-insensitively, so "value"
        // finds "Value".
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
    // E.g. a put of Value with fixed 0 and takes_lcid accepts 1 or 2 arguments, a get of it 0 or
    // 1.
    if (n < fixed + value || n > fixed + value + (takes_lcid ? 1 : 0))
        fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(n));
}

void ExcelObject::read_only(const Member &member) const {
    fail(member, QStringLiteral("die Eigenschaft kann nur gelesen werden"));
}

void ExcelObject::write_only(const Member &member) const {
    fail(member, QStringLiteral("die Eigenschaft kann hier nur gesetzt werden"));
}

Variant ExcelObject::of_workbook(Document &doc, const Member &member, const std::function<Variant()> &work) const {
    try {
        return work();
    } catch (const Error &) {
        if (Uno::connected() && is_closed(doc))
            throw closed_workbook(doc, member.text(), typeName());
        throw;
    }
}

}  // namespace ExcelServer
