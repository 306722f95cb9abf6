#include "pension/r_param.h"

namespace R_param {

namespace {
Feld<float, 1992, 2016> steig_tabelle() {
    Feld<float, 1992, 2016> t;
    t.fill(-11111.0F);
    t[1992] = 5.1F;
    t[1993] = 4.4F;
    t[2009] = 0.4F;
    t[2016] = 0.5F;
    return t;
}
}  // namespace

// Source: Statistisches Bundesamt, Preisindex für die Lebenshaltung aller
// privaten Haushalte, as published for each year. Given: 1992, 1993, 2009,
// 2016; the other 21 years are not known here.
const Feld<float, 1992, 2016> steig = steig_tabelle();

}  // namespace R_param
