#include "fixtures.h"

#include "chart/zeichne.h"
#include "pension/r_defs.h"
#include "pension/r_fill_graph.h"
#include "pension/r_fill_hlp.h"

#include <QString>
#include <cmath>
#include <optional>
#include <vector>

using Typendef::diag_record;
using Typendef::diag_typ;
using Typendef::fehlwert;

namespace {

struct Katalogeintrag {
    int nr;
    const char16_t *titel1;
    bool persoenlich;  // titel1 is the leading text of the person title
    diag_typ art;
};

// The chart catalogue: number, title, drawing kind.
const Katalogeintrag katalog[] = {
    {1, u"Durchschnittsentgelt", false, diag_typ::balken},
    {2, u"Beitragssatz zur Rentenversicherung", false, diag_typ::linien},
    {3, u"Hochwertung der OST-Verdienste", false, diag_typ::balken},
    {4, u"Aktueller Rentenwert", false, diag_typ::linien},
    {5, u"monatliche Beitragsbemessungsgrenze", false, diag_typ::linien},
    {6, u"Höchstmögliche Entgeltpunkte", false, diag_typ::linien},
    {7, u"monatliche Beitragsbemessungsgrenze", false, diag_typ::linien},
    {8, u"Versicherte in der gesetzlichen Rentenversicherung", false, diag_typ::stapelbalken},
    {9, u"Versicherte in der KnRV", false, diag_typ::stapelbalken},
    {10, u"Pflichtversicherte", false, diag_typ::stapelbalken},
    {11, u"Freiwillig Versicherte", false, diag_typ::stapelbalken},
    {12, u"Durchschnittliches Rentenwegfallsalter", false, diag_typ::linien},
    {13, u"Durchschnittliche Rentenbezugsdauer von Versichertenrenten", false, diag_typ::linien},
    {14, u"Durchschnittliche Rentenbezugsdauer", false, diag_typ::linien},
    {15, u"Rentenbestand", false, diag_typ::stapelbalken},
    {16, u"Vergleich Rentenbestand/Versicherte in Millionen", false, diag_typ::linien},
    {19, u"Durchschnittliche Rentenzahlbeträge", false, diag_typ::linien},
    {20, u"Schwankungsreserve", false, diag_typ::stapelbalken},
    {21, u"Einnahmen und Ausgaben in ArV+AnV", false, diag_typ::linien},
    {22, u"Einnahmen und Ausgaben in der KnRV", false, diag_typ::linien},
    {23, u"Bundeszuschüsse", false, diag_typ::stapelbalken},
    {24, u"Entwicklung des Standardrentenniveaus", false, diag_typ::linien},
    {26, u"monatliche Beitragsbemessungsgrenze der Krankenversicherung", false, diag_typ::linien},
    {27, u"monatliche Entgeltgrenze für geringfügige Beschäftigung (kein PFL)", false, diag_typ::linien},
    {28, u"Beitragssätze zur Krankenversicherung", false, diag_typ::flaeche},
    {29, u"Beitragssätze zur Arbeitslosenversicherung", false, diag_typ::flaeche},
    {30, u"Beitragssätze zur Sozialversicherung", false, diag_typ::stapelflaechen},
    {31, u"Erhöhung des aktuellen Rentenwertes", false, diag_typ::balken},
    {32, u"Erhöhung des aktuellen Rentenwertes", false, diag_typ::balken},
    {33, u"monatlicher freiwilliger Mindestbeitrag", false, diag_typ::linien},
    {34, u"jährlicher freiwilliger Mindestbeitrag", false, diag_typ::linien},
    {35, u"monatlicher Regelbeitrag für Selbstständige", false, diag_typ::linien},
    {36, u"monatliche freiwillige Höchstbeiträge", false, diag_typ::flaeche},
    {37, u"Sparquote", false, diag_typ::balken},
    {38, u"Staatsquote", false, diag_typ::balken},
    {39, u"Anteil Nettolohn am Bruttolohn", false, diag_typ::balken},
    {40, u"Lohnquote", false, diag_typ::balken},
    {41, u"Arbeitslosenquote", false, diag_typ::balken},
    {42, u"Erwerbsquote", false, diag_typ::balken},
    {43, u"Preissteigerungsrate für die Lebenshaltung", false, diag_typ::linien},
    {45, u"Arbeitslose & Kurzarbeiter", false, diag_typ::stapelbalken},
    {46, u"Beamte", false, diag_typ::balken},
    {47, u"Zunahme/Abnahme der Arbeitslosigkeit", false, diag_typ::balken},
    {48, u"Anteil der Teilzeitbeschäftigten", false, diag_typ::linien},
    {49, u"Bruttoinlandsprodukt", false, diag_typ::flaeche},
    {50, u"Verwendung des verfügbaren Einkommens der privaten Haushalte", false, diag_typ::stapelbalken},
    {51, u"Verteilung des Volkseinkommens", false, diag_typ::stapelbalken},
    {52, u"Einkommen aus unselbstständiger Arbeit", false, diag_typ::stapelbalken},
    {53, u"Abzüge vom Bruttolohn", false, diag_typ::flaeche},
    {54, u"Nettolohn in Prozent vom Bruttolohn", false, diag_typ::flaeche},
    {55, u"Bruttowertschöpfung nach Wirtschaftsbereichen", false, diag_typ::linien},
    {56, u"jährlicher freiwilliger Höchstbeitrag", false, diag_typ::balken},
    {57, u"Ursachen verminderter Erwerbsfähigkeit", false, diag_typ::einbalken},
    {59, u"Schichtung von Versichertenrenten in den neuen Bundesländern", false, diag_typ::balken},
    {60, u"Schichtung der Versichertenrenten von Arbeitern", false, diag_typ::linien},
    {61, u"Schichtung von Versichertenrenten in den alten Bundesländern", false, diag_typ::balken},
    {62, u"Bevölkerung (in Millionen)", false, diag_typ::balken},
    {63, u"Bevölkerung (in Millionen)", false, diag_typ::balken},
    {64, u"Natürliche Bevölkerungsbewegung (in Tausend)", false, diag_typ::balken},
    {65, u"Frauenüberschuss in der Bevölkerung (in Millionen)", false, diag_typ::balken},
    {66, u"Verhältnis Versicherte zu Rentnern", false, diag_typ::flaeche},
    {67, u"Verteilung der laufenden Renten", false, diag_typ::einbalken},
    {68, u"Verteilung der Rentenzugänge", false, diag_typ::einbalken},
    {69, u"Durchschnittliche Rentenzahlbeträge laufender Renten", false, diag_typ::querbalken},
    {70, u"Durchschnittliche Rentenzahlbeträge der Rentenzugänge", false, diag_typ::querbalken},
    {71, u"Verhältnis von Erwerbsminderungsrenten zum letzten Entgelt", false, diag_typ::balken},
    {72, u"Verhältnis von Altersrenten zum letzten Entgelt", false, diag_typ::balken},
    {73, u"Verhältnis von Berufsunfähigkeitsrenten zum letzten Entgelt", false, diag_typ::balken},
    {900, u"Absicherung bei Erwerbsminderung für ", true, diag_typ::stapelbalken},
    {901, u"Absicherung des Ehepartners - ", true, diag_typ::stapelbalken},
    {902, u"Absicherung im Alter für ", true, diag_typ::stapelbalken},
    {903, u"Absicherung im Alter für ", true, diag_typ::stapelbalken},
    {904, u"Günstigste Rentenart im Alter für ", true, diag_typ::stapelbalken},
    {905, u"Hinzuverdienst für ", true, diag_typ::linien},
    {906, u"Hinzuverdienst für ", true, diag_typ::linien},
    {907, u"optimaler Altersrentenbeginn für ", true, diag_typ::stapelbalken},
    {920, u"Monatliche Altersversorgung für ", true, diag_typ::einbalken},
    {925, u"Kapitalbedarf für ", true, diag_typ::einbalken},
    {930, u"Entwicklung der Altersversorgung von ", true, diag_typ::stapelbalken},
    {996, u"Beitragsaufwand für ", true, diag_typ::stapelbalken},
    {997, u"EP für Gesamtleistungswert für ", true, diag_typ::stapelbalken},
    {998, u"Monatsrente für ", true, diag_typ::einbalken},
    {999, u"Entgeltpunkte für ", true, diag_typ::stapelbalken},
    {-99999, u"Test mit vielen verschiedenen Farben", false, diag_typ::stapelbalken},
};

// Every number that has a chart, 99 included.
std::vector<int> alle_nummern() {
    std::vector<int> n;
    for (const auto &k : katalog) n.push_back(k.nr);
    n.push_back(99);
    return n;
}

// The record as the fill left it for the checks of the fields; the fields
// nach_init sets for every chart are compared apart.
void erwarte_gleich(const diag_record &a, const diag_record &b) {
    EXPECT_EQ(a.titel1, b.titel1);
    EXPECT_EQ(a.titel2, b.titel2);
    EXPECT_EQ(a.x_titel, b.x_titel);
    EXPECT_EQ(a.etext, b.etext);
    EXPECT_EQ(a.anz_datenreihen, b.anz_datenreihen);
    EXPECT_EQ(a.anz_legend, b.anz_legend);
    EXPECT_EQ(a.anz_werte, b.anz_werte);
    EXPECT_EQ(a.anz_gruppen, b.anz_gruppen);
    EXPECT_EQ(a.suff, b.suff);
    EXPECT_EQ(a.suff_anzeige, b.suff_anzeige);
    EXPECT_EQ(a.nachkomma_anzeige, b.nachkomma_anzeige);
    EXPECT_EQ(a.legend, b.legend);
    EXPECT_EQ(a.hintergrund_y_zeigen, b.hintergrund_y_zeigen);
    const bool sa[] = {a.logarith_erlaubt, a.logarith, a.ab0_erlaubt, a.ab0, a.stapeln,
                       a.prozent_verteilung, a.verteilung, a.linientyp, a.balkentyp,
                       a.flaechentyp, a.quer, a.letzte_grau, a.einbalk_mit_y_achse};
    const bool sb[] = {b.logarith_erlaubt, b.logarith, b.ab0_erlaubt, b.ab0, b.stapeln,
                       b.prozent_verteilung, b.verteilung, b.linientyp, b.balkentyp,
                       b.flaechentyp, b.quer, b.letzte_grau, b.einbalk_mit_y_achse};
    for (std::size_t i = 0; i < std::size(sa); ++i) EXPECT_EQ(sa[i], sb[i]) << "switch " << i;
    EXPECT_EQ(a.werte[1].x_wert, b.werte[1].x_wert);
    EXPECT_EQ(a.werte[1].y_wert, b.werte[1].y_wert);
}

class FillGraphTest : public PensionTest {
protected:
    void SetUp() override {
        PensionTest::SetUp();
        alte_eingaben();
        er = neues_ergebnis();
    }
    void TearDown() override {
        alte_eingaben();
        zeichne::init_graph();
        PensionTest::TearDown();
    }

