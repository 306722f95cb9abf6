#pragma once

#include "platform/automation/office_object.h"
#include "platform/automation/office_window.h"

#include <QHash>
#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// What the objects of the Word-compatible server share: the office, the
// documents this server opened, and a mirror of each document's main text
// that gives Word's positions without asking the office per paragraph.
namespace WordServer {

using Automation::Args;
using Automation::CallKind;
using Automation::Error;
using Automation::Member;
using Automation::Variant;

// Page set-up of one section, in 1/100 mm as the office keeps it.
struct PageValues {
    bool landscape = false;
    int width = 21000, height = 29700;  // new documents are A4 portrait
    int top = 2000, bottom = 2000, left = 2000, right = 2000;
};

// A section: its own page style in the office.
struct Section {
    QString name;
    Variant style;
    PageValues page;
};

// A paragraph end; a section break ends a paragraph too.
struct Mark {
    int pos;
    bool section;
    // While Word's automatic spacing before or after the paragraph is on
    // (the office has none: the paragraph has Word's amount), the space
    // given it before, in 1/100 mm.
    std::optional<int> auto_before = std::nullopt, auto_after = std::nullopt;
};

// A field this server added. The office shows it as one character; with field
// codes shown Word reads it as "{" + code + "}".
struct Field {
    int pos;
    Variant field;
    QString code;
};
using FieldPtr = std::shared_ptr<Field>;

// A picture in the text, one position.
struct Inline {
    int pos;
    Variant object;
    int made = 0;  // Document::made() when it went in
};
using InlinePtr = std::shared_ptr<Inline>;

// The character and paragraph format set at the insertion point since it
// last moved: Word's values as set, and the office's properties that carry
// them. Word keeps such a format only while the insertion point stays; moved
// elsewhere, what is typed there takes the format of the text there.
struct Format {
    struct Value {
        QString property;
        Variant value;
        int version;  // raised with every change
    };
    QHash<QString, Variant> word;  // Word member name (lower case) -> value
    std::vector<Value> office;     // in the order first set
    void set_office(const QString &property, const Variant &value);
    bool sets(const QString &property) const;
    // Forgets every value; versions go on counting.
    void clear();

private:
    int next_version_ = 1;
};

struct Pending;
struct Story;

// Hands kept-back text to the office: the writer's work, not the record's.
// What went in is taken from the Pending; failing, it raises, and the
// Pending holds what the office has not got (or the story gave up).
using PendingWriter = void (*)(Story &, Pending &);

// One text: the main text or that of a text box. Positions count as Word's:
// every character, paragraph end, section break, field and picture in the
// text is one. The office's cursor stays where the last operation left it,
// so that typing on costs one call.
struct Story {
    Variant text;
    Variant cursor;
    int cursor_pos = 0;
    bool format_applied = false;  // the cursor carries the format as far as `applied` says
    std::map<QString, int> applied;  // property -> version of the format the cursor has
    std::vector<Mark> marks{{0, false}};
    std::vector<FieldPtr> fields;
    std::vector<InlinePtr> inlines;
    // Where a character outside the Basic Multilingual Plane begins: Word
    // counts it as two positions, the office's cursor steps over it at once.
    std::vector<int> wide;
    // Text typed while screen updating is off that the office has not got
    // yet; the mirror already counts it.
    std::shared_ptr<Pending> pending;
    // What hands it over, given by whoever makes a story that keeps text back.
    PendingWriter writer = nullptr;
    // Why the office's text no longer matches the mirror, when it could not
    // be set right after a failure: every later call refuses.
    std::optional<QString> given_up;

