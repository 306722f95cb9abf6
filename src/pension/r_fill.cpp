#include "pension/r_fill.h"

#include "chart/zeichne.h"
#include "foundation/typendef.h"
#include "pension/r_data.h"
#include "pension/r_defs.h"
#include "pension/r_fill_ableitung.h"
#include "pension/r_fill_hlp.h"
#include "pension/r_param.h"
#include "pension/r_rente.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace R_fill {

namespace {

using Typendef::datum;
using Typendef::fehlwert;

constexpr long double dm_kurs = 1.95583L;
// Dates hold the years 1900..2155: the statutory lookups end there.
constexpr int letztes_datumsjahr = 2155;

bool fehlt(long double w) { return w <= fehlwert; }

long double in_euro(long double betrag, int jahr) {
    return jahr < 2002 ? betrag / dm_kurs : betrag;
}

// The statutory lookups give 0 for what the parameter tables do not hold:
// such a point has no value rather than a value of 0.
long double gesetzlich(long double w) { return w == 0 ? fehlwert : w; }
long double gesetzlich_euro(long double betrag, int jahr) {
    return betrag == 0 ? fehlwert : in_euro(betrag, jahr);
}

// Quotient of two statutory values; no value when either is missing.
long double quotient(long double zaehler, long double nenner) {
    if (zaehler == 0 || nenner == 0) return fehlwert;
    return zaehler / nenner;
}

// Increase from alt to neu in percent; no value when either is missing.
long double steigerung(long double neu, long double alt) {
    if (neu == 0 || alt == 0) return fehlwert;
    return (neu / alt) * 100 - 100;
}

datum tag(int t, int m, int j) {
    return datum{std::uint8_t(t), std::uint8_t(m), std::uint8_t(j - 1900)};
}

int bis_versionsjahr() { return std::min(R_defs::versionsjahr, letztes_datumsjahr); }

// The year before the version year, computed wide: any version year gives a
// number, the smallest one included.
QString vorjahr_text() { return QString::number(qint64(R_defs::versionsjahr) - 1); }

QString zwei_ziffern(int jahr) { return QString::number(jahr - 1900).right(2); }

// Built-in tables mark an unknown entry with a negative number.
long double tabelle(long double w, long double teiler = 1) { return w < 0 ? fehlwert : w / teiler; }

void zwei_reihen(Typendef::diag_record &d, const QString &legende1, const QString &legende2) {
    d.anz_datenreihen = 2;
    d.anz_legend = 2;
    d.legend[1] = legende1;
    d.legend[2] = legende2;
}

void vier_reihen(Typendef::diag_record &d, std::initializer_list<QString> legenden) {
    d.anz_datenreihen = 4;
    d.anz_legend = 4;
    int i = 0;
    for (const QString &l : legenden) d.legend[++i] = l;
}

QString etext_1() {
    return QStringLiteral(
               "Das Dia$gramm stellt das Durch$schnitts$ent$gelt in der ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Bei Ein$füh$rung der dy$na$mi$schen Ren$te im Jah$re 1957 wur$de der durch$schnitt$li$che pro Kopf-Ver$dienst für Ar$bei$ter und An$ge$stell$te (ohne Aus$zu$bil$den$de) er$mit$telt. Die$ser Wert wur$de mit der Ent$wick$lung der Brut$to$lohn- und -ge$halts$sum$me der Ar$beit$neh$mer fort$ge$schrie$ben. Die Werte für ") +
           vorjahr_text() + QStringLiteral(" und ") +
           QString::number(R_defs::versionsjahr) + QStringLiteral(" sind vorläufig.#") +
           QStringLiteral("Quel$le: SGB VI An$la$ge 1#") +
           QStringLiteral("SGB VI = So$zial$ge$setz$buch Sech$stes Buch");
}

QString etext_2() {
    return QStringLiteral(
        "Das Dia$gramm stellt die Bei$trags$sätze in der ge$setz$li$chen Ren$ten$ver$si$che$rung dar.#Der Bei$trags$satz zur KnRV ist hö$her als in der A-RV, weil die KnRV zu$sätz$li$che und hö$he$re Ren$ten lei$stet. Der die A-RV über$stei$gen$de Bei$trags$an$teil wird von den Ar$beit$ge$bern ge$tra$gen. Da$mit sind Be$triebs$ren$ten häu$fig ent$behr$lich.#Quel$le: § 158 SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch\rA-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung");
}

QString etext_3() {
    return QStringLiteral(
               "Das Dia$gramm stellt die Hoch$wer$tungs$fak$to$ren dar, mit de$nen die nie$dri$ge$ren Durch$schnitts$ver$dien$ste in den neu$en Bun$des$län$dern hoch$ge$wer$tet wer$den, um die Be$trä$ge für die Ren$ten$be$rech$nung ver$gleich$bar zu ma$chen.#Die Hoch$wer$tungs$fak$to$ren brin$gen zum Aus$druck, um wie$viel das Durch$schnitts$ent$gelt in den al$ten Bun$des$län$dern hö$her ist als in den neu$en Bun$des$län$dern. Die Wer$te für ") +
           vorjahr_text() + QStringLiteral(" und ") +
           QString::number(R_defs::versionsjahr) + QStringLiteral(" sind vor$läu$fig.#") +
           QStringLiteral("Quel$le: SGB VI An$la$ge 10#") +
           QStringLiteral("SGB VI = So$zial$ge$setz$buch Sech$stes Buch");
}

QString etext_4() {
    return QStringLiteral(
        "Das Dia$gramm stellt den ak$tu$el$len Ren$ten$wert in Euro dar.#Der ak$tu$el$le Ren$ten$wert ent$spricht dem Mo$nats$be$trag an Al$ters$ren$te, den man für ein Jahr mit Bei$trä$gen in Hö$he des Durch$schnitts$ent$gelts er$hält. Die jähr$lich statt$fin$den$de Ver$än$de$rung des ak$tu$el$len Ren$ten$wer$tes spie$gelt die Er$hö$hung der Ren$ten wi$der.#Quel$le: § 68 SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch");
}

QString etext_5() {
    return QStringLiteral(
        "Das Dia$gramm stellt die mo$nat$li$che Bei$trags$be$mes$sungs$gren$ze in der all$ge$mei$nen Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten$ver$si$che$rung) dar.#Bei$trä$ge vom Ar$beits$ent$gelt sind nur bis zur Bei$trags$be$mes$sungs$gren$ze zu zah$len. Der die Bei$trags$be$mes$sungs$gren$ze über$stei$gen$de Teil des Ein$kom$mens ist bei$trags$frei. Die Bei$trags$be$mes$sungs$gren$ze war nur bis 1967 auch ei$ne Gren$ze, bei der die Ver$si$che$rungs$pflicht en$de$te.#Quel$le: § 159 SGB VI und An$la$ge 2, 2a zum SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch");
}

QString etext_6() {
    return QStringLiteral(
               "Das Dia$gramm stellt die jährlichen Höchstwerte an Entgeltpunkten dar.#Die$ser Ma$xi$mal$wert er$gibt sich aus dem Ver$hält$nis der je$wei$li$gen Bei$trags$be$mes$sungs$gren$zen zum je$wei$li$gen Durch$schnitts$ent$gelt. Zur Be$rech$nung der mo$nat$li$chen Ren$te wer$den im we$sent$li$chen die Ent$gelt$punk$te mit dem ak$tu$el$len Ren$ten$wert bei Ren$ten$be$ginn mul$ti$pli$ziert. Sieht man von an$de$ren die Ren$ten$hö$he be$stim$men$den Fak$to$ren ab, spie$gelt das Dia$gramm so$mit wi$der, wie$viel Ren$te in den ein$zel$nen Jah$ren ma$xi$mal er$wor$ben wer$den kann. Es macht auch deut$lich, dass nie$dri$ge Ver$dien$ste in der Ver$gan$gen$heit den$noch zu hö$he$ren Ren$ten füh$ren kön$nen als ho$he Ver$dien$ste in der Ge$gen$wart. Die Wer$te für ") +
           vorjahr_text() + QStringLiteral(" und ") +
           QString::number(R_defs::versionsjahr) + QStringLiteral(" sind vor$läu$fig.#") +
           QStringLiteral("Quel$le: SGB VI Anlage 2b#") +
           QStringLiteral("SGB VI = So$zial$ge$setz$buch Sech$stes Buch\r") +
           QStringLiteral(
               "A-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten$ver$si$che$rung)\r") +
           QStringLiteral("KnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung");
}

QString etext_7() {
    return QStringLiteral(
        "Das Dia$gramm stellt die mo$nat$li$chen Bei$trags$be$mes$sungs$gren$zen der all$ge$mei$nen Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten$ver$si$che$rung) und der knapp$schaft$li$chen Ren$ten$ver$si$che$rung ge$gen$über.#Bei$trä$ge vom Ar$beits$ent$gelt sind nur bis zur Bei$trags$be$mes$sungs$gren$ze zu zah$len. Der die Bei$trags$be$mes$sungs$gren$ze über$stei$gen$de Teil des Ein$kom$mens ist bei$trags$frei. Die Bei$trags$be$mes$sungs$gren$zen waren nur bis 1967 für An$ge$stell$te ei$ne Gren$ze, bei der die Ver$si$che$rungs$pflicht en$de$te.#Quel$le: § 159 SGB VI und An$la$ge 2 zum SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch A-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung\rKnRV = knapp$schaft$li$che Ren$ten$ver$si$che$rung");
}

QString etext_31() {
    return QStringLiteral(
        "Das Dia$gramm stellt die pro$zen$tu$ale Er$hö$hung des ak$tu$el$len Ren$ten$wertes dar.#Der ak$tu$el$le Ren$ten$wert ent$spricht dem Mo$nats$be$trag an Al$ters$ren$te, den man für ein Jahr mit Bei$trä$gen in Hö$he des Durch$schnitts$ent$gelts auf$grund ei$ner Be$schäf$ti$gung in den al$ten Bun$des$län$dern er$hält. Ab 01.07.1978 wur$de der ak$tu$el$le Ren$ten$wert für neue Ren$ten dem$je$ni$gen für Be$stands$ren$ten an$ge$gli$chen und lag des$halb un$ter dem ak$tu$el$len Ren$ten$wert für das er$ste Halb$jahr 1978. Quel$le: § 68 SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch");
}

QString etext_32() {
    return QStringLiteral(
        "Das Dia$gramm stellt die pro$zen$tu$ale Er$hö$hung des ak$tu$el$len Ren$ten$wertes (Ost) dar.#Der ak$tu$el$le Ren$ten$wert (Ost) ent$spricht dem Mo$nats$be$trag an Al$ters$ren$te, den man für ein Jahr mit Bei$trä$gen in Hö$he des Durch$schnitts$ent$gelts auf$grund ei$ner Be$schäf$ti$gung in den neu$en Bun$des$län$dern er$hält.#Quel$le: § 255a SGB VI#SGB VI = So$zial$ge$setz$buch Sech$stes Buch");
}

QString etext_34() {
    return QStringLiteral(
               "Das Dia$gramm stellt dar, wie$viel Ent$gelt$punk$te mit jähr$li$chen Min$dest$bei$trä$gen der A-RV er$wor$ben wur$den.#Es zeigt, wie bei jähr$lich stei$gen$dem Durch$schnitts$ent$gelt und bis 1977 na$he$zu un$ver$än$der$ten Min$dest$bei$trä$gen, der da$raus re$sul$tie$ren$de Zu$wachs an mo$nat$li$cher Ren$te, im$mer ge$rin$ger wur$de. Die$ser Trend wur$de erst mit Kopp$lung der Min$dest$bei$trä$ge an das Durch$schnitts$ent$gelt ge$stoppt. Ab 1999 wird bei na$he$zu gleich$blei$ben$dem Min$dest$bei$trag, wie$der die Ent$wick$lung wie bis 1977 ein$tre$ten. Der An$wart$schafts$er$hal$tungs$bei$trag war ein für die neu$en Bun$des$län$der nie$dri$ge$rer Min$dest$bei$trag für be$stimm$te frei$wil$lig Ver$si$cher$te. Die Zahlen für ") +
           vorjahr_text() + QStringLiteral(" und ") +
           QString::number(R_defs::versionsjahr) + QStringLiteral(" sind vorläufig.#") +
           QStringLiteral("Quel$le: ei$ge$ne Be$rech$nun$gen#") +
           QStringLiteral(
               "A-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- ") +
           QStringLiteral("bzw. Ar$bei$ter$ren$ten$ver$si$che$rung)");
}

QString etext_43() {
    return QStringLiteral(
        "Das Dia$gramm stellt die Preis$stei$ge$rungs$ra$te für die Le$bens$hal$tung al$ler pri$va$ten Haus$hal$te dar.#Quel$le: Sta$ti$sti$sches Bun$des$amt");
}

QString etext_47() {
    return QStringLiteral(
        "Das Dia$gramm stellt die jähr$li$che Ver$än$de$rung der Ar$beits$lo$sen$zahl dar.#Die Zah$len zei$gen je$weils die Ver$än$de$rung der durch$schnitt$li$chen Ar$beits$lo$sen$zahl ei$nes Jah$res ge$gen$über der durch$schnitt$li$chen Ar$beits$lo$sen$zahl des Vor$jah$res. Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der. Die star$ke Zu$nah$me der Ar$beits$lo$sig$keit in den neu$en Bun$des$län$dern un$mit$tel$bar nach dem 'Mauerfall' ist so$mit nicht in dem Dia$gramm ent$hal$ten. Statt$des$sen zeigt das Dia$gramm in die$sem Zeit$raum ei$ne Ab$nah$me der Ar$beits$lo$sig$keit, weil nur die Zah$len der al$ten Bun$des$län$der zu$grun$de lie$gen (de$ren Ar$beits$markt von der Wie$der$ver$ei$ni$gung pro$fi$tier$te).\rAls ar$beits$los gel$ten Per$so$nen, die vor$über$ge$hend nicht in ei$nem Be$schäf$ti$gungs$ver$hält$nis ste$hen oder nur kurz$fri$stig be$schäf$tigt sind, aber ar$beits$fä$hig sind und ei$ne Tä$tig$keit als Ar$beit$neh$mer aus$üben wol$len.#Quel$le: Sta$ti$sti$sches Bun$des$amt");
}

QString etext_53() {
    return QStringLiteral(
        "Das Dia$gramm stellt den An$teil der Ab$zü$ge (So$zial$bei$trä$ge, Lohn$steu$er) an der Brut$to$lohn- und -ge$halts$sum$me dar.#Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Sta$ti$sti$sches Bun$des$amt");
}

QString etext_54() {
    return QStringLiteral(
        "Das Dia$gramm stellt den An$teil der Net$to$lohn- und -ge$halts$sum$me an der Brut$to$lohn- und Ge$halts$sum$me für Ein$kom$men aus un$selb$stän$di$ger Ar$beit dar.#Ab 1991 ver$ste$hen sich die Zah$len ein$schliess$lich der neu$en Bun$des$län$der.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung");
}

QString etext_56() {
    return QStringLiteral(
               "Das Dia$gramm stellt die jähr$li$chen Höchst$bei$trä$ge der A-RV in Ent$gelt$punk$ten dar.#Es zeigt, wie in Jah$ren mit ho$hen Lohn$zu$wäch$sen (z.B. An$fang der 70er-Jah$re) ver$gleichs$wei$se we$nig Ent$gelt$punk$te mit dem Höchst$bei$trag er$worben wer$den konn$ten. Dem$ge$gen$über er$ge$ben sich bei nie$dri$gen Lohn$zu$wäch$sen bzw. stag$nie$ren$den Löhn$en (z.B. En$de der 90er-Jah$re) bis zu 2 Ent$gelt$punk$ten pro Jahr. Die Zahlen für ") +
           QStringLiteral("2017") + QStringLiteral(" und ") + QStringLiteral("2018") +
           QStringLiteral(" sind vor$läu$fig.#") +
           QStringLiteral("Quel$le: ei$ge$ne Be$rech$nun$gen#") +
           QStringLiteral(
               "A-RV = all$ge$mei$ne Ren$ten$ver$si$che$rung (bis 2004 An$ge$stell$ten- bzw. ") +
           QStringLiteral("Ar$bei$ter$ren$ten$ver$si$che$rung)");
}

QString etext_57() {
    return QStringLiteral(
        "Das Dia$gramm zeigt die An$tei$le aus$ge$wähl$ter Diag$no$se$haupt$grup$pen im Jahr 2016.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung");
}

QString etext_59() {
    return QStringLiteral(
        "Das Dia$gramm stellt den An$teil der Rent$ner dar, wel$che in die auf der X-Achse dar$ge$stell$te Ren$ten$zahl$be$trags$schicht fal$len. Oh$ne Knapp$schafts$aus$gleichs$leis$tun$gen, Null$ren$ten, rei$ne Kin$der$er$zie$hungs$leis$tun$gen und oh$ne Ren$ten nach Art. 2 RÜG.#Quel$le: Deu$tsche Ren$ten$ver$si$che$rung (Stand 31.12.2016)");
}

QString etext_60() {
    return QStringLiteral(
        "Das Dia$gramm stellt den An$teil der Rent$ner dar, wel$che in die auf der X-Achse dar$ge$stell$te Ren$ten$zahl$be$trags$schicht fal$len. Bei den Ren$ten$zahl$be$trä$gen sind die Bei$trä$ge zur Kran$ken- und Pfle$ge$ver$siche$rung der Rent$ner ab$ge$zo$gen.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS (Stand 01.07.2003)#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung");
}

QString etext_61() {
    return QStringLiteral(
        "Das Dia$gramm stellt den An$teil der Rent$ner dar, wel$che in die auf der X-Achse dar$ge$stell$te Ren$ten$zahl$be$trags$schicht fal$len. Oh$ne Knapp$schafts$aus$gleichs$leis$tun$gen, Null$ren$ten, rei$ne Kin$der$er$zie$hungs$leis$tun$gen und oh$ne Ren$ten nach Art. 2 RÜG.#Quel$le: Deu$tsche Ren$ten$ver$si$che$rung (Stand 31.12.2016)");
}

QString etext_62() {
    return QStringLiteral(
        "Das Dia$gramm stellt die Be$völ$ke$rung im Bun$des$ge$biet dar, d.h. ab 1991 ein$schließ$lich der neu$en Bun$des$län$der. Die Wer$te für 2001 sind vor$läu$fig.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS (Stand 01.07.2001)#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung");
}

QString etext_63() {
    return QStringLiteral(
        "Das Dia$gramm stellt die Be$völ$ke$rung im Bun$des$ge$biet dar, d.h. ab 1991 ein$schließ$lich der neu$en Bun$des$län$der.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung");
}

QString etext_64() {
    return QStringLiteral(
        "Das Dia$gramm stellt die na$tür$li$che Be$völ$ke$rungsbewegung im Bun$des$ge$biet dar, d.h. den Über$schuss der Neu$ge$bo$re$nen über die Ver$stor$be$nen. Po$si$ti$ve Wer$te zei$gen ei$nen Ge$bur$ten$über$schuss, bei ne$ga$ti$ven Wer$ten über$wie$gen die Ster$be$fäl$le.#Ab 1990 ver$ste$hen sich die Zah$len ein$schließ$lich der neu$en Bun$des$län$der. Die Zah$len für 2000 sind vor$läu$fig.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung");
}

QString etext_65() {
    return QStringLiteral(
        "Das Dia$gramm stellt den Frau$en$über$schuss in der Be$völ$ke$rung dar. Ab 1991 ver$ste$hen sich die Zah$len ein$schließ$lich der neu$en Bun$des$län$der.#Quel$le: Ar$beits- und So$zial$sta$ti$stik BMGS (Stand 01.07.2001)#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung");
}

QString etext_66() {
    return QStringLiteral(
        "Das Dia$gramm stellt dar, wie$vie$le Ver$si$cher$te (Pflicht$ver$si$cher$te , frei$wil$lig Ver$si$cher$te und Hand$wer$ker) auf ei$nen Rent$ner (Ver$si$cher$ten$ren$ten und Hin$ter$blie$be$nen$ren$ten) ent$fal$len, d.h. zu des$sen 'Ver$sor$gung' bei$tra$gen.#Der Ren$ten$be$stand ver$steht sich bis 1980 nur für das In$land, ab 1981 mit Aus$land. Die Za$hlen für 1978 sind ge$schätzt.#Quel$le (Ren$ten$be$stand): bis 1984 BMGS, An$ga$ben der Knapp$schaft und ab 1985 VDR-Sta$ti$stik.\rQuel$le (Ver$si$cher$te): Sta$ti$sti$sches Bun$des$amt, Knapp$schaft und ge$mäß Mi$kro$zen$sus. In 1983 und 1984 wur$den die Zah$len ge$schätzt.#Der Mi$kro$zen$sus ist ei$ne amt$li$che Re$prä$sen$ta$tiv$sta$tis$tik auf der Grund$la$ge ei$ner jähr$li$chen Ein$-Pro$zent-$Stich$pro$ben$er$he$bung.#BMGS = Bun$des$mi$ni$ste$ri$um für Ge$sund$heit und so$zia$le Si$che$rung\rVDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger");
}

QString etext_67() {
    return QStringLiteral(
        "Das Dia$gramm stellt die Ver$tei$lung der per 31.12.2016 ge$zahl$ten Ren$ten dar.#Ren$ten nach Art. 2 RÜG wur$den nicht ein$be$zo$gen.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung");
}

QString etext_68() {
    return QStringLiteral(
        "Das Dia$gramm stellt die Ver$tei$lung der im Jahr 2016 neu ge$zahl$ten Ren$ten dar.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung");
}

QString etext_69() {
    return QStringLiteral(
        "Das Dia$gramm stellt den durch$schnitt$li$chen Ren$ten$zahl$be$trag aller am 31.12.2001 ge$zahl$ten Ren$ten dar.#Bei Er$werbs$min$de$rungs$ren$ten ohne Ren$ten an Berg$leu$te we$gen ver$min$der$ter berg$män$ni$scher Be$rufs$fä$hig$keit bzw. Voll$en$dung des 50. Le$bens$jah$res.\rBei Wai$sen$ren$ten ist eine Ge$schlech$ter$tren$nung nicht mög$lich.#Quel$le: VDR-Sta$tis$tik Ren$ten$be$stand DEZ 2001#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger");
}

QString etext_70() {
    return QStringLiteral(
        "Das Dia$gramm stellt den durch$schnitt$li$chen Ren$ten$zahl$be$trag der im Jahr 2016 neu ge$zahl$ten Ren$ten dar.#Bei Wai$sen$ren$ten und Er$zie$hungs$ren$ten ist eine Ge$schlech$ter$tren$nung nicht mög$lich.#Quel$le: Deut$sche Ren$ten$ver$si$che$rung");
}

QString etext_71() {
    return QStringLiteral(
        "Das Dia$gramm stellt den durch$schnitt$li$chen An$teil der mo$nat$li$chen Er$werbs$min$de$rungs$ren$te am letz$ten bei$trags$pflich$ti$gen Mo$nats$ent$gelt des Vor$jah$res dar.#Quel$le: VDR-Sta$tis$tik Ren$ten$zu$gän$ge 2001#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger");
}

QString etext_72() {
    return QStringLiteral(
        "Das Dia$gramm stellt den durch$schnitt$li$chen An$teil der mo$nat$li$chen Al$ters$ren$te am letz$ten bei$trags$pflich$ti$gen Mo$nats$ent$gelt des Vor$jah$res dar.#Quel$le: VDR-Sta$tis$tik Ren$ten$zu$gän$ge 2001#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger");
}

QString etext_73() {
    return QStringLiteral(
        "Das Dia$gramm stellt den durch$schnitt$li$chen An$teil der mo$nat$li$chen Be$rufs$un$fä$hig$keits$ren$te am letz$ten bei$trags$pflich$ti$gen Mo$nats$ent$gelt des Vor$jah$res dar.#Die Mo$nats$ren$te wird in DM an$ge$ge$ben, da der Be$griff der Be$rufs$un$fä$hig$keit ver$al$tet ist und so$mit kei$ne ak$tu$el$le$re sta$tis$ti$sche Aus$wer$tung mehr mög$lich ist.#Die Schwan$kun$gen über 4000 DM für Frau$en sind nicht re$prä$sen$ta$tiv, da der Aus$wer$tung nur we$ni$ge Fäl$le zu$grun$de la$gen.#Quel$le: VDR-Sta$tis$tik Ren$ten$zu$gän$ge 2000#VDR = Ver$band Deut$scher Ren$ten$ver$si$che$rungs$trä$ger");
}

QString etext_m99999() {
    return QStringLiteral("Das Dia$gramm ist ein Test#Quel$le: Morvane EDV-Service GmbH");
}

struct anteil {
    QString x;
    long double wert;
    std::uint8_t farbe;
};

void anteile(diag_record &d, std::initializer_list<anteil> zeilen) {
    int i = 0;
    for (const anteil &z : zeilen) {
        ++i;
        d.werte[i].x_wert = z.x;
        d.werte[i].y_wert[1] = z.wert;
        d.werte[i].farbnr = z.farbe;
    }
    d.anz_werte = i;
}

void gruppe(diag_record &d, int nr, int von, int bis, const QString &beschr) {
    d.gruppe[nr].von = von;
    d.gruppe[nr].bis = bis;
    d.gruppe[nr].beschr = beschr;
}

struct betraege {
    QString x;
    std::initializer_list<long double> werte;
};

void feste_zeilen(diag_record &d, std::initializer_list<betraege> zeilen) {
    int i = 0;
    for (const betraege &z : zeilen) {
        ++i;
        d.werte[i].x_wert = z.x;
        int r = 0;
        for (long double w : z.werte) d.werte[i].y_wert[++r] = w;
    }
    d.anz_werte = i;
}

QString band(int von, int bis) {
    return QString::number(von) + QStringLiteral("\rbis\r") + QString::number(bis);
}

// Band charts: row i from row i of a table of men and women.
template <typename Zeile, int N>
void baender(diag_record &d, const Feld<Zeile, 1, N> &t, int breite, bool ab_null,
             const QString &letzte) {
    for (int i = 1; i <= N; ++i) {
        d.werte[i].x_wert = i < N ? (ab_null ? band((i - 1) * breite, i * breite)
                                             : band(i * breite, (i + 1) * breite))
                                  : letzte;
        d.werte[i].y_wert[1] = t[i][1];
        d.werte[i].y_wert[2] = t[i][2];
    }
    d.anz_werte = N;
}

}  // namespace

