#include "excel_fixture.h"
#include "sheet_fixture.h"

#include "common/office_docs.h"
#include "common/office_env.h"
#include "common/regional_env.h"
#include "sheet/com_calc.h"
#include "sheet/excel_2000_com.h"
#include "sheet/excel_2007_com.h"
#include "sheet/oo_com.h"
#include "platform/system/office_format.h"
#include "platform/system/regional.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace com_calc;
using Automation::Variant;
using sheet_test::answering_dialogs;
using sheet_test::RegistryFile;

namespace {

// The regional settings' separators of each setting (the program's regional
// data): what Excel groups and separates decimals with there.
struct Setting {
    const char *name;
    QChar thousands, decimal;
};

void PrintTo(const Setting &s, std::ostream *os) { *os << s.name; }

const Setting settings[] = {
    {"de_DE", u'.', u','},      {"de_AT", u'\u00A0', u','}, {"de_CH", u'\u2019', u'.'},
    {"fr_FR", u'\u202F', u','}, {"fr_CH", u'\u202F', u','}, {"cs_CZ", u'\u00A0', u','},
    {"pl_PL", u'\u00A0', u','}, {"sv_SE", u'\u00A0', u','}, {"nl_NL", u'.', u','},
    {"en_US", u',', u'.'},      {"en_GB", u',', u'.'},      {"tr_TR", u'.', u','},
};

// The office (LibreOffice 7.4) has no locale that groups with the narrow
// no-break space or the right single quotation mark; it shows the no-break
// space and the apostrophe in their place.
QChar office_group(QChar t) {
    if (t == u'\u202F')
        return u'\u00A0';
    if (t == u'\u2019')
        return u'\'';
    return t;
}

// A number format of the spreadsheet layer, as its table describes it: the
// decimals, grouped by threes or not, a percentage or not, the literal text
// after the number, and a third, red section for zero.
struct Format {
    const char *name;
    const QString *value;
    int decimals;
    bool grouped;
    const char *suffix;  // "%" for a percentage
    bool red_zero = false;
};

const Format formats[] = {
    {"format_full_euro", &format_full_euro, 0, true, " €"},
    {"format_euro_2_decimals", &format_euro_2_decimals, 2, true, " €"},
    {"format_euro_2_decimals_red_0", &format_euro_2_decimals_red_0, 2, true, " €", true},
    {"format_euro_4_decimals", &format_euro_4_decimals, 4, true, " €"},
    {"format_dm_2_decimals", &format_dm_2_decimals, 2, true, " DM"},
    {"format_2_decimals", &format_2_decimals, 2, true, ""},
    {"format_3_decimals", &format_3_decimals, 3, true, ""},
    {"format_4_decimals", &format_4_decimals, 4, true, ""},
    {"format_5_decimals", &format_5_decimals, 5, true, ""},
    {"format_ep_4_decimals", &format_ep_4_decimals, 4, true, " EP"},
    {"format_integer", &format_integer, 0, true, ""},
    {"format_percent_full", &format_percent_full, 0, false, "%"},
    {"format_percent_1_decimal", &format_percent_1_decimal, 1, false, "%"},
    {"format_percent_2_decimals", &format_percent_2_decimals, 2, false, "%"},
    {"format_percent_4_decimals", &format_percent_4_decimals, 4, false, "%"},
    {"format_percent_5_decimals", &format_percent_5_decimals, 5, false, "%"},
    {"format_percent_6_decimals", &format_percent_6_decimals, 6, false, "%"},
};

// Positive, negative, zero, small and large.
const double values[] = {1234567.891, -1234.5, 0.0, 12.5, 0.0123, 98765432109.876, -7654321.0987};

struct Shown {
    QString text;
    bool red = false;
    bool operator==(const Shown &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Shown &s) {
    return os << '"' << s.text.toStdString() << '"' << (s.red ? " rot" : "");
}

// The digits Excel shows of `v` (not negative) with `decimals` decimals, without
// the decimal point: at most 15 significant digits, the rest zeros, rounded
// half away from zero.
QString excel_digits(double v, int decimals) {
    const QString e = QString::asprintf("%.14e", v);  // d.dddddddddddddde±x
    const long long mantissa = QString(e.left(1) + e.mid(2, 14)).toLongLong();
    const int k = e.mid(e.indexOf(u'e') + 1).toInt() - 14 + decimals;
    QString digits;
    if (k >= 0) {
        digits = QString::number(mantissa) + QString(k, u'0');
    } else {
        long long q = 0;
        if (-k <= 18) {
            long long p = 1;
            for (int i = 0; i < -k; ++i)
                p *= 10;
            q = mantissa / p + (2 * (mantissa % p) >= p ? 1 : 0);
        }
        digits = QString::number(q);
    }
    return digits.rightJustified(decimals + 1, u'0');
}

// Excel's display: the first section for positive numbers and zero, the
// second (a "-" of its own, red) for negative ones, the third where there is
// one for zero; a format of one section puts a minus before a negative
// number. Rounded half away from zero; a percentage is the number times 100;
// at least one digit before the decimals, grouped by threes.
Shown excel_shows(const Format &f, double v, bool coloured, QChar thousands, QChar decimal) {
    const bool percent = QLatin1String(f.suffix) == QLatin1String("%");
    const QString digits = excel_digits(std::fabs(percent ? v * 100 : v), f.decimals);
    QString whole = digits.left(digits.size() - f.decimals);
    const QString fraction = digits.right(f.decimals);
    if (f.grouped)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, thousands);
    QString text = whole + (f.decimals ? decimal + fraction : QString()) + QString::fromUtf8(f.suffix);
    if (coloured && f.red_zero && v == 0)
        return {QLatin1Char('-') + text, true};
    if (v < 0)
        return {QLatin1Char('-') + text, coloured};
    return {text, false};
}

// The format as Excel's own notation writes it: "," groups, "." separates the
// decimals, whatever the regional settings.
QString excel_notation(const Format &f, bool coloured) {
    QString number = f.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (f.decimals)
        number += QLatin1Char('.') + QString(f.decimals, u'0');
    const QString first = number + QString::fromUtf8(f.suffix);
    if (!coloured)
        return first;
    QString s = first + QStringLiteral(";[Red]-") + first;
    if (f.red_zero)
        s += QStringLiteral(";[Red]-0.") + QString(f.decimals, u'0') + QString::fromUtf8(f.suffix);
    return s;
}

// A stored format without what does not change what it shows: the locale
// prefix (it names languages for dates only), quotes and escapes of literal text.
QString as_shown(QString format) {
    static const QRegularExpression locale(QStringLiteral("^\\[\\$-[0-9A-Fa-f]+\\]"));
    format.remove(locale).remove(u'\\').remove(u'"');
    return format.replace(QStringLiteral("[RED]"), QStringLiteral("[Red]"), Qt::CaseInsensitive);
}

// The number format each row's cells hold in the document stored as xlsx,
// read back as a spreadsheet program reads it.
QStringList stored_formats(const Variant &doc) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("formate.xlsx"));
    office_docs::store_xlsx(doc, file);
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                             "for r in range(1, ws.max_row + 1):\n"
                             "    print(ws.cell(r, 2).number_format)\n"),
              file});
    if (!py.waitForFinished(60000)) {
        py.kill();
        py.waitForFinished(10000);
    }
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

