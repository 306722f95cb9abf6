#include "platform/word/word_object.h"

#include "platform/automation/uno_provider.h"
#include "platform/calls/call_thread.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>

namespace WordServer {

namespace {

// The office's cursor moves at most this far in one call.
constexpr int max_step = 32767;

// The office's text documents have no action lock: locking the controllers
// is what stops redrawing.
void lock(Document &doc) { Automation::lock_document(doc.model, doc.locks, false); }

// Text kept back goes to the office first, unless it is discarded; a
// document that never got its text (a new one that failed halfway) has none.
void unlock(Document &doc, bool discard_text = false) {
    if (discard_text && doc.main)
        doc.main->pending.reset();
    Automation::unlock_document(doc.model, doc.locks, [&doc, discard_text] {
        if (doc.main && !discard_text)
            doc.main->flush();
    });
}

void log_unlock_failure(const std::exception_ptr &failure) { Automation::log_unlock_failure("Word-Server", failure); }

// A document that no longer answers was closed, unless the connection to
// the office is gone: then the failure is that, not the document.
bool is_closed(Document &doc) {
    try {
        doc.model.invoke(QStringLiteral("getCurrentController"));
        return false;
    } catch (const Error &) {
        return Uno::connected();
    }
}

QString office_key() {
    const Uno::Options o = Uno::options();
    return o.pipe + QLatin1Char('|') + o.profile;
}

std::mutex states_mutex;
std::map<QString, std::weak_ptr<OfficeState>> &states() {
    static auto *s = new std::map<QString, std::weak_ptr<OfficeState>>;
    return *s;
}

template <class T>
void shift_items(std::vector<std::shared_ptr<T>> &items, int pos, int n) {
    for (auto &item : items)
        if (item->pos >= pos)
            item->pos += n;
}

template <class T>
void remove_items(std::vector<std::shared_ptr<T>> &items, int from, int to) {
    std::erase_if(items, [&](const std::shared_ptr<T> &item) { return item->pos >= from && item->pos < to; });
    for (auto &item : items)
        if (item->pos >= to)
            item->pos -= to - from;
}

}  // namespace

void Format::set_office(const QString &property, const Variant &value) {
    for (Value &v : office)
        if (v.property == property) {
            v.value = value;
            v.version = next_version_++;
            return;
        }
    office.push_back({property, value, next_version_++});
}

bool Format::sets(const QString &property) const {
    return std::any_of(office.begin(), office.end(), [&](const Value &v) { return v.property == property; });
}

void Format::clear() {
    word.clear();
    office.clear();
}

int Story::paragraph_index(int pos) const {
    const auto it = std::lower_bound(marks.begin(), marks.end(), pos,
                                     [](const Mark &m, int p) { return m.pos < p; });
    return it == marks.end() ? int(marks.size()) - 1 : int(it - marks.begin());
}

int Story::paragraph_start(int pos) const {
    const int i = paragraph_index(pos);
    return i == 0 ? 0 : marks[i - 1].pos + 1;
}

void Story::add_mark(int pos, bool section) {
    // The last mark stands after every position.
    const auto it = std::lower_bound(marks.begin(), marks.end(), pos, [](const Mark &m, int p) { return m.pos < p; });
    Mark m = *it;
    m.pos = pos;
    m.section = section;
    marks.insert(it, m);
}

int Story::steps(int from, int to) const {
    const auto a = std::lower_bound(wide.begin(), wide.end(), std::min(from, to));
    const auto b = std::lower_bound(wide.begin(), wide.end(), std::max(from, to));
    const int pairs = int(b - a);
    return to >= from ? to - from - pairs : to - from + pairs;
}

int Story::whole(int pos) const { return std::binary_search(wide.begin(), wide.end(), pos - 1) ? pos - 1 : pos; }

int Story::characters_on(int pos, int n) const {
    for (; n > 0; --n)
        pos += std::binary_search(wide.begin(), wide.end(), pos) ? 2 : 1;
    for (; n < 0; ++n)
        pos -= std::binary_search(wide.begin(), wide.end(), pos - 2) ? 2 : 1;
    return pos;
}

void Story::flush_and_move_cursor(int pos) {
    flush();
    move_cursor_without_flush(pos);
}

void Story::move_cursor_without_flush(int pos) {
    if (cursor_pos < 0)
        reset_cursor();
    const int from = cursor_pos;
    const int delta = steps(from, pos);
    if (delta == 0)
        return;
    // The cursor's format is that of the text it now stands in. Failing or
    // stopped short, the move leaves the cursor somewhere between.
    lose_cursor();
    if (pos == 0 && from > max_step)
        cursor.invoke(QStringLiteral("gotoStart"), {false});
    else
        walk_cursor(cursor, delta, false);
    cursor_pos = pos;
}

void Story::refuse_if_given_up() const {
    if (given_up)
        throw Error(QStringLiteral("TypeText"), QStringLiteral("Selection"),
                    QStringLiteral("Das Dokument nimmt keinen Text mehr an: %1").arg(*given_up));
}

void Story::flush() {
    refuse_if_given_up();
    if (!pending)
        return;
    try {
        writer(*this, *pending);
    } catch (const Error &e) {
        // The text was typed by TypeText: its failure is that call's. What
        // the office has not got stays pending for the next try.
        throw Error(QStringLiteral("TypeText"), QStringLiteral("Selection"), e.message);
    }
    pending.reset();
}

void Story::give_up(const QString &why) {
    given_up = why;
    qWarning("Word-Server: Text im Office nicht wiederhergestellt, das Dokument nimmt nichts mehr an: %s",
             qPrintable(why));
}

void Story::lose_cursor() {
    cursor_pos = -1;
    format_applied = false;
}

void Story::reset_cursor() {
    // Failing, it leaves the office's cursor where nobody knows.
    lose_cursor();
    cursor.invoke(QStringLiteral("gotoStart"), {false});
    cursor_pos = 0;
}

Variant Story::cursor_over(int from, int to) {
    flush_and_move_cursor(from);
    const Variant c = text.invoke(QStringLiteral("createTextCursorByRange"), {cursor});
    // The last paragraph mark has no step of the office's cursor: a span
    // taking it in ends at the end of the text.
    walk_cursor(c, steps(from, std::min(to, length() - 1)), true);
    return c;
}

Variant Story::paragraphs_over(int from, int to) {
    const bool after_end =
        to > from && std::any_of(marks.begin(), marks.end(), [&](const Mark &m) { return m.pos == to - 1; });
    return cursor_over(from, after_end ? to - 1 : to);
}

namespace {

// Every position of the story from `pos` on moves by n: its paragraph ends,
// fields, pictures in line and wide characters.
void shift_story(Story &s, int pos, int n) {
    // Marks are in order; typing on at the end moves only the last.
    for (auto it = std::lower_bound(s.marks.begin(), s.marks.end(), pos,
                                    [](const Mark &m, int p) { return m.pos < p; });
         it != s.marks.end(); ++it)
        it->pos += n;
    shift_items(s.fields, pos, n);
    shift_items(s.inlines, pos, n);
    for (int &w : s.wide)
        if (w >= pos)
            w += n;
}

// Whether the office takes an anchor at `at` along with from..to. It spares
// the ends of the range, unless the range takes whole paragraphs there: an
// anchor at the start of a paragraph the range takes from its start over its
// end, or at the end of one it takes from before its start; a range that is
// a lone paragraph end (joining two paragraphs) spares both. A range over
// the whole text takes what is anchored at either end.
bool takes_anchor(const Story &s, int from, int to, int at) {
    if (at < from || at > to)
        return false;
    if (at > from && at < to)
        return true;
    const auto mark_at = [&](int p) {
        return std::any_of(s.marks.begin(), s.marks.end(), [&](const Mark &m) { return m.pos == p; });
    };
    const bool spans = std::any_of(s.marks.begin(), s.marks.end(),
                                   [&](const Mark &m) { return m.pos >= from && m.pos < to; });
    const bool joins = to == from + 1 && mark_at(from);
    const bool whole = from == 0 && to == s.length() - 1;
    if (at == from)
        return whole || (spans && !joins && s.paragraph_start(from) == from);
    return whole || (spans && !joins && mark_at(to));
}

}  // namespace

// The office's rule for what stands at pos: a character (a paragraph end, a
// field, a picture in line) comes after what goes in, an anchor before it,
// except that a paragraph break at pos splits the paragraph and the anchor
// goes with the part after it (a paragraph appended after the last one is
// no split). The selection moves on with what it stands before.
void Document::inserted(Story &s, int pos, int n, int breaks_first) {
    shift_story(s, pos, n);
    if (&s == main.get()) {
        for (const FloatingPtr &f : shapes) {
            if (f->pos > pos)
                f->pos += n;
            else if (f->pos == pos)
                f->pos += std::min(breaks_first, n);
        }
    }
    if (sel.story.get() == &s && !sel.shape) {
        const auto moved = [&](int p) { return p >= pos ? p + n : p; };
        sel.start = moved(sel.start);
        sel.end = moved(sel.end);
    }
}

void Document::removed(Story &s, int from, int to, Removal how) {
    const bool in_main = &s == main.get();
    // The office goes through its pictures and shapes, the newest first: a
    // picture in line of the span goes out at once, the span shrinking by
    // it; an anchor goes if the span as it then stands takes it. An anchor
    // thus stays before a picture put in at it later as if that had never
    // been there, and goes with one that stood there before it.
    if (in_main && how == Removal::text) {
        struct Made {
            int made;
            InlinePtr picture;
            FloatingPtr shape;
        };
        std::vector<Made> order;
        for (const InlinePtr &p : s.inlines)
            if (p->pos >= from && p->pos < to)
                order.push_back({p->made, p, nullptr});
        for (const FloatingPtr &f : shapes)
            order.push_back({f->made, nullptr, f});
        std::sort(order.begin(), order.end(), [](const Made &a, const Made &b) { return a.made > b.made; });
        for (const Made &m : order) {
            if (m.picture) {
                removed(s, m.picture->pos, m.picture->pos + 1, Removal::object);
                --to;
            } else if (takes_anchor(s, from, to, m.shape->pos)) {
                std::erase(shapes, m.shape);
            }
        }
    }
    // Paragraphs joined keep the values of the first of them in the office,
    // unless the span began at its start and ends before the end of the
    // last one's text: then those of the last. So does Word's automatic
    // spacing in the record, whose mark is the last's.
    const bool joined_keeps_first =
        s.paragraph_start(from) != from || s.marks[size_t(s.paragraph_index(to))].pos == to;
    int sections_before = 0;
    size_t marks_before = 0;
    std::vector<Mark> kept;
    std::vector<Mark> gone;
    for (const Mark &m : s.marks) {
        if (m.pos >= from && m.pos < to) {
            gone.push_back(m);
        } else {
            kept.push_back(m);
            if (m.pos >= to)
                kept.back().pos -= to - from;
            else
                ++marks_before;
        }
        if (m.section && m.pos < from)
            ++sections_before;
    }
    if (!gone.empty() && joined_keeps_first) {
        kept[marks_before].auto_before = gone.front().auto_before;
        kept[marks_before].auto_after = gone.front().auto_after;
    }
    s.marks = std::move(kept);
    std::erase_if(s.wide, [&](int w) { return w >= from && w < to; });
    for (int &w : s.wide)
        if (w >= to)
            w -= to - from;
    remove_items(s.fields, from, to);
    remove_items(s.inlines, from, to);
    const auto moved = [&](int p) { return p > from ? std::max(from, p - (to - from)) : p; };
    if (in_main) {
        for (const FloatingPtr &f : shapes)
            f->pos = moved(f->pos);
        // A section that lost its break runs on in the page style of the one before.
        for (const Mark &m : gone)
            if (m.section && sections_before + 1 < int(sections.size()))
                sections.erase(sections.begin() + sections_before + 1);
    }
    if (sel.story.get() == &s) {
        if (sel.shape && std::find(shapes.begin(), shapes.end(), sel.shape) == shapes.end())
            sel = SelectionState{main, from, from, nullptr, 0, nullptr};
        else if (!sel.shape) {
            sel.start = moved(sel.start);
            sel.end = moved(sel.end);
        }
    }
}

void walk_cursor(const Variant &cursor, int steps, bool extend) {
    while (steps != 0) {
        const int step = std::clamp(steps, -max_step, max_step);
        if (!cursor.invoke(step > 0 ? QStringLiteral("goRight") : QStringLiteral("goLeft"), {std::abs(step), extend})
                 .toBool())
            throw Error(QStringLiteral("Position"), QStringLiteral("Document"),
                        QStringLiteral("der Text wurde außerhalb von Word geändert"));
        steps -= step;
    }
}

int Document::section_at(int pos) const {
    int k = 0;
    for (const Mark &m : main->marks)
        if (m.section && m.pos < pos)
            ++k;
    return k;
}

std::pair<int, int> Document::section_span(int index) const {
    int k = 0, start = 0;
    for (const Mark &m : main->marks) {
        if (!m.section)
            continue;
        if (k == index)
            return {start, m.pos};
        start = m.pos + 1;
        ++k;
    }
    return {start, main->length() - 1};
}

Variant Document::container_window() {
    if (!window.isObject())
        window = controller.invoke(QStringLiteral("getFrame")).invoke(QStringLiteral("getContainerWindow"));
    return window;
}

Automation::OfficeWindow &Document::office_window(const Variant &smgr) {
    if (!frame)
        frame.emplace(container_window(), smgr);
    return *frame;
}

int Document::main_position() const {
    if (sel.story == main)
        return sel.shape ? sel.shape->pos : sel.start;
    for (const FloatingPtr &f : shapes)
        if (f->story == sel.story)
            return f->pos;
    return 0;
}

OfficeState::~OfficeState() {
    // At the program's end the connection is gone before the last wrapper.
    if (!Uno::connected())
        return;
    for (const DocumentPtr &doc : documents) {
        try {
            unlock(*doc);
        } catch (...) {
            log_unlock_failure(std::current_exception());
        }
    }
}

DocumentPtr OfficeState::active_document(const QString &member) const {
    if (DocumentPtr doc = active.lock())
        return doc;
    throw Error(member, QStringLiteral("Application"),
                QStringLiteral("Dieser Befehl ist nicht verfügbar, weil kein Dokument geöffnet ist."));
}

void OfficeState::adopt(const DocumentPtr &doc) {
    documents.push_back(doc);
    active = doc;
    if (!screen_updating)
        lock(*doc);
}

void OfficeState::forget(const DocumentPtr &doc, bool discard_text) noexcept {
    std::erase(documents, doc);
    if (active.lock() == doc)
        active = documents.empty() ? std::weak_ptr<Document>() : std::weak_ptr<Document>(documents.back());
    try {
        unlock(*doc, discard_text);
    } catch (...) {
        log_unlock_failure(std::current_exception());
    }
}

// Word switches redrawing for the whole application; here each document this
// server opened holds a controller lock while it is off, taken once. A document that fails (closed meanwhile) does not keep the others
// from switching.
void OfficeState::set_screen_updating(bool on) {
    std::exception_ptr failure;
    std::vector<DocumentPtr> closed;
    for (const DocumentPtr &doc : documents) {
        try {
            if (on)
                unlock(*doc);
            else
                lock(*doc);
        } catch (const Calls::GivenUp &) {
            throw;  // the caller moved on: the record is no longer this call's
        } catch (...) {
            // A document the user closed holds no lock any more and is no
            // longer Word's; any other refusal is reported.
            if (is_closed(*doc))
                closed.push_back(doc);
            else if (!failure)
                failure = std::current_exception();
        }
    }
    for (const DocumentPtr &doc : closed) {
        qInfo("Word-Server: ein Dokument wurde außerhalb von Word geschlossen");
        doc->locks.controllers = false;
        forget(doc);
    }
    screen_updating = on;
    if (failure)
        std::rethrow_exception(failure);
}

OfficePtr office_state() {
    const QString key = office_key();
    OfficePtr state;
    {
        std::lock_guard lock(states_mutex);
        state = states()[key].lock();
    }
    if (state) {
        // Objects of an earlier connection that was dropped no longer reach the office.
        try {
            state->desktop.invoke(QStringLiteral("getComponents"));
            return state;
        } catch (const Error &) {
            state.reset();
        }
    }
    state = std::make_shared<OfficeState>();
    state->smgr = Uno::service_manager();
    state->desktop = state->smgr.invoke(QStringLiteral("createInstance"),
                                        {QStringLiteral("com.sun.star.frame.Desktop")});
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            state->pixels_per_inch = screen->logicalDotsPerInch();
    std::lock_guard lock(states_mutex);
    states()[key] = state;
    return state;
}

int WordObject::member_id(std::initializer_list<MemberDef> defs, const Member &member) const {
    for (const MemberDef &d : defs)
        if (member.dispid < 0 && member.name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.id;
    fail(member, QStringLiteral("unbekannter Name"));
}

void WordObject::expect_args(CallKind kind, const Member &member, const Args &args, int min, int max) const {
    const int n = static_cast<int>(args.size()) - (kind == CallKind::Put ? 1 : 0);
    if (n < min || n > max)
        fail(member, QStringLiteral("falsche Parameteranzahl (%1)").arg(n));
}

void WordObject::property(CallKind kind, const Member &member, const Args &args, bool writable) const {
    expect_args(kind, member, args, 0, 0);
    if (kind == CallKind::Put && !writable)
        fail(member, QStringLiteral("die Eigenschaft kann nur gelesen werden"));
}

int WordObject::item_index(CallKind kind, const Member &member, const Args &args, int count) const {
    expect_args(kind, member, args, 1, 1);
    const int index = args[0].toInt();
    if (index < 1 || index > count)
        fail(member, QStringLiteral("Der angeforderte Member der Auflistung existiert nicht."));
    return index - 1;
}

bool given(const Args &args, size_t i) { return i < args.size() && !args[i].isEmpty(); }

int int_arg(const Args &args, size_t i, int fallback) { return given(args, i) ? args[i].toInt() : fallback; }

int to_hmm(double points) { return static_cast<int>(std::lround(points * 2540.0 / 72.0)); }

double to_points(int hmm) { return hmm * 72.0 / 2540.0; }

}  // namespace WordServer
