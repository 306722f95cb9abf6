#include "persoenlich_fixtures.h"

#include "pension/r_fill_graph.h"

using Typendef::diag_typ;

class PersoenlichLeer : public PersoenlichTest {};

// The tool fills the personal charts from an empty result, person and
// parameter set: each must still give a chart of its kind.
TEST_F(PersoenlichLeer, every_personal_number_fills_from_the_tools_empty_inputs) {
    const struct {
        int nr;
        diag_typ art;
    } faelle[] = {
        {900, diag_typ::stapelbalken}, {901, diag_typ::stapelbalken}, {902, diag_typ::stapelbalken},
        {903, diag_typ::stapelbalken}, {904, diag_typ::stapelbalken}, {905, diag_typ::linien},
        {906, diag_typ::linien},       {907, diag_typ::stapelbalken}, {920, diag_typ::einbalken},
        {925, diag_typ::einbalken},    {930, diag_typ::stapelbalken}, {996, diag_typ::stapelbalken},
        {997, diag_typ::stapelbalken}, {998, diag_typ::einbalken},    {999, diag_typ::stapelbalken},
    };
    for (bool euro : {false, true}) {
        for (const auto &f : faelle) {
            SCOPED_TRACE(f.nr);
            SCOPED_TRACE(euro);
            er->renten_in_euro_ausgeben = euro;
            zeichne::diagr_typ = f.nr;
            zeichne::init_graph();
            EXPECT_NO_THROW(R_fill::fill_graph(*er));
            zeichne::nach_init();
            EXPECT_EQ(g.art, f.art);
            EXPECT_FALSE(g.titel1.isEmpty());
            EXPECT_FALSE(g.etext.isEmpty());
            EXPECT_GE(g.anz_werte, 0);
            EXPECT_LE(g.anz_werte, Typendef::max_werte);
            erwarte_endlich(g);
        }
    }
    zeichne::diagr_typ = 0;
}
