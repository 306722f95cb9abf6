#include "platform/excel/excel_range.h"

#include "platform/excel/excel_server.h"
#include "platform/automation/uno_provider.h"
#include "platform/calls/call_thread.h"
#include "platform/system/regional.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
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
constexpr int content_empty = 0;          // com.sun.star.table.CellContentType.EMPTY
constexpr int property_direct_value = 0;  // com.sun.star.beans.PropertyState.DIRECT_VALUE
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

Variant cell_address(int sheet, int column, int row) {
    Variant a = office_struct(QStringLiteral("com.sun.star.table.CellAddress"));
    a.put(QStringLiteral("Sheet"), sheet);
    a.put(QStringLiteral("Column"), column);
    a.put(QStringLiteral("Row"), row);
    return a;
}

// Whether the office's undo steps `after` are `before` with `added` steps on
// top and nothing else: where the user changed something meanwhile, or undid
// a step, they are not. The oldest steps drop out at the office's limit.
bool only_added(const Variant &before, const Variant &after, int added) {
    const int b = before.count(), a = after.count(), kept = a - added;
    if (kept < 0 || kept > b || (kept < b && a < b))
        return false;
    for (int i = 0; i < kept; ++i)
        if (after.at(after.lowBound() + added + i).toString() != before.at(before.lowBound() + i).toString())
            return false;
    return true;
}

