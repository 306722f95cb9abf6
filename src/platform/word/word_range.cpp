/*
 * Exposes the main text and other stories to Word-style callers as range, paragraph, section and
 * page setup objects, each dispatching a named member through call. A range holds a start and end
 * in a story's positions; paragraphs are cut from the story's marks and sections from the
 * document's section list, and both hand out new WordRange objects. Page setup reads its values
 * from the first section it spans and writes to every one of them, keeping each section's style
 * and page values in step.
 */
#include "platform/word/word_range.h"

#include "platform/word/word_edit.h"
#include "platform/word/word_format.h"
#include "platform/word/word_server.h"
#include "platform/word/word_values.h"

namespace WordServer {

// The last section is taken at end - 1 so that a range ending exactly where a section begins does
// not count it: a range over 10..20 looks at 10 and 19, and an empty range at 10 looks at 10
// twice.
std::pair<int, int> sections_of(const Document &doc, int start, int end) {
    return {doc.section_at(start), doc.section_at(std::max(start, end - 1))};
}

// As Word reads it: paragraph ends as CR, the last one included when covered;
// a range empty there holds none.
QString WordRange::text() {
    // The last position of the story holds its final paragraph end, which is never read as text
    // but added as CR.
    const int last = story_->length() - 1;
    QString t;
    // With length 11 and a range over 0..11, the string covers 0..10 and then gets a CR, giving
    // length 11 again.
    if (std::min(end_, last) > start_)
        t = story_->cursor_over(start_, std::min(end_, last)).invoke(QStringLiteral("getString")).toString();
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (start_ <= last && end_ > last)
        t += QLatin1Char('\r');
    return t;
}

Variant WordRange::call(CallKind kind, const Member &member, Args &args) {
    enum { Start, End, Text, PageSetup, Select, Collapse };
    const int id = member_id({{Start, "Start"}, {End, "End"}, {Text, "Text"}, {PageSetup, "PageSetup"},
                              {Select, "Select"}, {Collapse, "Collapse"}},
                             member);
    switch (id) {
    case Start:
    case End: {
        property(kind, member, args, true);
        if (kind != CallKind::Put)
            return id == Start ? start_ : end_;
        // Clamping into 0..length keeps both ends inside the story; moving one end past the other
        // drags it along, so start never exceeds end, e.g. start 5, end 8, End set to 3 gives
        // 3..3.
        const int pos = std::clamp(args.back().toInt(), 0, story_->length());
        if (id == Start) {
            start_ = pos;
            end_ = std::max(end_, pos);
        } else {
            end_ = pos;
            start_ = std::min(start_, pos);
        }
        return {};
    }
    case Text:
        property(kind, member, args, false);
        return text();
    case PageSetup: {
        property(kind, member, args, false);
        // Sections belong only to the main text, so other stories have no page setup.
        if (story_ != doc_->main)
            fail(member, QStringLiteral("nur im Haupttext verfügbar"));
        const auto [first, last] = sections_of(*doc_, start_, end_);
        return Variant(std::make_shared<WordPageSetup>(office_, doc_, first, last));
    }
    case Select: {
        expect_args(kind, member, args, 0, 0);
        // The text may have become shorter since the range was taken. An
        // insertion point stands before the last paragraph end at the latest.
        const int end = story_->whole(std::min(end_, story_->length()));
        const int start = story_->whole(std::min(start_, end));
        const SelectionState before = doc_->sel;
        // An empty range becomes an insertion point no later than length - 1, before the final
        // paragraph end.
        doc_->sel = start < end ? SelectionState{story_, start, end, nullptr, 0, nullptr}
                                : SelectionState{story_, std::min(start, story_->length() - 1),
                                                 std::min(start, story_->length() - 1), nullptr, 0, nullptr};
        // The previous selection is saved first, so selection_placed can compare it with the new
        // one before it is shown.
        selection_placed(*doc_, before);
        show_selection(*doc_);
        return {};
    }
    default:
        expect_args(kind, member, args, 0, 1);
        // With no argument the range collapses to its start; any other value collapses it to its
        // end.
        if (int_arg(args, 0, wdCollapseStart) == wdCollapseStart)
            end_ = start_;
        else
            start_ = end_;
        return {};
    }
}

Variant WordParagraphs::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, First, Last, Item };
    const int id = member_id({{Count, "Count"}, {First, "First"}, {Last, "Last"}, {Item, "Item"}}, member);
    const int n = int(story_->marks.size());
    if (id == Count) {
        property(kind, member, args, false);
        return n;
    }
    int index = 0;
    if (id == Item) {
        index = item_index(kind, member, args, n);
    } else {
        property(kind, member, args, false);
        index = id == First ? 0 : n - 1;
    }
    // Each paragraph runs from just after the previous mark through its own mark, its end
    // included: with marks at 4 and 9, paragraph 1 spans 5..10.
    const int start = index == 0 ? 0 : story_->marks[index - 1].pos + 1;
    return Variant(std::make_shared<WordParagraph>(office_, doc_, story_, start, story_->marks[index].pos + 1));
}

