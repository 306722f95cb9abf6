#include "pension/r_data_texte.h"

namespace R_data {

// Titles, legends and suffixes of each chart, as the charts have always shown them.
const diagramm_text diagramm_texte[] = {
    {8, u"Versicherte in der gesetzlichen Rentenversicherung", u"in Millionen", 6, {u"ArV (alte Bundesländer)", u"AnV (alte Bundesländer)", u"KnRV (alte Bundesländer)", u"ArV (neue Bundesländer)", u"AnV (neue Bundesländer)", u"KnRV (neue Bundesländer)"}, nullptr, nullptr, 0},
    {9, u"Versicherte in der KnRV", u"in Tausend", 2, {u"alte Bundesländer", u"neue Bundesländer"}, nullptr, nullptr, 0},
    {10, u"Pflichtversicherte", u"in Millionen", 4, {u"Männer (alte Bundesländer)", u"Frauen (alte Bundesländer)", u"Männer (neue Bundesländer)", u"Frauen (neue Bundesländer)"}, nullptr, nullptr, 0},
    {11, u"Freiwillig Versicherte", u"in Tausend", 4, {u"Männer (alte Bundesländer)", u"Frauen (alte Bundesländer)", u"Männer (neue Bundesländer)", u"Frauen (neue Bundesländer)"}, nullptr, nullptr, 0},
    {12, u"Durchschnittliches Rentenwegfallsalter", u"Versichertenrenten in der AnV+ArV", 4, {u"Männer (alte Bundesländer)", u"Frauen (alte Bundesländer)", u"Männer (neue Bundesländer)", u"Frauen (neue Bundesländer)"}, nullptr, nullptr, 0},
    {13, u"Durchschnittliche Rentenbezugsdauer von Versichertenrenten", u"in Jahren", 6, {u"in der ArV (alte Bundesländer)", u"in der AnV (alte Bundesländer)", u"in der KnRV (alte Bundesländer)", u"in der ArV (neue Bundesländer)", u"in der AnV (neue Bundesländer)", u"in der KnRV (neue Bundesländer)"}, nullptr, nullptr, 0},
    {14, u"Durchschnittliche Rentenbezugsdauer", u"Versichertenrenten in AnV+ArV (in Jahren)", 4, {u"Männer (alte Bundesländer)", u"Frauen (alte Bundesländer)", u"Männer (neue Bundesländer)", u"Frauen (neue Bundesländer)"}, nullptr, nullptr, 0},
    {15, u"Rentenbestand", u"in Millionen", 6, {u"in der ArV (alte Bundesländer)", u"in der AnV (alte Bundesländer)", u"in der KnRV (alte Bundesländer)", u"in der ArV (neue Bundesländer)", u"in der AnV (neue Bundesländer)", u"in der KnRV (neue Bundesländer)"}, nullptr, nullptr, 0},
    {16, u"Vergleich Rentenbestand/Versicherte in Millionen", u"ab 1993 mit neuen Bundesländern", 2, {u"Rentenbestand", u"Versicherte"}, nullptr, nullptr, 0},
    {19, u"Durchschnittliche Rentenzahlbeträge", u"für Versichertenrenten (pro Monat)", 4, {u"Männer (alte Bundesländer)", u"Frauen (alte Bundesländer)", u"Männer (neue Bundesländer)", u"Frauen (neue Bundesländer)"}, u" €", u" €", 0},
    {20, u"Schwankungsreserve", u"in Milliarden Euro", 2, {u"ArV", u"AnV"}, nullptr, nullptr, 0},
    {21, u"Einnahmen und Ausgaben in ArV+AnV", u"in Milliarden Euro", 2, {u"Einnahmen", u"Ausgaben"}, nullptr, nullptr, 0},
    {22, u"Einnahmen und Ausgaben in der KnRV", u"in Milliarden Euro", 2, {u"Einnahmen", u"Ausgaben"}, nullptr, nullptr, 0},
    {23, u"Bundeszuschüsse", u"in Milliarden Euro", 3, {u"zur ArV", u"zur AnV", u"zur KnRV"}, nullptr, nullptr, 0},
    {24, u"Entwicklung des Standardrentenniveaus", nullptr, 2, {u"bei 40 Versicherungsjahren", u"bei 45 Versicherungsjahren"}, u"%", u"%", 2},
    {26, u"monatliche Beitragsbemessungsgrenze der Krankenversicherung", nullptr, 2, {u"alte Bundesländer", u"neue Bundesländer"}, u" €", u" €", 2},
    {27, u"monatliche Entgeltgrenze für geringfügige Beschäftigung (kein PFL)", nullptr, 2, {u"alte Bundesländer", u"neue Bundesländer"}, u" €", u" €", 2},
    {28, u"Beitragssätze zur Krankenversicherung", u"in den alten Bundesländern", 1, {}, u"%", u"%", 2},
    {29, u"Beitragssätze zur Arbeitslosenversicherung", nullptr, 1, {}, u"%", u"%", 2},
    {30, u"Beitragssätze zur Sozialversicherung", nullptr, 4, {u"Rentenversicherung (A-RV)", u"Krankenversicherung", u"Arbeitslosenversicherung", u"Pflegeversicherung"}, u"%", u"%", 2},
    {33, u"monatlicher freiwilliger Mindestbeitrag", nullptr, 2, {u"alte Bundesländer", u"neue Bundesländer (Anwartschaftserhaltungsbeitrag)"}, u" €", u" €", 2},
    {35, u"monatlicher Regelbeitrag für Selbstständige", nullptr, 2, {u"alte Bundesländer", u"neue Bundesländer"}, u" €", u" €", 2},
    {36, u"monatliche freiwillige Höchstbeiträge", nullptr, 1, {}, u" €", u" €", 2},
    {45, u"Arbeitslose & Kurzarbeiter", u"in Millionen", 2, {u"Arbeitslose", u"Kurzarbeiter"}, nullptr, nullptr, 0},
    {46, u"Beamte", nullptr, 1, {}, u"%", u"%", 2},
    {48, u"Anteil der Teilzeitbeschäftigten", nullptr, 2, {u"Männer", u"Frauen"}, u"%", u"%", 2},
    {49, u"Bruttoinlandsprodukt", u"in Milliarden Euro", 1, {}, nullptr, nullptr, 0},
    {50, u"Verwendung des verfügbaren Einkommens der privaten Haushalte", u"in Milliarden Euro", 2, {u"privater Verbrauch", u"private Ersparnis"}, nullptr, nullptr, 0},
    {51, u"Verteilung des Volkseinkommens", u"in Milliarden Euro", 2, {u"Einkommen aus unselbstständiger Arbeit", u"Einkommen aus Unternehmertätigkeit und Vermögen"}, nullptr, nullptr, 0},
    {52, u"Einkommen aus unselbstständiger Arbeit", u"in Milliarden Euro", 4, {u"Nettolohn", u"Lohnsteuer", u"Sozialbeiträge (Arbeitnehmer)", u"Sozialbeiträge (Arbeitgeber)"}, nullptr, nullptr, 0},
    {55, u"Bruttowertschöpfung nach Wirtschaftsbereichen", nullptr, 5, {u"Land-, Forstwirtschaft und Fischerei", u"Produzierendes Gewerbe", u"Handel und Verkehr", u"Dienstleistungsunternehmen", u"Staat und private Haushalte"}, u"%", u"%", 2},
};

// Titles of the economic ratio charts, by ratio 1..6.
const char16_t *const quoten_titel[6] = {u"Sparquote", u"Staatsquote", u"Anteil Nettolohn am Bruttolohn", u"Lohnquote", u"Arbeitslosenquote", u"Erwerbsquote"};

// Explanation texts ("$" hyphenation point, "#" paragraph, "\r" line break).
const erlaeuterung erlaeuterungen[] = {
    {8,
     u"Das Dia$gramm stellt die An$zahl der Ver$sich$er$ten in der ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Die An$zahl um$fasst Pflicht$ver$si$cher$te und frei$wil$lig Ver$si$cher$te so$wie in den letz$ten 12 Mo$na$ten la$tent Ver$si$cher$te ein$schliess$lich Hand$wer$kern ge$mäß Mi$kro$zen$sus. Der Mi$kro$zen$sus ist ei$ne amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der Grund$la$ge ei$ner jähr$li$chen Ein-Pro$zent-Stich$pro$ben$er$he$bung. Die Zah$len für die KnRV stam$men bis 1973 von der KnRV selbst und da$nach aus dem Mi$kro$zen$sus. In 1983 und 1984 wur$de der Mi$kro$zen$sus aus$ge$setzt. Die Zah$len wur$den da$her ge$schätzt.#Quel$le: Sta$ti$sti$sches Bun$des$amt#ArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
    {9,
     u"Das Dia$gramm stellt die An$zahl der Ver$sich$er$ten in der KnRV dar.#Die Zah$len stam$men bis 1973 von der KnRV selbst und da$nach vom Mi$kro$zen$sus. Der Mi$kro$zen$sus ist ei$ne amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der Grund$la$ge ei$ner jähr$li$chen Ein-Pro$zent-Stich$pro$ben$er$he$bung. In 1983 und 1984 wur$de der Mi$kro$zen$sus aus$ge$setzt. Die Zah$len wur$den da$her ge$schätzt.#Quel$le: Sta$ti$sti$sches Bun$des$amt#KnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
    {10,
     u"Das Dia$gramm stellt die An$zahl der Pflicht$ver$si$cher$ten in der ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Die An$zahl um$fasst Ver$si$cher$te mit min$de$stens ei$nem Pflicht$bei$trag im Be$richts$jahr.#Quel$le: VDR-Sta$tis$tik Ak$tiv Ver$si$cher$te#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {11,
     u"Das Dia$gramm stellt die An$zahl der frei$wil$lig Ver$si$cher$ten in der ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Bis 1991 nach Kon$to$füh$rer (ein$schliess$lich Ver$si$cher$te von ArV und AnV, de$ren Kon$to bei der KnRV ge$führt wur$de), ab 1992 nach Zwei$gen, in die ge$zahlt wor$den ist. Die Zah$len für 1991 ver$ste$hen sich ohne un$re$gel$mäs$sige Bei$trags$zah$ler der BfA.#Quel$le: VDR-Sta$ti$stik Ak$tiv Ver$si$cher$te; bis 1991 Sta$tis$tik über die un$mit$tel$ba$re Bei$trags$ent$rich$tung.#ArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rBfA = Bun$des$ver$si$che$rungs$an$stalt für An$ge$stell$te"},
    {12,
     u"Das Dia$gramm stellt das durch$schnitt$li$che Weg$falls$al$ter für Ver$si$cher$ten$ren$ten dar.#Die durch$schnitt$li$chen Weg$falls$al$ter sind für je$des Jahr als Quer$schnitt be$rech$net und durch Rechts$än$de$run$gen und sich im Zeit$ab$lauf än$dern$de Al$ters$struk$tu$ren be$ein$flusst. Die Zah$len ver$ste$hen sich oh$ne die Knapp$schaft.#Quel$le: VDR-Sta$ti$stik Ren$ten$weg$fall, ver$schie$de$ne Jahr$gän$ge#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung"},
    {13,
     u"Das Dia$gramm stellt die durch$schnitt$li$che Ren$ten$be$zugs$dau$er für Ver$si$cher$ten$ren$ten dar.#Die durch$schnitt$li$chen Ren$ten$be$zugs$dauern sind für je$des Jahr als Quer$schnitt be$rech$net und durch Rechts$än$de$run$gen und sich im Zeit$ab$lauf än$dern$de Al$ters$struk$tu$ren be$ein$flusst.#Quel$le: VDR-Sta$ti$stik Ren$ten$weg$fall, ver$schie$de$ne Jahr$gän$ge, so$wie An$ga$ben der Knapp$schaft.#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
    {14,
     u"Das Dia$gramm stellt die durch$schnitt$li$che Ren$ten$be$zugs$dau$er für Ver$si$cher$ten$ren$ten dar.#Die durch$schnitt$li$chen Ren$ten$be$zugs$dauern sind für je$des Jahr als Quer$schnitt be$rech$net und durch Rechts$än$de$run$gen und sich im Zeit$ab$lauf än$dern$de Al$ters$struk$tu$ren be$ein$flusst. Die Zah$len ver$ste$hen sich ohne die Knapp$schaft.#Quel$le: VDR-Sta$ti$stik Ren$ten$weg$fall, ver$schie$de$ne Jahr$gän$ge#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {15,
     u"Das Dia$gramm stellt den ge$sam$ten Ren$ten$be$stand (Ver$si$cher$ten$ren$ten und Hin$ter$blie$be$nen$ren$ten) dar.#Die Zah$len ver$ste$hen sich ohne Knapp$schafts$aus$gleichs$lei$stun$gen, rei$ne KLG-Lei$stun$gen, Null$ren$ten und ohne Ren$ten nach Art. 2 RÜG. Bis 1980 nur für das In$land, ab 1981 In$land und Aus$land. Die Zah$len für 1978 sind ge$schätzt.#Quel$le: bis 1984 BMGS, je$weils zum An$pas$sungs$ter$min, so$wie An$ga$ben der Knapp$schaft; ab 1985 VDR-Sta$ti$stik Ren$ten$be$stand 1.1. des Jah$res bzw. 31.12. des Vor$jah$res#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rRÜG = Ren$ten$über$lei$tungs$ge$setz"},
    {16,
     u"Das Dia$gramm stellt den ge$sam$ten Ren$ten$be$stand (Ver$si$cher$ten$ren$ten und Hin$ter$blie$be$nen$ren$ten) im Ver$gleich zu der An$zahl der Ver$si$cher$ten dar.#Der Ren$ten$be$stand ver$steht sich bis 1980 nur für das In$land, ab 1981 mit Aus$land. Die Za$hlen für 1978 sind ge$schätzt. Die An$zahl der Ver$si$cher$ten um$fasst Pflicht$ver$si$cher$te und frei$wil$lig Ver$si$cherte so$wie in den letz$ten 12 Mo$na$ten la$tent Ver$si$cher$te ein$schließ$lich Hand$wer$ker.#Quel$le (Ren$ten$be$stand): bis 1984 BMGS, je$weils zum An$pas$sungs$ter$min, so$wie An$ga$ben der Knapp$schaft; ab 1985 VDR-Sta$ti$stik zum Jah$res$an$fang.\rQuel$le (Ver$si$cher$te): Sta$ti$sti$sches Bun$des$amt, KnRV-Wer$te bis 1973 von der KnRV selbst und da$nach ge$mäß Mi$kro$zen$sus. In 1983 und 1984 wur$den die Zah$len ge$schätzt, da der Mi$kro$zen$sus aus$ge$setzt wur$de. Der Mi$kro$zen$sus ist ei$ne amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der Grund$la$ge ei$ner jähr$li$chen Ein-Pro$zent-Stich$pro$ben$er$he$bung.#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rKnRV = knapp$schaft$li$che Ren$ten$versi$che$rung"},
    {19,
     u"Das Dia$gramm stellt die durch$schnitt$li$chen Ren$ten$zahl$be$trä$ge für Ver$si$cher$ten$ren$ten (Ren$ten$be$stand) dar.#Ohne Knapp$schafts$aus$gleichs$lei$stun$gen, Null$ren$ten und ohne Ren$ten nach Art. 2 RÜG.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
    {20,
     u"Das Dia$gramm stellt die Schwan$kungs$re$ser$ve der ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Die Trä$ger der Ren$ten$ver$si$che$rung der Ar$bei$ter und der An$ge$stell$ten hal$ten ei$ne Schwan$kungs$re$ser$ve (Be$triebs$mit$tel und Rück$la$ge), der die Über$schüs$se der Ein$nah$men über die Aus$ga$ben zu$ge$führt wer$den und aus der De$fi$zi$te zu decken sind. Die Zah$len ver$ste$hen sich je$weils für das Jah$res$ende und sind für 1998 vor$läu$fig.#Quel$le: VDR, Rech$nungs$er$geb$nis$se#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung"},
    {21,
     u"Das Dia$gramm stellt die Bei$trags$ein$nah$men den Ren$ten$aus$ga$ben in der Sum$me von ArV und AnV ge$gen$über.#Es zeigt, dass An$fang der 70er-Jah$re deut$li$che Über$schüs$se er$wirt$schaf$tet wurden. Die Zah$len ab 1991 ver$ste$hen sich ein$schliess$lich der neu$en Bun$des$län$der. Die Zah$len für 2000 sind vor$läu$fig.#Quel$le: VDR, Rech$nungs$er$geb$nis$se#ArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {22,
     u"Das Dia$gramm stellt die Bei$trags$ein$nah$men den Ren$ten$aus$ga$ben in der KnRV ge$gen$über.#Es zeigt, dass die Aus$ga$ben 1958 um 50% über den Ein$nah$men la$gen, wäh$rend sie der$zeit ein Viel$fa$ches der Ein$nah$men aus$ma$chen. Die Zah$len für ab 1991 ver$ste$hen sich ein$schliess$lich der neu$en Bun$des$län$der. Für 1998 sind die Wer$te vor$läu$fig.#Quel$le: VDR, Rech$nungs$er$geb$nis$se#KnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {23,
     u"Das Dia$gramm stellt die jähr$li$chen Bun$des$zu$schüs$se zu den Bei$trags$ein$nah$men der Ren$ten$ver$si$che$rung dar.#Der Bund lei$stet zu den Aus$ga$ben der Ren$ten$ver$si$che$rung ei$nen Zu$schuss, der aus Steu$er$gel$dern auf$ge$bracht wird. Selbst in Pha$sen mit ho$hen Bei$trags$ein$nah$men (z.B. An$fang der 70er-Jah$re) sind Bun$des$zu$schüs$se zu zah$len ge$we$sen, da der Staat sich schon seit Ein$füh$rung der Renten$ver$si$che$rung an de$ren Fi$nan$zie$rung zu be$tei$li$gen hat. Die$ser An$teil wur$de durch die 1989 be$schlos$se$ne Ren$ten$re$form ab 1991 wie$der er$höht. Für die KnRV hat der Staat ei$ne De$fi$zit$haf$tung. Die Zah$len für 1998 sind vor$läu$fig.#Quel$le: VDR, Rech$nungs$er$geb$nis$se#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung"},
    {24,
     u"Das Dia$gramm stellt das Stan$dard$ren$ten$ni$veau, d.h. den An$teil der Stan$dard$ren$te am durch$schnitt$li$chen Jah$res$ar$beits$ent$gelt dar.#Die Stan$dard$ren$te er$gibt sich aus 40 bzw. 45 Ver$si$che$rungs$jah$ren, in de$nen je$weils das Durch$schnitts$ent$gelt zu$grun$de ge$legt wur$de; al$so aus 40 bzw. 45 Ent$gelt$punk$ten. Sämt$li$che Wer$te be$zie$hen sich auf die ArV und AnV. Die Zah$len sind teil$wei$se ge$schätzt.#Quel$le: Sta$ti$sti$sches Bun$des$amt#ArV = Ar$bei$ter$ren$ten$ver$si$che$rung\rAnV = An$ge$stell$ten$ver$si$che$rung"},
    {26,
     u"Das Dia$gramm stellt die mo$nat$li$che Bei$trags$be$mes$sungs$gren$ze in der ge$setz$li$chen Kran$ken$ver$si$che$rung dar.#Die$se Gren$ze gilt ab 1995 eben$so für die so$zia$le Pfle$ge$ver$si$che$rung. Für die Pfle$ge$ver$si$che$rung ist der die Bei$trags$be$mes$sungs$gren$ze über$stei$gen$de Teil des Ein$kom$mens bei$trags$frei. Für die Kran$ken$ver$si$che$rung en$det bei über$schrei$ten der Bei$trags$be$mes$sungs$gren$ze die Ver$si$che$rungs$pflicht.#Quel$le: SGB V und XI# SGB = So$zial$ge$setz$buch"},
    {27,
     u"Das Dia$gramm stellt die mo$nat$li$che Ent$gelt$gren$ze für ge$ring$fü$gi$ge nicht ver$si$che$rungs$pflich$ti$ge Be$schäf$ti$gung dar.#Lau$fend aus$ge$üb$te Be$schäf$ti$gun$gen mit ei$nem Ein$kom$men bis zu die$ser Gren$ze sind nicht ver$si$che$rungs$pflich$tig.#Quel$le: BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung"},
    {28,
     u"Das Dia$gramm stellt den Bei$trags$satz in der ge$setz$li$chen Kran$ken$ver$si$che$rung dar.#Bis 1989 han$delt es sich um ei$nen Jah$res$durch$schnitt. Ab 1990 wird der durch$schnitt$li$che Bei$trags$satz je$weils zum 1. Ja$nu$ar dar$ge$stellt. Ab 2009 wird der all$ge$mei$ne Bei$trags$satz dar$ge$stellt.#Quel$le: VDR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {29,
     u"Das Dia$gramm stellt den Bei$trags$satz in der Ar$beits$lo$sen$ver$si$che$rung dar.#Quel$le: VDR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {30,
     u"Das Dia$gramm stellt die Bei$trags$sätze zur So$zial$ver$si$che$rung am Jah$res$en$de dar.#Die sich er$ge$ben$de Bei$trags$last wird grund$sätz$lich je zur Hälf$te von Ar$beit$ge$ber und Ar$beit$neh$mer ge$tra$gen. Die Sum$me der Bei$trags$sät$ze gilt in vol$ler Hö$he nur bis zur Bei$trags$be$mes$sungs$gren$ze der Kran$ken$ver$si$che$rung.#Quel$le: VDR#A-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger"},
    {33,
     u"Das Dia$gramm stellt die mo$nat$li$chen Min$dest$bei$trä$ge der A-RV am Jah$res$en$de dar.#Der Min$dest$bei$trag er$gibt sich aus der Mul$tli$pli$ka$ti$on des Bei$trags$sat$zes mit ei$ner Min$dest$be$mes$sungs$grund$la$ge. Bis ein$schliess$lich 1977 be$trug die Min$dest$be$mes$sungs$grund$la$ge un$ver$än$dert 100 DM. Von 1978 bis 1981 wur$de sie stu$fen$wei$se auf 400 DM er$höht. Seit 1982 ent$spricht sie dem mo$na$tli$chen Ver$dienst, von dem an Be$schäf$tig$te ver$si$che$rungs$pflich$tig wer$den. Der An$wart$schafts$er$hal$tungs$bei$trag war ein für die neu$en Bun$des$län$der nie$dri$ge$rer Min$dest$bei$trag für be$stimm$te frei$wil$lig Ver$si$cher$te.#Quel$le: BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rA-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)"},
    {35,
     u"Das Dia$gramm stellt die mo$nat$li$chen Re$gel$bei$trä$ge pflicht$ver$si$cher$ter Selb$stän$di$ger dar.#Der Re$gel$bei$trag er$gibt sich aus der Mul$tli$pli$ka$ti$on des Bei$trags$sat$zes mit ei$ner Be$mes$sungs$grund$la$ge in der Grös$sen$ord$nung des Durch$schnitts$ent$gelts, das 2 Jahre zuvor galt.#Quel$le: BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung"},
    {36,
     u"Das Dia$gramm stellt die mo$nat$li$chen Höchst$bei$trä$ge der A-RV am Jah$res$en$de dar.#Der Höchst$bei$trag er$gibt sich aus der Mul$tli$pli$ka$ti$on des Bei$trags$sat$zes mit der Beitrags$be$mes$sungs$grenze (BBG). Die BBG ergibt sich aus dem Doppelten des Durchschnittsentgelts, das 2 Jahre zuvor galt.#Quel$le: BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rA-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)"},
    {37,
     u"Das Dia$gramm stellt die Spar$qoute, d.h. den An$teil der Er$spar$nis der pri$va$ten Haus$hal$te am ver$füg$ba$ren Ein$kom$men der pri$va$ten Haus$hal$te dar.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
    {38,
     u"Das Dia$gramm stellt die Staats$quo$te, d.h. den An$teil der Staats$aus$ga$ben am Brut$to$in$lands$pro$dukt dar.#Das Brut$to$in$lands$pro$dukt (BIP) ist der Aus$druck der im In$land ent$stan$de$nen wirt$schaft$li$chen Lei$stung, be$ste$hend aus Kon$sum$gü$tern, Dienst$lei$stun$gen, Sach$gü$ter$nut$zun$gen und Pro$duk$tiv$gü$tern. Von Aus$län$dern im In$land be$zo$ge$ne Er$werbs- und Ver$mö$gens$ein$kom$men sind im BIP ent$hal$ten, wäh$rend von In$län$dern im Aus$land ver$dien$te Ein$kom$men nicht im BIP ent$hal$ten sind.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
    {39,
     u"Das Dia$gramm stellt die Net$to$quo$te, d.h. den An$teil der Net$to$lohn- und -ge$halts$sum$me an der Brut$to$lohn- und -ge$halts$sum$me dar.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
    {40,
     u"Das Dia$gramm stellt die Lohn$quo$te, d.h. den An$teil des Brut$to$ein$kom$mens aus un$selb$stän$di$ger Tä$tig$keit am Volks$ein$kommen dar.#Das Volks$ein$kom$men um$fasst die Sum$me al$ler Er$werbs- und Ver$mö$gens$ein$kom$men, die In$län$dern letzt$lich aus dem In- und Aus$land zu$ge$flos$sen sind.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
    {41,
     u"Das Dia$gramm stellt die Ar$beits$lo$sen$quo$te, d.h. den An$teil der Ar$beits$lo$sen an den ab$hän$gig (zi$vi$len) Er$werbs$tä$tigen dar.#Als ar$beits$los gel$ten Per$so$nen, die vor$über$ge$hend nicht in ei$nem Be$schäf$ti$gungs$ver$hält$nis ste$hen oder nur kurz$fri$stig be$schäf$tigt sind, aber ar$beits$fä$hig sind und ei$ne Tä$tig$keit als Ar$beit$neh$mer aus$üben wol$len.#Quel$le: BA und Sta$tis$ti$sches Bun$des$amt#BA = Bun$des$an$stalt für Ar$beit"},
    {42,
     u"Das Dia$gramm stellt die Er$werbs$quo$te, d.h. den An$teil der Er$werbs$per$so$nen an der Be$völ$ke$rung dar.#Er$werbs$per$so$nen sind al$le Per$so$nen mit Wohn$sitz im Bun$des$ge$biet, die ei$ne un$mit$tel$bar auf Er$werb ge$rich$te$te Tä$tig$keit aus$üben oder su$chen.#Quel$le: VDR-Be$rech$nun$gen nach Da$ten des Sta$ti$sti$schen Bun$des$am$tes und SVR#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger\rSVR = Sach$ver$stän$di$gen$rat"},
    {45,
     u"Das Dia$gramm zeigt die Ent$wick$lung der Ar$beits$lo$sen$zahl und der Kurz$ar$bei$ter in Deutsch$land.#Die Zah$len stel$len je$weils ei$nen Jah$res$durch$schnitt dar.#Als ar$beits$los gel$ten Per$so$nen, die vor$über$ge$hend nicht in ei$nem Be$schäf$ti$gungs$ver$hält$nis ste$hen oder nur kurz$fri$stig be$schäf$tigt sind, aber ar$beits$fä$hig sind und ei$ne Tä$tig$keit als Ar$beit$neh$mer aus$üben wol$len.#Ab 1991 sind die Ar$beits$lo$sen in den neu$en Bun$des$län$dern ent$hal$ten.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
    {46,
     u"Das Dia$gramm stellt den Anteil der Be$am$ten an den ab$hän$gig Be$schäf$tig$ten dar.#Ab 1991 sind die neu$en Bun$des$län$der be$rück$sich$tigt.#Quel$le: Sta$ti$sti$sches Bun$des$amt, BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung"},
    {48,
     u"Das Dia$gramm stellt den An$teil der Teil$zeit$be$schäf$tig$ten an der Ge$samt$zahl der ab$hän$gig Be$schäf$tig$ten im In$land dar.#Ab 1991 sind die Zah$len der neu$en Bun$des$län$der ent$hal$ten.#Quel$le: Sta$ti$sti$sches Bun$des$amt, Be$rech$nung des IAB#IAB = In$sti$tut für Ar$beits$markt- und Be$rufs$for$schung"},
    {49,
     u"Das Dia$gramm stellt das Brut$to$in$lands$pro$dukt in je$wei$li$gen Prei$sen dar.#Das Brut$to$in$lands$pro$dukt (BIP) ist der Aus$druck der im In$land ent$stan$de$nen wirt$schaft$li$chen Lei$stung, be$ste$hend aus Kon$sum$gü$tern, Dienst$lei$stun$gen, Sach$gü$ter$nut$zun$gen und Pro$duk$tiv$gü$tern. Von Aus$län$dern im In$land be$zo$ge$ne Er$werbs- und Ver$mö$gens$ein$kom$men sind im BIP ent$hal$ten, wäh$rend von In$län$dern im Aus$land ver$dien$te Ein$kom$men nicht im BIP ent$hal$ten sind. Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
    {50,
     u"Das Dia$gramm stellt dar, wie das ver$füg$ba$re Ein$kom$men der pri$va$ten Haus$hal$te ver$wen$det wird (in je$wei$li$gen Prei$sen).#Die Sum$me von pri$va$tem Ver$brauch und pri$va$ter Er$spar$nis er$gibt das ver$füg$ba$re Ein$kom$men der pri$va$ten Haus$hal$te. Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$tis$ti$sches Bun$des$amt"},
    {51,
     u"Das Dia$gramm stellt die Ver$tei$lung des Er$werbs- und Ver$mö$gens$ein$kom$mens in je$wei$li$gen Prei$sen dar.#Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt, SVR#SVR = Sach$ver$stän$di$gen$rat"},
    {52,
     u"Das Dia$gramm stellt die Zu$sam$men$set$zung des Ein$kom$mens aus un$selb$stän$di$ger Ar$beit in je$wei$li$gen Prei$sen dar.#Das Ein$kom$men aus un$selb$stän$di$ger Ar$beit ent$spricht der Brut$to$lohn- und -ge$halts$sum$me zu$züg$lich der So$zial$bei$trä$ge, die von den Ar$beit$ge$bern ge$tra$gen wer$den. Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt"},
    {55,
     u"Das Dia$gramm stellt den An$teil der ein$zel$nen Wirt$schafts$be$rei$che an der ge$sam$ten Brut$to$wert$schöp$fung dar.#Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt, SVR#SVR = Sach$ver$stän$di$gen$rat"},
};

const diagramm_text *text_zu(int nr) {
    for (const diagramm_text &t : diagramm_texte)
        if (t.nr == nr) return &t;
    return nullptr;
}

QString erlaeuterung_zu(int nr) {
    for (const erlaeuterung &e : erlaeuterungen)
        if (e.nr == nr) return QString::fromUtf16(e.text);
    return {};
}

}  // namespace R_data