enum class Backend { excel_2000, excel_2007, calc };

const char *backend_name(Backend b) {
    return b == Backend::excel_2000 ? "Excel 2000" : b == Backend::excel_2007 ? "Excel 2007" : "Calc";
}

bool set_format(Backend b, const QString &cell, const QString &format) {
    switch (b) {
    case Backend::excel_2000:
        return excel_2000_com::set_cells_numberformat_excel_2000(cell, format, main_sheet);
    case Backend::excel_2007:
        return excel_2007_com::set_cells_numberformat_excel_2007(cell, format, main_sheet);
    case Backend::calc:
        // The Calc back-end sets no cell format itself: its formats are put on
        // the cell as a caller of the office would, through the same boundary.
        com_calc::oSheet.invoke(QStringLiteral("getCellRangeByName"), {cell})
            .put(QStringLiteral("NumberFormat"),
                 OfficeFormat::key(com_calc::oServiceManager, com_calc::oDocument, format,
                                   Regional::process_settings()));
        return true;
    }
    return false;
}

QString address(int column, int row) { return QStringLiteral("%1%2").arg(QChar(u'B' + column)).arg(row + 1); }

class RegionalFormats : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        meldung::init();
        Typendef::init();
        com_calc::init();
        setting = std::make_unique<regional_env::Setting>(QString::fromLatin1(GetParam().name));
        ASSERT_NO_FATAL_FAILURE(setting->ready());
    }
    void TearDown() override {
        sheet_test::release_excel_wrappers();
        setting.reset();
    }

    // Every format with every value through the back-end, each format in a
    // row of its own; the office's document.
    Variant write_all(Backend b) {
        const QString version = b == Backend::excel_2000 ? "11" : "16";
        RegistryFile reg(QStringLiteral("[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n@=Excel.Application.%1\n")
                             .arg(version));
        bool ok = false;
        answering_dialogs([&] { ok = init_calc(b == Backend::calc, false, false, true); });
        EXPECT_TRUE(ok);
        if (!ok)
            return {};
        for (int row = 0; row < int(std::size(formats)); ++row) {
            const Format &f = formats[row];
            set_cell_text(QStringLiteral("A%1").arg(row + 1), QString::fromLatin1(f.name), main_sheet);
            for (int column = 0; column < int(std::size(values)); ++column) {
                const QString cell = address(column, row);
                EXPECT_TRUE(set_format(b, cell, *f.value)) << f.name;
                EXPECT_TRUE(set_cell_number(cell, values[column], main_sheet));
            }
        }
        disconnect_calc();
        const auto docs = office_docs::spreadsheets();
        EXPECT_EQ(docs.size(), 1u);
        return docs.empty() ? Variant() : docs.front();
    }

    // What each cell shows: its text and whether its format paints it red.
    static Shown shown(const Variant &doc, const Variant &formatter, const QString &cell) {
        const Variant c = office_docs::cell(doc, cell);
        constexpr int none = 0x123456;
        const int colour = formatter
                               .invoke("queryColorForNumber",
                                       {c.get("NumberFormat"), c.invoke("getValue").toDouble(), none})
                               .toInt();
        return {c.invoke("getString").toString(), colour == 0xFF0000};
    }

    std::unique_ptr<regional_env::Setting> setting;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Settings, RegionalFormats, ::testing::ValuesIn(settings),
                         [](const auto &info) { return std::string(info.param.name); });

