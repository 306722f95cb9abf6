#pragma once

#include "platform/excel/excel_object.h"

namespace ExcelServer {

// Workbook.Worksheets: the sheets of one document, counted from 1.
class ExcelWorksheets : public ExcelObject {
public:
    ExcelWorksheets(OfficePtr office, DocumentPtr doc)
        : ExcelObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Worksheets"); }

    // The worksheet by its 1-based number or by its name.
    Variant item(const Variant &index);

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    Variant worksheets_call(CallKind kind, const Member &member, Args &args);

    DocumentPtr doc_;
};

}  // namespace ExcelServer