Variant WordParagraph::call(CallKind kind, const Member &member, Args &args) {
    enum { Range };
    member_id({{Range, "Range"}}, member);
    property(kind, member, args, false);
    return Variant(std::make_shared<WordRange>(office_, doc_, story_, start_, end_));
}

Variant WordSections::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, First, Last, Item };
    const int id = member_id({{Count, "Count"}, {First, "First"}, {Last, "Last"}, {Item, "Item"}}, member);
    // first_ and last_ are inclusive section indexes, so a range within a single section gives a
    // count of 1.
    const int n = last_ - first_ + 1;
    if (id == Count) {
        property(kind, member, args, false);
        return n;
    }
    int index = 0;
    if (id == Item) {
        index = item_index(kind, member, args, n);
    } else {
        property(kind, member, args, false);
        index = id == First ? 0 : n - 1;
    }
    // The index is relative to the collection and becomes absolute by adding first_.
    return Variant(std::make_shared<WordSection>(office_, doc_, first_ + index));
}

Variant WordSection::call(CallKind kind, const Member &member, Args &args) {
    enum { Range, PageSetup };
    const int id = member_id({{Range, "Range"}, {PageSetup, "PageSetup"}}, member);
    property(kind, member, args, false);
    // The section list can shrink after this object was handed out, so the index is checked again
    // on every call.
    if (index_ >= int(doc_->sections.size()))
        fail(member, QStringLiteral("der Abschnitt existiert nicht mehr"));
    if (id == PageSetup)
        return Variant(std::make_shared<WordPageSetup>(office_, doc_, index_, index_));
    const auto [start, last] = doc_->section_span(index_);
    // section_span gives the last position inside the section, so the range ends one past it.
    return Variant(std::make_shared<WordRange>(office_, doc_, doc_->main, start, last + 1));
}

Variant WordPageSetup::call(CallKind kind, const Member &member, Args &args) {
    enum { Orientation, TopMargin, BottomMargin, LeftMargin, RightMargin, PageWidth, PageHeight };
    const int id = member_id({{Orientation, "Orientation"},
                              {TopMargin, "TopMargin"},
                              {BottomMargin, "BottomMargin"},
                              {LeftMargin, "LeftMargin"},
                              {RightMargin, "RightMargin"},
                              {PageWidth, "PageWidth"},
                              {PageHeight, "PageHeight"}},
                             member);
    property(kind, member, args, id != PageWidth && id != PageHeight);
    if (last_ >= int(doc_->sections.size()))
        fail(member, QStringLiteral("der Abschnitt existiert nicht mehr"));
    // For Orientation, PageWidth and PageHeight this pointer is left at right but is never read in
    // their branches.
    int PageValues::*margin = id == TopMargin      ? &PageValues::top
                              : id == BottomMargin ? &PageValues::bottom
                              : id == LeftMargin   ? &PageValues::left
                                                   : &PageValues::right;
    // Reads come from the first section in the span only, even when later ones differ.
    const PageValues &page = doc_->sections[first_].page;
    if (kind != CallKind::Put) {
        // As the office stores them, in twips, as Word does.
        switch (id) {
        case Orientation: return page.landscape ? wdOrientLandscape : wdOrientPortrait;
        case PageWidth: return stored_points(page.width);
        case PageHeight: return stored_points(page.height);
        default: return stored_points(page.*margin);
        }
    }
    if (id == Orientation) {
        const int orientation = args.back().toInt();
        if (orientation != wdOrientPortrait && orientation != wdOrientLandscape)
            fail(member, QStringLiteral("unbekannte Ausrichtung %1").arg(orientation));
        // Turning the page swaps its width and height.
        for (int k = first_; k <= last_; ++k) {
            Section &s = doc_->sections[k];
            const bool landscape = orientation == wdOrientLandscape;
            // Only sections whose orientation actually changes swap width and height, so setting
            // the same orientation twice leaves them unchanged.
            if (s.page.landscape == landscape)
                continue;
            s.page.landscape = landscape;
            std::swap(s.page.width, s.page.height);
            s.style.put(QStringLiteral("IsLandscape"), landscape);
            s.style.put(QStringLiteral("Width"), s.page.width);
            s.style.put(QStringLiteral("Height"), s.page.height);
        }
        return {};
    }
    const double points = args.back().toDouble();
    if (points < 0)
        fail(member, QStringLiteral("negativer Rand"));
    const QString property_name = id == TopMargin      ? QStringLiteral("TopMargin")
                                  : id == BottomMargin ? QStringLiteral("BottomMargin")
                                  : id == LeftMargin   ? QStringLiteral("LeftMargin")
                                                       : QStringLiteral("RightMargin");
    // Each margin is written both to the section's style and to its page values, so a later read
    // through page sees the new value.
    for (int k = first_; k <= last_; ++k) {
        Section &s = doc_->sections[k];
        s.style.put(property_name, to_hmm(points));
        s.page.*margin = to_hmm(points);
    }
    return {};
}

}  // namespace WordServer
