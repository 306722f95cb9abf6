#include "platform/excel/excel_range.h"

#include "platform/excel/excel_server.h"
#include "platform/system/regional.h"

#include <QLocale>
#include <QRegularExpression>
#include <mutex>

namespace ExcelServer {

namespace {

// com.sun.star.sheet.CellFlags
constexpr int cf_value = 1, cf_datetime = 2, cf_string = 4, cf_annotation = 8, cf_formula = 16,
              cf_hardattr = 32, cf_styles = 64, cf_editattr = 256, cf_formatted = 512;
constexpr int contents = cf_value | cf_datetime | cf_string | cf_formula;
// Excel's Clear: contents, formats and comments; drawing objects are not in cells.
constexpr int everything = contents | cf_annotation | cf_hardattr | cf_styles | cf_editattr |
                           cf_formatted;

constexpr int number_format_text = 0x100;  // com.sun.star.util.NumberFormat.TEXT
constexpr int formula_language_xl_english = 4;
constexpr int formula_map_all_except_special = 0x7fffffff;
constexpr int address_convention_xl_a1 = 1;
// A write to a whole column or more is a caller's mistake, not a wait.
constexpr int max_cells = 65536;

// The office's error codes of a formula it could not compile: invalid
// character, parameter list, missing pair, bracket, operator or operand,
// formula overflow, and its internal syntax errors.
bool is_syntax_error(int code) {
    return code == 501 || code == 504 || (code >= 507 && code <= 512) || (code >= 516 && code <= 518) ||
           code == 520 || code == 521;
}

bool is_single_cell(const QString &address) {
    static const QRegularExpression cell(QStringLiteral("^\\$?[A-Za-z]{1,3}\\$?[0-9]+$"));
    return cell.match(address).hasMatch();
}

// Excel's English function names with "," between arguments, as the office
// names them: learnt once, the same for every document.
Variant excel_english_names(const Variant &model) {
    static std::mutex m;
    static Variant names;
    std::lock_guard lock(m);
    if (!names.isArray())
        names = model.invoke(QStringLiteral("createInstance"),
                             {QStringLiteral("com.sun.star.sheet.FormulaOpCodeMapper")})
                    .invoke(QStringLiteral("getAvailableMappings"),
                            {formula_language_xl_english, formula_map_all_except_special});
    return names;
}

// The locale a format is read in. Separators in it are those of the regional
// settings, so it is read in that locale; a format without any ("@", "0%") in
// the office's own, so that it carries no language of its own into the file.
Variant format_locale(const QString &format) {
    const QLocale l = Regional::system_locale();
    Variant locale = office_struct(QStringLiteral("com.sun.star.lang.Locale"));
    if (!format.contains(l.decimalPoint()) && !format.contains(l.groupSeparator()))
        return locale;
    if (l.language() == QLocale::C) {
        locale.put(QStringLiteral("Language"), QStringLiteral("en"));
        locale.put(QStringLiteral("Country"), QStringLiteral("US"));
    } else {
        const QStringList parts = l.name().split(QLatin1Char('_'));
        locale.put(QStringLiteral("Language"), parts.value(0));
        locale.put(QStringLiteral("Country"), parts.value(1));
    }
    return locale;
}

// The colour word of a format is in Excel's language; the office reads colour
// words in English in every locale.
QString english_colours(QString format) {
    static const QRegularExpression red(QStringLiteral("\\[(rot|rouge|rosso|červené|red)\\]"),
                                        QRegularExpression::CaseInsensitiveOption);
    return format.replace(red, QStringLiteral("[RED]"));
}

}  // namespace

ExcelRange::ExcelRange(OfficePtr office, DocumentPtr doc, SheetPtr sheet, Variant range, const QString &address)
    : ExcelObject(std::move(office)), doc_(std::move(doc)), sheet_(std::move(sheet)), range_(std::move(range)),
      single_cell_(is_single_cell(address)) {}

Variant ExcelRange::call(CallKind kind, const Member &member, Args &args) {
    enum { Value, Value2, Formula, NumberFormat, FormulaLocal, Clear };
    const int id = member_id({{Value, "Value", dispid_value},
                              {Value2, "Value2", dispid_value2},
                              {Formula, "Formula", dispid_formula},
                              {NumberFormat, "NumberFormat", dispid_number_format},
                              {FormulaLocal, "FormulaLocal", dispid_formula_local},
                              {Clear, "Clear", dispid_clear}},
                             member);
    // The range's object moves to another sheet with the sheet's object.
    live_sheet(*doc_, *sheet_, member.text(), typeName());
    switch (id) {
    case Clear:
        if (kind == CallKind::Put || !args.empty())
            fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(args.size()));
        range_.invoke(QStringLiteral("clearContents"), {everything});
        return {};
    case FormulaLocal:
        expect_args(kind, member, args, 0, false);
        if (kind == CallKind::Put)
            read_only(member);
        if (!single_cell_)
            fail(member, QStringLiteral("nur für eine einzelne Zelle"));
        return range_.get(QStringLiteral("FormulaLocal")).toString();
    case NumberFormat:
        expect_args(kind, member, args, 0, false);
        if (kind != CallKind::Put)
            write_only(member);
        put_number_format(args.back().toString());
        return {};
    default: {
        // Value takes an optional data type before the value.
        expect_args(kind, member, args, 0, id == Value);
        if (kind != CallKind::Put)
            write_only(member);
        const Variant &value = args.back();
        const bool formula = id == Formula && value.kind() == Variant::Kind::String &&
                             value.toString().startsWith(QLatin1Char('='));
        if (single_cell_) {
            if (formula)
                put_formula(member, range_, value.toString());
            else
                put_value(member, range_, value);
        } else {
            put_range(member, value, formula);
        }
        return {};
    }
    }
}