namespace ableitung {

// The amounts go back to DM before 2002, as the average earnings of those
// years are DM.
void in_entgeltpunkte(diag_record &d) {
    const int reihen = std::min(2, d.n_reihen());
    for (int i = 1; i <= d.n_werte(); ++i) {
        const int jahr = 1956 + i;
        for (int r = 1; r <= reihen; ++r) {
            long double &w = d.werte[i].y_wert[r];
            if (fehlt(w)) continue;
            if (jahr > letztes_datumsjahr) {
                w = fehlwert;
                continue;
            }
            const long double entgelt = R_rente::durchschnitts_entgelt_endgueltig(jahr);
            const long double satz = R_rente::btr_satz(1, 12, jahr);
            if (entgelt == 0 || satz == 0) {
                w = fehlwert;
                continue;
            }
            if (jahr < 2002) w = w * dm_kurs;
            w = w * 100 * 12 / entgelt / satz;
        }
    }
}

void zunahme_in_tausend(diag_record &d) {
    const int n = d.n_werte();
    for (int i = 1; i < n; ++i) {
        const long double vorher = d.werte[i].y_wert[1];
        const long double nachher = d.werte[i + 1].y_wert[1];
        d.werte[i].y_wert[1] =
            fehlt(vorher) || fehlt(nachher) ? fehlwert : (nachher - vorher) * 1000;
        d.werte[i].x_wert = d.werte[i + 1].x_wert;
    }
    if (n > 0) d.anz_werte = n - 1;
}

void abzuege_in_prozent(diag_record &d) {
    for (int i = 1; i <= d.n_werte(); ++i) {
        auto &y = d.werte[i].y_wert;
        const long double netto = y[1], steuer = y[2], beitraege = y[3];
        const long double brutto = netto + steuer + beitraege;
        y[1] = fehlt(netto) || fehlt(steuer) || fehlt(beitraege) || brutto == 0
                   ? fehlwert
                   : (steuer + beitraege) / brutto * 100;
    }
}

void versicherte_je_rente(diag_record &d) {
    // Only the years after the last one with insured persons are left out; a
    // year without them in between keeps its place with no value.
    int n = d.n_werte();
    while (n > 0 && d.werte[n].y_wert[2] < 0) --n;
    d.anz_werte = n;
    for (int i = 1; i <= n; ++i) {
        auto &y = d.werte[i].y_wert;
        const long double renten = y[1], versicherte = y[2];
        y[1] = versicherte < 0 || renten <= 0 ? fehlwert : versicherte / renten;
    }
}

}  // namespace ableitung

