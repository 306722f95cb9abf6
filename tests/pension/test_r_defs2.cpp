#include "fixtures.h"

#include "pension/r_defs2.h"
#include "pension/r_hlp6.h"

#include <QLocale>

using namespace R_defs2;

class Texte : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        PensionTest::TearDown();
    }
};

TEST_F(Texte, dm_and_euro_conversion_rounds_only_when_converting) {
    EXPECT_NEAR(dm_euro_2(100, false, true), 51.13L, 1e-12L) << "DM to euro";
    EXPECT_NEAR(dm_euro_5(100, false, true), 51.12919L, 1e-12L);
    EXPECT_NEAR(dm_euro_2(51.13L, true, false), 100.00L, 1e-12L) << "euro to DM: 100.0016 rounds";
    EXPECT_NEAR(dm_euro_5(51.13L, true, false), 100.00159L, 1e-12L);
    EXPECT_EQ(dm_euro_2(100.123456L, true, true), 100.123456L) << "both flags: unchanged, unrounded";
    EXPECT_EQ(dm_euro_5(100.123456L, false, false), 100.123456L);
}

TEST_F(Texte, amount_with_currency) {
    EXPECT_EQ(komma_zwei_waehrung(1234.567L, 8, true), QStringLiteral(" 1234,57 € "));
    EXPECT_EQ(komma_zwei_waehrung(1234.567L, 8, false), QStringLiteral(" 1234,57 DM"));
    EXPECT_EQ(komma_zwei_waehrung(0.005L, 5, true), QStringLiteral(" 0,01 € "));
    EXPECT_EQ(komma_zwei_waehrung(1234567.891L, 6, true), QStringLiteral("1234567,89 € "))
        << "a number wider than the field keeps its digits";
}

TEST_F(Texte, pension_value_right_aligned_in_twelve_characters) {
    const struct {
        const char *name;
        long double r;
        bool euro;
        QString text;
    } faelle[] = {
        {"two decimals in euro", 31.03L, true, QStringLiteral("     31,03 €")},
        {"five decimals in euro", 31.12345L, true, QStringLiteral("  31,12345 €")},
        {"DM", 46.67L, false, QStringLiteral("    46,67 DM")},
        {"rounded to five decimals", 31.123456L, true, QStringLiteral("  31,12346 €")},
        {"trailing zeros of three decimals stay", 31.031L, true, QStringLiteral("  31,03100 €")},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString s = ar_darstellen(f.r, f.euro);
        EXPECT_EQ(s, f.text);
        EXPECT_EQ(s.size(), 12) << "counted in characters, the euro sign is one";
    }
}

TEST_F(Texte, legal_state_label) {
    EXPECT_EQ(mk_rechtsstand(D(1, 7, 2018)), QStringLiteral("Rechtsstand JUL 18"));
    EXPECT_EQ(mk_rechtsstand(D(1, 1, 2005)), QStringLiteral("Rechtsstand JAN 05"));
    EXPECT_EQ(mk_rechtsstand(D(31, 12, 1999)), QStringLiteral("Rechtsstand DEZ 99"));
    EXPECT_EQ(mk_rechtsstand(Typendef::no_datum), QStringLiteral("Rechtsstand     00"))
        << "the empty date reads no month name";
    EXPECT_EQ(monat_kurz(13), QStringLiteral("   "));
    EXPECT_EQ(monat_kurz(3), QStringLiteral("MRZ"));
}

TEST_F(Texte, projection_number_of_a_chart) {
    const int hr_nach_va[] = {1, 2, 6, 7, 3, 4, 5, 2, 2};
    for (int typ : {1, 6, 11, 16})
        for (int va = 0; va <= 8; ++va) {
            SCOPED_TRACE(testing::Message() << "typ " << typ << " va " << va);
            EXPECT_EQ(gen_hrnr_fuer_diag_und_va(std::uint8_t(typ), std::uint8_t(va)), hr_nach_va[va]);
        }
    const std::pair<int, int> typ_nr[] = {{2, 2},  {17, 2}, {3, 3},  {18, 3}, {4, 4},  {19, 4},
                                          {5, 5},  {20, 5}, {30, 6}, {45, 6}, {31, 7}, {46, 7},
                                          {21, 2}, {0, 2},  {255, 2}};
    for (auto [typ, nr] : typ_nr) {
        SCOPED_TRACE(testing::Message() << "typ " << typ);
        EXPECT_EQ(gen_hrnr_fuer_diag_und_va(std::uint8_t(typ), 4), nr);
    }
}

TEST_F(Texte, periods_of_the_basic_calculation) {
    R_defs::person.berechnungsdatum = D(15, 12, 2018);
    EXPECT_EQ(gen_zeiten_ab(1, false),
              QStringLiteral("Es wurden nur Zeiten aus der Grundberechnung vor JAN 2019 berücksichtigt."));
    EXPECT_EQ(gen_zeiten_ab(1, true),
              QStringLiteral("Es wur$den nur Zei$ten aus der Grund$be$rech$nung vor JAN 2019 be$rück$sich$tigt."));
}