    static void alte_eingaben() {
        R_defs::versionsjahr = 0;
        R_defs::diagpar_gesamtleist_bbg = false;
        R_defs::diagpar_jahresvergleich_bbg = false;
        zeichne::rechnergdaten = diag_record{};
        zeichne::diagr_typ = 0;
    }

    // Places chart nr as the document output does.
    diag_record &zeichnen(int nr, bool mit_nach_init = true) {
        zeichne::diagr_typ = nr;
        zeichne::init_graph();
        R_fill::fill_graph(*er);
        if (mit_nach_init) zeichne::nach_init();
        return zeichne::gdaten;
    }

    std::unique_ptr<R_defs2::ergebnis_record> er;
};

}  // namespace

TEST_F(FillGraphTest, every_catalogue_number_gets_its_title_and_kind) {
    parameter_satz();
    R_defs::versionsjahr = 2018;
    for (const auto &k : katalog) {
        SCOPED_TRACE(k.nr);
        const diag_record &g = zeichnen(k.nr);
        const QString titel = QString::fromUtf16(k.titel1);
        if (k.persoenlich)
            EXPECT_TRUE(g.titel1.startsWith(titel)) << g.titel1.toStdString();
        else
            EXPECT_EQ(g.titel1, titel);
        EXPECT_EQ(int(g.art), int(k.art));
    }
}

