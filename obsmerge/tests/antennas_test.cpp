// Antenna names of station files to canonical antenna types.
#include <gtest/gtest.h>

#include "antennas.h"
#include "fixed.h"

using obsmerge::anttab;

TEST(Anttab, MapsNamesToCanonicalTypes) {
    struct Case {
        const char* name;
        const char* canon;
    } cases[] = {
        {"ash 700936.b", "ASH700936B_M SNOW"}, // case does not matter
        {"ASH 700936.B", "ASH700936B_M SNOW"},
        {"4000SST L1/L2 GE", "TRM14532.00"}, // a key cut after 16 characters
        {"ASHTECH CHOKE RI", "ASH700936D_M"},
        {"AOA D/M+CRB", "AOAD/M_B"},
        {"ROGUE ZUTRA FENQ", "AOAD/M_B"},
        {"TOP 72110", "TOP72210"},
        {"TPS_PG_A1", "TPSPG_A1"}, // last row
        // keys given twice take their first row
        {"MICROPULSE L1/L2", "TRM33429.00+GP"},
        {"TRCOMP 22020-00", "TRM22020.00+GP"},
        // canonical names that are keys of their own
        {"JPSLEGANT_E", "JPSLEGANT_E"},
        {"JPSREGANT_DD_E", "JPSREGANT_DD_E"},
        {"JPSREGANT_SD_E", "JPSREGANT_SD_E"},
        {"LEIAT502", "LEIAT502"},
        {"JPLD/M_R", "AOAD/M_R"}, // and maps on
        {"TPS_CR4", "TPSCR4"},
        // blanks inside keys and canonical names
        {"TOP_CR3_GGD    CONE", "TPS_CR3_GGD    CONE"},
        {"tps_cr3_ggd    cone", "TPSCR3_GGD     CONE"},
        {"TPS_CR4        CONE", "TPSCR4         CONE"},
        {"TPS_CR4        CONE  and more", "TPSCR4         CONE"}, // cut to 20: a key
        // not in the table: the name upper-cased
        {"NULL", "NULL"},
        {"TRM59800.00     SCIT", "TRM59800.00     SCIT"},
        {"trm29659.00", "TRM29659.00"},
        {" ASH 700936.B", " ASH 700936.B"},               // leading blank
        {"ASHTECH CHOKE RING", "ASHTECH CHOKE RING"},     // a 16-character key goes on
        {"TOP_CR3_GGD    CONEX", "TOP_CR3_GGD    CONEX"}, // 20 characters, no key
        {"aoad/m_t dutd, 1993", "AOAD/M_T DUTD, 1993"},   // only letters change
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = anttab(c.name);
        EXPECT_EQ(got, geodesy::fixed(c.canon, 20));
    }
}

TEST(Anttab, LeavesItsArgumentAlone) {
    const std::string name = "lei at504+cr";
    EXPECT_EQ(anttab(name), geodesy::fixed("LEIAT504", 20));
    EXPECT_EQ(name, "lei at504+cr");
}
