#pragma once

#include "platform/excel/excel_object.h"

#include <vector>

namespace ExcelServer {

// Worksheet.Range: a rectangle of cells, reached by Excel's dispatch ids.
class ExcelRange : public ExcelObject {
public:
    ExcelRange(OfficePtr office, DocumentPtr doc, SheetPtr sheet, Variant range, const QString &address);
    QString typeName() const override { return QStringLiteral("Range"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    // What a value makes of a cell: empty, a number, or a text read by
    // Excel's rules; raises for a value no cell takes.
    enum class Put { clear, number, text };
    Put kind_of(const Member &member, const Variant &value) const;
    void put_range(const Member &member, const Variant &value, bool formula);
    void put_value(const Member &member, const Variant &cell, const Variant &value);
    void put_formula(const Member &member, const Variant &cell, const QString &formula);
    void put_number_format(const QString &format);
    bool has_text_format(const Variant &cell);
    Variant formula_parser();

    DocumentPtr doc_;
    SheetPtr sheet_;
    Variant range_;
    bool single_cell_;
};

}  // namespace ExcelServer