// Every explanation text of the statistics and reference charts, whole.
TEST_F(FillGraphTest, explanation_texts_are_those_of_the_catalogue) {
    const struct {
        int nr;
        const char16_t *text;
    } faelle[] = {
        {1,
         u"Das Dia$gramm stellt das Durch$schnitts$ent$gelt in der ge$setz$li$chen "
         u"Ren$ten$ver$si$che$rung dar.#Bei Ein$füh$rung der dy$na$mi$schen Ren$te im Jah$re "
         u"1957 wur$de der durch$schnitt$li$che pro Kopf-Ver$dienst für Ar$bei$ter und "
         u"An$ge$stell$te (ohne Aus$zu$bil$den$de) er$mit$telt. Die$ser Wert wur$de mit der "
         u"Ent$wick$lung der Brut$to$lohn- und -ge$halts$sum$me der Ar$beit$neh$mer "
         u"fort$ge$schrie$ben. Die Werte für 2017 und 2018 sind vorläufig.#Quel$le: SGB VI "
         u"An$la$ge 1#SGB VI = So$zial$ge$setz$buch Sech$stes Buch"},
        {2,
         u"Das Dia$gramm stellt die Bei$trags$sätze in der ge$setz$li$chen "
         u"Ren$ten$ver$si$che$rung dar.#Der Bei$trags$satz zur KnRV ist hö$her als in der "
         u"A-RV, weil die KnRV zu$sätz$li$che und hö$he$re Ren$ten lei$stet. Der die A-RV "
         u"über$stei$gen$de Bei$trags$an$teil wird von den Ar$beit$ge$bern ge$tra$gen. Da$mit "
         u"sind Be$triebs$ren$ten häu$fig ent$behr$lich.#Quel$le: § 158 SGB VI#SGB VI = "
         u"So$zial$ge$setz$buch Sech$stes Buch\rA-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung "
         u"(bis 2004 An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)\rKnRV = "
         u"knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
        {3,
         u"Das Dia$gramm stellt die Hoch$wer$tungs$fak$to$ren dar, mit de$nen die "
         u"nie$dri$ge$ren Durch$schnitts$ver$dien$ste in den neu$en Bun$des$län$dern "
         u"hoch$ge$wer$tet wer$den, um die Be$trä$ge für die Ren$ten$be$rech$nung "
         u"ver$gleich$bar zu ma$chen.#Die Hoch$wer$tungs$fak$to$ren brin$gen zum Aus$druck, um "
         u"wie$viel das Durch$schnitts$ent$gelt in den al$ten Bun$des$län$dern hö$her ist als "
         u"in den neu$en Bun$des$län$dern. Die Wer$te für 2017 und 2018 sind "
         u"vor$läu$fig.#Quel$le: SGB VI An$la$ge 10#SGB VI = So$zial$ge$setz$buch Sech$stes "
         u"Buch"},
        {4,
         u"Das Dia$gramm stellt den ak$tu$el$len Ren$ten$wert in Euro dar.#Der ak$tu$el$le "
         u"Ren$ten$wert ent$spricht dem Mo$nats$be$trag an Al$ters$ren$te, den man für ein "
         u"Jahr mit Bei$trä$gen in Hö$he des Durch$schnitts$ent$gelts er$hält. Die jähr$lich "
         u"statt$fin$den$de Ver$än$de$rung des ak$tu$el$len Ren$ten$wer$tes spie$gelt die "
         u"Er$hö$hung der Ren$ten wi$der.#Quel$le: § 68 SGB VI#SGB VI = So$zial$ge$setz$buch "
         u"Sech$stes Buch"},
        {5,
         u"Das Dia$gramm stellt die mo$nat$li$che Bei$trags$be$mes$sungs$gren$ze in der "
         u"all$ge$mei$nen Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten$ver$si$che$rung) "
         u"dar.#Bei$trä$ge vom Ar$beits$ent$gelt sind nur bis zur "
         u"Bei$trags$be$mes$sungs$gren$ze zu zah$len. Der die Bei$trags$be$mes$sungs$gren$ze "
         u"über$stei$gen$de Teil des Ein$kom$mens ist bei$trags$frei. Die "
         u"Bei$trags$be$mes$sungs$gren$ze war nur bis 1967 auch ei$ne Gren$ze, bei der die "
         u"Ver$si$che$rungs$pflicht en$de$te.#Quel$le: § 159 SGB VI und An$la$ge 2, 2a zum SGB "
         u"VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch"},
        {6,
         u"Das Dia$gramm stellt die jährlichen Höchstwerte an Entgeltpunkten dar.#Die$ser "
         u"Ma$xi$mal$wert er$gibt sich aus dem Ver$hält$nis der je$wei$li$gen "
         u"Bei$trags$be$mes$sungs$gren$zen zum je$wei$li$gen Durch$schnitts$ent$gelt. Zur "
         u"Be$rech$nung der mo$nat$li$chen Ren$te wer$den im we$sent$li$chen die "
         u"Ent$gelt$punk$te mit dem ak$tu$el$len Ren$ten$wert bei Ren$ten$be$ginn "
         u"mul$ti$pli$ziert. Sieht man von an$de$ren die Ren$ten$hö$he be$stim$men$den "
         u"Fak$to$ren ab, spie$gelt das Dia$gramm so$mit wi$der, wie$viel Ren$te in den "
         u"ein$zel$nen Jah$ren ma$xi$mal er$wor$ben wer$den kann. Es macht auch deut$lich, "
         u"dass nie$dri$ge Ver$dien$ste in der Ver$gan$gen$heit den$noch zu hö$he$ren Ren$ten "
         u"füh$ren kön$nen als ho$he Ver$dien$ste in der Ge$gen$wart. Die Wer$te für 2017 und "
         u"2018 sind vor$läu$fig.#Quel$le: SGB VI Anlage 2b#SGB VI = So$zial$ge$setz$buch "
         u"Sech$stes Buch\rA-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 "
         u"An$ge$stell$ten$ver$si$che$rung)\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
        {7,
         u"Das Dia$gramm stellt die mo$nat$li$chen Bei$trags$be$mes$sungs$gren$zen der "
         u"all$ge$mei$nen Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten$ver$si$che$rung) "
         u"und der knapp$schaft$li$chen Ren$ten$ver$si$che$rung ge$gen$über.#Bei$trä$ge vom "
         u"Ar$beits$ent$gelt sind nur bis zur Bei$trags$be$mes$sungs$gren$ze zu zah$len. Der "
         u"die Bei$trags$be$mes$sungs$gren$ze über$stei$gen$de Teil des Ein$kom$mens ist "
         u"bei$trags$frei. Die Bei$trags$be$mes$sungs$gren$zen waren nur bis 1967 für "
         u"An$ge$stell$te ei$ne Gren$ze, bei der die Ver$si$che$rungs$pflicht "
         u"en$de$te.#Quel$le: § 159 SGB VI und An$la$ge 2 zum SGB VI#SGB VI = "
         u"So$zial$ge$setz$buch Sech$stes Buch A-RV = all$ge$mei$ne "
         u"Ren$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
        {8,
         u"Das Dia$gramm stellt die An$zahl der Ver$sich$er$ten in der ge$setz$li$chen "
         u"Ren$ten$ver$si$che$rung dar.#Die An$zahl um$fasst Pflicht$ver$si$cher$te und "
         u"frei$wil$lig Ver$si$cher$te so$wie in den letz$ten 12 Mo$na$ten la$tent "
         u"Ver$si$cher$te ein$schliess$lich Hand$wer$kern ge$mäß Mi$kro$zen$sus. Der "
         u"Mi$kro$zen$sus ist ei$ne amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der "
         u"Grund$la$ge ei$ner jähr$li$chen Ein-Pro$zent-Stich$pro$ben$er$he$bung. Die Zah$len "
         u"für die KnRV stam$men bis 1973 von der KnRV selbst und da$nach aus dem "
         u"Mi$kro$zen$sus. In 1983 und 1984 wur$de der Mi$kro$zen$sus aus$ge$setzt. Die "
         u"Zah$len wur$den da$her ge$schätzt.#Quel$le: Sta$ti$sti$sches Bun$des$amt#ArV = "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = "
         u"knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
        {9,
         u"Das Dia$gramm stellt die An$zahl der Ver$sich$er$ten in der KnRV dar.#Die Zah$len "
         u"stam$men bis 1973 von der KnRV selbst und da$nach vom Mi$kro$zen$sus. Der "
         u"Mi$kro$zen$sus ist ei$ne amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der "
         u"Grund$la$ge ei$ner jähr$li$chen Ein-Pro$zent-Stich$pro$ben$er$he$bung. In 1983 und "
         u"1984 wur$de der Mi$kro$zen$sus aus$ge$setzt. Die Zah$len wur$den da$her "
         u"ge$schätzt.#Quel$le: Sta$ti$sti$sches Bun$des$amt#KnRV = knapp$schaft$li$che "
         u"Ren$ten$ver$si$che$rung"},
        {10,
         u"Das Dia$gramm stellt die An$zahl der Pflicht$ver$si$cher$ten in der ge$setz$li$chen "
         u"Ren$ten$ver$si$che$rung dar.#Die An$zahl um$fasst Ver$si$cher$te mit min$de$stens "
         u"ei$nem Pflicht$bei$trag im Be$richts$jahr.#Quel$le: VDR-Sta$tis$tik Ak$tiv "
         u"Ver$si$cher$te#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
        {11,
         u"Das Dia$gramm stellt die An$zahl der frei$wil$lig Ver$si$cher$ten in der "
         u"ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Bis 1991 nach Kon$to$füh$rer "
         u"(ein$schliess$lich Ver$si$cher$te von ArV und AnV, de$ren Kon$to bei der KnRV "
         u"ge$führt wur$de), ab 1992 nach Zwei$gen, in die ge$zahlt wor$den ist. Die Zah$len "
         u"für 1991 ver$ste$hen sich ohne un$re$gel$mäs$sige Bei$trags$zah$ler der "
         u"BfA.#Quel$le: VDR-Sta$ti$stik Ak$tiv Ver$si$cher$te; bis 1991 Sta$tis$tik über die "
         u"un$mit$tel$ba$re Bei$trags$ent$rich$tung.#ArV = "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = "
         u"knapp$schaft$li$che Ren$ten$ver$si$che$rung\rVDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger\rBfA = Bun$des$ver$si$che$rungs$an$stalt für "
         u"An$ge$stell$te"},
        {12,
         u"Das Dia$gramm stellt das durch$schnitt$li$che Weg$falls$al$ter für "
         u"Ver$si$cher$ten$ren$ten dar.#Die durch$schnitt$li$chen Weg$falls$al$ter sind für "
         u"je$des Jahr als Quer$schnitt be$rech$net und durch Rechts$än$de$run$gen und sich im "
         u"Zeit$ab$lauf än$dern$de Al$ters$struk$tu$ren be$ein$flusst. Die Zah$len ver$ste$hen "
         u"sich oh$ne die Knapp$schaft.#Quel$le: VDR-Sta$ti$stik Ren$ten$weg$fall, "
         u"ver$schie$de$ne Jahr$gän$ge#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = "
         u"An$ge$stell$ten$ver$si$che$rung"},
        {13,
         u"Das Dia$gramm stellt die durch$schnitt$li$che Ren$ten$be$zugs$dau$er für "
         u"Ver$si$cher$ten$ren$ten dar.#Die durch$schnitt$li$chen Ren$ten$be$zugs$dauern sind "
         u"für je$des Jahr als Quer$schnitt be$rech$net und durch Rechts$än$de$run$gen und "
         u"sich im Zeit$ab$lauf än$dern$de Al$ters$struk$tu$ren be$ein$flusst.#Quel$le: "
         u"VDR-Sta$ti$stik Ren$ten$weg$fall, ver$schie$de$ne Jahr$gän$ge, so$wie An$ga$ben der "
         u"Knapp$schaft.#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rArV = "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = "
         u"knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
        {14,
         u"Das Dia$gramm stellt die durch$schnitt$li$che Ren$ten$be$zugs$dau$er für "
         u"Ver$si$cher$ten$ren$ten dar.#Die durch$schnitt$li$chen Ren$ten$be$zugs$dauern sind "
         u"für je$des Jahr als Quer$schnitt be$rech$net und durch Rechts$än$de$run$gen und "
         u"sich im Zeit$ab$lauf än$dern$de Al$ters$struk$tu$ren be$ein$flusst. Die Zah$len "
         u"ver$ste$hen sich ohne die Knapp$schaft.#Quel$le: VDR-Sta$ti$stik Ren$ten$weg$fall, "
         u"ver$schie$de$ne Jahr$gän$ge#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger"},
        {15,
         u"Das Dia$gramm stellt den ge$sam$ten Ren$ten$be$stand (Ver$si$cher$ten$ren$ten und "
         u"Hin$ter$blie$be$nen$ren$ten) dar.#Die Zah$len ver$ste$hen sich ohne "
         u"Knapp$schafts$aus$gleichs$lei$stun$gen, rei$ne KLG-Lei$stun$gen, Null$ren$ten und "
         u"ohne Ren$ten nach Art. 2 RÜG. Bis 1980 nur für das In$land, ab 1981 In$land und "
         u"Aus$land. Die Zah$len für 1978 sind ge$schätzt.#Quel$le: bis 1984 BMGS, je$weils "
         u"zum An$pas$sungs$ter$min, so$wie An$ga$ben der Knapp$schaft; ab 1985 "
         u"VDR-Sta$ti$stik Ren$ten$be$stand 1.1. des Jah$res bzw. 31.12. des Vor$jah$res#BMGS "
         u"= Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rVDR = Ver$band "
         u"Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rRÜG = Ren$ten$über$lei$tungs$ge$setz"},
        {16,
         u"Das Dia$gramm stellt den ge$sam$ten Ren$ten$be$stand (Ver$si$cher$ten$ren$ten und "
         u"Hin$ter$blie$be$nen$ren$ten) im Ver$gleich zu der An$zahl der Ver$si$cher$ten "
         u"dar.#Der Ren$ten$be$stand ver$steht sich bis 1980 nur für das In$land, ab 1981 mit "
         u"Aus$land. Die Za$hlen für 1978 sind ge$schätzt. Die An$zahl der Ver$si$cher$ten "
         u"um$fasst Pflicht$ver$si$cher$te und frei$wil$lig Ver$si$cherte so$wie in den "
         u"letz$ten 12 Mo$na$ten la$tent Ver$si$cher$te ein$schließ$lich Hand$wer$ker.#Quel$le "
         u"(Ren$ten$be$stand): bis 1984 BMGS, je$weils zum An$pas$sungs$ter$min, so$wie "
         u"An$ga$ben der Knapp$schaft; ab 1985 VDR-Sta$ti$stik zum Jah$res$an$fang.\rQuel$le "
         u"(Ver$si$cher$te): Sta$ti$sti$sches Bun$des$amt, KnRV-Wer$te bis 1973 von der KnRV "
         u"selbst und da$nach ge$mäß Mi$kro$zen$sus. In 1983 und 1984 wur$den die Zah$len "
         u"ge$schätzt, da der Mi$kro$zen$sus aus$ge$setzt wur$de. Der Mi$kro$zen$sus ist ei$ne "
         u"amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der Grund$la$ge ei$ner jähr$li$chen "
         u"Ein-Pro$zent-Stich$pro$ben$er$he$bung.#BMGS = Bun$des$mi$ni$ste$ri$um für "
         u"Ge$sund$heit und so$zia$le Si$che$rung\rVDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger\rKnRV = knapp$schaft$li$che Ren$ten$versi$che$rung"},
        {19,
         u"Das Dia$gramm stellt die durch$schnitt$li$chen Ren$ten$zahl$be$trä$ge für "
         u"Ver$si$cher$ten$ren$ten (Ren$ten$be$stand) dar.#Ohne "
         u"Knapp$schafts$aus$gleichs$lei$stun$gen, Null$ren$ten und ohne Ren$ten nach Art. 2 "
         u"RÜG.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
        {20,
         u"Das Dia$gramm stellt die Schwan$kungs$re$ser$ve der ge$setz$li$chen "
         u"Ren$ten$ver$si$che$rung dar.#Die Trä$ger der Ren$ten$ver$si$che$rung der Ar$bei$ter "
         u"und der An$ge$stell$ten hal$ten ei$ne Schwan$kungs$re$ser$ve (Be$triebs$mit$tel und "
         u"Rück$la$ge), der die Über$schüs$se der Ein$nah$men über die Aus$ga$ben zu$ge$führt "
         u"wer$den und aus der De$fi$zi$te zu decken sind. Die Zah$len ver$ste$hen sich "
         u"je$weils für das Jah$res$ende und sind für 1998 vor$läu$fig.#Quel$le: VDR, "
         u"Rech$nungs$er$geb$nis$se#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = "
         u"An$ge$stell$ten$ver$si$che$rung"},
        {21,
         u"Das Dia$gramm stellt die Bei$trags$ein$nah$men den Ren$ten$aus$ga$ben in der Sum$me "
         u"von ArV und AnV ge$gen$über.#Es zeigt, dass An$fang der 70er-Jah$re deut$li$che "
         u"Über$schüs$se er$wirt$schaf$tet wurden. Die Zah$len ab 1991 ver$ste$hen sich "
         u"ein$schliess$lich der neu$en Bun$des$län$der. Die Zah$len für 2000 sind "
         u"vor$läu$fig.#Quel$le: VDR, Rech$nungs$er$geb$nis$se#ArV = "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rVDR = "
         u"Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
        {22,
         u"Das Dia$gramm stellt die Bei$trags$ein$nah$men den Ren$ten$aus$ga$ben in der KnRV "
         u"ge$gen$über.#Es zeigt, dass die Aus$ga$ben 1958 um 50% über den Ein$nah$men la$gen, "
         u"wäh$rend sie der$zeit ein Viel$fa$ches der Ein$nah$men aus$ma$chen. Die Zah$len für "
         u"ab 1991 ver$ste$hen sich ein$schliess$lich der neu$en Bun$des$län$der. Für 1998 "
         u"sind die Wer$te vor$läu$fig.#Quel$le: VDR, Rech$nungs$er$geb$nis$se#KnRV = "
         u"knapp$schaft$li$che Ren$ten$ver$si$che$rung\rVDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger"},
        {23,
         u"Das Dia$gramm stellt die jähr$li$chen Bun$des$zu$schüs$se zu den "
         u"Bei$trags$ein$nah$men der Ren$ten$ver$si$che$rung dar.#Der Bund lei$stet zu den "
         u"Aus$ga$ben der Ren$ten$ver$si$che$rung ei$nen Zu$schuss, der aus Steu$er$gel$dern "
         u"auf$ge$bracht wird. Selbst in Pha$sen mit ho$hen Bei$trags$ein$nah$men (z.B. "
         u"An$fang der 70er-Jah$re) sind Bun$des$zu$schüs$se zu zah$len ge$we$sen, da der "
         u"Staat sich schon seit Ein$füh$rung der Renten$ver$si$che$rung an de$ren "
         u"Fi$nan$zie$rung zu be$tei$li$gen hat. Die$ser An$teil wur$de durch die 1989 "
         u"be$schlos$se$ne Ren$ten$re$form ab 1991 wie$der er$höht. Für die KnRV hat der Staat "
         u"ei$ne De$fi$zit$haf$tung. Die Zah$len für 1998 sind vor$läu$fig.#Quel$le: VDR, "
         u"Rech$nungs$er$geb$nis$se#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = "
         u"An$ge$stell$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
        {24,
         u"Das Dia$gramm stellt das Stan$dard$ren$ten$ni$veau, d.h. den An$teil der "
         u"Stan$dard$ren$te am durch$schnitt$li$chen Jah$res$ar$beits$ent$gelt dar.#Die "
         u"Stan$dard$ren$te er$gibt sich aus 40 bzw. 45 Ver$si$che$rungs$jah$ren, in de$nen "
         u"je$weils das Durch$schnitts$ent$gelt zu$grun$de ge$legt wur$de; al$so aus 40 bzw. "
         u"45 Ent$gelt$punk$ten. Sämt$li$che Wer$te be$zie$hen sich auf die ArV und AnV. Die "
         u"Zah$len sind teil$wei$se ge$schätzt.#Quel$le: Sta$ti$sti$sches Bun$des$amt#ArV = "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung"},
        {26,
         u"Das Dia$gramm stellt die mo$nat$li$che Bei$trags$be$mes$sungs$gren$ze in der "
         u"ge$setz$li$chen Kran$ken$ver$si$che$rung dar.#Die$se Gren$ze gilt ab 1995 eben$so "
         u"für die so$zia$le Pfle$ge$ver$si$che$rung. Für die Pfle$ge$ver$si$che$rung ist der "
         u"die Bei$trags$be$mes$sungs$gren$ze über$stei$gen$de Teil des Ein$kom$mens "
         u"bei$trags$frei. Für die Kran$ken$ver$si$che$rung en$det bei über$schrei$ten der "
         u"Bei$trags$be$mes$sungs$gren$ze die Ver$si$che$rungs$pflicht.#Quel$le: SGB V und XI# "
         u"SGB = So$zial$ge$setz$buch"},
        {27,
         u"Das Dia$gramm stellt die mo$nat$li$che Ent$gelt$gren$ze für ge$ring$fü$gi$ge nicht "
         u"ver$si$che$rungs$pflich$ti$ge Be$schäf$ti$gung dar.#Lau$fend aus$ge$üb$te "
         u"Be$schäf$ti$gun$gen mit ei$nem Ein$kom$men bis zu die$ser Gren$ze sind nicht "
         u"ver$si$che$rungs$pflich$tig.#Quel$le: BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für "
         u"Ge$sund$heit und so$zia$le Si$che$rung"},
        {28,
         u"Das Dia$gramm stellt den Bei$trags$satz in der ge$setz$li$chen "
         u"Kran$ken$ver$si$che$rung dar.#Bis 1989 han$delt es sich um ei$nen "
         u"Jah$res$durch$schnitt. Ab 1990 wird der durch$schnitt$li$che Bei$trags$satz "
         u"je$weils zum 1. Ja$nu$ar dar$ge$stellt. Ab 2009 wird der all$ge$mei$ne "
         u"Bei$trags$satz dar$ge$stellt.#Quel$le: VDR#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger"},
        {29,
         u"Das Dia$gramm stellt den Bei$trags$satz in der Ar$beits$lo$sen$ver$si$che$rung "
         u"dar.#Quel$le: VDR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
        {30,
         u"Das Dia$gramm stellt die Bei$trags$sätze zur So$zial$ver$si$che$rung am "
         u"Jah$res$en$de dar.#Die sich er$ge$ben$de Bei$trags$last wird grund$sätz$lich je zur "
         u"Hälf$te von Ar$beit$ge$ber und Ar$beit$neh$mer ge$tra$gen. Die Sum$me der "
         u"Bei$trags$sät$ze gilt in vol$ler Hö$he nur bis zur Bei$trags$be$mes$sungs$gren$ze "
         u"der Kran$ken$ver$si$che$rung.#Quel$le: VDR#A-RV = all$ge$mei$ne "
         u"Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung)\rVDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger"},
        {31,
         u"Das Dia$gramm stellt die pro$zen$tu$ale Er$hö$hung des ak$tu$el$len Ren$ten$wertes "
         u"dar.#Der ak$tu$el$le Ren$ten$wert ent$spricht dem Mo$nats$be$trag an "
         u"Al$ters$ren$te, den man für ein Jahr mit Bei$trä$gen in Hö$he des "
         u"Durch$schnitts$ent$gelts auf$grund ei$ner Be$schäf$ti$gung in den al$ten "
         u"Bun$des$län$dern er$hält. Ab 01.07.1978 wur$de der ak$tu$el$le Ren$ten$wert für "
         u"neue Ren$ten dem$je$ni$gen für Be$stands$ren$ten an$ge$gli$chen und lag des$halb "
         u"un$ter dem ak$tu$el$len Ren$ten$wert für das er$ste Halb$jahr 1978. Quel$le: § 68 "
         u"SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch"},
        {32,
         u"Das Dia$gramm stellt die pro$zen$tu$ale Er$hö$hung des ak$tu$el$len Ren$ten$wertes "
         u"(Ost) dar.#Der ak$tu$el$le Ren$ten$wert (Ost) ent$spricht dem Mo$nats$be$trag an "
         u"Al$ters$ren$te, den man für ein Jahr mit Bei$trä$gen in Hö$he des "
         u"Durch$schnitts$ent$gelts auf$grund ei$ner Be$schäf$ti$gung in den neu$en "
         u"Bun$des$län$dern er$hält.#Quel$le: § 255a SGB VI#SGB VI = So$zial$ge$setz$buch "
         u"Sech$stes Buch"},
        {33,
         u"Das Dia$gramm stellt die mo$nat$li$chen Min$dest$bei$trä$ge der A-RV am "
         u"Jah$res$en$de dar.#Der Min$dest$bei$trag er$gibt sich aus der Mul$tli$pli$ka$ti$on "
         u"des Bei$trags$sat$zes mit ei$ner Min$dest$be$mes$sungs$grund$la$ge. Bis "
         u"ein$schliess$lich 1977 be$trug die Min$dest$be$mes$sungs$grund$la$ge un$ver$än$dert "
         u"100 DM. Von 1978 bis 1981 wur$de sie stu$fen$wei$se auf 400 DM er$höht. Seit 1982 "
         u"ent$spricht sie dem mo$na$tli$chen Ver$dienst, von dem an Be$schäf$tig$te "
         u"ver$si$che$rungs$pflich$tig wer$den. Der An$wart$schafts$er$hal$tungs$bei$trag war "
         u"ein für die neu$en Bun$des$län$der nie$dri$ge$rer Min$dest$bei$trag für be$stimm$te "
         u"frei$wil$lig Ver$si$cher$te.#Quel$le: BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für "
         u"Ge$sund$heit und so$zia$le Si$che$rung\rA-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung "
         u"(bis 2004 An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)"},
        {34,
         u"Das Dia$gramm stellt dar, wie$viel Ent$gelt$punk$te mit jähr$li$chen "
         u"Min$dest$bei$trä$gen der A-RV er$wor$ben wur$den.#Es zeigt, wie bei jähr$lich "
         u"stei$gen$dem Durch$schnitts$ent$gelt und bis 1977 na$he$zu un$ver$än$der$ten "
         u"Min$dest$bei$trä$gen, der da$raus re$sul$tie$ren$de Zu$wachs an mo$nat$li$cher "
         u"Ren$te, im$mer ge$rin$ger wur$de. Die$ser Trend wur$de erst mit Kopp$lung der "
         u"Min$dest$bei$trä$ge an das Durch$schnitts$ent$gelt ge$stoppt. Ab 1999 wird bei "
         u"na$he$zu gleich$blei$ben$dem Min$dest$bei$trag, wie$der die Ent$wick$lung wie bis "
         u"1977 ein$tre$ten. Der An$wart$schafts$er$hal$tungs$bei$trag war ein für die neu$en "
         u"Bun$des$län$der nie$dri$ge$rer Min$dest$bei$trag für be$stimm$te frei$wil$lig "
         u"Ver$si$cher$te. Die Zahlen für 2017 und 2018 sind vorläufig.#Quel$le: ei$ge$ne "
         u"Be$rech$nun$gen#A-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 "
         u"An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)"},
        {35,
         u"Das Dia$gramm stellt die mo$nat$li$chen Re$gel$bei$trä$ge pflicht$ver$si$cher$ter "
         u"Selb$stän$di$ger dar.#Der Re$gel$bei$trag er$gibt sich aus der Mul$tli$pli$ka$ti$on "
         u"des Bei$trags$sat$zes mit ei$ner Be$mes$sungs$grund$la$ge in der Grös$sen$ord$nung "
         u"des Durch$schnitts$ent$gelts, das 2 Jahre zuvor galt.#Quel$le: BMGS#BMGS = "
         u"Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung"},
        {36,
         u"Das Dia$gramm stellt die mo$nat$li$chen Höchst$bei$trä$ge der A-RV am Jah$res$en$de "
         u"dar.#Der Höchst$bei$trag er$gibt sich aus der Mul$tli$pli$ka$ti$on des "
         u"Bei$trags$sat$zes mit der Beitrags$be$mes$sungs$grenze (BBG). Die BBG ergibt sich "
         u"aus dem Doppelten des Durchschnittsentgelts, das 2 Jahre zuvor galt.#Quel$le: "
         u"BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rA-RV "
         u"= all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung)"},
        {37,
         u"Das Dia$gramm stellt die Spar$qoute, d.h. den An$teil der Er$spar$nis der "
         u"pri$va$ten Haus$hal$te am ver$füg$ba$ren Ein$kom$men der pri$va$ten Haus$hal$te "
         u"dar.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes "
         u"und SVR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = "
         u"Sach$ver$stän$di$gen$rat"},
        {38,
         u"Das Dia$gramm stellt die Staats$quo$te, d.h. den An$teil der Staats$aus$ga$ben am "
         u"Brut$to$in$lands$pro$dukt dar.#Das Brut$to$in$lands$pro$dukt (BIP) ist der "
         u"Aus$druck der im In$land ent$stan$de$nen wirt$schaft$li$chen Lei$stung, be$ste$hend "
         u"aus Kon$sum$gü$tern, Dienst$lei$stun$gen, Sach$gü$ter$nut$zun$gen und "
         u"Pro$duk$tiv$gü$tern. Von Aus$län$dern im In$land be$zo$ge$ne Er$werbs- und "
         u"Ver$mö$gens$ein$kom$men sind im BIP ent$hal$ten, wäh$rend von In$län$dern im "
         u"Aus$land ver$dien$te Ein$kom$men nicht im BIP ent$hal$ten sind.#Quel$le: "
         u"VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = "
         u"Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
        {39,
         u"Das Dia$gramm stellt die Net$to$quo$te, d.h. den An$teil der Net$to$lohn- und "
         u"-ge$halts$sum$me an der Brut$to$lohn- und -ge$halts$sum$me dar.#Quel$le: "
         u"VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = "
         u"Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
        {40,
         u"Das Dia$gramm stellt die Lohn$quo$te, d.h. den An$teil des Brut$to$ein$kom$mens aus "
         u"un$selb$stän$di$ger Tä$tig$keit am Volks$ein$kommen dar.#Das Volks$ein$kom$men "
         u"um$fasst die Sum$me al$ler Er$werbs- und Ver$mö$gens$ein$kom$men, die In$län$dern "
         u"letzt$lich aus dem In- und Aus$land zu$ge$flos$sen sind.#Quel$le: "
         u"VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = "
         u"Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
        {41,
         u"Das Dia$gramm stellt die Ar$beits$lo$sen$quo$te, d.h. den An$teil der "
         u"Ar$beits$lo$sen an den ab$hän$gig (zi$vi$len) Er$werbs$tä$tigen dar.#Als "
         u"ar$beits$los gel$ten Per$so$nen, die vor$über$ge$hend nicht in ei$nem "
         u"Be$schäf$ti$gungs$ver$hält$nis ste$hen oder nur kurz$fri$stig be$schäf$tigt sind, "
         u"aber ar$beits$fä$hig sind und ei$ne Tä$tig$keit als Ar$beit$neh$mer aus$üben "
         u"wol$len.#Quel$le: BA und Sta$tis$ti$sches Bun$des$amt#BA = Bun$des$an$stalt für "
         u"Ar$beit"},
        {42,
         u"Das Dia$gramm stellt die Er$werbs$quo$te, d.h. den An$teil der Er$werbs$per$so$nen "
         u"an der Be$völ$ke$rung dar.#Er$werbs$per$so$nen sind al$le Per$so$nen mit Wohn$sitz "
         u"im Bun$des$ge$biet, die ei$ne un$mit$tel$bar auf Er$werb ge$rich$te$te Tä$tig$keit "
         u"aus$üben oder su$chen.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des "
         u"Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
        {43,
         u"Das Dia$gramm stellt die Preis$stei$ge$rungs$ra$te für die Le$bens$hal$tung al$ler "
         u"pri$va$ten Haus$hal$te dar.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
        {45,
         u"Das Dia$gramm zeigt die Ent$wick$lung der Ar$beits$lo$sen$zahl und der "
         u"Kurz$ar$bei$ter in Deutsch$land.#Die Zah$len stel$len je$weils ei$nen "
         u"Jah$res$durch$schnitt dar.#Als ar$beits$los gel$ten Per$so$nen, die "
         u"vor$über$ge$hend nicht in ei$nem Be$schäf$ti$gungs$ver$hält$nis ste$hen oder nur "
         u"kurz$fri$stig be$schäf$tigt sind, aber ar$beits$fä$hig sind und ei$ne Tä$tig$keit "
         u"als Ar$beit$neh$mer aus$üben wol$len.#Ab 1991 sind die Ar$beits$lo$sen in den "
         u"neu$en Bun$des$län$dern ent$hal$ten.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
        {46,
         u"Das Dia$gramm stellt den Anteil der Be$am$ten an den ab$hän$gig Be$schäf$tig$ten "
         u"dar.#Ab 1991 sind die neu$en Bun$des$län$der be$rück$sich$tigt.#Quel$le: "
         u"Sta$ti$sti$sches Bun$des$amt, BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit "
         u"und so$zia$le Si$che$rung"},
        {47,
         u"Das Dia$gramm stellt die jähr$li$che Ver$än$de$rung der Ar$beits$lo$sen$zahl "
         u"dar.#Die Zah$len zei$gen je$weils die Ver$än$de$rung der durch$schnitt$li$chen "
         u"Ar$beits$lo$sen$zahl ei$nes Jah$res ge$gen$über der durch$schnitt$li$chen "
         u"Ar$beits$lo$sen$zahl des Vor$jah$res. Ab 1991 ver$ste$hen sich die Zah$len "
         u"ein$schliess$lich der neu$en Bun$des$län$der. Die star$ke Zu$nah$me der "
         u"Ar$beits$lo$sig$keit in den neu$en Bun$des$län$dern un$mit$tel$bar nach dem "
         u"'Mauerfall' ist so$mit nicht in dem Dia$gramm ent$hal$ten. Statt$des$sen zeigt das "
         u"Dia$gramm in die$sem Zeit$raum ei$ne Ab$nah$me der Ar$beits$lo$sig$keit, weil nur "
         u"die Zah$len der al$ten Bun$des$län$der zu$grun$de lie$gen (de$ren Ar$beits$markt "
         u"von der Wie$der$ver$ei$ni$gung pro$fi$tier$te).\rAls ar$beits$los gel$ten "
         u"Per$so$nen, die vor$über$ge$hend nicht in ei$nem Be$schäf$ti$gungs$ver$hält$nis "
         u"ste$hen oder nur kurz$fri$stig be$schäf$tigt sind, aber ar$beits$fä$hig sind und "
         u"ei$ne Tä$tig$keit als Ar$beit$neh$mer aus$üben wol$len.#Quel$le: Sta$ti$sti$sches "
         u"Bun$des$amt"},
        {48,
         u"Das Dia$gramm stellt den An$teil der Teil$zeit$be$schäf$tig$ten an der Ge$samt$zahl "
         u"der ab$hän$gig Be$schäf$tig$ten im In$land dar.#Ab 1991 sind die Zah$len der neu$en "
         u"Bun$des$län$der ent$hal$ten.#Quel$le: Sta$ti$sti$sches Bun$des$amt, Be$rech$nung "
         u"des IAB#IAB = In$sti$tut für Ar$beits$markt- und Be$rufs$for$schung"},
        {49,
         u"Das Dia$gramm stellt das Brut$to$in$lands$pro$dukt in je$wei$li$gen Prei$sen "
         u"dar.#Das Brut$to$in$lands$pro$dukt (BIP) ist der Aus$druck der im In$land "
         u"ent$stan$de$nen wirt$schaft$li$chen Lei$stung, be$ste$hend aus Kon$sum$gü$tern, "
         u"Dienst$lei$stun$gen, Sach$gü$ter$nut$zun$gen und Pro$duk$tiv$gü$tern. Von "
         u"Aus$län$dern im In$land be$zo$ge$ne Er$werbs- und Ver$mö$gens$ein$kom$men sind im "
         u"BIP ent$hal$ten, wäh$rend von In$län$dern im Aus$land ver$dien$te Ein$kom$men nicht "
         u"im BIP ent$hal$ten sind. Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der "
         u"neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
        {50,
         u"Das Dia$gramm stellt dar, wie das ver$füg$ba$re Ein$kom$men der pri$va$ten "
         u"Haus$hal$te ver$wen$det wird (in je$wei$li$gen Prei$sen).#Die Sum$me von pri$va$tem "
         u"Ver$brauch und pri$va$ter Er$spar$nis er$gibt das ver$füg$ba$re Ein$kom$men der "
         u"pri$va$ten Haus$hal$te. Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der "
         u"neu$en Bun$des$län$der.#Quel$le: Sta$tis$ti$sches Bun$des$amt"},
        {51,
         u"Das Dia$gramm stellt die Ver$tei$lung des Er$werbs- und Ver$mö$gens$ein$kom$mens in "
         u"je$wei$li$gen Prei$sen dar.#Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich "
         u"der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt, SVR#SVR = "
         u"Sach$ver$stän$di$gen$rat"},
        {52,
         u"Das Dia$gramm stellt die Zu$sam$men$set$zung des Ein$kom$mens aus "
         u"un$selb$stän$di$ger Ar$beit in je$wei$li$gen Prei$sen dar.#Das Ein$kom$men aus "
         u"un$selb$stän$di$ger Ar$beit ent$spricht der Brut$to$lohn- und -ge$halts$sum$me "
         u"zu$züg$lich der So$zial$bei$trä$ge, die von den Ar$beit$ge$bern ge$tra$gen wer$den. "
         u"Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en "
         u"Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
        {53,
         u"Das Dia$gramm stellt den An$teil der Ab$zü$ge (So$zial$bei$trä$ge, Lohn$steu$er) an "
         u"der Brut$to$lohn- und -ge$halts$sum$me dar.#Ab 1991 ver$ste$hen sich die Zah$len "
         u"ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
        {54,
         u"Das Dia$gramm stellt den An$teil der Net$to$lohn- und -ge$halts$sum$me an der "
         u"Brut$to$lohn- und Ge$halts$sum$me für Ein$kom$men aus un$selb$stän$di$ger Ar$beit "
         u"dar.#Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en "
         u"Bun$des$län$der.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung"},
        {55,
         u"Das Dia$gramm stellt den An$teil der ein$zel$nen Wirt$schafts$be$rei$che an der "
         u"ge$sam$ten Brut$to$wert$schöp$fung dar.#Ab 1991 ver$ste$hen sich die Zah$len "
         u"ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches "
         u"Bun$des$amt, SVR#SVR = Sach$ver$stän$di$gen$rat"},
        {56,
         u"Das Dia$gramm stellt die jähr$li$chen Höchst$bei$trä$ge der A-RV in "
         u"Ent$gelt$punk$ten dar.#Es zeigt, wie in Jah$ren mit ho$hen Lohn$zu$wäch$sen (z.B. "
         u"An$fang der 70er-Jah$re) ver$gleichs$wei$se we$nig Ent$gelt$punk$te mit dem "
         u"Höchst$bei$trag er$worben wer$den konn$ten. Dem$ge$gen$über er$ge$ben sich bei "
         u"nie$dri$gen Lohn$zu$wäch$sen bzw. stag$nie$ren$den Löhn$en (z.B. En$de der "
         u"90er-Jah$re) bis zu 2 Ent$gelt$punk$ten pro Jahr. Die Zahlen für 2017 und 2018 sind "
         u"vor$läu$fig.#Quel$le: ei$ge$ne Be$rech$nun$gen#A-RV = all$ge$mei$ne "
         u"Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. "
         u"Ar$bei$ter$ren$ten$ver$si$che$rung)"},
        {57,
         u"Das Dia$gramm zeigt die An$tei$le aus$ge$wähl$ter Diag$no$se$haupt$grup$pen im Jahr "
         u"2016.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung"},
        {59,
         u"Das Dia$gramm stellt den An$teil der Rent$ner dar, wel$che in die auf der X-Achse "
         u"dar$ge$stell$te Ren$ten$zahl$be$trags$schicht fal$len. Oh$ne "
         u"Knapp$schafts$aus$gleichs$leis$tun$gen, Null$ren$ten, rei$ne "
         u"Kin$der$er$zie$hungs$leis$tun$gen und oh$ne Ren$ten nach Art. 2 RÜG.#Quel$le: "
         u"Deu$tsche Ren$ten$ver$si$che$rung (Stand 31.12.2016)"},
        {60,
         u"Das Dia$gramm stellt den An$teil der Rent$ner dar, wel$che in die auf der X-Achse "
         u"dar$ge$stell$te Ren$ten$zahl$be$trags$schicht fal$len. Bei den "
         u"Ren$ten$zahl$be$trä$gen sind die Bei$trä$ge zur Kran$ken- und "
         u"Pfle$ge$ver$siche$rung der Rent$ner ab$ge$zo$gen.#Quel$le: Ar$beits- und "
         u"So$zial$sta$ti$stik BMGS (Stand 01.07.2003)#BMGS = Bun$des$mi$ni$ste$ri$um für "
         u"Ge$sund$heit und so$zia$le Si$che$rung"},
        {61,
         u"Das Dia$gramm stellt den An$teil der Rent$ner dar, wel$che in die auf der X-Achse "
         u"dar$ge$stell$te Ren$ten$zahl$be$trags$schicht fal$len. Oh$ne "
         u"Knapp$schafts$aus$gleichs$leis$tun$gen, Null$ren$ten, rei$ne "
         u"Kin$der$er$zie$hungs$leis$tun$gen und oh$ne Ren$ten nach Art. 2 RÜG.#Quel$le: "
         u"Deu$tsche Ren$ten$ver$si$che$rung (Stand 31.12.2016)"},
        {62,
         u"Das Dia$gramm stellt die Be$völ$ke$rung im Bun$des$ge$biet dar, d.h. ab 1991 "
         u"ein$schließ$lich der neu$en Bun$des$län$der. Die Wer$te für 2001 sind "
         u"vor$läu$fig.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS (Stand "
         u"01.07.2001)#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le "
         u"Si$che$rung"},
        {63,
         u"Das Dia$gramm stellt die Be$völ$ke$rung im Bun$des$ge$biet dar, d.h. ab 1991 "
         u"ein$schließ$lich der neu$en Bun$des$län$der.#Quel$le: Ar$beits- und "
         u"So$zial$sta$ti$stik BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und "
         u"so$zia$le Si$che$rung"},
        {64,
         u"Das Dia$gramm stellt die na$tür$li$che Be$völ$ke$rungsbewegung im Bun$des$ge$biet "
         u"dar, d.h. den Über$schuss der Neu$ge$bo$re$nen über die Ver$stor$be$nen. "
         u"Po$si$ti$ve Wer$te zei$gen ei$nen Ge$bur$ten$über$schuss, bei ne$ga$ti$ven Wer$ten "
         u"über$wie$gen die Ster$be$fäl$le.#Ab 1990 ver$ste$hen sich die Zah$len "
         u"ein$schließ$lich der neu$en Bun$des$län$der. Die Zah$len für 2000 sind "
         u"vor$läu$fig.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS#BMGS = "
         u"Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung"},
        {65,
         u"Das Dia$gramm stellt den Frau$en$über$schuss in der Be$völ$ke$rung dar. Ab 1991 "
         u"ver$ste$hen sich die Zah$len ein$schließ$lich der neu$en Bun$des$län$der.#Quel$le: "
         u"Ar$beits- und So$zial$sta$ti$stik BMGS (Stand 01.07.2001)#BMGS = "
         u"Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung"},
        {66,
         u"Das Dia$gramm stellt dar, wie$vie$le Ver$si$cher$te (Pflicht$ver$si$cher$te , "
         u"frei$wil$lig Ver$si$cher$te und Hand$wer$ker) auf ei$nen Rent$ner "
         u"(Ver$si$cher$ten$ren$ten und Hin$ter$blie$be$nen$ren$ten) ent$fal$len, d.h. zu "
         u"des$sen 'Ver$sor$gung' bei$tra$gen.#Der Ren$ten$be$stand ver$steht sich bis 1980 "
         u"nur für das In$land, ab 1981 mit Aus$land. Die Za$hlen für 1978 sind "
         u"ge$schätzt.#Quel$le (Ren$ten$be$stand): bis 1984 BMGS, An$ga$ben der Knapp$schaft "
         u"und ab 1985 VDR-Sta$ti$stik.\rQuel$le (Ver$si$cher$te): Sta$ti$sti$sches "
         u"Bun$des$amt, Knapp$schaft und ge$mäß Mi$kro$zen$sus. In 1983 und 1984 wur$den die "
         u"Zah$len ge$schätzt.#Der Mi$kro$zen$sus ist ei$ne amt$li$che "
         u"Re$prä$sen$ta$tiv$sta$tis$tik auf der Grund$la$ge ei$ner jähr$li$chen "
         u"Ein$-Pro$zent-$Stich$pro$ben$er$he$bung.#BMGS = Bun$des$mi$ni$ste$ri$um für "
         u"Ge$sund$heit und so$zia$le Si$che$rung\rVDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger"},
        {67,
         u"Das Dia$gramm stellt die Ver$tei$lung der per 31.12.2016 ge$zahl$ten Ren$ten "
         u"dar.#Ren$ten nach Art. 2 RÜG wur$den nicht ein$be$zo$gen.#Quel$le: Deut$sche "
         u"Ren$ten$ver$si$che$rung"},
        {68,
         u"Das Dia$gramm stellt die Ver$tei$lung der im Jahr 2016 neu ge$zahl$ten Ren$ten "
         u"dar.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung"},
        {69,
         u"Das Dia$gramm stellt den durch$schnitt$li$chen Ren$ten$zahl$be$trag aller am "
         u"31.12.2001 ge$zahl$ten Ren$ten dar.#Bei Er$werbs$min$de$rungs$ren$ten ohne Ren$ten "
         u"an Berg$leu$te we$gen ver$min$der$ter berg$män$ni$scher Be$rufs$fä$hig$keit bzw. "
         u"Voll$en$dung des 50. Le$bens$jah$res.\rBei Wai$sen$ren$ten ist eine "
         u"Ge$schlech$ter$tren$nung nicht mög$lich.#Quel$le: VDR-Sta$tis$tik Ren$ten$be$stand "
         u"DEZ 2001#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
        {70,
         u"Das Dia$gramm stellt den durch$schnitt$li$chen Ren$ten$zahl$be$trag der im Jahr "
         u"2016 neu ge$zahl$ten Ren$ten dar.#Bei Wai$sen$ren$ten und Er$zie$hungs$ren$ten ist "
         u"eine Ge$schlech$ter$tren$nung nicht mög$lich.#Quel$le: Deut$sche "
         u"Ren$ten$ver$si$che$rung"},
        {71,
         u"Das Dia$gramm stellt den durch$schnitt$li$chen An$teil der mo$nat$li$chen "
         u"Er$werbs$min$de$rungs$ren$te am letz$ten bei$trags$pflich$ti$gen Mo$nats$ent$gelt "
         u"des Vor$jah$res dar.#Quel$le: VDR-Sta$tis$tik Ren$ten$zu$gän$ge 2001#VDR = Ver$band "
         u"Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
        {72,
         u"Das Dia$gramm stellt den durch$schnitt$li$chen An$teil der mo$nat$li$chen "
         u"Al$ters$ren$te am letz$ten bei$trags$pflich$ti$gen Mo$nats$ent$gelt des Vor$jah$res "
         u"dar.#Quel$le: VDR-Sta$tis$tik Ren$ten$zu$gän$ge 2001#VDR = Ver$band Deut$scher "
         u"Ren$ten$ver$si$che$rungs$trä$ger"},
        {73,
         u"Das Dia$gramm stellt den durch$schnitt$li$chen An$teil der mo$nat$li$chen "
         u"Be$rufs$un$fä$hig$keits$ren$te am letz$ten bei$trags$pflich$ti$gen Mo$nats$ent$gelt "
         u"des Vor$jah$res dar.#Die Mo$nats$ren$te wird in DM an$ge$ge$ben, da der Be$griff "
         u"der Be$rufs$un$fä$hig$keit ver$al$tet ist und so$mit kei$ne ak$tu$el$le$re "
         u"sta$tis$ti$sche Aus$wer$tung mehr mög$lich ist.#Die Schwan$kun$gen über 4000 DM für "
         u"Frau$en sind nicht re$prä$sen$ta$tiv, da der Aus$wer$tung nur we$ni$ge Fäl$le "
         u"zu$grun$de la$gen.#Quel$le: VDR-Sta$tis$tik Ren$ten$zu$gän$ge 2000#VDR = Ver$band "
         u"Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
        {-99999,
         u"Das Dia$gramm ist ein Test#Quel$le: Morvane EDV-Service GmbH"},
    };
    parameter_satz();
    R_defs::versionsjahr = 2018;
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.nr);
        EXPECT_EQ(zeichnen(f.nr, false).etext, QString::fromUtf16(f.text));
    }
}

TEST_F(FillGraphTest, ratio_charts_take_the_ratio_number_from_the_chart_number) {
    const struct {
        int nr;
        const char *titel;
    } faelle[] = {{37, "Sparquote"}, {40, "Lohnquote"}, {42, "Erwerbsquote"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.nr);
        EXPECT_EQ(zeichnen(f.nr).titel1, QString::fromUtf8(f.titel));
    }
}

TEST_F(FillGraphTest, suffixes_and_decimals_follow_the_settings_table) {
    struct Fall {
        std::vector<int> nummern;
        const char *suff;  // nullptr: only suff_anzeige and the decimals are set
        const char *suff_anzeige;
        int nachkomma;
    };
    const Fall faelle[] = {
        {{57, 67, 68, 920}, "% ", "%", 2},
        {{59, 61}, "%", "%", 1},
        {{60}, "%", "%", 2},
        {{69, 70}, "€", " €", 2},
        {{71, 72, 73}, "%", "%", 2},
        {{905, 906}, "€ ", "€", 0},
        {{925}, "% ", "%", 2},
        {{996}, " €", " €", 2},
        {{997, 999}, nullptr, " EP", 4},
        {{-99999}, "€", " €", 2},
        // set by the statistics fills themselves
        {{19}, " €", " €", 0},
        {{24, 28, 29, 30, 37, 38, 39, 40, 41, 42, 46, 48, 55}, "%", "%", 2},
        {{26, 27, 33, 35, 36}, " €", " €", 2},
        {{8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 45, 49, 50, 51, 52}, "", "", 2},
    };
    parameter_satz();
    R_defs::versionsjahr = 2018;
    for (const Fall &f : faelle)
        for (int nr : f.nummern) {
            SCOPED_TRACE(nr);
            const diag_record &g = zeichnen(nr);
            if (f.suff) {
                EXPECT_EQ(g.suff, QString::fromUtf8(f.suff));
            }
            EXPECT_EQ(g.suff_anzeige, QString::fromUtf8(f.suff_anzeige));
            EXPECT_EQ(g.nachkomma_anzeige, f.nachkomma);
        }
}

TEST_F(FillGraphTest, personal_result_charts_show_the_currency_of_the_result) {
    const int waehrungsdiagramme[] = {900, 901, 902, 903, 904, 907, 930, 998};
    for (bool euro : {false, true}) {
        er->renten_in_euro_ausgeben = euro;
        const QString erwartet = euro ? QStringLiteral(" € ") : QStringLiteral(" DM");
        for (int nr : waehrungsdiagramme) {
            SCOPED_TRACE(testing::Message() << nr << (euro ? " euro" : " DM"));
            const diag_record &g = zeichnen(nr);
            EXPECT_EQ(g.suff, erwartet);
            EXPECT_EQ(g.suff_anzeige, erwartet);
            EXPECT_EQ(g.nachkomma_anzeige, 2);
        }
        EXPECT_EQ(zeichnen(996).suff, QStringLiteral(" €"));
        EXPECT_EQ(zeichnen(905).suff, QStringLiteral("€ "));
        EXPECT_EQ(zeichnen(906).suff_anzeige, QStringLiteral("€"));
    }
}

TEST_F(FillGraphTest, display_switches_follow_the_settings_table) {
    struct Fall {
        int nr;
        bool stapeln, log_erlaubt, log, ab0_erlaubt, ab0, linien, flaechen;
        bool verteilung = false, prozent = false, balken = false, quer = false;
    };
    constexpr bool T = true, F = false;
    // One row for each group of the settings table, unlisted switches as reset.
    const Fall faelle[] = {
        {1, F, T, F, T, F, F, F},
        {4, F, T, F, T, T, T, F},
        {6, F, F, F, T, F, T, F},
        {12, F, F, F, T, F, F, F},
        {19, F, T, F, T, T, F, F},
        {21, F, T, F, T, F, T, F},
        {23, T, T, F, T, F, F, F},
        {24, F, F, F, T, F, T, F},
        {31, F, F, F, F, F, F, F},
        {32, F, F, F, F, T, F, F},
        {34, F, F, F, T, T, T, F},
        {53, F, F, F, T, T, F, T},
        {57, F, T, T, T, F, F, F, T, T},
        {59, F, F, F, T, T, F, F},
        {60, F, F, F, T, T, T, F},
        {62, F, F, F, T, T, F, F},
        {69, F, T, T, T, F, F, F, F, F, F, T},
        {71, F, F, F, T, T, F, F},
        {900, T, F, F, T, T, F, F},
        {902, T, F, F, T, F, F, F, F, F, T},
        {905, F, F, F, F, T, T, F},
        {906, F, F, F, F, T, T, F},
        {907, T, F, F, T, T, F, F, F, F, T},
        {925, F, T, T, T, F, F, F, T, T},
        {996, T, T, T, T, F, F, F},
        {997, T, T, T, T, F, F, F},
        {998, F, T, T, T, F, F, F, T},
        {999, T, T, T, T, F, F, F},
        {-99999, T, T, T, T, F, F, F},
        {2, F, F, F, F, T, T, F},
        {3, F, T, F, T, F, F, F},
        {8, T, T, T, T, F, F, F},
        {16, F, F, F, F, T, T, F},
        {26, F, T, F, T, T, T, F},
        {28, F, F, F, T, T, F, T},
        {29, F, F, F, F, T, F, T},
        {30, T, T, T, T, F, F, T},
        {36, F, T, F, T, T, F, T},
        {40, F, F, F, T, F, F, F},
        {45, T, T, F, T, T, F, F},
        {49, F, T, F, T, T, F, T},
        {54, F, F, F, T, F, F, T},
    };
    R_defs::versionsjahr = 2018;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.nr);
        const diag_record &g = zeichnen(f.nr, false);
        EXPECT_EQ(g.stapeln, f.stapeln);
        EXPECT_EQ(g.logarith_erlaubt, f.log_erlaubt);
        EXPECT_EQ(g.logarith, f.log);
        EXPECT_EQ(g.ab0_erlaubt, f.ab0_erlaubt);
        EXPECT_EQ(g.ab0, f.ab0);
        EXPECT_EQ(g.linientyp, f.linien);
        EXPECT_EQ(g.flaechentyp, f.flaechen);
        EXPECT_EQ(g.verteilung, f.verteilung);
        EXPECT_EQ(g.prozent_verteilung, f.prozent);
        EXPECT_EQ(g.balkentyp, f.balken);
        EXPECT_EQ(g.quer, f.quer);
    }
    EXPECT_TRUE(zeichnen(906, false).letzte_grau);
    EXPECT_FALSE(zeichnen(905, false).letzte_grau);
    EXPECT_FALSE(zeichnen(925, false).einbalk_mit_y_achse);
}

TEST_F(FillGraphTest, ceiling_background_follows_its_option) {
    for (bool an : {false, true}) {
        SCOPED_TRACE(an);
        R_defs::diagpar_gesamtleist_bbg = an;
        R_defs::diagpar_jahresvergleich_bbg = !an;
        EXPECT_EQ(zeichnen(997).hintergrund_y_zeigen, an);
        EXPECT_EQ(zeichnen(999).hintergrund_y_zeigen, !an);
    }
}

TEST_F(FillGraphTest, numbers_without_a_chart_leave_the_reset_record) {
    zeichne::init_graph();
    auto frisch = std::make_unique<diag_record>();
    *frisch = zeichne::gdaten;
    R_defs::versionsjahr = 2018;
    er->renten_in_euro_ausgeben = true;
    for (int nr : {17, 18, 25, 44, 58, 74, 98, 100, 899, 908, 919, 0, -1, 1000, -99998}) {
        SCOPED_TRACE(nr);
        erwarte_gleich(zeichnen(nr, false), *frisch);
    }
}

TEST_F(FillGraphTest, chart_99_shows_the_prepared_record_without_log_scale) {
    auto &r = zeichne::rechnergdaten;
    r.titel1 = "vorbereitet";
    r.anz_datenreihen = 2;
    r.anz_werte = 1;
    r.werte[1].x_wert = "2010";
    r.werte[1].y_wert[2] = 7.5L;
    r.logarith_erlaubt = true;
    r.logarith = true;
    r.stapeln = true;
    const diag_record &g = zeichnen(99, false);
    EXPECT_EQ(g.titel1, QStringLiteral("vorbereitet"));
    EXPECT_EQ(g.anz_werte, 1);
    EXPECT_EQ(g.werte[1].y_wert[2], 7.5L);
    EXPECT_TRUE(g.stapeln);
    EXPECT_FALSE(g.logarith_erlaubt);
    EXPECT_FALSE(g.logarith);
    // A copy, not a view: changing the prepared record later changes nothing.
    r.titel1 = "anders";
    EXPECT_EQ(zeichne::gdaten.titel1, QStringLiteral("vorbereitet"));
}

// Every value a chart holds is finite, and the row count stays in the record.
TEST_F(FillGraphTest, every_chart_is_finite_with_empty_inputs_and_with_a_parameter_set) {
    for (bool mit_parametern : {false, true}) {
        if (mit_parametern) {
            parameter_satz();
            R_defs::versionsjahr = 2018;
        }
        for (int nr : alle_nummern()) {
            SCOPED_TRACE(testing::Message() << nr << (mit_parametern ? " parameters" : " empty"));
            const diag_record *g = nullptr;
            EXPECT_NO_THROW(g = &zeichnen(nr));
            if (!g) continue;
            ASSERT_GE(g->anz_werte, 0);
            ASSERT_LE(g->anz_werte, Typendef::max_werte);
            for (int i = 1; i <= g->n_werte(); ++i)
                for (int s = 1; s <= g->n_reihen(); ++s)
                    ASSERT_TRUE(std::isfinite(g->werte[i].y_wert[s])) << "row " << i << " series " << s;
        }
    }
}

TEST_F(FillGraphTest, person_title_names_the_variant_only_when_there_is_one) {
    const struct {
        const char *name;
        const char *variante;
        const char *erwartet;
    } faelle[] = {
        {"no_variant", "", "Titel Muster, Erika geb. 03.04.1960"},
        {"blank_variant", "   ", "Titel Muster, Erika geb. 03.04.1960"},
        {"variant_trimmed", "  mit Kindern ", "Titel Muster, Erika geb. 03.04.1960 (mit Kindern)"},
    };
    R_defs::person.nachname = " Muster ";
    R_defs::person.vorname = "Erika  ";
    R_defs::person.geburtsdatum = D(3, 4, 1960);
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        R_defs::person.variante = QString::fromUtf8(f.variante);
        EXPECT_EQ(R_fill::person_titel("Titel "), QString::fromUtf8(f.erwartet));
    }
}

TEST(RowAppend, never_writes_past_the_last_row) {
    auto d = std::make_unique<diag_record>();
    d->anz_datenreihen = 2;
    for (int j = 1; j <= Typendef::max_werte; ++j)
        ASSERT_TRUE(R_fill::jahr_anhaengen(*d, 1500 + j, {1, 2}));
    EXPECT_FALSE(R_fill::jahr_anhaengen(*d, 9999, {3, 4}));
    EXPECT_EQ(R_fill::neue_zeile(*d, "x"), nullptr);
    EXPECT_EQ(d->anz_werte, Typendef::max_werte);
    EXPECT_EQ(d->werte[Typendef::max_werte].x_wert, QStringLiteral("2000"));
    EXPECT_EQ(d->werte[1].y_wert[2], 2);
}

// The charts derived from the statistics charts keep their rows: the
// contribution charts stop with 2018, the ratio chart leaves a gap as a gap.
TEST_F(FillGraphTest, derived_charts_keep_the_statistics_rows) {
    parameter_satz();
    R_defs::versionsjahr = 2020;
    for (int nr : {34, 56}) {
        SCOPED_TRACE(nr);
        const diag_record &g = zeichnen(nr);
        ASSERT_EQ(g.anz_werte, 2018 - 1957 + 1);
        EXPECT_EQ(g.werte[g.anz_werte].x_wert, QStringLiteral("2018"));
        for (int i = 1; i <= g.n_werte(); ++i)
            for (int s = 1; s <= g.n_reihen(); ++s)
                EXPECT_TRUE(std::isfinite(g.werte[i].y_wert[s]));
    }
    const diag_record &g66 = zeichnen(66);
    ASSERT_EQ(g66.anz_werte, 2015 - 1962 + 1);
    EXPECT_EQ(g66.werte[g66.anz_werte].x_wert, QStringLiteral("2015"));
    EXPECT_NEAR(double(g66.werte[1].y_wert[1]), 25880.0 / 8120.0, 1e-12);
    EXPECT_NEAR(double(g66.werte[g66.anz_werte].y_wert[1]), 53813.0 / 25520.0, 1e-12);
    EXPECT_EQ(g66.werte[2000 - 1961].y_wert[1], fehlwert);
}
