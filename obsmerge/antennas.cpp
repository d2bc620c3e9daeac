/*
 * Maps antenna names as written in station files to canonical antenna type names through a fixed
 * table of key and canonical pairs. anttab cuts or pads the given name to 20 characters,
 * upper-cases it and looks it up among the keys, which are padded to the same width once, on the
 * first call. A match returns the canonical name of that row padded to 20 characters, and no match
 * returns the normalised input. Only one lookup is made, so a canonical name that is itself a key
 * in another row is not mapped again.
 */
#include "antennas.h"

#include <array>

#include "fixed.h"
#include "listsearch.h"
#include "words.h"

namespace obsmerge {

namespace {

// NANT sizes both the table and the padded key array, and it is the count handed to the lookup.
constexpr int NANT = 136;

struct Antenna {
    // Rows are not sorted ("ZUTRA ..." comes before "GEOD L1/L2"), and "MICROPULSE L1/L2" and
    // "TRCOMP 22020-00" each appear twice with the same canonical name.
    const char* key; // as written in station files, upper case
    // Canonical names may hold blanks, as in "ASH700936A_M SNOW", and are padded to 20 characters
    // on return.
    const char* canon;
};

// Table order matters: a key given twice maps to its first row.
constexpr Antenna antennas[NANT] = {
    {"4000SST L1/L2 GE", "TRM14532.00"},
    {"4000ST L1/L2 GEO", "TRM14532.00"},
    {"AOA D/M+CRB", "AOAD/M_B"},
    {"ASH 700228.A", "ASH700228A"},
    {"ASH 700228.B", "ASH700228B"},
    {"ASH 700228.C", "ASH700228C"},
    {"ASH 700228.D", "ASH700228D"},
    {"ASH 700228.E", "ASH700228E"},
    {"ASH 700700.A", "ASH700700.A"},
    {"ASH 700700.B", "ASH700700.B"},
    {"ASH 700700.C", "ASH700700.C"},
    {"ASH 700718.A", "ASH700718A"},
    {"ASH 700718.A1", "ASH700718A1"},
    {"ASH 700718.B", "ASH700718B"},
    {"ASH 700829.2", "ASH700829.2"},
    {"ASH 700829.3", "ASH700829.3"},
    {"ASH 700829.A", "ASH700829.A"},
    {"ASH 700829.A1", "ASH700829.A1"},
    {"ASH 700936.A", "ASH700936A_M SNOW"},
    {"ASH 700936.A-RD", "ASH700936A_M"},
    {"ASH 700936.B", "ASH700936B_M SNOW"},
    {"ASH 700936.B-RD", "ASH700936B_M"},
    {"ASH 700936.C", "ASH700936C_M SNOW"},
    {"ASH 700936.C-RD", "ASH700936C_M"},
    {"ASH 700936.D", "ASH700936D_M SNOW"},
    {"ASH 700936.D-RD", "ASH700936D_M"},
    {"ASH 700936.E-RD", "ASH700936E_C"},
    {"ASH 701008.01B", "ASH701008.01B"},
    {"ASH 701945.02", "ASH701945.02B"},
    {"ASH 701946.02", "ASH701946.022"},
    {"ASH CK RG 700936", "ASH700936B"},
    {"ASH Z12 700228", "ASH700228E"},
    {"ASH Z12 700829", "ASH700829.A1"},
    {"ASHTECH 700936-B", "ASH700936B"},
    {"ASHTECH CHOKE RI", "ASH700936D_M"},
    {"ASHTECH DM RADOM", "ASH700936D"},
    {"ASHTECH DM W/O R", "ASH700936D_M"},
    {"DM T DMC146.6", "AOAD/M_T"},
    {"ZUTRA FENQUARD A", "ASH700936D"},
    {"ZUTRA FENQUARD B", "AOAD/M_B"},
    {"ZUTRA FENQUARD R", "JPLD/M_R"},
    {"ZUTRA FENQUARD T", "AOAD/M_T"},
    {"ZUTRA FENQUARD-B", "AOAD/M_B"},
    {"ZUTRA FENQUARD-R", "JPLD/M_R"},
    {"ZUTRA FENQUARD-T", "AOAD/M_T"},
    {"ZUTRA-FENQUARD B", "AOAD/M_B"},
    {"ZUTRA-FENQUARD R", "JPLD/M_R"},
    {"ZUTRA-FENQUARD T", "AOAD/M_T"},
    {"GEOD L1/L2", "TRM22020.00"},
    {"GEODETIC L1/L2 A", "ASH700228E"},
    {"JAV LEGANT", "JPSLEGANT_E"},
    {"JPL D/M+CRR", "JPLD/M_R"},
    {"JPL D/M+CRT", "AOAD/M_T"},
    {"JPSLEGANT_E", "JPSLEGANT_E"},
    {"JPSREGANT_DD_E", "JPSREGANT_DD_E"},
    {"JPSREGANT_SD_E", "JPSREGANT_SD_E"},
    {"LEI AT202", "LEIAT202-GP"},
    {"LEI AT302", "LEIAT302-GP"},
    {"LEI AT303+RD", "LEIAT303 LEIC"},
    {"LEI AT303-RD", "LEIAT303"},
    {"LEI AT504+CR", "LEIAT504"},
    {"LEI SR299.I", "LEISR299_INT"},
    {"LEI SR299.X+GP", "LEIAT202+GP"},
    {"LEI SR299.X-GP", "LEIAT202-GP"},
    {"LEI SR399", "LEISR399_INT"},
    {"LEI SR399.I", "LEISR399_INT"},
    {"LEI SR399.X+GP", "LEIAT303+GP"},
    {"LEI SR399.X-GP", "LEIAT303-GP"},
    {"LEIAT502", "LEIAT502"},
    {"LEICA SR-299", "LEISR299_INT"},
    {"LEICA SR299", "LEISR299_INT"},
    {"LEICA SR299E", "LEISR202-GP"},
    {"MAC 4647942", "MAC4647942"},
    {"MICROPULSE L1/L2", "TRM33429.00+GP"},
    {"MICROPULSE L1/L2", "TRM33429.00+GP"},
    {"NOV 501", "NOV501"},
    {"NOV 501+CR", "NOV501+CR"},
    {"NOV 502", "NOV502"},
    {"NOV 502+CR", "NOV502+CR"},
    {"NOV 531", "NOV531"},
    {"NOV 531+CR", "NOV531+CR"},
    {"ROGUE ZUTRA FENQ", "AOAD/M_B"},
    {"SEN 67157514", "SEN67157514"},
    {"SEN 67157514+CR", "SEN67157514+CR"},
    {"SEN 67157549", "SEN67157549"},
    {"SEN 67157549+CR", "SEN67157549+CR"},
    {"SEN 67157596", "SEN67157596"},
    {"SEN 67157596+CR", "SEN67157596+CR"},
    {"SPP 571908273+RD", "SPP571908273 SPKE"},
    {"SPP 571908273-RD", "SPP571908273"},
    {"TOP 72110", "TOP72210"},
    {"TR GEOD L1/L2", "TRM22020.00"},
    {"TR4000ST14532-00", "TRM14532.00"},
    {"TRCOMP 22020-00", "TRM22020.00+GP"},
    {"TRCOMP 22020-00", "TRM22020.00+GP"},
    {"TRIMBLE 4000ST L", "TRM14532.00"},
    {"TRIMBLE 4000ST P", "TRM14532.00"},
    {"TRIMBLE MODEL 14", "TRM14532.00"},
    {"TRM 14532.00", "TRM14532.00"},
    {"TRM 14532.10", "TRM14532.10"},
    {"TRM 22020.00", "TRM22020.00+GP"},
    {"TRM 22020.00-GP", "TRM22020.00-GP"},
    {"TRM 23903.00", "TRM23903.00"},
    {"TRM 27947.00+GP", "TRM27947.00+GP"},
    {"TRM 27947.00-GP", "TRM27947.00-GP"},
    {"TRM 29659.00", "TRM29659.00"},
    {"TRM 33429.00", "TRM33429.00+GP"},
    {"TRM 33429.20", "TRM33429.20+GP"},
    {"TRM 4800", "TRM4800"},
    {"ASH701941.021", "ASH701941.1"},
    {"ASH701941.022", "ASH701941.2"},
    {"ASH701945.02B", "ASH701945B_M"},
    {"ASH701946.022", "ASH701946.2"},
    {"ASH701975.01", "ASH701975.01A"},
    {"ASH701975.01+GP", "ASH701975.01A+GP"},
    {"TOP_CR3_GGD", "TPS_CR3_GGD"},
    {"TOP_CR3_GGD    CONE", "TPS_CR3_GGD    CONE"},
    {"TOP_HIPER_GD", "TPS_HIPER_GD"},
    {"TOP_LEGANT_G", "TPS_LEGANT_G"},
    {"TOP_LEGANT3_UHF", "TPS_LEGANT3_UHF"},
    {"TOP_CR4", "TPS_CR4"},
    {"TOP_CR4        CONE", "TPS_CR4        CONE"},
    {"JPLD/M_R", "AOAD/M_R"},
    {"JPSODYSSEY", "JPSODYSSEY_I"},
    {"NOV702", "NOV702_2.02"},
    {"TPS_CR3_GGD", "TPSCR3_GGD"},
    {"TPS_CR3_GGD    CONE", "TPSCR3_GGD     CONE"},
    {"TPS_CR4", "TPSCR4"},
    {"TPS_CR4        CONE", "TPSCR4         CONE"},
    {"TPS_HIPER_GD", "TPSHIPER_GD"},
    {"TPS_HIPER_GGD", "TPSHIPER_GGD"},
    {"TPS_LEGANT_G", "TPSLEGANT_G"},
    {"TPS_LEGANT3_UHF", "TPSLEGANT3_UHF"},
    {"TPS_LEGANT2", "TPSLEGANT2"},
    {"TPS_ODYSSEY", "TPSODYSSEY_I"},
    {"TPS_PG_A1", "TPSPG_A1"},
};

} // namespace

std::string anttab(std::string_view name) {
    // Built once on the first call; padding every key to 20 characters lets each key compare with
    // the padded input at full width.
    static std::array<std::string, NANT> keys = [] {
        std::array<std::string, NANT> k;
        for (int i = 0; i < NANT; ++i)
            k[std::size_t(i)] = geodesy::fixed(antennas[i].key, 20);
        return k;
    }();
    // Longer names are cut and shorter ones padded: "lei at202" becomes "LEI AT202" plus 11 blanks
    // after ucase and matches the row that gives "LEIAT202-GP".
    std::string work = geodesy::fixed(name, 20);
    geodesy::ucase(work, 20);
    int n = NANT;
    const int row = geodesy::absqc(work, 0, n, keys, NANT);
    // The row from absqc counts from 1, so a positive value selects antennas[row - 1]. For
    // example, "JPL D/M+CRR" yields "JPLD/M_R", which is not looked up again even though it is a
    // key itself.
    if (row > 0)
        return geodesy::fixed(antennas[row - 1].canon, 20);
    // An unknown name still comes back upper-cased and padded: "abc" becomes "ABC" followed by 17
    // blanks.
    return work;
}

} // namespace obsmerge