void fill1() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_1();
    d.titel1 = QStringLiteral("Durchschnittsentgelt");
    d.suff = QStringLiteral(" €");
    d.suff_anzeige = QStringLiteral(" €");
    d.nachkomma_anzeige = 2;
    d.anz_datenreihen = 1;
    for (int j = 1945; j <= bis_versionsjahr(); ++j)
        if (!jahr_anhaengen(d, j,
                            {gesetzlich_euro(R_rente::durchschnitts_entgelt_endgueltig(j), j)}))
            break;
}

void fill2() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_2();
    d.titel1 = QStringLiteral("Beitragssatz zur Rentenversicherung");
    d.titel2 = QStringLiteral("jeweils im Dezember");
    d.suff = QStringLiteral("%");
    d.suff_anzeige = QStringLiteral("%");
    d.nachkomma_anzeige = 2;
    zwei_reihen(d, QStringLiteral("zur A-RV"), QStringLiteral("zur KnRV"));
    for (int j = 1945; j <= bis_versionsjahr(); ++j)
        if (!jahr_anhaengen(
                d, j,
                {gesetzlich(R_rente::btr_satz(1, 12, j)), gesetzlich(R_rente::btr_satz(3, 12, j))}))
            break;
}

void fill3() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_3();
    d.titel1 = QStringLiteral("Hochwertung der OST-Verdienste");
    d.titel2 = QStringLiteral("West-Ost-Gefälle der Durchschnittsverdienste (jeweils im Dezember)");
    d.nachkomma_anzeige = 4;
    d.anz_datenreihen = 1;
    for (int j = 1950; j <= bis_versionsjahr(); ++j)
        if (!jahr_anhaengen(d, j, {gesetzlich(R_rente::umrech_faktor_endgueltig(j, 12))})) break;
}

