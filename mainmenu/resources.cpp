/*
 * Builds the program module's resources in code: the main dialog template, the menu bar template
 * with each item's starting state, and a 32 by 32 icon drawn from distance tests. ProgramModule
 * registers them under the names that mainmenu.cpp loads, doing so once on first use.
 */
#include "resources.h"

#include <cmath>

namespace mainmenu {

namespace {

WDialogTemplate mainDialog() {
    WDialogTemplate d;
    d.caption = "ZEPH-NT";
    d.font = "8.MS Sans Serif";
    d.x = 9;
    d.y = 138;
    d.cx = 316;
    d.cy = 109;
    d.visible = true;
    return d;
}

// Items whose step needs earlier work start grayed, and ChooseDirectoryClick enables them as it
// finds each step done; Run starts disabled.
constexpr auto E = WMenuState::Enabled;
constexpr auto G = WMenuState::Grayed;
constexpr auto D = WMenuState::Disabled;

// A popup whose items are separated from each other.
WMenuTemplateEntry popup(const char* text, std::initializer_list<WMenuTemplateItem> items) {
    WMenuTemplateEntry entry{text, true, 0, E, {}};
    for (const WMenuTemplateItem& item : items) {
        // Puts a separator entry before every item but the first, so five items give nine entries.
        if (!entry.items.empty())
            entry.items.push_back({0, "", E});
        entry.items.push_back(item);
    }
    return entry;
}

WMenuTemplate mainMenu() {
    WMenuTemplate m;
    // This order fixes the top-level positions passed to GetPopup in mainmenu.cpp: popups sit at
    // 0, 1, 2, 4, 5 and 7, while Run (3) and Exit (6) are plain items.
    m.entries = {
        popup("Input &Files", {{ID_ChooseOutputDirectory, "&Choose Output Directory", E},
                               {ID_BroadcastEphemeris, "&Broadcast Ephemeris", G},
                               {ID_ObservationFiles, "&Observation Files", G},
                               {ID_PreciseEphemeris, "&Precise Ephemeris", G},
                               {ID_InputFileSummary, "Input File Summary", G}}),
        popup("Station &Information", {{ID_EditPOMFileInformation, "Edit &POM File Information", G},
                                       {ID_POMFileSummary, "POM File &Summary", G}}),
        popup("&Setup Options",
              {{ID_MergeRINEXFiles, "&Merge RINEX Files", G},
               {ID_TripleDifferenceSolution, "&Triple Difference Solution", G},
               {ID_ReferenceStationsSatellites, "&Reference Stations/Satellites", G},
               {ID_CycleSlipEditing, "&Cycle Slip Editing", G},
               {ID_BaselineProcessing, "&Baseline Processing", G}}),
        WMenuTemplateEntry{"&Run", false, ID_Run, D, {}},
        popup("&View Output", {{ID_Viewafile, "&View a file", E},
                               {ID_StartthePLOTprogram, "Start the &PLOT program", E}}),
        popup("&Utilities", {{ID_TAMBRELL, "&TAMBRELL", E},
                             {ID_TEXTEDITOR, "&TEXT EDITOR", E},
                             {ID_POINT, "&POINT", E},
                             {ID_QUORVAT, "QUORVA&T", E},
                             {ID_CORVASK, "COR&VASK", E}}),
        WMenuTemplateEntry{"&Exit", false, ID_Exit, E, {}},
        popup("&Help", {{ID_HelpwithusingZEPHNT, "Help with using &ZEPH-NT", E},
                        {ID_AboutZEPHNT, "&About ZEPH-NT", E}}),
    };
    return m;
}

// A globe: blue disc, green land band, white rim, on a transparent ground.
WIconTemplate mainIcon() {
    WIconTemplate icon;
    icon.size = 32;
    icon.palette = {0x00000000, 0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080,
                    0xff800080, 0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00,
                    0xffffff00, 0xff0000ff, 0xffff00ff, 0xffffffff};
    for (int y = 0; y < 32; ++y) {
        std::string row(32, '0');
        for (int x = 0; x < 32; ++x) {
            // Distance of the pixel from the icon's centre; for example, x = 0 and y = 15 give
            // 15.5, which falls outside both tests, so that pixel keeps '0'.
            double r = std::hypot(x - 15.5, y - 15.5);
            if (r < 13.5)
                row[x] = std::abs((x - y) / 2 + 2 * std::sin(x / 4.0)) < 3 ? '3' : 'd';
            else if (r < 15)
                row[x] = 'f';
        }
        icon.rows.push_back(row);
    }
    return icon;
}

} // namespace

WModule& ProgramModule() {
    // A function-local static, so the resources are built once, on the first call.
    static WModule module = [] {
        WModule m;
        m.AddDialog("ID_mainmenu", mainDialog());
        m.AddMenu("ID_mainmenu_menu_1", mainMenu());
        m.AddIcon(ID_mainmenu_icon, mainIcon());
        return m;
    }();
    return module;
}

} // namespace mainmenu