// Undoes the `added` steps of a write that failed, where the office's undo
// holds them on top of the steps it held before (`before`), and no more: an
// edit the user made meanwhile is never taken back. The office's undo of
// setDataArray leaves what it wrote into cells that were empty: `empty`, the
// cells that were, are emptied again (a step of its own). A failure here
// leaves the write's own failure to be raised; the cells keep what was written.
void take_back(const Variant &undo, const Variant &before, int added, const Variant &empty) {
    if (added == 0)
        return;
    try {
        // Locked by another program, the undo holds none of the steps.
        if (undo.invoke(QStringLiteral("isLocked")).toBool())
            return;
        if (!only_added(before, undo.invoke(QStringLiteral("getAllUndoActionTitles")), added)) {
            qWarning("Excel-Server: abgebrochenes Schreiben nicht zurückgenommen: in LibreOffice wurde "
                     "inzwischen etwas anderes geändert");
            return;
        }
        for (int i = 0; i < added; ++i)
            undo.invoke(QStringLiteral("undo"));
        undo.invoke(QStringLiteral("clearRedo"));
        if (empty.invoke(QStringLiteral("queryContentCells"), {contents}).invoke(QStringLiteral("getCount")).toInt() > 0)
            empty.invoke(QStringLiteral("clearContents"), {contents});
    } catch (const std::exception &e) {
        qWarning("Excel-Server: abgebrochenes Schreiben nicht zurückgenommen: %s", e.what());
    }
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
      address_(address), single_cell_(is_single_cell(address)), renewed_(sheet_->renewed) {}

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
    if (renewed_ != sheet_->renewed) {
        // Made from the sheet's object while it answered for another sheet,
        // the range is made again from the sheet found.
        const Variant page = range_.invoke(QStringLiteral("getSpreadsheet")).invoke(QStringLiteral("getDrawPage"));
        if (!Uno::same_object(page, sheet_->page))
            range_ = sheet_->object.invoke(QStringLiteral("getCellRangeByName"), {address_});
        renewed_ = sheet_->renewed;
    }
    switch (id) {
    case Clear:
        if (kind == CallKind::Put || !args.empty())
            fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(args.size()));
        refuse_locked_cells(member, true);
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
        refuse_locked_cells(member, true);
        put_number_format(args.back().toString());
        return {};
    default: {
        // Value takes an optional data type before the value.
        expect_args(kind, member, args, 0, id == Value);
        if (kind != CallKind::Put)
            write_only(member);
        refuse_locked_cells(member, false);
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

// Excel refuses any write to a range that holds a locked cell of a protected
// sheet, and writes nothing; the office's calls write such cells, all but
// setDataArray. The protection is read at each write: the user may protect
// or unprotect the sheet at any time. Cells of a run are formatted alike, and
// so are locked or not alike. Excel's protection also refuses formatting,
// unlocked cells too (`formats`: the write changes formats).
void ExcelRange::refuse_locked_cells(const Member &member, bool formats) {
    const Variant &sheet = sheet_->object;
    if (!sheet.invoke(QStringLiteral("isProtected")).toBool())
        return;
    const auto refuse = [&] {
        sheet_->name = sheet.invoke(QStringLiteral("getName")).toString();
        fail(member, QStringLiteral("das Arbeitsblatt „%1“ ist in LibreOffice geschützt").arg(sheet_->name));
    };
    if (formats)
        refuse();
    const Variant runs = range_.invoke(QStringLiteral("getUniqueCellFormatRanges"));
    for (int i = 0, n = runs.invoke(QStringLiteral("getCount")).toInt(); i < n; ++i) {
        if (runs.invoke(QStringLiteral("getByIndex"), {i})
                .get(QStringLiteral("CellProtection"))
                .get(QStringLiteral("IsLocked"))
                .toBool())
            refuse();
    }
}

// A value for every cell of the range in a few calls, not a few per cell, so
// that a large range takes the office no longer than it needs for the values.
// Numbers and empty go in as one array. Texts are read by each cell's number
// format, so they are written into the first cell of each run of cells
// formatted alike (Excel's rules, below) and what that cell then holds is
// copied into the run as one array; a text marked with an apostrophe goes into
// each run as it is. A formula is Excel's formula typed into the range's
// top-left cell and filled: parsed there once, its tokens, whose references
// are relative, set into each cell that takes a formula.
void ExcelRange::put_range(const Member &member, const Variant &value, bool formula) {
    const Variant a = range_.invoke(QStringLiteral("getRangeAddress"));
    const int left = a.get(QStringLiteral("StartColumn")).toInt(), top = a.get(QStringLiteral("StartRow")).toInt();
    const int columns = a.get(QStringLiteral("EndColumn")).toInt() - left + 1;
    const int rows = a.get(QStringLiteral("EndRow")).toInt() - top + 1;
    if (qint64(columns) * rows > max_cells)
        fail(member, QStringLiteral("mehr als %1 Zellen auf einmal").arg(max_cells));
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
    // From here on more than one call changes cells.
    all_or_nothing([&] {
        const QString text = value.toString();
        const auto top_left = [&] { return cell_address(a.get(QStringLiteral("Sheet")).toInt(), left, top); };
        // Formula puts a formula also into a cell formatted as text.
        if (formula) {
            set_tokens(range_, columns, rows, formula_tokens(member, text, top_left()));
            return;
        }
        const std::vector<Run> runs = format_runs(left, top);
        if (text.startsWith(QLatin1Char('\'')) && text.size() > 1) {
            for (const Run &run : runs)
                put_marked_text(run, text.mid(1));
            return;
        }
        // Checked before any cell is written; cells formatted as text take it as a text.
        Variant tokens;
        if (text.startsWith(QLatin1Char('=')) &&
            std::any_of(runs.begin(), runs.end(), [&](const Run &run) { return !is_text_format(run.format); }))
            tokens = formula_tokens(member, text, top_left());
        for (const Run &run : runs) {
            if (tokens.isArray() && !is_text_format(run.format)) {
                for (const Part &part : run.parts)
                    set_tokens(part.range, part.columns, part.rows, tokens);
                continue;
            }
            put_value(member, run.first, value, run.format);
            const int type = run.first.invoke(QStringLiteral("getType")).toInt();
            // Typed input may have given the cell a format of its own (a date, a percentage).
            const int format_after = run.first.get(QStringLiteral("NumberFormat")).toInt();
            const Variant held =
                type == content_empty ? Variant() : run.first.invoke(QStringLiteral("getDataArray")).at(0).at(0);
            for (const Part &part : run.parts) {
                if (type == content_empty)
                    change(part.range, QStringLiteral("clearContents"), {contents});
                else
                    fill(part.range, part.columns, part.rows, held);
                if (format_after != run.format)
                    change_property(part.range, QStringLiteral("NumberFormat"), format_after);
            }
        }
    });
}

// Runs `write`, which changes the cells in more than one office call, so that
// a failure halfway is taken back whole: the cells hold what they held before
// and the failure is raised. Each change is a step of the office's undo of its
// own, counted in changes_: no step is held open across calls (an open undo
// context of a write given up or cut off would take in the user's later
// edits for good). Where the office keeps no undo (switched off, or locked by
// another program) a failure leaves what was written up to it.
void ExcelRange::all_or_nothing(const std::function<void()> &write) {
    if (!doc_->undo.isObject())
        doc_->undo = doc_->model.invoke(QStringLiteral("getUndoManager"));
    const Variant &undo = doc_->undo;
    const Variant empty = range_.invoke(QStringLiteral("queryEmptyCells"));
    const Variant before = undo.invoke(QStringLiteral("getAllUndoActionTitles"));
    changes_ = 0;
    try {
        write();
    } catch (const Calls::GivenUp &) {
        throw;  // the caller moved on: the record is no longer this call's
    } catch (...) {
        // Work given up goes no further; without the connection nothing is taken back.
        if (!Calls::CallThread::given_up() && Uno::connected())
            take_back(undo, before, changes_, empty);
        throw;
    }
}

// Into every cell of the range as one array.
void ExcelRange::fill(const Variant &range, int columns, int rows, const Variant &v) {
    const Variant row = Variant::array(std::vector<Variant>(columns, v));
    change(range, QStringLiteral("setDataArray"), {Variant::array(std::vector<Variant>(rows, row))});
}

// Into every cell of the range: a call for each, the office has no other
// that sets a formula's tokens.
void ExcelRange::set_tokens(const Variant &range, int columns, int rows, const Variant &tokens) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            change(range.invoke(QStringLiteral("getCellByPosition"), {c, r}), QStringLiteral("setTokens"), {tokens});
}

// An office call that changes cells: the office makes a step of its undo of
// each, also where nothing changed.
void ExcelRange::change(const Variant &target, const QString &method, const Args &args) {
    target.invoke(method, args);
    ++changes_;
}

void ExcelRange::change_property(const Variant &target, const QString &name, const Variant &value) {
    target.put(name, value);
    ++changes_;
}

// The range's runs of cells formatted alike, each with its rectangles, its
// first cell and their number format.
std::vector<ExcelRange::Run> ExcelRange::format_runs(int left, int top) {
    std::vector<Run> runs;
    const Variant found = range_.invoke(QStringLiteral("getUniqueCellFormatRanges"));
    for (int i = 0, n = found.invoke(QStringLiteral("getCount")).toInt(); i < n; ++i) {
        Run run;
        run.cells = found.invoke(QStringLiteral("getByIndex"), {i});
        const Variant addresses = run.cells.invoke(QStringLiteral("getRangeAddresses"));
        for (int p = addresses.lowBound(); p <= addresses.highBound(); ++p) {
            const Variant &r = addresses.at(p);
            const int c0 = r.get(QStringLiteral("StartColumn")).toInt() - left;
            const int r0 = r.get(QStringLiteral("StartRow")).toInt() - top;
            const int c1 = r.get(QStringLiteral("EndColumn")).toInt() - left;
            const int r1 = r.get(QStringLiteral("EndRow")).toInt() - top;
            run.parts.push_back({range_.invoke(QStringLiteral("getCellRangeByPosition"), {c0, r0, c1, r1}),
                                 c1 - c0 + 1, r1 - r0 + 1});
        }
        if (run.parts.empty())
            continue;
        run.first = run.parts.front().range.invoke(QStringLiteral("getCellByPosition"), {0, 0});
        run.format = run.first.get(QStringLiteral("NumberFormat")).toInt();
        runs.push_back(std::move(run));
    }
    return runs;
}

// The office gives a cell the text format "@" where a text it gets through
// setDataArray would read as a number or a formula there, and its undo does
// not take that format back. So a run not formatted as text gets "@" first
// and its own format back afterwards, each step one that the undo takes back.
// A format of the cells' own comes back as such, one from their style by
// taking their own away.
void ExcelRange::put_marked_text(const Run &run, const QString &text) {
    const bool keep = !is_text_format(run.format);
    const bool own = keep && run.first.invoke(QStringLiteral("getPropertyState"), {QStringLiteral("NumberFormat")})
                                     .toInt() == property_direct_value;
    if (keep)
        change_property(run.cells, QStringLiteral("NumberFormat"), number_format_key(QStringLiteral("@")));
    for (const Part &part : run.parts)
        fill(part.range, part.columns, part.rows, text);
    if (!keep)
        return;
    if (own)
        change_property(run.cells, QStringLiteral("NumberFormat"), run.format);
    else
        change(run.cells, QStringLiteral("setPropertyToDefault"), {QStringLiteral("NumberFormat")});
}

// Runs `write`, which puts a text into `cell` (of the number format
// `format`), and gives it that format back where the office changed it (to
// "@", as above).
void ExcelRange::keeping_number_format(const Variant &cell, int format, const std::function<void()> &write) {
    if (is_text_format(format)) {
        write();
        return;
    }
    const bool own = cell.invoke(QStringLiteral("getPropertyState"), {QStringLiteral("NumberFormat")}).toInt() ==
                     property_direct_value;
    write();
    if (cell.get(QStringLiteral("NumberFormat")).toInt() == format)
        return;
    if (own)
        change_property(cell, QStringLiteral("NumberFormat"), format);
    else
        change(cell, QStringLiteral("setPropertyToDefault"), {QStringLiteral("NumberFormat")});
}

// Excel's rules for a value: a leading apostrophe marks a text and is not
// stored, nor does it change the cell's number format; a cell formatted as
// text keeps what it gets; anything else is read as typed input (a number, a
// date, a formula). `format`: the cell's number format, where known.
void ExcelRange::put_value(const Member &member, const Variant &cell, const Variant &value,
                           std::optional<int> format) {
    switch (kind_of(member, value)) {
    case Put::clear:
        change(cell, QStringLiteral("clearContents"), {contents});
        return;
    case Put::number:
        change(cell, QStringLiteral("setValue"), {value.toDouble()});
        return;
    case Put::text: {
        const QString s = value.toString();
        if (!format)
            format = cell.get(QStringLiteral("NumberFormat")).toInt();
        if (s.startsWith(QLatin1Char('\'')))
            keeping_number_format(cell, *format, [&] { change(cell, QStringLiteral("setString"), {s.mid(1)}); });
        else if (is_text_format(*format))
            change(cell, QStringLiteral("setString"), {s});
        else if (s.startsWith(QLatin1Char('=')))
            put_formula(member, cell, s);
        else
            change(cell, QStringLiteral("setFormula"), {s});
        return;
    }
    }
}

void ExcelRange::put_formula(const Member &member, const Variant &cell, const QString &formula) {
    const Variant tokens = formula_tokens(member, formula, cell.invoke(QStringLiteral("getCellAddress")));
    change(cell, QStringLiteral("setTokens"), {tokens});
}

// The formula parsed at `position`, or raises where Excel refuses it. The
// office would store a formula it cannot compile, showing an error code of its
// compiler, so the formula is tried first in the same column and row of a
// spreadsheet of its own: a cell that is to keep its content never holds it.
// Its result there does not count (references to other sheets and names lead
// nowhere there); a result that is an error (a division by zero, an unknown
// name) is no failure. "=" alone parses to nothing.
Variant ExcelRange::formula_tokens(const Member &member, const QString &formula, const Variant &position) {
    const Variant tokens = formula_parser().invoke(QStringLiteral("parseFormula"), {formula, position});
    if (tokens.count() == 0)
        fail(member, QStringLiteral("die Formel „%1“ ist unvollständig").arg(formula));
    const Variant trial =
        trial_sheet().invoke(QStringLiteral("getCellByPosition"),
                             {position.get(QStringLiteral("Column")), position.get(QStringLiteral("Row"))});
    trial.invoke(QStringLiteral("setTokens"), {tokens});
    const int error = trial.invoke(QStringLiteral("getError")).toInt();
    // Emptied again: an error of its own would pass to a later trial that refers to it.
    trial.invoke(QStringLiteral("clearContents"), {contents});
    if (is_syntax_error(error))
        fail(member, QStringLiteral("die Formel „%1“ ist fehlerhaft (LibreOffice: Err:%2)").arg(formula).arg(error));
    return tokens;
}

// A spreadsheet without a window is no document of the user's: it is neither
// counted among the workbooks nor shown.
Variant ExcelRange::trial_sheet() {
    if (!office_->trial_sheet.isObject()) {
        if (!office_->trial.isObject()) {
            const Variant doc = office_->smgr.invoke(QStringLiteral("createInstance"),
                                                     {QStringLiteral("com.sun.star.sheet.SpreadsheetDocument")});
            doc.invoke(QStringLiteral("initNew"));
            office_->trial = doc;
        }
        office_->trial_sheet =
            office_->trial.invoke(QStringLiteral("getSheets")).invoke(QStringLiteral("getByIndex"), {0});
    }
    return office_->trial_sheet;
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

bool ExcelRange::is_text_format(int key) {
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
    range_.put(QStringLiteral("NumberFormat"), number_format_key(format));
}

int ExcelRange::number_format_key(const QString &format) {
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
    return key;
}

}  // namespace ExcelServer