void fill4() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_4();
    d.titel1 = QStringLiteral("Aktueller Rentenwert");
    d.titel2 = QStringLiteral("jeweils im Dezember");
    d.suff = QStringLiteral(" €");
    d.suff_anzeige = QStringLiteral(" €");
    d.nachkomma_anzeige = 2;
    zwei_reihen(d, QStringLiteral("alte Bundesländer"), QStringLiteral("neue Bundesländer"));
    // The chart ends with the start year of the last West pension value; an
    // empty parameter table leaves it without rows.
    const int zeilen = std::min<int>(R_defs::anz_ar_west, R_defs::par_ar_west.high);
    if (zeilen < 1) return;
    const int letztes = 1900 + R_defs::par_ar_west[zeilen].beginn.jahr;
    for (int j = 1957; j <= letztes; ++j) {
        const long double west = gesetzlich_euro(R_rente::rentenwert_west(tag(31, 12, j)), j);
        const long double ost =
            j < 1990 ? fehlwert : gesetzlich_euro(R_rente::rentenwert_ost(tag(31, 12, j)), j);
        if (!jahr_anhaengen(d, j, {west, ost})) break;
    }
}

void fill5() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_5();
    d.titel1 = QStringLiteral("monatliche Beitragsbemessungsgrenze");
    d.titel2 = QStringLiteral("jeweils im Dezember zur A-RV");
    d.suff = QStringLiteral(" €");
    d.suff_anzeige = QStringLiteral(" €");
    d.nachkomma_anzeige = 2;
    zwei_reihen(d, QStringLiteral("alte Bundesländer"), QStringLiteral("neue Bundesländer"));
    for (int j = 1950; j <= bis_versionsjahr(); ++j) {
        const long double west = gesetzlich_euro(R_rente::beitr_bem(1, 12, j) / 12.0L, j);
        const long double ost =
            j < 1991 ? fehlwert : gesetzlich_euro(R_rente::beitr_bem_ost(1, 12, j) / 12, j);
        if (!jahr_anhaengen(d, j, {west, ost})) break;
    }
}

