#include "platform/system/office_format.h"

#include "platform/automation/office_object.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <mutex>
#include <optional>

namespace OfficeFormat {

using Automation::Variant;

namespace {

bool is_placeholder(QChar c) { return c == u'0' || c == u'#' || c == u'?'; }

struct Scanned {
    QString code;
    bool separators = false;
};

// Excel's colour words in the languages whose formats carry one.
QString english_colour(const QString &bracket) {
    static const QRegularExpression red(QStringLiteral("^\\[(rot|rouge|rosso|červené|red)\\]$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return red.match(bracket).hasMatch() ? QStringLiteral("[RED]") : bracket;
}

Scanned scan(const QString &format, Regional::Separators from, Regional::Separators to) {
    Scanned s;
    QString &out = s.code;
    bool after_digit = false;  // the last piece was a digit placeholder
    bool decimals = false;     // the section's decimal point has come
    const int n = int(format.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        const QChar next = i + 1 < n ? format[i + 1] : QChar();
        if (c == u'"') {
            const int end = format.indexOf(u'"', i + 1);
            const int stop = end < 0 ? n - 1 : end;
            out += format.mid(i, stop - i + 1);
            i = stop;
            after_digit = false;
            continue;
        }
        if (c == u'[') {
            const int end = format.indexOf(u']', i + 1);
            const int stop = end < 0 ? n - 1 : end;
            out += english_colour(format.mid(i, stop - i + 1));
            i = stop;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            out += format.mid(i, 2);
            ++i;
            after_digit = false;
            continue;
        }
        if (c == u';') {
            out += c;
            after_digit = decimals = false;
            continue;
        }
        if (is_placeholder(c)) {
            out += c;
            after_digit = true;
            continue;
        }
        // A separator after the digits and before anything else scales by a
        // thousand in Excel, unless it is a blank: that one is text.
        if (c == from.thousands && after_digit && !decimals && (is_placeholder(next) || !c.isSpace())) {
            out += to.thousands;
            s.separators = true;
            continue;
        }
        if (c == from.decimal && !decimals && (after_digit || is_placeholder(next))) {
            out += to.decimal;
            s.separators = decimals = true;
            after_digit = false;
            continue;
        }
        after_digit = false;
        if (c.isSpace() || c == from.thousands || c == from.decimal || c == to.thousands || c == to.decimal)
            out += u'\\';
        out += c;
    }
    return s;
}

// Blanks group alike, and so do the apostrophes.
int kind(QChar c) {
    if (c.isSpace())
        return 1;
    if (c == u'\'' || c == u'\u2019' || c == u'\u02BC')
        return 2;
    return 0;
}

bool same_kind(QChar a, QChar b) { return a == b || (kind(a) != 0 && kind(a) == kind(b)); }

Variant office_locale(const QString &language, const QString &country) {
    Variant l = Automation::office_struct(QStringLiteral("com.sun.star.lang.Locale"));
    if (!language.isEmpty()) {
        l.put(QStringLiteral("Language"), language);
        l.put(QStringLiteral("Country"), country);
    }
    return l;
}

Locale choose(const Variant &smgr, Regional::Separators sep) {
    const Variant data = smgr.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.i18n.LocaleData")});
    const QLocale regional = Regional::system_locale();
    const QStringList own = regional.language() == QLocale::C
                                ? QStringList{QStringLiteral("en"), QStringLiteral("US")}
                                : regional.name().split(QLatin1Char('_'));
    std::vector<Locale> candidates{{own.value(0), own.value(1), {}}};
    const Variant all = data.invoke(QStringLiteral("getAllInstalledLocaleNames"));
    std::vector<Locale> others;
    for (int i = all.lowBound(); i <= all.highBound(); ++i) {
        const Variant &l = all.at(i);
        if (!l.get(QStringLiteral("Variant")).toString().isEmpty())
            continue;
        Locale c{l.get(QStringLiteral("Language")).toString(), l.get(QStringLiteral("Country")).toString(), {}};
        (c.language == own.value(0) ? candidates : others).push_back(c);
    }
    candidates.insert(candidates.end(), others.begin(), others.end());
    std::optional<Locale> near;
    for (Locale &c : candidates) {
        const Variant item = data.invoke(QStringLiteral("getLocaleItem"), {office_locale(c.language, c.country)});
        const QString group = item.get(QStringLiteral("thousandSeparator")).toString();
        const QString decimal = item.get(QStringLiteral("decimalSeparator")).toString();
        if (group.size() != 1 || decimal.size() != 1 || decimal[0] != sep.decimal)
            continue;
        c.sep = {group[0], decimal[0]};
        if (c.sep.thousands == sep.thousands)
            return c;
        if (!near && same_kind(c.sep.thousands, sep.thousands))
            near = c;
    }
    if (near)
        return *near;
    // No locale of the office writes numbers so: its own English ones, read right.
    return {QStringLiteral("en"), QStringLiteral("US"), {u',', u'.'}};
}

}  // namespace

QString code(const QString &format, Regional::Separators from, Regional::Separators to) {
    return scan(format, from, to).code;
}

bool has_separators(const QString &format, Regional::Separators sep) { return scan(format, sep, sep).separators; }

Locale locale_for(const Variant &smgr, Regional::Separators sep) {
    static std::mutex m;
    static QHash<QString, Locale> chosen;
    const QString id = Regional::system_locale().name() + sep.thousands + sep.decimal;
    {
        std::lock_guard lock(m);
        if (auto it = chosen.constFind(id); it != chosen.constEnd())
            return *it;
    }
    const Locale l = choose(smgr, sep);
    std::lock_guard lock(m);
    chosen.insert(id, l);
    return l;
}

int key(const Variant &smgr, const Variant &document, const QString &format, Regional::Separators sep) {
    const Variant formats = document.invoke(QStringLiteral("getNumberFormats"));
    QString text;
    Variant locale;
    // Without separators a format is read in the office's own locale, so that
    // it carries no language into the stored file.
    if (!has_separators(format, sep)) {
        text = code(format, sep, sep);
        locale = office_locale({}, {});
    } else {
        const Locale l = locale_for(smgr, sep);
        text = code(format, sep, l.sep);
        locale = office_locale(l.language, l.country);
    }
    int k = formats.invoke(QStringLiteral("queryKey"), {text, locale, false}).toInt();
    if (k < 0)
        k = formats.invoke(QStringLiteral("addNew"), {text, locale}).toInt();
    return k;
}

}  // namespace OfficeFormat
