#include "platform/word/word_format.h"

#include "platform/word/word_edit.h"
#include "platform/word/word_server.h"

namespace WordServer {

namespace {

// com.sun.star.awt.FontWeight, FontSlant, FontUnderline and style.LineSpacingMode.
constexpr double weight_normal = 100.0, weight_bold = 150.0;
constexpr int slant_none = 0, slant_italic = 2;
constexpr int underline_none = 0, underline_single = 1, underline_double = 2, underline_dotted = 3;
constexpr int spacing_proportional = 0;

constexpr int wdUnderlineNone = 0, wdUnderlineSingle = 1, wdUnderlineDouble = 3, wdUnderlineDotted = 4;
constexpr int wdLineSpace1pt5 = 1, wdLineSpaceDouble = 2;
constexpr int word_true = -1;

// Word's automatic spacing before and after a paragraph.
constexpr double auto_spacing_points = 14.0;

enum FontMember { Name, Size, Bold, Italic, Underline };
enum ParagraphMember { SpaceBefore, SpaceAfter, SpaceBeforeAuto, SpaceAfterAuto, LineSpacingRule };

Variant line_spacing(int percent) {
    Variant s = office_struct(QStringLiteral("com.sun.star.style.LineSpacing"));
    s.put(QStringLiteral("Mode"), spacing_proportional);
    s.put(QStringLiteral("Height"), percent);
    return s;
}

// Where the selection is: the office's cursor there, to read the text's format.
Variant cursor_at_selection(Document &doc) {
    Story &s = *doc.sel.story;
    s.flush_and_move_cursor(std::min(doc.sel.start, s.length() - 1));
    return s.cursor;
}

}  // namespace

// A value set only records it, unless it goes to selected text at once.
bool WordFont::runsHere(CallKind kind, const Member &, const Args &) const {
    const SelectionState &sel = doc_->sel;
    return kind == CallKind::Put && (sel.shape || sel.field || sel.end <= sel.start);
}

Variant WordFont::call(CallKind kind, const Member &member, Args &args) {
    const int id = member_id({{Name, "Name"}, {Size, "Size"}, {Bold, "Bold"}, {Italic, "Italic"},
                              {Underline, "Underline"}},
                             member);
    property(kind, member, args, true);
    if (kind != CallKind::Put) {
        const Variant set = doc_->format.word.value(member.name.toLower());
        return set.isEmpty() ? read(id) : set;
    }
    const Variant &v = args.back();
    switch (id) {
    case Name:
        if (v.toString().isEmpty())
            fail(member, QStringLiteral("kein Schriftname"));
        set_format(*doc_, member.name, v.toString(), {{QStringLiteral("CharFontName"), v.toString()}});
        break;
    case Size: {
        const double points = v.toDouble();
        if (points < 1 || points > 1638)
            fail(member, QStringLiteral("Schriftgröße %1 außerhalb von 1 bis 1638").arg(points));
        set_format(*doc_, member.name, points, {{QStringLiteral("CharHeight"), points}});
        break;
    }
    case Bold: {
        const bool on = v.toInt() != 0;
        set_format(*doc_, member.name, on ? word_true : 0,
                   {{QStringLiteral("CharWeight"), on ? weight_bold : weight_normal}});
        break;
    }
    case Italic: {
        const bool on = v.toInt() != 0;
        set_format(*doc_, member.name, on ? word_true : 0, {{QStringLiteral("CharPosture"), on ? slant_italic : slant_none}});
        break;
    }
    default: {
        int office = 0;
        switch (v.toInt()) {
        case wdUnderlineNone: office = underline_none; break;
        case wdUnderlineSingle: office = underline_single; break;
        case wdUnderlineDouble: office = underline_double; break;
        case wdUnderlineDotted: office = underline_dotted; break;
        default: fail(member, QStringLiteral("Unterstreichung %1 wird nicht unterstützt").arg(v.toInt()));
        }
        set_format(*doc_, member.name, v.toInt(), {{QStringLiteral("CharUnderline"), office}});
    }
    }
    return {};
}

Variant WordFont::read(int id) {
    const Variant c = cursor_at_selection(*doc_);
    switch (id) {
    case Name: return c.get(QStringLiteral("CharFontName"));
    case Size: return c.get(QStringLiteral("CharHeight"));
    case Bold: return c.get(QStringLiteral("CharWeight")).toDouble() > weight_normal ? word_true : 0;
    case Italic: return c.get(QStringLiteral("CharPosture")).toInt() != slant_none ? word_true : 0;
    default:
        switch (c.get(QStringLiteral("CharUnderline")).toInt()) {
        case underline_none: return wdUnderlineNone;
        case underline_double: return wdUnderlineDouble;
        case underline_dotted: return wdUnderlineDotted;
        default: return wdUnderlineSingle;
        }
    }
}

Variant WordParagraphFormat::call(CallKind kind, const Member &member, Args &args) {
    const int id = member_id({{SpaceBefore, "SpaceBefore"},
                              {SpaceAfter, "SpaceAfter"},
                              {SpaceBeforeAuto, "SpaceBeforeAuto"},
                              {SpaceAfterAuto, "SpaceAfterAuto"},
                              {LineSpacingRule, "LineSpacingRule"}},
                             member);
    property(kind, member, args, true);
    if (kind != CallKind::Put) {
        const Variant set = doc_->format.word.value(member.name.toLower());
        return set.isEmpty() ? read(id) : set;
    }
    const Variant &v = args.back();
    switch (id) {
    case SpaceBefore:
    case SpaceAfter: {
        const double points = v.toDouble();
        if (points < 0)
            fail(member, QStringLiteral("negativer Abstand"));
        set_format(*doc_, member.name, points,
                   {{id == SpaceBefore ? QStringLiteral("ParaTopMargin") : QStringLiteral("ParaBottomMargin"),
                     to_hmm(points)}});
        break;
    }
    case SpaceBeforeAuto:
    case SpaceAfterAuto: {
        // The office has no automatic spacing: on gives Word's amount, off
        // leaves the spacing set.
        const bool on = v.toInt() != 0;
        std::vector<std::pair<QString, Variant>> office;
        if (on)
            office.emplace_back(id == SpaceBeforeAuto ? QStringLiteral("ParaTopMargin") : QStringLiteral("ParaBottomMargin"),
                                to_hmm(auto_spacing_points));
        set_format(*doc_, member.name, on ? word_true : 0, office);
        break;
    }
    default: {
        const int rule = v.toInt();
        const int percent = rule == wdLineSpaceSingle ? 100 : rule == wdLineSpace1pt5 ? 150 : rule == wdLineSpaceDouble ? 200 : 0;
        if (percent == 0)
            fail(member, QStringLiteral("Zeilenabstand %1 wird nicht unterstützt").arg(rule));
        set_format(*doc_, member.name, rule, {{QStringLiteral("ParaLineSpacing"), line_spacing(percent)}});
    }
    }
    return {};
}

Variant WordParagraphFormat::read(int id) {
    const Variant c = cursor_at_selection(*doc_);
    switch (id) {
    case SpaceBefore: return to_points(c.get(QStringLiteral("ParaTopMargin")).toInt());
    case SpaceAfter: return to_points(c.get(QStringLiteral("ParaBottomMargin")).toInt());
    case SpaceBeforeAuto:
    case SpaceAfterAuto: return 0;
    default: {
        const Variant spacing = c.get(QStringLiteral("ParaLineSpacing"));
        if (spacing.get(QStringLiteral("Mode")).toInt() != spacing_proportional)
            return 4;  // wdLineSpaceExactly and the like
        const int percent = spacing.get(QStringLiteral("Height")).toInt();
        return percent >= 200 ? wdLineSpaceDouble : percent >= 150 ? wdLineSpace1pt5 : wdLineSpaceSingle;
    }
    }
}

}  // namespace WordServer
