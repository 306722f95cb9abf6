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

ExcelRange::ExcelRange(OfficePtr office, DocumentPtr doc, Variant range, const QString &address)
    : ExcelObject(std::move(office)), doc_(std::move(doc)), range_(std::move(range)),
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
        for (const Variant &cell : cells()) {
            if (formula)
                put_formula(cell, value.toString());
            else
                put_value(cell, value);
        }
        return {};
    }
    }
}

std::vector<Variant> ExcelRange::cells() {
    if (single_cell_)
        return {range_};
    const Variant a = range_.invoke(QStringLiteral("getRangeAddress"));
    const int columns = a.get(QStringLiteral("EndColumn")).toInt() - a.get(QStringLiteral("StartColumn")).toInt() + 1;
    const int rows = a.get(QStringLiteral("EndRow")).toInt() - a.get(QStringLiteral("StartRow")).toInt() + 1;
    if (qint64(columns) * rows > max_cells)
        throw Error(QStringLiteral("Range"), typeName(),
                    QStringLiteral("mehr als %1 Zellen auf einmal").arg(max_cells));
    std::vector<Variant> result;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            result.push_back(range_.invoke(QStringLiteral("getCellByPosition"), {c, r}));
    return result;
}

// Excel's rules for a value: a leading apostrophe marks a text and is not
// stored; a cell formatted as text keeps what it gets; anything else is read
// as typed input (a number, a date, a formula).
void ExcelRange::put_value(const Variant &cell, const Variant &value) {
    switch (value.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        cell.invoke(QStringLiteral("clearContents"), {contents});
        return;
    case Variant::Kind::Int:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
        cell.invoke(QStringLiteral("setValue"), {value.toDouble()});
        return;
    case Variant::Kind::String: {
        const QString s = value.toString();
        if (s.startsWith(QLatin1Char('\'')))
            cell.invoke(QStringLiteral("setString"), {s.mid(1)});
        else if (has_text_format(cell))
            cell.invoke(QStringLiteral("setString"), {s});
        else if (s.startsWith(QLatin1Char('=')))
            put_formula(cell, s);
        else
            cell.invoke(QStringLiteral("setFormula"), {s});
        return;
    }
    default:
        throw Error(QStringLiteral("Value"), typeName(),
                    QStringLiteral("ein Wert der Art %1 kann nicht in eine Zelle").arg(value.kindName()));
    }
}

void ExcelRange::put_formula(const Variant &cell, const QString &formula) {
    const Variant position = cell.invoke(QStringLiteral("getCellAddress"));
    const Variant tokens = formula_parser().invoke(QStringLiteral("parseFormula"), {formula, position});
    cell.invoke(QStringLiteral("setTokens"), {tokens});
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
