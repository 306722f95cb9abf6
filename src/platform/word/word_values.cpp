#include "platform/word/word_values.h"

namespace WordServer {

namespace {

const char *const char_properties[] = {"CharFontName", "CharHeight", "CharPosture", "CharUnderline", "CharWeight"};
const char *const para_properties[] = {"ParaBottomMargin", "ParaLineSpacing", "ParaTopMargin"};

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

std::vector<Variant> format_property_names() {
    return names_of({char_properties, para_properties}, {std::size(char_properties), std::size(para_properties)});
}

std::vector<Variant> char_property_names() { return names_of({char_properties}, {std::size(char_properties)}); }

bool is_char(const QString &property) { return property.startsWith(QLatin1String("Char")); }

Variant value_from_office(const QString &name, const Variant &v) {
    if (name != line_spacing_name || v.kind() == Variant::Kind::Int)
        return v;
    return v.get(QStringLiteral("Mode")).toInt() == 0 ? v.get(QStringLiteral("Height")).toInt() : -1;
}

Variant value_for_office(const QString &name, const Variant &v) {
    if (name != line_spacing_name)
        return v;
    Variant s = office_struct(QStringLiteral("com.sun.star.style.LineSpacing"));
    s.put(QStringLiteral("Mode"), 0);
    s.put(QStringLiteral("Height"), v.toInt());
    return s;
}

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
    for (size_t k = from; k < to; ++k)
        v.emplace(names[k].toString(), value_from_office(names[k].toString(), values.at(values.lowBound() + int(k))));
    return v;
}

const Values &style_values(Document &doc, const QString &style) {
    const auto known = doc.paragraph_style_values.find(style);
    if (known != doc.paragraph_style_values.end())
        return known->second;
    const std::vector<Variant> names = format_property_names();
    const Variant values = doc.model.invoke(QStringLiteral("getStyleFamilies"))
                               .invoke(QStringLiteral("getByName"), {QStringLiteral("ParagraphStyles")})
                               .invoke(QStringLiteral("getByName"), {style})
                               .invoke(QStringLiteral("getPropertyValues"), {Variant::array(names)});
    return doc.paragraph_style_values.emplace(style, read_values(names, values, 0, names.size())).first->second;
}

}  // namespace WordServer