void fill6() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_6();
    d.titel1 = QStringLiteral("Höchstmögliche Entgeltpunkte");
    d.titel2 = QStringLiteral("jeweils im Dezember");
    d.nachkomma_anzeige = 4;
    zwei_reihen(d, QStringLiteral("zur A-RV"), QStringLiteral("zur KnRV"));
    for (int j = 1953; j <= bis_versionsjahr(); ++j) {
        const long double entgelt = R_rente::durchschnitts_entgelt_endgueltig(j);
        if (!jahr_anhaengen(d, j,
                            {quotient(R_rente::beitr_bem(1, 12, j), entgelt),
                             quotient(R_rente::beitr_bem(3, 12, j), entgelt)}))
            break;
    }
}

void fill7() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_7();
    d.titel1 = QStringLiteral("monatliche Beitragsbemessungsgrenze");
    d.titel2 = QStringLiteral("jeweils im Dezember in den alten Bundesländern");
    d.suff = QStringLiteral(" €");
    d.suff_anzeige = QStringLiteral(" €");
    d.nachkomma_anzeige = 2;
    zwei_reihen(d, QStringLiteral("zur A-RV"), QStringLiteral("zur KnRV"));
    for (int j = 1950; j <= bis_versionsjahr(); ++j)
        if (!jahr_anhaengen(d, j,
                            {gesetzlich_euro(R_rente::beitr_bem(1, 12, j) / 12.0L, j),
                             gesetzlich_euro(R_rente::beitr_bem(3, 12, j) / 12.0L, j)}))
            break;
}

