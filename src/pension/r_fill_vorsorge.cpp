#include "chart/zeichne.h"
#include "foundation/string_f.h"
#include "pension/r_defs.h"
#include "pension/r_defs2.h"
#include "pension/r_fill.h"
#include "pension/r_fill_hlp.h"

#include <algorithm>
#include <climits>
#include <cmath>

// The provision charts 920, 925 and 930: the host prepares their rows as
// amounts; 920 and 925 show them in percent of the need.
namespace R_fill {

using R_defs2::ergebnis_record;
using String_f::tausender;
using String_f::trim;
using Typendef::diag_gruppe;
using Typendef::diag_record;

namespace {

const QChar nbsp(0x00A0);

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Nearest integer, a half to the even neighbour; clipped to what tausender takes.
int nint(long double x) {
    const long double r = std::nearbyintl(x);
    if (!(r > INT_MIN)) return INT_MIN;
    if (!(r < INT_MAX)) return INT_MAX;
    return int(r);
}

QString betrag(long double x) { return tausender(nint(x)); }

void gruppe(diag_record &g, int i, long double yvon, long double ybis, const QString &beschr) {
    diag_gruppe &gr = g.gruppe[i];
    gr.von = -1;
    gr.yvon = yvon;
    gr.ybis = ybis;
    gr.beschr = beschr;
    g.anz_gruppen = std::max(g.anz_gruppen, i);
}

struct summen {
    long double sum = 0, neg = 0, pos = 0;
    int anz_neg = 0, anz_pos = 0;
};

// Rows in percent of the need. A label beginning with "<" marks a row that is
// shown but not counted. Without a need no row can be expressed in percent:
// none is taken over.
summen in_prozent(diag_record &g, const diag_record &q) {
    summen su;
    if (q.vorgabe_100prozent == 0) return su;
    g.werte = q.werte;
    g.anz_werte = q.n_werte();
    for (int n = 1; n <= g.n_werte(); ++n) {
        auto &z = g.werte[n];
        const long double r = z.y_wert[1] / g.vorgabe_100prozent * 100;
        z.y_wert[1] = r;
        if (z.x_wert.startsWith(QLatin1Char('<'))) {
            z.x_wert.remove(0, 1);
            continue;
        }
        su.sum += r;
        if (r < 0) {
            su.neg += r;
            ++su.anz_neg;
        } else {
            su.pos += r;
            ++su.anz_pos;
        }
    }
    return su;
}

}  // namespace

void fill920(ergebnis_record &er) {
    diag_record &g = zeichne::gdaten;
    const auto &p = R_defs::person;
    const diag_record &q = R_defs::va_av_bei_beginn;
    g.vorgabe_100prozent = q.vorgabe_100prozent;
    g.titel2 = q.titel2;
    g.titel1 = person_titel(s("Monatliche Altersversorgung für "));
    const bool bedarf_bekannt = g.vorgabe_100prozent != 0;
    long double sum = in_prozent(g, q).sum;
    String_f::runde(sum, 2);
    const QString w = er.renten_in_euro_ausgeben ? s("€ ") : s("DM ");

    QString etext =
        s("Das Dia$gramm stellt Ihre Ver$sor$gungs$si$tua$tion bei Be$ginn der "
          "Al$ters$ren$te dar.#");
    QString kommentar;
    if (p.av_angestrebt > 0) {
        const QString a =
            betrag(R_defs2::dm_euro_2(p.av_angestrebt, true, er.renten_in_euro_ausgeben));
        etext += s("Das von Ih$nen an$ge$streb$te Ver$sor$gungs$ni$veau be$trägt ") + a + nbsp +
                 trim(w) + QLatin1Char('.');
        kommentar = s("100 % = angestrebtes Versorgungsniveau (") + a + QLatin1Char(' ') + w;
    } else {
        const QString a =
            betrag(R_defs2::dm_euro_2(p.av_derzeit, true, er.renten_in_euro_ausgeben));
        etext += s("Ihr der$zei$ti$ges Net$to$ein$kom$men be$trägt ") + a + nbsp + trim(w) +
                 QLatin1Char('.');
        kommentar = s("100 % = monatliches Nettoeinkommen (") + a + QLatin1Char(' ') + w;
    }
    // The need shows in the bracket whether or not prices rise.
    const QString v = betrag(g.vorgabe_100prozent);
    if (p.preissteigerung == 0) {
        kommentar += QLatin1Char(')');
    } else {
        const QString pr = trim(String_f::komma_2(p.preissteigerung, 5));
        etext += s(" Auf$grund der an$ge$nom$me$nen Preis$stei$ge$rung von ") + pr +
                 s("% pro Jahr er$höht sich der Mo$nats$be$darf ") +
                 s("bis zum Ren$ten$be$ginn auf ") + v + nbsp + trim(w) + QLatin1Char('.');
        kommentar += s(" + ") + pr + s("% /Jahr = ") + v + QLatin1Char(' ') + w + QLatin1Char(')');
    }
    etext += QLatin1Char('#');
    gruppe(g, 1, 0, 100, s("Bedarf ") + v + QLatin1Char(' ') + w);
    if (bedarf_bekannt && sum < 100) {
        const long double e = sum * g.vorgabe_100prozent / 100;
        gruppe(g, 1, 0, sum, s("Einkünfte ") + betrag(e) + QLatin1Char(' ') + w);
        gruppe(g, 2, sum, 100,
               s("Versorgungslücke ") + betrag(g.vorgabe_100prozent - e) + QLatin1Char(' ') + w);
        etext +=
            s("Ihre mo$nat$li$chen Ein$künf$te rei$chen nicht aus, um den Be$darf zu decken. ") +
            s("Es be$steht ei$ne Ver$sor$gungs$lücke.");
    } else {
        etext += s("Ihre mo$nat$li$chen Ein$künf$te rei$chen aus, um den Be$darf zu decken. ") +
                 s("Es be$steht kei$ne Ver$sor$gungs$lü$cke.");
    }
    g.etext = etext;
    g.kommentar = kommentar;
}

void fill925(ergebnis_record &er) {
    diag_record &g = zeichne::gdaten;
    const auto &p = R_defs::person;
    const diag_record &q = R_defs::va_kapitalbedarf;
    g.vorgabe_100prozent = q.vorgabe_100prozent;
    const long double bedarf = g.vorgabe_100prozent;
    const QString w = er.renten_in_euro_ausgeben ? s("€") : s("DM");
    g.titel1 = person_titel(s("Kapitalbedarf für "));
    g.titel2 = s("(zur Deckung der monatlichen Versorgungslücke der Altersversorgung)");

    QString etext =
        s("Das Dia$gramm stellt dar, wel$ches Ka$pi$tal bei Al$ters$ren$ten$be$ginn "
          "er$for$der$lich ist, um die Ver$sor$gungs$lücke (s. Dia$gramm 'Ent$wick$lung der "
          "Al$ters$ver$sor$gung') zu schließen.#Ge$mäß Ih$rer An$ga$be un$ter 'Ver$zehr des "
          "er$for$der$li$chen Ver$sor$gungs$ka$pi$tals' wird die ge$sam$te Ver$sor$gungs$lücke "
          "als Sum$me der mo$nat$li$chen Lücken über ei$nen Zeit$raum von ") +
        QString::number(p.verzehr_av) + s(" Jah$ren er$mit$telt.#");
    const QString rendite = trim(String_f::komma_2(p.zinsgewinn_av, 5));
    if (p.zinsgewinn_av > 0)
        etext += s("Für ein ab Aus$zah$lung (Al$ters$ren$ten$be$ginn) ver$füg$ba$res Ka$pi$tal ") +
                 s("ha$ben Sie ei$ne Ren$di$te von ") + rendite + s("% ") +
                 s("un$ter$stellt. So$mit ste$hen Ein$nah$men zur Ver$fü$gung, wel$che ") +
                 s("die mo$nat$li$che Lücke min$dern und da$durch das er$for$der$li$che Ka$pi$tal "
                   "sen$ken.#");

    const summen su = in_prozent(g, q);
    const long double sum = su.sum, neg = su.neg, pos = su.pos;
    long double dl = 0;

    const QString v = betrag(bedarf);
    const QString rs =
        p.zinsgewinn_av > 0 ? s(" bei ") + rendite + s("% Rendite nach Auszahlung") : QString();
    g.kommentar = s("100 % = Kapitalbedarf zur Deckung der monatlichen Versorgungslücke (") + v +
                  QLatin1Char(' ') + w + rs + QLatin1Char(')');

    const auto amount = [bedarf](long double x) { return betrag(x * bedarf / 100); };
    const auto mit_w = [&w](const QString &t) { return t + QLatin1Char(' ') + w; };
    const auto luecke = [&] { return mit_w(s("Deckungslücke ") + betrag(dl)); };
    if (neg == 0) {
        gruppe(g, 1, 0, 100, mit_w(s("erforderliches Gesamtkapital ") + v));
        if (bedarf != 0 && sum < 100) {
            dl = bedarf - sum * bedarf / 100;
            gruppe(g, 1, 0, sum, mit_w(s("Vermögen ") + amount(sum)));
            gruppe(g, 2, sum, 100, luecke());
        }
    } else if (pos == 0) {
        dl = (std::fabs(neg) + 100) * bedarf / 100;
        gruppe(g, 1, neg, 100, luecke());
    } else if (pos >= std::fabs(neg)) {
        gruppe(g, 1, neg, 0, mit_w(s("Schulden ") + amount(neg)));
        gruppe(g, 2, 0, std::fabs(neg),
               mit_w(s("Vermögen (zur Schuldendeckung) ") + amount(std::fabs(neg))));
        gruppe(g, 3, std::fabs(neg), pos,
               mit_w(s("Vermögen (Saldo) ") + amount(pos - std::fabs(neg))));
        if (sum < 100) {
            dl = (100 - sum) * bedarf / 100;
            gruppe(g, 4, pos, 100 - sum + pos, luecke());
        }
    } else {
        // Asset rows first, debt rows after them, each part in its order.
        auto *erste = g.werte.begin();
        const int gezaehlt = std::min(su.anz_neg + su.anz_pos, g.n_werte());
        std::rotate(erste, erste + std::min(su.anz_neg, gezaehlt), erste + gezaehlt);
        dl = (100 - sum) * bedarf / 100;
        gruppe(g, 1, neg, neg + pos, mit_w(s("Vermögen ") + amount(pos)));
        gruppe(g, 2, neg + pos, 2 * pos + neg,
               mit_w(s("Schulden (ausgeglichen durch Vermögen) ") + amount(-pos)));
        gruppe(g, 3, 2 * pos + neg, 2 * pos + neg + 100 - sum, luecke());
    }

    etext += s("Der Ka$pi$tal$be$darf be$trägt ") + v + nbsp + w;
    if (dl <= 0)
        etext += s(" und ist durch Ihr Ver$mö$gen ge$deckt. ") +
                 s("Zu$sätz$li$ches Ka$pi$tal ist so$mit nicht er$for$der$lich.");
    else
        etext += s(", wel$cher un$ter Be$rück$sich$ti$gung ") + s("Ih$res Ver$mö$gens") +
                 (neg != 0 ? s(" und Ih$rer Schul$den") : QString()) + s(" zu ") +
                 s("ei$ner Deckungs$lücke von ") + betrag(dl) + nbsp + w + s(" führt.");
    g.etext = etext;
    for (int i = 1; i <= g.n_gruppen(); ++i) g.gruppe[i].beschr += QLatin1Char(' ');
}

void fill930(ergebnis_record &er) {
    (void)er;
    diag_record &g = zeichne::gdaten;
    const auto &p = R_defs::person;
    const diag_record &q = R_defs::va_av_ab_beginn;
    g.werte = q.werte;
    g.anz_werte = q.n_werte();
    g.vorgabe_100prozent = q.vorgabe_100prozent;
    g.luecke_insgesamt = q.luecke_insgesamt;
    g.titel2 = q.titel2;
    g.titel1 = person_titel(s("Entwicklung der Altersversorgung von "));

    const QString jahre = QString::number(p.verzehr_av);
    QString etext =
        s("Das Dia$gramm stellt die Ent$wick$lung Ih$rer Ver$sor$gungs$si$tua$tion im Mo$nat ab "
          "Al$ters$ren$ten$be$ginn und je$weils ein Jahr spä$ter dar. Ent$spre$chend Ih$rer "
          "An$ga$be zum Ver$zehr des er$for$der$li$chen Ver$sor$gungs$ka$pi$tals wird ein "
          "Zeit$raum von ") +
        jahre + s(" Jah$ren ge$zeigt.#");
    // Without rows there is no gap to speak of.
    if (g.anz_werte > 0) {
        const long double g1 = g.werte[1].y_wert[9];
        const long double gn = g.werte[g.anz_werte].y_wert[9];
        const QString luecke =
            s("Die bei Al$ters$ren$ten$be$ginn be$ste$hen$de mo$nat$li$che Ver$sor$gungs$lücke ");
        if (g1 > 0 && gn == 0) {
            int n = 1;
            while (g.werte[n].y_wert[9] != 0) ++n;
            etext += luecke + s("wird nach ") + QString::number(n) +
                     s(" Jah$ren ge$schlos$sen. Die 'Über$ver$sor$gung' ab dem ") +
                     QString::number(n + 1) + s(". Jahr kann die Lücken der Vor$jah$re ") +
                     (g.luecke_insgesamt ? s("je$doch nicht aus$glei$chen.") : s("aus$glei$chen"));
        } else if (gn == g1) {
            etext += luecke + s("ist nach ") + jahre + s(" Jah$ren un$ver$än$dert.");
        } else if (gn < g1) {
            etext +=
                luecke + s("ver$rin$gert sich in den be$trach$te$ten ") + jahre + s(" Jah$ren.");
        } else {
            etext +=
                luecke + s("ver$größert sich in den be$trach$te$ten ") + jahre + s(" Jah$ren.");
        }
    }
    if (g.luecke_insgesamt)
        etext +=
            s(" Ins$ge$samt be$steht da$her Ka$pi$tal$be$darf, um die Ver$sor$gungs$lücke "
              "aus$zu$glei$chen.");
    g.etext = etext;
    // The title names both lines of the row labels already; it gets no unit
    // appended, whatever the labels hold.
    g.x_titel = s("Rentenbeginn (oben) / Lebensalter bei Rentenbeginn in Jahren + Monaten (unten)");
    g.anz_datenreihen = 9;
    g.anz_legend = 9;
    for (int i = 1; i <= 9; ++i) g.legend[i].clear();
    g.legend[1] = s("Altersrente");
    g.legend[2] = s("betriebliche Zusatzversorgungen");
    g.legend[5] = s("sonstige monatliche Absicherungen");
    g.legend[9] = s("Versorgungslücke");
}

}  // namespace R_fill