    int length() const { return marks.back().pos + 1; }
    // Hands pending text to the office through the writer; every call that
    // reaches the office's text makes it first.
    void flush();
    // Raises the refusal of a story that gave up.
    void refuse_if_given_up() const;
    // The office's text no longer matches the mirror and could not be set
    // right: rather than write at a wrong place the story refuses every later
    // call. The console says why.
    void give_up(const QString &why);
    int paragraph_start(int pos) const;
    // A paragraph end put in at pos, the positions after it already moved
    // on: both parts of the paragraph it splits keep its automatic spacing.
    void add_mark(int pos, bool section);
    // Index of the mark that ends the paragraph holding pos.
    int paragraph_index(int pos) const;
    // The office's cursor steps from one position to another (negative: left).
    int steps(int from, int to) const;
    // A position amid a character outside the Basic Multilingual Plane taken
    // as the one before it, where the office's cursor stands: the record
    // changes only whole characters, as the office does.
    int whole(int pos) const;
    // The position n characters on from pos (negative: back), a character
    // outside the Basic Multilingual Plane counting as one.
    int characters_on(int pos, int n) const;
    // Hands pending text over, then moves the office's cursor to pos, collapsed.
    void flush_and_move_cursor(int pos);
    // The same without handing pending text over first: for positions the
    // office has already.
    void move_cursor_without_flush(int pos);
    // The office's cursor stands where nobody knows (the office moved it, or
    // a step of it failed): the next move starts over from the start.
    void lose_cursor();
    // Sets the office's cursor anew at the start, after an insertion, a
    // removal or a failure left it where the office chose.
    void reset_cursor();
    // Hands pending text over, then gives an office cursor spanning from..to.
    Variant cursor_over(int from, int to);
    // The same over the paragraphs from..to takes in: a span ending right
    // after a paragraph end stops before it, where the office would count
    // the paragraph after it in.
    Variant paragraphs_over(int from, int to);
};
using StoryPtr = std::shared_ptr<Story>;

// Moves an office cursor by `steps` of its own (negative: to the left), at
// most 32767 a call as the office takes them; `extend` spans what it passes.
// The text ending before means it is not the text the mirror counts: that
// raises, the cursor stopped where the text ended.
void walk_cursor(const Variant &cursor, int steps, bool extend);

// A shape floating over the text: a picture made floating or a text box.
struct Floating {
    Variant object;
    int pos = 0;           // anchor position in the main text
    StoryPtr story;        // the text box's text; null for a picture
    int wrap_type = 0;
    int wrap_side = 0;
    bool behind = false;
    bool lock_anchor = false;
    int relative_h = 2, relative_v = 2;  // column and paragraph, as Word adds shapes
    int made = 0;  // Document::made() when it went in
};
using FloatingPtr = std::shared_ptr<Floating>;

// Where Word's selection is in one document.
struct SelectionState {
    StoryPtr story;
    int start = 0, end = 0;
    FieldPtr field;         // the caret is in this field's shown code
    int field_offset = 0;   // characters of "{" + code + "}" before the caret
    FloatingPtr shape;      // a selected shape instead of text
    bool operator==(const SelectionState &) const = default;
};

struct OfficeState;

// One text document this server opened.
struct Document {
    Variant model;
    Variant controller;
    Variant window;
    std::optional<Automation::OfficeWindow> frame;  // once asked for
    Variant page_styles;  // the office's page styles, once asked for
    // A paragraph style's own format (the road changes no style), by name.
    std::map<QString, std::map<QString, Variant>> paragraph_style_values;
    StoryPtr main;
    std::vector<Section> sections;
    std::vector<FloatingPtr> shapes;
    SelectionState sel;
    Format format;
    // The selection moved since the format was set: before text goes in at
    // the insertion point, the format of the text there is taken.
    bool caret_format_due = false;
    bool show_field_codes = false;
    Automation::ScreenLocks locks;  // of ScreenUpdating off: the controller lock alone
    // Set by the office when the document is closed, also from outside.
    std::shared_ptr<std::atomic<bool>> closed = std::make_shared<std::atomic<bool>>(false);
    int next_section_name = 1;
    int last_made = 0;

    int content_end() const { return main->length(); }
    // The record learns of every change to a story's text through these two,
    // once the office has made it: n positions put in at pos, of which the
    // first `breaks_first` are paragraph breaks; from..to taken out, with
    // what the office took along (fields, pictures, section breaks, and
    // anchors when text was deleted: a picture taken out as an object leaves
    // every anchor).
    enum class Removal { text, object };
    void inserted(Story &s, int pos, int n, int breaks_first = 0);
    void removed(Story &s, int from, int to, Removal how = Removal::text);
    // Numbers the pictures and shapes in the order they went into the
    // office: a span deleted takes its pictures in line out newest first,
    // deciding on each anchor as it comes to it.
    int made() { return ++last_made; }
    // The section holding a main-text position, and the span of a section.
    int section_at(int pos) const;
    std::pair<int, int> section_span(int index) const;
    Variant container_window();
    // The container window as Word's window, its state and place; `smgr` the office's.
    Automation::OfficeWindow &office_window(const Variant &smgr);
    // The selection's story as a main-text position (a text box: its anchor).
    int main_position() const;
};
using DocumentPtr = std::shared_ptr<Document>;

// The office one Application talks to. Word is one application per office:
// its switches hold for every connection to that office, and when the last
// object of the server goes, the documents it locked are unlocked.
struct OfficeState {
    Variant smgr;
    Variant desktop;
    double pixels_per_inch = 96;
    bool visible = false;  // an instance reached by automation starts invisible
    bool screen_updating = true;
    std::optional<int> window_state;
    std::optional<double> left, top, width, height;  // points
    std::vector<DocumentPtr> documents;             // opened here, oldest first
    std::weak_ptr<Document> active;

    OfficeState() = default;
    OfficeState(const OfficeState &) = delete;
    OfficeState &operator=(const OfficeState &) = delete;
    ~OfficeState();

    DocumentPtr active_document(const QString &member) const;
    void adopt(const DocumentPtr &doc);
    // Releases the document's lock; `discard_text`: it closes unsaved, the
    // text kept back for it never goes to the office.
    void forget(const DocumentPtr &doc, bool discard_text = false) noexcept;
    // Sets the switch for all documents; the first failure raises after all were tried.
    void set_screen_updating(bool on);
};
using OfficePtr = std::shared_ptr<OfficeState>;

// The office state of the office the provider is connected to, shared while
// an object of the server lives.
OfficePtr office_state();

// Base of the server's objects. Calls carry the office's time limit; an error
// names the Word member and object, with the office's words as the cause.
class WordObject : public Automation::OfficeObject<OfficeState> {
protected:
    using OfficeObject::OfficeObject;

    struct MemberDef {
        int id;
        const char *name;
    };
    int member_id(std::initializer_list<MemberDef> defs, const Member &member) const;
    // Between min and max arguments besides the value of a put.
    void expect_args(CallKind kind, const Member &member, const Args &args, int min, int max) const;
    // A property: get, or put when `writable`.
    void property(CallKind kind, const Member &member, const Args &args, bool writable) const;
    // The index an Item(n) call names, 1 to `count`, counted from 0.
    int item_index(CallKind kind, const Member &member, const Args &args, int count) const;
};

// An optional argument: omitted when missing or empty.
bool given(const Args &args, size_t i);
int int_arg(const Args &args, size_t i, int fallback);

// Word's points and the office's 1/100 mm.
int to_hmm(double points);
double to_points(int hmm);

using Automation::office_struct;
using Automation::property_value;

}  // namespace WordServer
