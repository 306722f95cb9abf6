#pragma once

#include "platform/excel/excel_object.h"

namespace ExcelServer {

// One worksheet: a sheet of the office's document.
class ExcelWorksheet : public ExcelObject {
public:
    ExcelWorksheet(OfficePtr office, DocumentPtr doc, Variant sheet)
        : ExcelObject(std::move(office)), doc_(std::move(doc)), sheet_(std::move(sheet)) {}
    QString typeName() const override { return QStringLiteral("Worksheet"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    Variant sheet_;
};

}  // namespace ExcelServer