TEST_F(Texte, periods_of_a_projection) {
    auto &h = R_defs::person.hochrech;
    h[2].alo2_von = D(1, 9, 2019);
    h[2].frw1_von = D(1, 7, 2018);
    h[2].rbz_von = D(1, 8, 2018);
    R_defs::seiten_parameter.hochrechnungen_nummerieren = 1;
    EXPECT_EQ(gen_zeiten_ab(3, false),
              QStringLiteral("Ab JUL 2018 sind Zeiten aus der Hochrechnungsvariante 2 berücksichtigt."));
    EXPECT_EQ(gen_zeiten_ab(3, true),
              QStringLiteral("Ab JUL 2018 sind Zei$ten aus der Hoch$rech$nung"
                             "s$va$ri$an$te 2 be$rück$sich$tigt."));
    R_defs::seiten_parameter.hochrechnungen_nummerieren = 0;
    EXPECT_EQ(gen_zeiten_ab(3, false),
              QStringLiteral("Ab JUL 2018 sind Zeiten aus der Hochrechnung berücksichtigt."));
    EXPECT_EQ(gen_zeiten_ab(2, false), QString()) << "no start date in projection 1";
    EXPECT_EQ(gen_zeiten_ab(0, false), QString());
}

TEST_F(Texte, further_projections_count_from_their_own_date) {
    R_defs::person.weitere_hr_ab = D(1, 3, 2020);
    R_defs::seiten_parameter.hochrechnungen_nummerieren = 1;
    EXPECT_EQ(gen_zeiten_ab(6, false),
              QStringLiteral("Ab MRZ 2020 sind Zeiten aus der Hochrechnungsvariante 5 berücksichtigt."));
}

TEST_F(Texte, short_names_of_old_age_pensions) {
    const char *namen[] = {"",
                           "Regelaltersrente",
                           "für Frauen",
                           "wegen Arbeitslosigkeit",
                           "für langj. u.T. besch. Bergleute",
                           "für schwerbehinderte Menschen",
                           "für langjährig Versicherte",
                           "nach Altersteilzeitarbeit",
                           "für bes. langjährig Versicherte",
                           ""};
    R_defs::person.geburtsdatum = D(1, 1, 1950);
    for (int i = 0; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fruehest_name(std::uint8_t(i)), QString::fromUtf8(namen[i]));
    }
    R_defs::person.bueu_recht_2000 = 1;
    EXPECT_EQ(fruehest_name(5), QStringLiteral("für schwerbehinderte Menschen u.ä."));
    R_defs::person.bueu_recht_2000 = 0;
    R_defs::person.geburtsdatum = D(31, 12, 1945);
    EXPECT_EQ(fruehest_name(5), QStringLiteral("für schwerbehinderte Menschen u.ä."));
    R_defs::person.geburtsdatum = D(1, 1, 1946);
    EXPECT_EQ(fruehest_name(5), QStringLiteral("für schwerbehinderte Menschen"));
}

TEST_F(Texte, names_of_pensions) {
    auto er = neues_ergebnis();
    const char *nach_art[] = {"",
                              "Regelaltersrente",
                              "Altersrente für Frauen",
                              "Altersrente wegen Arbeitslosigkeit",
                              "Altersrente für Bergleute unter Tage",
                              "Altersrente für Schwerbehinderte",
                              "Altersrente für langjährig Versicherte",
                              "Altersrente nach Altersteilzeitarbeit",
                              "Altersrente f. bes. langjährig Versicherte",
                              ""};
    for (int typ : {6, 13, 20, 35, 36, 40, 41, 45, 46})
        for (int art = 0; art <= 9; ++art) {
            SCOPED_TRACE(testing::Message() << "typ " << typ << " art " << art);
            er->rententyp = std::uint8_t(typ);
            er->rentenart = std::uint8_t(art);
            EXPECT_EQ(R_hlp6::name_rente(*er), QString::fromUtf8(nach_art[art]));
        }
    er->rentenart = 3;
    const std::pair<int, const char *> typ_name[] = {
        {1, "Regelaltersrente"},
        {5, "Regelaltersrente"},
        {30, "Regelaltersrente"},
        {31, "Regelaltersrente"},
        {21, "Rente wegen verminderter Erwerbsfähigkeit"},
        {23, "Erziehungsrente"},
        {24, "Altersrente aus Zeitraum"},
        {0, ""},
        {25, ""},
        {32, ""},
    };
    for (auto [typ, name] : typ_name) {
        SCOPED_TRACE(typ);
        er->rententyp = std::uint8_t(typ);
        EXPECT_EQ(R_hlp6::name_rente(*er), QString::fromUtf8(name));
    }
    er->rententyp = 22;
    R_defs::person.anrede = 1;
    EXPECT_EQ(R_hlp6::name_rente(*er), QStringLiteral("Große Witwenrente"));
    R_defs::person.anrede = 2;
    EXPECT_EQ(R_hlp6::name_rente(*er), QStringLiteral("Große Witwerrente"));
}
