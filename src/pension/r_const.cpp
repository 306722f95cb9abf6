#include "pension/r_const.h"

namespace R_const {

namespace {
Feld<long double, 1947, 1959> saarkurs_tabelle() {
    Feld<long double, 1947, 1959> t;
    const long double werte[] = {0.0143L, 0.0143L, 0.0147L, 0.0148L, 0.0127L, 0.0113L, 0.0112L,
                                 0.0113L, 0.0113L, 0.0108L, 0.0103L, 0.0093L, 0.0091L};
    int jahr = t.low;
    for (long double w : werte) t[jahr++] = w;
    return t;
}
}  // namespace

const Feld<long double, 1947, 1959> saarkurs = saarkurs_tabelle();

}  // namespace R_const