void fill31() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_31();
    d.titel1 = QStringLiteral("Erhöhung des aktuellen Rentenwertes");
    d.titel2 = QStringLiteral("Rentensteigerung in den alten Bundesländern");
    d.suff = QStringLiteral("%");
    d.suff_anzeige = QStringLiteral("%");
    d.nachkomma_anzeige = 2;
    d.anz_datenreihen = 1;
    // Each value in the currency of its own year: 2002 against 2001 compares
    // euro with DM converted to euro.
    const auto wert = [](int j) { return in_euro(R_rente::rentenwert_west(tag(31, 12, j)), j); };
    for (int j = 1958; j <= 2018; ++j) {
        diag_zeile *z = neue_zeile(d, QStringLiteral("'") + zwei_ziffern(j));
        if (!z) break;
        z->y_wert[1] = steigerung(wert(j), wert(j - 1));
    }
}

void fill32() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_32();
    d.titel1 = QStringLiteral("Erhöhung des aktuellen Rentenwertes");
    d.titel2 = QStringLiteral("Rentensteigerung in den neuen Bundesländern");
    d.suff = QStringLiteral("%");
    d.suff_anzeige = QStringLiteral("%");
    d.nachkomma_anzeige = 2;
    d.anz_datenreihen = 1;
    const auto ost = [](int t, int m, int j) { return R_rente::rentenwert_ost(tag(t, m, j)); };
    for (int j = 1991; j <= 2018; ++j) {
        diag_zeile *januar = neue_zeile(d, QStringLiteral("1.1.") + zwei_ziffern(j));
        if (!januar) break;
        // 1.1.2002 in euro against 1.7.2001 in DM: no comparable increase.
        januar->y_wert[1] = j == 2002 ? fehlwert : steigerung(ost(1, 1, j), ost(1, 7, j - 1));
        diag_zeile *juli = neue_zeile(d, QStringLiteral("1.7.") + zwei_ziffern(j));
        if (!juli) break;
        juli->y_wert[1] = steigerung(ost(1, 7, j), ost(1, 1, j));
    }
}

void fill34() {
    diag_record &d = zeichne::gdaten;
    R_data::fill33(d);
    d.etext = etext_34();
    d.titel1 = QStringLiteral("jährlicher freiwilliger Mindestbeitrag");
    d.titel2 = QStringLiteral("in Entgeltpunkten");
    d.suff_anzeige = QStringLiteral(" EP");
    d.nachkomma_anzeige = 4;
    d.suff.clear();
    ableitung::in_entgeltpunkte(d);
}

void fill43() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_43();
    d.titel1 = QStringLiteral("Preissteigerungsrate für die Lebenshaltung");
    d.titel2 = QStringLiteral("aller privaten Haushalte");
    d.suff = QStringLiteral("%");
    d.suff_anzeige = QStringLiteral("%");
    d.nachkomma_anzeige = 2;
    d.anz_datenreihen = 1;
    d.anz_legend = 1;
    for (int j = 1992; j <= 2016; ++j) {
        const long double w = R_param::steig[j];
        if (!jahr_anhaengen(d, j, {fehlt(w) ? fehlwert : w})) break;
    }
}

void fill47() {
    diag_record &d = zeichne::gdaten;
    R_data::fill45(d);
    d.etext = etext_47();
    d.titel1 = QStringLiteral("Zunahme/Abnahme der Arbeitslosigkeit");
    d.titel2 = QStringLiteral("in Tausend");
    d.anz_datenreihen = 1;
    d.anz_legend = 0;
    ableitung::zunahme_in_tausend(d);
}

void fill53() {
    diag_record &d = zeichne::gdaten;
    R_data::fill52(d);
    d.etext = etext_53();
    d.titel1 = QStringLiteral("Abzüge vom Bruttolohn");
    d.suff = QStringLiteral("%");
    d.suff_anzeige = QStringLiteral("%");
    d.nachkomma_anzeige = 2;
    d.anz_datenreihen = 1;
    d.anz_legend = 0;
    ableitung::abzuege_in_prozent(d);
}

void fill54() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_54();
    d.titel1 = QStringLiteral("Nettolohn in Prozent vom Bruttolohn");
    d.suff = QStringLiteral("%");
    d.suff_anzeige = QStringLiteral("%");
    d.nachkomma_anzeige = 2;
    d.anz_datenreihen = 1;
    d.anz_legend = 0;
    d.anz_werte = 0;
    for (int j = 1950; j <= 2016; ++j)
        if (!jahr_anhaengen(d, j, {tabelle(nettoquote[j])})) break;
}