ExcelRange::Put ExcelRange::kind_of(const Member &member, const Variant &value) const {
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return Put::clear;
    case Variant::Kind::Int:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        return Put::number;
    case Variant::Kind::String:
        return Put::text;
    default:
        fail(member, QStringLiteral("ein Wert der Art %1 kann nicht in eine Zelle").arg(value.kindName()));
    }
}

// A value for every cell of the range in a few calls, not a few per cell, so
// that a large range takes the office no longer than it needs for the values.
// Numbers, empty and texts marked with an apostrophe go in as one array. Other
// texts are read by each cell's number format, so they are written into the
// first cell of each run of cells formatted alike (Excel's rules, below) and
// what that cell then holds is copied into the rest: a value and its format
// as one array, a formula as its tokens, whose references are relative.
void ExcelRange::put_range(const Member &member, const Variant &value, bool formula) {
    const Variant a = range_.invoke(QStringLiteral("getRangeAddress"));
    const int left = a.get(QStringLiteral("StartColumn")).toInt(), top = a.get(QStringLiteral("StartRow")).toInt();
    const int columns = a.get(QStringLiteral("EndColumn")).toInt() - left + 1;
    const int rows = a.get(QStringLiteral("EndRow")).toInt() - top + 1;
    if (qint64(columns) * rows > max_cells)
        fail(member, QStringLiteral("mehr als %1 Zellen auf einmal").arg(max_cells));
    const auto fill = [](const Variant &range, int columns, int rows, const Variant &v) {
        const Variant row = Variant::array(std::vector<Variant>(columns, v));
        range.invoke(QStringLiteral("setDataArray"), {Variant::array(std::vector<Variant>(rows, row))});
    };
    switch (kind_of(member, value)) {
    case Put::clear:
        range_.invoke(QStringLiteral("clearContents"), {contents});
        return;
    case Put::number:
        fill(range_, columns, rows, value.toDouble());
        return;
    case Put::text:
        break;
    }
    const QString text = value.toString();
    if (!formula && text.startsWith(QLatin1Char('\'')) && text.size() > 1) {
        fill(range_, columns, rows, text.mid(1));
        return;
    }
    const Variant runs = range_.invoke(QStringLiteral("getUniqueCellFormatRanges"));
    for (int i = 0, n = runs.invoke(QStringLiteral("getCount")).toInt(); i < n; ++i) {
        const Variant addresses =
            runs.invoke(QStringLiteral("getByIndex"), {i}).invoke(QStringLiteral("getRangeAddresses"));
        struct Part {
            Variant range;
            int columns, rows;
        };
        std::vector<Part> parts;
        for (int p = addresses.lowBound(); p <= addresses.highBound(); ++p) {
            const Variant &r = addresses.at(p);
            const int c0 = r.get(QStringLiteral("StartColumn")).toInt() - left;
            const int r0 = r.get(QStringLiteral("StartRow")).toInt() - top;
            const int c1 = r.get(QStringLiteral("EndColumn")).toInt() - left;
            const int r1 = r.get(QStringLiteral("EndRow")).toInt() - top;
            parts.push_back({range_.invoke(QStringLiteral("getCellRangeByPosition"), {c0, r0, c1, r1}),
                             c1 - c0 + 1, r1 - r0 + 1});
        }
        if (parts.empty())
            continue;
        const Variant first = parts.front().range.invoke(QStringLiteral("getCellByPosition"), {0, 0});
        const int format_before = first.get(QStringLiteral("NumberFormat")).toInt();
        if (formula)
            put_formula(member, first, text);
        else
            put_value(member, first, value);
        // com.sun.star.table.CellContentType
        enum { empty = 0, formula_cell = 3 };
        const int type = first.invoke(QStringLiteral("getType")).toInt();
        if (type == formula_cell) {
            const Variant tokens = first.invoke(QStringLiteral("getTokens"));
            for (const Part &part : parts)
                for (int r = 0; r < part.rows; ++r)
                    for (int c = 0; c < part.columns; ++c)
                        if (&part != &parts.front() || r > 0 || c > 0)
                            part.range.invoke(QStringLiteral("getCellByPosition"), {c, r})
                                .invoke(QStringLiteral("setTokens"), {tokens});
            continue;
        }
        // Typed input may have given the cell a format of its own (a date, a percentage).
        const int format_after = first.get(QStringLiteral("NumberFormat")).toInt();
        const Variant held = type == empty ? Variant() : first.invoke(QStringLiteral("getDataArray")).at(0).at(0);
        for (const Part &part : parts) {
            if (type == empty)
                part.range.invoke(QStringLiteral("clearContents"), {contents});
            else
                fill(part.range, part.columns, part.rows, held);
            if (format_after != format_before)
                part.range.put(QStringLiteral("NumberFormat"), format_after);
        }
    }
}

