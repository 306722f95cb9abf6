#pragma once

#include "platform/word/word_values.h"

namespace WordServer {

// Word's character format at an insertion point of the story: that of the
// character before it, at the start of a paragraph that of the character
// after it, in an empty paragraph that of its end. Where the gathered text
// ends, the format it goes on with.
Values caret_char_values(Story &s, int pos);

// Called where a call placed the selection anew. Moved elsewhere, it drops
// the format set at the insertion point, as Word does (what was set in an
// empty paragraph its end took at once, and keeps).
void selection_placed(Document &doc, const SelectionState &before);

// Once the selection was placed anew, text put in at pos takes the format of
// the text there, besides what was set since.
void take_caret_format(Document &doc, Story &s, int pos);

// Selection.Font: follows the document's selection, in the main text or in a
// text box; a value set at the insertion point holds for the text typed there.
class WordFont : public WordObject {
public:
    WordFont(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Font"); }
    bool runsHere(CallKind kind, const Member &member, const Args &args) const override;

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    Variant read(int id);
    DocumentPtr doc_;
};

// Selection.ParagraphFormat: a value set goes to the paragraphs of the
// selection at once; Word's automatic spacing, which the office has not, is
// kept in the record of each paragraph.
class WordParagraphFormat : public WordObject {
public:
    WordParagraphFormat(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("ParagraphFormat"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    // Space before or after: the office's property and the record's field.
    struct AutoSpacing {
        QString property;
        std::optional<int> Mark::*kept;
    };
    Variant read(int id);
    void set_auto(const Member &member, const AutoSpacing &spacing, bool on);
    Variant read_auto(const AutoSpacing &spacing);
    DocumentPtr doc_;
};

}  // namespace WordServer
