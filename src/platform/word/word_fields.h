#pragma once

#include "platform/word/word_object.h"

namespace WordServer {

// Selection.Fields: the fields in the selection, or the one whose shown code
// holds the insertion point.
class WordFields : public WordObject {
public:
    WordFields(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Fields"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    std::vector<FieldPtr> selected() const;
    void add(const Args &args);
    void update(Field &field);

    DocumentPtr doc_;
};

// A field code split as Word reads it: the field's name and its first
// argument, a quoted one with \" and \\ unescaped; switches are left out.
struct FieldCode {
    QString name;
    std::optional<QString> argument;
};
FieldCode parse_field_code(const QString &code);

// The code Word gives a field added with `text`.
QString field_code(const QString &text, bool preserve_formatting);

}  // namespace WordServer
