/*
 * Converts format values between the office's form and the form the server keeps, compares them,
 * and writes them as document-format attributes. The two property lists give the names; values_of
 * and read_values read them in one getPropertyValues call, passing each through value_from_office,
 * and set_values sends them back through value_for_office in one setPropertyValues call.
 * style_values reads a paragraph style's values once and keeps them in the document for later
 * calls.
 */
#include "platform/word/word_values.h"

#include <cmath>

namespace WordServer {

namespace {

// Up to 12 significant digits in 'g' form, so 11.5 is written "11.5" with no trailing zeros.
QString number(double v) { return QString::number(v, 'g', 12); }

// A length in 1/100 mm as the office stores it, e.g. 500 becomes 283.46 twips, rounded to 283,
// then 14.15, giving "14.15pt".
QString length(int hmm) { return number(stored_points(hmm)) + QStringLiteral("pt"); }

const char *const char_properties[] = {"CharFontName", "CharHeight", "CharPosture", "CharUnderline", "CharWeight"};
const char *const para_properties[] = {"ParaBottomMargin", "ParaLineSpacing", "ParaTopMargin"};

// Pairs each list with its size by position; size advances once per list with no end check of its
// own, so both initializer lists must hold the same count.
std::vector<Variant> names_of(std::initializer_list<const char *const *> lists, std::initializer_list<size_t> sizes) {
    std::vector<Variant> names;
    auto size = sizes.begin();
    for (const char *const *list : lists) {
        for (size_t k = 0; k < *size; ++k)
            names.push_back(QString::fromLatin1(list[k]));
        ++size;
    }
    return names;
}

}  // namespace

// Twips from 1/100 mm as the office converts them.
double stored_points(int hmm) { return std::lround(hmm * 72.0 / 127.0) / 20.0; }

// A font name is compared as text; every other value as a double within 1e-6, so 12.0 and
// 12.0000001 count as the same.
bool same_value(const QString &name, const Variant &a, const Variant &b) {
    if (name == QLatin1String("CharFontName"))
        return a.toString() == b.toString();
    return std::abs(a.toDouble() - b.toDouble()) < 1e-6;
}

// Each attribute is added with a leading space; the first value with no exact counterpart ends the
// call with nothing, so a partial string is never returned, while empty values give an empty
// string.
std::optional<QString> attributes(const Values &values) {
    QString a;
    for (const auto &[name, v] : values) {
        if (name == QLatin1String("CharFontName")) {
            a += QStringLiteral(" style:font-name=\"%1\"").arg(v.toString().toHtmlEscaped());
        } else if (name == QLatin1String("CharHeight")) {
            a += QStringLiteral(" fo:font-size=\"%1pt\"").arg(number(v.toDouble()));
        } else if (name == QLatin1String("CharWeight")) {
            // Only weights 100 (normal) and 150 (bold) map; any other, e.g. 110, gives nothing.
            const double w = v.toDouble();
            if (w != 100.0 && w != 150.0)
                return std::nullopt;
            a += w == 150.0 ? QStringLiteral(" fo:font-weight=\"bold\"") : QStringLiteral(" fo:font-weight=\"normal\"");
        } else if (name == QLatin1String("CharPosture")) {
            // Posture 0 is normal and 2 italic; any other value gives nothing.
            const int p = v.toInt();
            if (p != 0 && p != 2)
                return std::nullopt;
            a += p == 2 ? QStringLiteral(" fo:font-style=\"italic\"") : QStringLiteral(" fo:font-style=\"normal\"");
        } else if (name == QLatin1String("CharUnderline")) {
            // Underline 0 is none and 1 a solid line of automatic width in the font's colour; any
            // other value gives nothing.
            const int u = v.toInt();
            if (u == 0)
                a += QStringLiteral(" style:text-underline-style=\"none\"");
            else if (u == 1)
                a += QStringLiteral(" style:text-underline-style=\"solid\" style:text-underline-width=\"auto\""
                                    " style:text-underline-color=\"font-color\"");
            else
                return std::nullopt;
        } else if (name == QLatin1String("ParaTopMargin")) {
            // Margins are kept in 1/100 mm and written in the points the office stores.
            a += QStringLiteral(" fo:margin-top=\"%1\"").arg(length(v.toInt()));
        } else if (name == QLatin1String("ParaBottomMargin")) {
            a += QStringLiteral(" fo:margin-bottom=\"%1\"").arg(length(v.toInt()));
        } else if (name == line_spacing_name) {
            // The kept value is the proportional percentage, e.g. 150 gives "150%", and -1 marks
            // every other spacing.
            if (v.toInt() < 0)  // proportional only
                return std::nullopt;
            a += QStringLiteral(" fo:line-height=\"%1%\"").arg(v.toInt());
        } else {
            // Any property outside the known set gives nothing.
            return std::nullopt;
        }
    }
    return a;
}

// Keeps each entry whose name is missing from base or whose value differs under same_value.
Values differing(const Values &values, const Values &base) {
    Values d;
    for (const auto &[name, v] : values) {
        const auto b = base.find(name);
        if (b == base.end() || !same_value(name, b->second, v))
            d.emplace(name, v);
    }
    return d;
}

// The five character names come first, then the three paragraph names, eight in all.
std::vector<Variant> format_property_names() {
    return names_of({char_properties, para_properties}, {std::size(char_properties), std::size(para_properties)});
}

std::vector<Variant> char_property_names() { return names_of({char_properties}, {std::size(char_properties)}); }

std::vector<Variant> paragraph_property_names() { return names_of({para_properties}, {std::size(para_properties)}); }

// Decided by the name's prefix alone.
bool is_char(const QString &property) { return property.startsWith(QLatin1String("Char")); }

// Other properties, and a line spacing already kept as an int, pass through; a structure costs two
// calls, Mode and Height, and only Mode 0 keeps its Height.
Variant value_from_office(const QString &name, const Variant &v) {
    if (name != line_spacing_name || v.kind() == Variant::Kind::Int)
        return v;
    return v.get(QStringLiteral("Mode")).toInt() == 0 ? v.get(QStringLiteral("Height")).toInt() : -1;
}

Variant value_for_office(const QString &name, const Variant &v) {
    if (name != line_spacing_name)
        return v;
    // Always builds a proportional spacing, Mode 0, with the kept percentage as its height.
    Variant s = office_struct(QStringLiteral("com.sun.star.style.LineSpacing"));
    s.put(QStringLiteral("Mode"), 0);
    s.put(QStringLiteral("Height"), v.toInt());
    return s;
}

// Names and values are pushed in the same map order, so their positions match in the call.
void set_values(const Variant &target, const Values &values) {
    std::vector<Variant> names, list;
    for (const auto &[name, v] : values) {
        names.push_back(name);
        list.push_back(value_for_office(name, v));
    }
    target.invoke(QStringLiteral("setPropertyValues"), {Variant::array(names), Variant::array(list)});
}

Values read_values(const std::vector<Variant> &names, const Variant &values, size_t from, size_t to) {
    Values v;
    // The answered array need not start at 0, so each index is offset by its lower bound.
    for (size_t k = from; k < to; ++k)
        v.emplace(names[k].toString(), value_from_office(names[k].toString(), values.at(values.lowBound() + int(k))));
    return v;
}

Values values_of(const Variant &object, const std::vector<Variant> &names) {
    return read_values(names, object.invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)}), 0,
                       names.size());
}

Values read_style_values(const Document &doc, const QString &style, const std::vector<Variant> &names) {
    // Reaches the style by name through the ParagraphStyles family; nothing is cached here.
    const Variant paragraph_style = doc.model.invoke(QStringLiteral("getStyleFamilies"))
                                        .invoke(QStringLiteral("getByName"), {QStringLiteral("ParagraphStyles")})
                                        .invoke(QStringLiteral("getByName"), {style});
    return values_of(paragraph_style, names);
}

// The first request for a style reads all format property names; later ones return the stored
// values even if the style has changed in the office since.
const Values &style_values(Document &doc, const QString &style) {
    const auto known = doc.paragraph_style_values.find(style);
    if (known != doc.paragraph_style_values.end())
        return known->second;
    return doc.paragraph_style_values.emplace(style, read_style_values(doc, style, format_property_names()))
        .first->second;
}

}  // namespace WordServer