void fill56() {
    diag_record &d = zeichne::gdaten;
    R_data::fill36(d);
    d.etext = etext_56();
    d.titel1 = QStringLiteral("jährlicher freiwilliger Höchstbeitrag");
    d.titel2 = QStringLiteral("in Entgeltpunkten");
    d.suff_anzeige = QStringLiteral(" EP");
    d.nachkomma_anzeige = 4;
    d.suff.clear();
    ableitung::in_entgeltpunkte(d);
}

void fill57() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_57();
    d.titel1 = QStringLiteral("Ursachen verminderter Erwerbsfähigkeit");
    anteile(d, {{QStringLiteral("Skelett, Muskeln, Bindegewebe"), 13.1L, 1},
                {QStringLiteral("Herz-, Kreislauferkrankungen"), 9.3L, 2},
                {QStringLiteral("Stoffwechsel, Verdauung"), 3.5L, 3},
                {QStringLiteral("Neubildungen (Krebs)"), 12.8L, 4},
                {QStringLiteral("Psychische Erkrankungen"), 42.8L, 5},
                {QStringLiteral("Atmung"), 3.4L, 1},
                {QStringLiteral("Nerven, Sinne"), 6.5L, 2},
                {QStringLiteral("Haut"), 0.4L, 3},
                {QStringLiteral("Sonstige"), 7.5L, 4},
                {QStringLiteral("keine Aussage möglich"), 0.7L, 5}});
}

void fill59() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_59();
    d.titel1 = QStringLiteral("Schichtung von Versichertenrenten in den neuen Bundesländern");
    d.x_titel = QStringLiteral("Rentenzahlbetrag in € pro Monat");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    baender(d, sch_neu, 150, true, QStringLiteral("über\r1500"));
}

void fill60() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_60();
    d.titel1 = QStringLiteral("Schichtung der Versichertenrenten von Arbeitern");
    d.x_titel = QStringLiteral("Rentenzahlbetrag in € pro Monat");
    vier_reihen(d, {QStringLiteral("Männer (alte Bundesländer)"),
                    QStringLiteral("Männer (neue Bundesländer)"),
                    QStringLiteral("Frauen (alte Bundesländer)"),
                    QStringLiteral("Frauen (neue Bundesländer)")});
    const int n = anv.high;
    for (int i = 1; i <= n; ++i) {
        diag_zeile &z = d.werte[i];
        z.x_wert = i < n ? band((i - 1) * 100, i * 100) : QStringLiteral("über\r2000");
        // Legend order: men West, men East, women West, women East.
        z.y_wert[1] = anv[i][1] / 10.0L;
        z.y_wert[2] = anv[i][3] / 10.0L;
        z.y_wert[3] = anv[i][2] / 10.0L;
        z.y_wert[4] = anv[i][4] / 10.0L;
    }
    d.anz_werte = n;
}

void fill61() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_61();
    d.titel1 = QStringLiteral("Schichtung von Versichertenrenten in den alten Bundesländern");
    d.x_titel = QStringLiteral("Rentenzahlbetrag in € pro Monat");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    baender(d, sch_alt, 150, true, QStringLiteral("über\r1500"));
}

void fill62() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_62();
    d.titel1 = QStringLiteral("Bevölkerung (in Millionen)");
    d.anz_datenreihen = 1;
    for (int j = 1960; j <= 2001; ++j)
        if (!jahr_anhaengen(d, j, {tabelle(bev[j], 1000)})) break;
}

void fill63() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_63();
    d.titel1 = QStringLiteral("Bevölkerung (in Millionen)");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    for (int j = 1975; j <= 2000; ++j)
        if (!jahr_anhaengen(d, j, {tabelle(bev_mw[j][1], 1000), tabelle(bev_mw[j][2], 1000)}))
            break;
}

void fill64() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_64();
    d.titel1 = QStringLiteral("Natürliche Bevölkerungsbewegung (in Tausend)");
    d.anz_datenreihen = 1;
    for (int j = 1965; j <= 2000; ++j) {
        const long double w = nat[j];
        if (!jahr_anhaengen(d, j, {fehlt(w) ? fehlwert : w / 10})) break;
    }
}

void fill65() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_65();
    d.titel1 = QStringLiteral("Frauenüberschuss in der Bevölkerung (in Millionen)");
    d.anz_datenreihen = 1;
    for (int j = 1975; j <= 2000; ++j) {
        const auto &z = bev_mw[j];
        const long double w = z[1] < 0 || z[2] < 0 ? fehlwert : (z[2] - z[1]) / 1000.0L;
        if (!jahr_anhaengen(d, j, {w})) break;
    }
}

void fill66() {
    diag_record &d = zeichne::gdaten;
    R_data::fill16(d);
    d.etext = etext_66();
    d.titel1 = QStringLiteral("Verhältnis Versicherte zu Rentnern");
    d.anz_datenreihen = 1;
    d.anz_legend = 0;
    ableitung::versicherte_je_rente(d);
}

void fill67() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_67();
    d.titel1 = QStringLiteral("Verteilung der laufenden Renten");
    anteile(d, {{QStringLiteral("Regelaltersrente (7,8 Mio)"), 30.5L, 1},
                {QStringLiteral("Altersrente für Frauen (3,76 Mio)"), 14.7L, 2},
                {QStringLiteral("Altersrente wegen Arbeitslosigkeit/ATZ (2,23 Mio)"), 8.7L, 2},
                {QStringLiteral("Altersrente für langjährig Versicherte (1,78 Mio)"), 7.0L, 2},
                {QStringLiteral("Altersrente für besonders langjährig Versicherte (0,69 Mio)"),
                 2.7L, 2},
                {QStringLiteral("Altersrente wegen Schwerbehinderung (1,84 Mio)"), 7.2L, 2},
                {QStringLiteral("Renten wegen verminderter Erwerbsfähigkeit (1,81 Mio)"), 7.1L, 3},
                {QStringLiteral("Witwen/-Witwerrenten (5,37 Mio)"), 21.0L, 4},
                {QStringLiteral("Waisenrenten (0,32 Mio)"), 1.2L, 4},
                {QStringLiteral("Erziehungsrenten (0,01 Mio)"), 0.04L, 4}});
    d.anz_gruppen = 4;
    gruppe(d, 1, 1, 1, QStringLiteral("Regelaltersrente 30,5 %"));
    gruppe(d, 2, 2, 6, QStringLiteral("vorzeitige Altersrenten 40,2%"));
    gruppe(d, 3, 7, 7, QStringLiteral("Erwerbsminderungsrenten 7,1 %"));
    gruppe(d, 4, 8, 10, QStringLiteral("Renten wegen Todes 22,3%"));
}