// Excel's rules for a value: a leading apostrophe marks a text and is not
// stored; a cell formatted as text keeps what it gets; anything else is read
// as typed input (a number, a date, a formula).
void ExcelRange::put_value(const Member &member, const Variant &cell, const Variant &value) {
    switch (kind_of(member, value)) {
    case Put::clear:
        cell.invoke(QStringLiteral("clearContents"), {contents});
        return;
    case Put::number:
        cell.invoke(QStringLiteral("setValue"), {value.toDouble()});
        return;
    case Put::text: {
        const QString s = value.toString();
        if (s.startsWith(QLatin1Char('\'')))
            cell.invoke(QStringLiteral("setString"), {s.mid(1)});
        else if (has_text_format(cell))
            cell.invoke(QStringLiteral("setString"), {s});
        else if (s.startsWith(QLatin1Char('=')))
            put_formula(member, cell, s);
        else
            cell.invoke(QStringLiteral("setFormula"), {s});
        return;
    }
    }
}

// A formula the office cannot read is stored as such, with an error code of
// its compiler; Excel refuses it. A formula whose result is an error (a
// division by zero, an unknown name) is no failure.
void ExcelRange::put_formula(const Member &member, const Variant &cell, const QString &formula) {
    const Variant position = cell.invoke(QStringLiteral("getCellAddress"));
    const Variant tokens = formula_parser().invoke(QStringLiteral("parseFormula"), {formula, position});
    cell.invoke(QStringLiteral("setTokens"), {tokens});
    const int error = cell.invoke(QStringLiteral("getError")).toInt();
    if (is_syntax_error(error))
        fail(member, QStringLiteral("die Formel „%1“ ist fehlerhaft (LibreOffice: Err:%2)").arg(formula).arg(error));
}

Variant ExcelRange::formula_parser() {
    if (!doc_->parser.isObject()) {
        Variant parser = doc_->model.invoke(QStringLiteral("createInstance"),
                                            {QStringLiteral("com.sun.star.sheet.FormulaParser")});
        // Numbers in English notation too ("1.5"), whatever the office's locale.
        parser.put(QStringLiteral("CompileEnglish"), true);
        parser.put(QStringLiteral("OpCodeMap"), excel_english_names(doc_->model));
        parser.put(QStringLiteral("FormulaConvention"), address_convention_xl_a1);
        doc_->parser = parser;
    }
    return doc_->parser;
}

bool ExcelRange::has_text_format(const Variant &cell) {
    const int key = cell.get(QStringLiteral("NumberFormat")).toInt();
    if (auto it = doc_->text_formats.constFind(key); it != doc_->text_formats.constEnd())
        return *it;
    const int type = doc_->model.invoke(QStringLiteral("getNumberFormats"))
                         .invoke(QStringLiteral("getByKey"), {key})
                         .get(QStringLiteral("Type"))
                         .toInt();
    const bool text = (type & number_format_text) != 0;
    doc_->text_formats.insert(key, text);
    return text;
}

void ExcelRange::put_number_format(const QString &format) {
    int key = doc_->format_keys.value(format, -1);
    if (key < 0) {
        const Variant formats = doc_->model.invoke(QStringLiteral("getNumberFormats"));
        const Variant locale = format_locale(format);
        const auto key_of = [&](const QString &f) {
            int k = formats.invoke(QStringLiteral("queryKey"), {f, locale, false}).toInt();
            if (k < 0)
                k = formats.invoke(QStringLiteral("addNew"), {f, locale}).toInt();
            return k;
        };
        try {
            key = key_of(format);
        } catch (const Error &) {
            const QString english = english_colours(format);
            if (english == format)
                throw;
            key = key_of(english);
        }
        doc_->format_keys.insert(format, key);
    }
    range_.put(QStringLiteral("NumberFormat"), key);
}

}  // namespace ExcelServer
