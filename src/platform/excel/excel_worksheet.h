/*
 * Wraps one sheet of a document as Excel's Worksheet and answers Name and Range. call passes
 * through of_workbook before worksheet_call. set_name raises when the office keeps the old name.
 */
#pragma once

#include "platform/excel/excel_object.h"

namespace ExcelServer {

// One worksheet: a sheet of the office's document.
class ExcelWorksheet : public ExcelObject {
public:
    ExcelWorksheet(OfficePtr office, DocumentPtr doc, const Variant &sheet);
    QString typeName() const override { return QStringLiteral("Worksheet"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    Variant worksheet_call(CallKind kind, const Member &member, Args &args);
    void set_name(const Member &member, const QString &name);

    DocumentPtr doc_;
    SheetPtr sheet_;
};

}  // namespace ExcelServer
