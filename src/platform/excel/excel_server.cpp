/*
 * Makes the Excel automation server reachable. A factory builds the application object over an
 * office connection, register_class links that factory to the Excel ProgIDs, and language_id turns
 * locale tags into Windows language ids from a static table. The factory gets the UNO service
 * manager and creates the office Desktop through it. In a GUI process it also records the primary
 * screen's logical DPI, on the Office record that it hands to ExcelApplication.
 */
#include "platform/excel/excel_server.h"

#include "platform/excel/excel_application.h"
#include "platform/automation/uno_provider.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <mutex>

namespace ExcelServer {

namespace {

// Each call builds a new Office record, so every application object created here has its own
// record of service manager and Desktop.
Variant create_application() {
    auto office = std::make_shared<Office>();
    office->smgr = Uno::service_manager();
    office->desktop = office->smgr.invoke(QStringLiteral("createInstance"),
                                          {QStringLiteral("com.sun.star.frame.Desktop")});
    // primaryScreen is asked only in a QGuiApplication process, and a null screen leaves
    // pixels_per_inch as Office sets it.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            office->pixels_per_inch = screen->logicalDotsPerInch();
    return Variant(std::make_shared<ExcelApplication>(office));
}

// One language of the table: its primary id, the sub-language used when the tag names no country
// or an unlisted one, and the sub-language of each listed country.
struct Language {
    int primary;
    int default_sub;
    QHash<QString, int> sub_by_country;
};

// Windows language ids: primary language in the low ten bits, the country's
// sub-language above them.
const QHash<QString, Language> &languages() {
    // Built once, on first use. Keys are lower-case languages and upper-case countries, which
    // matches how language_id normalises the tag.
    static const QHash<QString, Language> table = {
        {"ar", {0x01, 1, {{"SA", 1}, {"IQ", 2}, {"EG", 3}, {"LY", 4}, {"DZ", 5}, {"MA", 6}, {"TN", 7}, {"OM", 8}, {"YE", 9}, {"SY", 10}, {"JO", 11}, {"LB", 12}, {"KW", 13}, {"AE", 14}, {"BH", 15}, {"QA", 16}}}},
        {"bg", {0x02, 1, {}}},
        {"ca", {0x03, 1, {}}},
        {"zh", {0x04, 2, {{"TW", 1}, {"CN", 2}, {"HK", 3}, {"SG", 4}, {"MO", 5}}}},
        {"cs", {0x05, 1, {}}},
        {"da", {0x06, 1, {}}},
        {"de", {0x07, 1, {{"DE", 1}, {"CH", 2}, {"AT", 3}, {"LU", 4}, {"LI", 5}}}},
        {"el", {0x08, 1, {}}},
        {"en", {0x09, 1, {{"US", 1}, {"GB", 2}, {"AU", 3}, {"CA", 4}, {"NZ", 5}, {"IE", 6}, {"ZA", 7}, {"JM", 8}, {"BZ", 10}, {"TT", 11}, {"ZW", 12}, {"PH", 13}, {"IN", 16}, {"MY", 17}, {"SG", 18}}}},
        {"es", {0x0A, 3, {{"MX", 2}, {"ES", 3}, {"GT", 4}, {"CR", 5}, {"PA", 6}, {"DO", 7}, {"VE", 8}, {"CO", 9}, {"PE", 10}, {"AR", 11}, {"EC", 12}, {"CL", 13}, {"UY", 14}, {"PY", 15}, {"BO", 16}, {"SV", 17}, {"HN", 18}, {"NI", 19}, {"PR", 20}, {"US", 21}}}},
        {"fi", {0x0B, 1, {}}},
        {"fr", {0x0C, 1, {{"FR", 1}, {"BE", 2}, {"CA", 3}, {"CH", 4}, {"LU", 5}, {"MC", 6}}}},
        {"he", {0x0D, 1, {}}},
        {"hu", {0x0E, 1, {}}},
        {"is", {0x0F, 1, {}}},
        {"it", {0x10, 1, {{"IT", 1}, {"CH", 2}}}},
        {"ja", {0x11, 1, {}}},
        {"ko", {0x12, 1, {}}},
        {"nl", {0x13, 1, {{"NL", 1}, {"BE", 2}}}},
        {"nb", {0x14, 1, {}}},
        {"no", {0x14, 1, {}}},
        {"nn", {0x14, 2, {}}},
        {"pl", {0x15, 1, {}}},
        {"pt", {0x16, 1, {{"BR", 1}, {"PT", 2}}}},
        {"rm", {0x17, 1, {}}},
        {"ro", {0x18, 1, {}}},
        {"ru", {0x19, 1, {}}},
        {"hr", {0x1A, 1, {}}},
        {"sk", {0x1B, 1, {}}},
        {"sq", {0x1C, 1, {}}},
        {"sv", {0x1D, 1, {{"SE", 1}, {"FI", 2}}}},
        {"th", {0x1E, 1, {}}},
        {"tr", {0x1F, 1, {}}},
        {"ur", {0x20, 1, {}}},
        {"id", {0x21, 1, {}}},
        {"uk", {0x22, 1, {}}},
        {"be", {0x23, 1, {}}},
        {"sl", {0x24, 1, {}}},
        {"et", {0x25, 1, {}}},
        {"lv", {0x26, 1, {}}},
        {"lt", {0x27, 1, {}}},
        {"fa", {0x29, 1, {}}},
        {"vi", {0x2A, 1, {}}},
        {"hy", {0x2B, 1, {}}},
        {"eu", {0x2D, 1, {}}},
        {"mk", {0x2F, 1, {}}},
        {"af", {0x36, 1, {}}},
        {"ka", {0x37, 1, {}}},
        {"fo", {0x38, 1, {}}},
        {"hi", {0x39, 1, {}}},
        {"mt", {0x3A, 1, {}}},
        {"ga", {0x3C, 2, {}}},
        {"ms", {0x3E, 1, {}}},
        {"kk", {0x3F, 1, {}}},
        {"sw", {0x41, 1, {}}},
        {"cy", {0x52, 1, {}}},
        {"gl", {0x56, 1, {}}},
        {"lb", {0x6E, 1, {}}},
    };
    return table;
}

}  // namespace

void register_class() {
    static std::once_flag once;
    // call_once makes repeated or concurrent calls register the two ProgIDs just once.
    std::call_once(once, [] {
        Automation::register_class(QStringLiteral("Excel.Application"), create_application);
        Automation::register_class(QStringLiteral("Excel.Application.16"), create_application);
    });
}

int language_id(const QString &locale_tag) {
    // Underscores become hyphens so that "de_CH" and "de-CH" split alike. The copy leaves the
    // caller's string untouched.
    const QStringList parts = QString(locale_tag).replace(QLatin1Char('_'), QLatin1Char('-')).split(QLatin1Char('-'));
    const auto it = languages().constFind(parts.value(0).toLower());
    // An unknown or empty language falls back to 0x409.
    if (it == languages().constEnd())
        return 0x409;
    int sub = it->default_sub;
    // The country is the first two-letter part after the language ("sr-Latn-RS" has a script first).
    for (int i = 1; i < parts.size(); ++i)
        if (parts[i].size() == 2) {
            // An unlisted two-letter part also yields the default, and the loop stops at the first
            // such part. Four-letter script parts are skipped, so "zh-Hant-TW" gives sub 1, which
            // is 0x404.
            sub = it->sub_by_country.value(parts[i].toUpper(), it->default_sub);
            break;
        }
    // Example: "es" alone gives (3 << 10) | 0x0A = 0xC0A.
    return (sub << 10) | it->primary;
}

}  // namespace ExcelServer
