#pragma once

#include "platform/excel/excel_object.h"

#include <functional>
#include <optional>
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
    // A rectangle of the range, as a range of its own.
    struct Part {
        Variant range;
        int columns, rows;
    };
    // Cells formatted alike: all of them, their rectangles, the first cell
    // and their number format.
    struct Run {
        Variant cells;
        std::vector<Part> parts;
        Variant first;
        int format = 0;
    };
    // What a value makes of a cell: empty, a number, or a text read by
    // Excel's rules; raises for a value no cell takes.
    enum class Put { clear, number, text };
    Put kind_of(const Member &member, const Variant &value) const;
    void refuse_locked_cells(const Member &member, bool formats);
    void put_range(const Member &member, const Variant &value, bool formula);
    void all_or_nothing(const std::function<void()> &write);
    void fill(const Variant &range, int columns, int rows, const Variant &v);
    void set_tokens(const Variant &range, int columns, int rows, const Variant &tokens);
    void change(const Variant &target, const QString &method, const Args &args = {});
    void change_property(const Variant &target, const QString &name, const Variant &value);
    std::vector<Run> format_runs(int left, int top);
    void put_marked_text(const Run &run, const QString &text);
    void keeping_number_format(const Variant &cell, int format, const std::function<void()> &write);
    void put_value(const Member &member, const Variant &cell, const Variant &value,
                   std::optional<int> format = std::nullopt);
    void put_formula(const Member &member, const Variant &cell, const QString &formula);
    Variant formula_tokens(const Member &member, const QString &formula, const Variant &position);
    Variant trial_sheet();
    void put_number_format(const QString &format);
    int number_format_key(const QString &format);
    bool is_text_format(int key);
    Variant formula_parser();

    DocumentPtr doc_;
    SheetPtr sheet_;
    Variant range_;
    QString address_;
    bool single_cell_;
    int renewed_;      // the sheet's object the range was made from or checked against
    int changes_ = 0;  // office calls that changed cells, of the write under way
};

}  // namespace ExcelServer