// A blank before "€" was taken for a thousands separator (the amount a
// thousand times too small) and a regional separator the office does not group
// with cut the grouping after the first group.
TEST_P(RegionalFormats, every_format_shows_what_excel_shows) {
    const Setting &s = GetParam();
    const Regional::Separators program = Regional::system_settings();
    EXPECT_EQ(program.thousands, s.thousands) << "the program's regional data";
    EXPECT_EQ(program.decimal, s.decimal);
    // The office runs in the setting, as a user's started there.
    const Variant access = Uno::service_manager()
                               .invoke("createInstance", {"com.sun.star.configuration.ConfigurationProvider"})
                               .invoke("createInstanceWithArguments",
                                       {"com.sun.star.configuration.ConfigurationAccess",
                                        Variant::array({Automation::property_value("nodepath", "/org.openoffice.System/L10N")})});
    EXPECT_EQ(access.get("Locale").toString(), QString::fromLatin1(s.name).replace(u'_', u'-'));
    for (Backend b : {Backend::excel_2000, Backend::excel_2007, Backend::calc}) {
        SCOPED_TRACE(backend_name(b));
        const Variant doc = write_all(b);
        ASSERT_FALSE(doc.isEmpty());
        const bool coloured = b != Backend::calc && coloured_language(lcid);
        const Variant formatter = Uno::service_manager().invoke("createInstance", {"com.sun.star.util.NumberFormatter"});
        formatter.invoke("attachNumberFormatsSupplier", {doc});
        int wrong = 0;
        for (int row = 0; row < int(std::size(formats)); ++row) {
            const Format &f = formats[row];
            for (int column = 0; column < int(std::size(values)); ++column) {
                const Shown expected = excel_shows(f, values[column], coloured, office_group(s.thousands), s.decimal);
                const Shown seen = shown(doc, formatter, address(column, row));
                if (seen != expected && ++wrong <= 40)
                    ADD_FAILURE() << s.name << " " << backend_name(b) << " lcid " << std::hex << lcid << std::dec
                                  << ": " << f.name << " \"" << f.value->toStdString() << "\" with "
                                  << values[column] << " shows " << seen << ", Excel " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);

        const QStringList stored = stored_formats(doc);
        ASSERT_EQ(stored.size(), int(std::size(formats)));
        for (int row = 0; row < int(std::size(formats)); ++row)
            EXPECT_EQ(as_shown(stored[row]), excel_notation(formats[row], coloured))
                << formats[row].name << " stored as " << stored[row].toStdString();
        printf("%s %s: %s stored as %s\n", s.name, backend_name(b), formats[2].name, qUtf8Printable(stored[2]));
        office_docs::close_spreadsheets();
    }
}
