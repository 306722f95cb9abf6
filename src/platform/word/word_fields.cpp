/*
 * Serves Word's Selection.Fields: it counts the selection's fields, adds a field over a range, and
 * updates the selected fields. Adding deletes the range's text, inserts a field whose code comes
 * from field_code, and puts the insertion point after the field when the selection is in that
 * story. Updating parses each code with parse_field_code and only accepts TITLE or TITEL; an
 * argument becomes the document's title before the office's field updates.
 */
#include "platform/word/word_fields.h"

#include "platform/word/word_edit.h"
#include "platform/word/word_range.h"
#include "platform/word/word_server.h"

namespace WordServer {

QString field_code(const QString &text, bool preserve_formatting) {
    // Example: text "TITLE x" with preserve_formatting gives " TITLE x \* MERGEFORMAT ".
    return QLatin1Char(' ') + text + (preserve_formatting ? QStringLiteral(" \\* MERGEFORMAT ") : QStringLiteral(" "));
}

FieldCode parse_field_code(const QString &code) {
    FieldCode result;
    int i = 0;
    const int n = int(code.size());
    const auto skip_spaces = [&] {
        while (i < n && code[i].isSpace())
            ++i;
    };
    skip_spaces();
    // The name stops at a space, a switch's backslash or a quote, so in TITLE"A" the name is TITLE
    // and the argument is A.
    while (i < n && !code[i].isSpace() && code[i] != QLatin1Char('\\') && code[i] != QLatin1Char('"'))
        result.name += code[i++];
    skip_spaces();
    if (i < n && code[i] == QLatin1Char('"')) {
        QString arg;
        for (++i; i < n && code[i] != QLatin1Char('"'); ++i) {
            if (code[i] == QLatin1Char('\\') && i + 1 < n &&
                (code[i + 1] == QLatin1Char('"') || code[i + 1] == QLatin1Char('\\')))
                ++i;
            arg += code[i];
        }
        result.argument = arg;
    } else if (i < n && code[i] != QLatin1Char('\\')) {
        QString arg;
        while (i < n && !code[i].isSpace())
            arg += code[i++];
        result.argument = arg;
    }
    return result;
}

std::vector<FieldPtr> WordFields::selected() const {
    const SelectionState &sel = doc_->sel;
    // With a field's code holding the insertion point, that field alone is counted.
    if (sel.field)
        return {sel.field};
    std::vector<FieldPtr> fields;
    // A selected shape yields no fields.
    if (sel.shape)
        return fields;
    for (const FieldPtr &f : sel.story->fields)
        if (f->pos >= sel.start && f->pos < sel.end)
            fields.push_back(f);
    return fields;
}

Variant WordFields::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, Add, Update };
    const int id = member_id({{Count, "Count"}, {Add, "Add"}, {Update, "Update"}}, member);
    switch (id) {
    case Count:
        property(kind, member, args, false);
        return int(selected().size());
    case Add:
        // Range, Type, Text, PreserveFormatting.
        expect_args(kind, member, args, 1, 4);
        add(args);
        return {};
    default:
        expect_args(kind, member, args, 0, 0);
        for (const FieldPtr &f : selected())
            update(*f);
        return 0;  // Word: the index of the first field that failed, 0 for none
    }
}

void WordFields::add(const Args &args) {
    const auto range = std::dynamic_pointer_cast<WordRange>(args[0].object());
    if (!range || range->document() != doc_)
        fail(Member(QStringLiteral("Add")), QStringLiteral("Range ist kein Bereich dieses Dokuments"));
    const int type = int_arg(args, 1, wdFieldEmpty);
    if (type != wdFieldEmpty)
        fail(Member(QStringLiteral("Add")), QStringLiteral("Feldart %1 wird nicht unterstützt").arg(type));
    const QString text = given(args, 2) ? args[2].toString() : QString();
    const bool preserve = given(args, 3) && args[3].toBool();
    Story &s = *range->story();
    // Start is held below the story's length, so a range reaching the end still puts the field
    // before the last position.
    const int start = s.whole(std::min(range->start(), s.length() - 1));
    // A field added over a span replaces it.
    delete_range(*doc_, s, start, range->end());
    insert_field(*doc_, s, start, field_code(text, preserve));
    if (doc_->sel.story == range->story())
        doc_->sel = SelectionState{range->story(), start + 1, start + 1, nullptr, 0, nullptr};
}

// TITLE (TITEL in German Word) with an argument sets the document's title;
// the field then shows the title.
void WordFields::update(Field &field) {
    const FieldCode code = parse_field_code(field.code);
    if (code.name.compare(QLatin1String("TITLE"), Qt::CaseInsensitive) != 0 &&
        code.name.compare(QLatin1String("TITEL"), Qt::CaseInsensitive) != 0)
        fail(Member(QStringLiteral("Update")), QStringLiteral("Feld \"%1\" wird nicht unterstützt").arg(code.name));
    // Without an argument the title stays as it is and only the field is refreshed.
    if (code.argument)
        doc_->model.invoke(QStringLiteral("getDocumentProperties")).put(QStringLiteral("Title"), *code.argument);
    field.field.invoke(QStringLiteral("update"));
}

}  // namespace WordServer
