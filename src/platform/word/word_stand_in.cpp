#include "platform/word/word_stand_in.h"

namespace WordServer {

namespace {

// Takes out the stand-in space the cursor spans beside it, once checked to be one.
void take_out_beside(const Variant &cursor, StandIns::Side side) {
    cursor.invoke(side == StandIns::Side::left ? QStringLiteral("goLeft") : QStringLiteral("goRight"), {1, true});
    if (cursor.invoke(QStringLiteral("getString")).toString() != QLatin1String(" "))
        throw Error(QStringLiteral("setString"), QStringLiteral("Text"), QStringLiteral("Platzhalter nicht gefunden"));
    cursor.invoke(QStringLiteral("setString"), {QString()});
}

}  // namespace

void StandIns::put_in(const Variant &at_end, int start, int end) {
    s_.text.invoke(QStringLiteral("insertString"), {at_end, QStringLiteral(" "), false});
    came_in(start, end);
}

void StandIns::came_in(int start, int end) { places_.push_back({start, end}); }

void StandIns::take_out_last(const Variant &cursor, Side side) {
    take_out_beside(cursor, side);
    places_.pop_back();
}

void StandIns::take_out_leftwards(const Variant &cursor, int at) {
    while (!places_.empty()) {
        const int end = places_.back().end;
        walk_cursor(cursor, -s_.steps(end, at), false);
        at = end;
        take_out_last(cursor, Side::left);
    }
}

void StandIns::take_out_or_recover(const std::function<void()> &work) {
    try {
        work();
    } catch (const Error &) {
        recover();
        throw;
    }
}

// From the first: once it is out, the text before the next one is as the
// mirror counts it. Where a paragraph's text ends the mirror may not know
// (a paragraph written in part), so each is found from its paragraph's end.
void StandIns::recover() {
    try {
        s_.reset_cursor();
        for (; !places_.empty(); places_.erase(places_.begin())) {
            s_.move_cursor_without_flush(places_.front().start);
            s_.lose_cursor();
            s_.cursor.invoke(QStringLiteral("gotoEndOfParagraph"), {false});
            take_out_beside(s_.cursor, Side::left);
        }
    } catch (const Error &e) {
        s_.give_up(QStringLiteral("Platzhalter nicht entfernt: %1").arg(e.message));
    }
}

}  // namespace WordServer