void fill68() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_68();
    d.titel1 = QStringLiteral("Verteilung der Rentenzugänge");
    anteile(
        d,
        {{QStringLiteral("Regelaltersrenten (311 Tsd)"), 23.1L, 1},
         {QStringLiteral("Altersrenten für Frauen (28 Tsd)"), 2.1L, 2},
         {QStringLiteral("Altersrenten wegen Arbeitslosigkeit/ATZ (10 Tsd)"), 0.7L, 2},
         {QStringLiteral("Altersrenten für langjährig Versicherte (153 Tsd)"), 11.4L, 2},
         {QStringLiteral("Altersrenten für besonders langjährig Versicherte (225 Tsd)"), 16.7L, 2},
         {QStringLiteral("Altersrenten wegen Schwerbehinderung (56 Tsd)"), 4.2L, 2},
         {QStringLiteral("Renten wegen verminderterter Erwerbsfähigkeit (174 Tsd)"), 12.9L, 3},
         {QStringLiteral("Renten wegen Todes (388 Tsd)"), 28.8L, 4}});
    d.anz_gruppen = 4;
    gruppe(d, 1, 1, 1, QStringLiteral("Regelaltersrenten 23,1%"));
    gruppe(d, 2, 2, 6, QStringLiteral("vorzeitige Altersrenten 35,1%"));
    gruppe(d, 3, 7, 7, QStringLiteral("Erwerbsminderungsrenten 12,9%"));
    // Reaches past the eight rows, as the chart has always had it.
    gruppe(d, 4, 8, 11, QStringLiteral("Renten wegen Todes 28,8%"));
}

void fill69() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_69();
    d.titel1 = QStringLiteral("Durchschnittliche Rentenzahlbeträge laufender Renten");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    feste_zeilen(
        d,
        {{QStringLiteral("Regelaltersrente"), {879.13L, 407.78L}},
         {QStringLiteral("Altersrente\rfür Frauen"), {0, 674.08L}},
         {QStringLiteral("Altersrente\rwegen Arbeitslosigkeit"), {1095.72L, 676.52L}},
         {QStringLiteral("Altersrente\rfür langjährig Versicherte"), {1147.65L, 530.45L}},
         {QStringLiteral("Altersrente\rwegen Schwerbehinderung"), {1123.51L, 709.68L}},
         {QStringLiteral("kleine Witwen/-Witwerrenten"), {150.59L, 176.07L}},
         {QStringLiteral("große Witwen/-Witwerrenten"), {211.76L, 541.13L}},
         {QStringLiteral("Waisenrenten\r(ohne Geschlechtertrennung)"), {162.6L, 162.6L}},
         {QStringLiteral("Erziehungsrenten"), {586.71L, 676.48L}},
         {QStringLiteral("Erwerbsminderungsrenten\r(volle Erwerbsminderung)"), {830.82L, 639.3L}},
         {QStringLiteral("Erwerbsminderungsrenten\r(teilweise Erwerbsminderung)"),
          {602.99L, 444.29L}}});
}

void fill70() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_70();
    d.titel1 = QStringLiteral("Durchschnittliche Rentenzahlbeträge der Rentenzugänge");
    vier_reihen(d, {QStringLiteral("Männer (alte Bundesländer)"),
                    QStringLiteral("Frauen (alte Bundesländer)"),
                    QStringLiteral("Männer (neue Bundesländer)"),
                    QStringLiteral("Frauen (neue Bundesländer)")});
    feste_zeilen(
        d, {{QStringLiteral("Regelaltersrente"), {655, 393, 882, 754}},
            {QStringLiteral("Altersrente\rfür Frauen"), {0, 678, 0, 1013}},
            {QStringLiteral("Altersrente\rwegen Arbeitslosigkeit"), {1028, 913, 1070, 1229}},
            {QStringLiteral("Altersrente\rfür langjährig Versicherte"), {1070, 696, 882, 790}},
            {QStringLiteral("Altersrente\rfür besonders langjährig Versicherte"),
             {1417, 1027, 1121, 1018}},
            {QStringLiteral("Altersrente\rwegen Schwerbehinderung"), {1148, 813, 937, 878}},
            {QStringLiteral("Witwen/-Witwerrenten"), {266, 610, 364, 650}},
            {QStringLiteral("Halbwaisenrenten\r(ohne Geschlechtertrennung)"), {166, 166, 166, 166}},
            {QStringLiteral("Erziehungsrenten\r(ohne Geschlechtertrennung)"), {742, 742, 797, 797}},
            {QStringLiteral("Erwerbsminderungsrenten\r(volle Erwerbsminderung)"),
             {763, 705, 704, 792}},
            {QStringLiteral("Erwerbsminderungsrenten\r(teilweise Erwerbsminderung)"),
             {438, 366, 390, 410}}});
}

void fill71() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_71();
    d.titel1 = QStringLiteral("Verhältnis von Erwerbsminderungsrenten zum letzten Entgelt");
    d.x_titel = QStringLiteral("Monatsentgelt in €");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    baender(d, verh_em_erwerbsminderung, 250, false, QStringLiteral("über\r4000"));
}

void fill72() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_72();
    d.titel1 = QStringLiteral("Verhältnis von Altersrenten zum letzten Entgelt");
    d.x_titel = QStringLiteral("Monatsentgelt in €");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    baender(d, verh_em_alter, 250, false, QStringLiteral("über\r4000"));
}

void fill73() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_73();
    d.titel1 = QStringLiteral("Verhältnis von Berufsunfähigkeitsrenten zum letzten Entgelt");
    d.x_titel = QStringLiteral("Monatsentgelt in DM");
    zwei_reihen(d, QStringLiteral("Männer"), QStringLiteral("Frauen"));
    baender(d, verh_em_berufsunfaehigkeit, 500, false, QStringLiteral("über\r8000"));
}

void fill_test() {
    diag_record &d = zeichne::gdaten;
    d.etext = etext_m99999();
    d.titel1 = QStringLiteral("Test mit vielen verschiedenen Farben");
    d.anz_datenreihen = 10;
    d.anz_legend = 10;
    int r = 0;
    for (const char *l : {"rot", "grün", "hellblau", "goldgelb", "dunkelblau", "magenta", "rostrot",
                          "orange", "silber", "braun"})
        d.legend[++r] = QString::fromUtf8(l);
    d.anz_werte = 10;
    for (int i = 1; i <= 10; ++i) {
        d.werte[i].x_wert = Typendef::monat_name[std::size_t(i)];
        for (int k = 1; k <= 10; ++k) d.werte[i].y_wert[k] = std::rand() % 200 + 100;
    }
}

}  // namespace R_fill
