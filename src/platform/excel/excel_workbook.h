#pragma once

#include "platform/excel/excel_object.h"

namespace ExcelServer {

// One workbook: a spreadsheet document of the office.
class ExcelWorkbook : public ExcelObject {
public:
    ExcelWorkbook(OfficePtr office, DocumentPtr doc)
        : ExcelObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Workbook"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
};

}  // namespace ExcelServer
