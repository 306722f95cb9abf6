#pragma once

#include "platform/word/word_object.h"

#include <functional>
#include <vector>

// The stand-in: the office makes a format given to all of a paragraph's text
// the paragraph's own. A space after the text, taken out again once the text
// has its format, keeps it the text's. Putting it in, taking it out and
// setting the text right after a failure are written here alone.
namespace WordServer {

// The stand-ins at the ends of paragraphs of one story, from the first to
// the last. The text before each paragraph holding one is as the mirror
// counts it, but for the stand-ins before it.
class StandIns {
public:
    // Where the stand-in is from a cursor beside it.
    enum class Side { left, right };

    explicit StandIns(Story &s) : s_(s) {}

    // Puts one in at `at_end`, a collapsed cursor at the end of the
    // paragraph start..end (its mark, once all its text is in); `at_end`
    // stands after it then.
    void put_in(const Variant &at_end, int start, int end);
    // One the office put in with a handed-over paragraph start..end.
    void came_in(int start, int end);
    bool empty() const { return places_.empty(); }

    // Takes out the last one, beside `cursor`, once checked to be the stand-in.
    void take_out_last(const Variant &cursor, Side side);
    // Takes them all out, from the last, walking `cursor` to the left from
    // the mirror's position `at` after them (in the office too).
    void take_out_leftwards(const Variant &cursor, int at);

    // Runs `work`, which takes them out. Failing, the story's cursor is set
    // anew at its start and the stand-ins still in are taken out, each found
    // from its paragraph's start; failing that too, the story gives up. The
    // error goes on.
    void take_out_or_recover(const std::function<void()> &work);

private:
    struct Place {
        int start, end;
    };
    void recover();

    Story &s_;
    std::vector<Place> places_;  // of those still in
};

}  // namespace WordServer
