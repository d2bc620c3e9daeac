/*
 * Drives the output-directory choice through the main form and checks what it leaves behind. That
 * covers data.dir and the working directory, job values read from default.txt in the program
 * directory or from kolvane.big in the chosen one, and the excluded satellites kept with the box
 * naming those left out. It also covers the steps enabled and checked by files found there, the
 * rename prompts for older baseline files, and the stops on a missing default.txt, a bad antenna
 * file or an unwritable data.dir. Many cases round-trip: choose, click Input File Summary to write
 * kolvane.big, then choose again and expect the same job with no box. WTestSeam answers dialogs
 * from queues and records each box shown, so ClearShown comes before any choice whose boxes are
 * checked.
 */
#include "mainform_fixture.h"

using namespace mainmenu;

namespace {

// A fresh job's database and start/stop lines are 78 blanks, and a summary writes them back as the
// first two lines of kolvane.big.
const std::string blanks78(78, ' ');
// Style expected of the box reporting that the antenna file cannot be opened.
constexpr unsigned kindB = WMBOk | WMBIconInformation | WMBTaskModal | WMBSetForeground;

} // namespace

// out holds no kolvane.big here, so every job value comes from default.txt.
TEST_F(MainFormTest, FreshDirectoryTakesTheDefaultsAndEnablesTheInputItems) {
    chooseDirectory(out);
    // DataDirectory carries a trailing slash, and data.dir holds that same text followed by one
    // newline.
    EXPECT_EQ(form->DataDirectory.str(), out.string() + "/");
    EXPECT_EQ(slurp(out / "data.dir"), out.string() + "/\n");
    EXPECT_EQ(fs::current_path(), out);
    EXPECT_EQ(form->DatabaseLine.str(), blanks78);
    EXPECT_EQ(form->StartStopLine.str(), blanks78);
    // default.txt of the installation: 30 s, 15 degrees, flags 1 0 1 1 1 1 1, none excluded.
    EXPECT_EQ(form->Interval, 30);
    EXPECT_EQ(form->ElevationCutoff, 15);
    EXPECT_EQ(std::vector<int>(form->PlotFlags, form->PlotFlags + 7), Ids({1, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(form->ExcludedCount, 0);
    EXPECT_EQ(form->ObservationCount, 0);
    // The observation list keeps 200 slots even when the count read is 0.
    EXPECT_EQ(form->ObservationFiles.GetCount(), 200);
    // No observation files, so none lacks its station file: 1011 is checked.
    EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
    EXPECT_EQ(grayedItems(), Ids({1013, 1015, 1017, 1019, 1021, 1023, 1024}));
    EXPECT_TRUE(boxCaptions().empty());
}

TEST_F(MainFormTest, DefaultsListExcludedSatellitesOnePerLine) {
    write(program / "default.txt", "head\nhead\n  7.5 10 \n 0 1 0 1 0 1 0\n  2\n 13 x\n  31\n"
                                   "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n");
    chooseDirectory(out);
    // An interval of 7.5 is kept as written, not cut to a whole number.
    EXPECT_EQ(form->Interval, 7.5);
    EXPECT_EQ(form->ElevationCutoff, 10);
    EXPECT_EQ(std::vector<int>(form->PlotFlags, form->PlotFlags + 7), Ids({0, 1, 0, 1, 0, 1, 0}));
    ASSERT_EQ(form->ExcludedCount, 2);
    EXPECT_EQ(form->ExcludedSatellites[0], 13);
    EXPECT_EQ(form->ExcludedSatellites[1], 31);
    EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
}

namespace {

// One default.txt or kolvane.big, and the kept satellites and box it should yield.
struct UnheldCase {
    const char* name;
    std::string defaults, big; // default.txt, and kolvane.big when not empty
    Ids held;
    std::string box; // the text of the box, empty for none
};

// Each number from first to last, each followed by the separator: numbered(1, 3, " ") gives "1 2 3
// ", and first above last gives an empty string.
std::string numbered(int first, int last, const char* separator) {
    std::string text;
    for (int s = first; s <= last; ++s)
        text += std::to_string(s) + separator;
    return text;
}

} // namespace

// The job holds 36 excluded satellites: those named beyond them are left out, and the user
// is told which, since kolvane will not read them from the summary's file.
TEST_F(MainFormTest, ExcludedSatellitesBeyondThoseTheJobHoldsAreNamed) {
    // The marker with the thirteen blank lines after it, then the antenna name that closes each
    // default.txt below.
    const std::string qx = "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n";
    const std::string flags = " 1 0 1 1 1 1 1\n";
    const std::string job = "db\n\n30 15 2 0 1 1 ";
    const std::string files = "\n/o/a.21o\n/o/b.21o\n/n/b.21n\n\n1 1 1 1 1 1 1\n";
    const UnheldCase cases[] = {
        {"36 in default.txt", "a\nb\n30 15\n" + flags + "36\n" + numbered(1, 36, "\n") + qx, "",
         satellites(1, 36), ""},
        {"38 in default.txt", "a\nb\n30 15\n" + flags + "38\n" + numbered(1, 38, "\n") + qx, "",
         satellites(1, 36),
         "38 excluded satellites are named in " + program.string() +
             "/default.txt, the job holds 36: kolvane will not read 37 38."},
        {"36 in kolvane.big", "", job + "36 " + numbered(1, 36, " ") + files, satellites(1, 36),
         ""},
        {"40 in kolvane.big", "", job + "40 " + numbered(1, 40, " ") + files, satellites(1, 36),
         "40 excluded satellites are named in " + out.string() +
             "/kolvane.big, the job holds 36: kolvane will not read 37 38 39 40."},
        // Entries that are not satellites do not count towards the 36: one box names both.
        {"38 and two others in default.txt",
         "a\nb\n30 15\n" + flags + "40\n" + numbered(1, 20, "\n") + "G07\n" +
             numbered(21, 37, "\n") + "0\n38\n" + qx,
         "", satellites(1, 36),
         program.string() +
             "/default.txt names excluded satellites that are not satellite numbers from 1 to "
             "72, the job leaves them out: G07 0.\n38 excluded satellites are named in " +
             program.string() + "/default.txt, the job holds 36: kolvane will not read 37 38."},
        {"40 and one other in kolvane.big", "", job + "41 99 " + numbered(1, 40, " ") + files,
         satellites(1, 36),
         out.string() +
             "/kolvane.big names excluded satellites that are not satellite numbers from 1 to "
             "72, the job leaves them out: 99.\n40 excluded satellites are named in " +
             out.string() + "/kolvane.big, the job holds 36: kolvane will not read 37 38 39 40."},
        // The antenna line stands within the excluded satellites, which end the file.
        {"default.txt ending before its count",
         "C::QX\n\n30 15\n" + flags + "12\n" + numbered(3, 11, "\n") + "igs05.atx\n", "",
         satellites(3, 11),
         program.string() +
             "/default.txt names excluded satellites that are not satellite numbers from 1 to "
             "72, the job leaves them out: igs05.atx.\n" +
             program.string() +
             "/default.txt gives 12 as the count of excluded satellites and names 10 of them."},
        {"count above the satellites of kolvane.big",
         "",
         job + "3 5 7" + files,
         {5, 7},
         out.string() +
             "/kolvane.big gives 3 as the count of excluded satellites and names 2 of them."},
        {"satellites after the count of kolvane.big",
         "",
         job + "2 5 7 9 x" + files,
         {5, 7},
         out.string() +
             "/kolvane.big holds excluded satellites beyond its count of 2, the job leaves "
             "them out: 9 x."},
        {"a negative count of kolvane.big",
         "",
         job + "-1 5" + files,
         {},
         out.string() +
             "/kolvane.big gives -1 as the count of excluded satellites, not a whole number of "
             "0 or more: the job takes it as 0.\n" +
             out.string() +
             "/kolvane.big holds excluded satellites beyond its count of -1, the job leaves "
             "them out: 5."},
        {"a satellite after column 132 of kolvane.big",
         "",
         job + "3 5 7" + std::string(113, ' ') + "9" + files,
         {5, 7},
         out.string() +
             "/kolvane.big gives 3 as the count of excluded satellites and names 3 of them, of "
             "which kolvane reads 2: it reads only entries that end before column 132 of line "
             "3, not 9."},
    };
    for (const UnheldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing kolvane.big each round keeps one case's file from being read by the next.
        fs::remove(out / "kolvane.big");
        // default.txt is rewritten only when a case gives one, so kolvane.big cases run with the
        // previous case's default.txt still in place. "36 in kolvane.big" follows a default.txt
        // naming 38, yet its box stays empty: when kolvane.big is present, its list is the one
        // taken.
        if (!c.defaults.empty())
            write(program / "default.txt", c.defaults);
        if (!c.big.empty())
            write(out / "kolvane.big", c.big);
        // Clears boxes of earlier rounds so expectExcludedBox sees only those of this choice.
        WTestSeam::ClearShown();
        chooseDirectory(out);
        // The kept list is the first ExcludedCount entries of ExcludedSatellites; no case here
        // keeps more than 36.
        EXPECT_EQ(Ids(form->ExcludedSatellites, form->ExcludedSatellites + form->ExcludedCount),
                  c.held);
        expectExcludedBox(c.box);
    }
}

namespace {

// An excluded satellite as a user may write it, and the satellite the job takes from it
// (0 for none: the box names the entry).
struct EntryCase {
    // The entry text exactly as written into either file.
    std::string entry;
    // The satellite number the job keeps, or 0 when the entry is rejected.
    int satellite;
    std::string shown = {}; // as the box names it, when not as written
};

// Accepted entries are whole values from 1 to 72, even when written as 5.0 or 1e1 or with leading
// blanks. 13.6, 73, 0, a negative, a sign alone, a letter prefix and an empty entry are rejected.
// The two bytes of the letter in the last row give two "?".
const EntryCase entryCases[] = {
    {"G07", 0},
    {"99", 0},
    {"0", 0},
    {"-5", 0},
    {"-", 0},
    {"+", 0},
    {"13.6", 0},
    {"73", 0},
    {"", 0},
    {"5.0", 5},
    {"72", 72},
    {"5", 5},
    {"  5", 5},
    {"1e1", 10},
    // A terminal escape, and a letter of more than one byte.
    {"\x1b[2J", 0, "?[2J"},
    {"G\xc3\xa9", 0, "G??"},
};

} // namespace

// An excluded entry that is not a whole satellite number from 1 to 72 is named as written
// (a byte that cannot be printed as "?") and left out: the count of the job holds only the
// satellites, and the summary writes no other number for it.
TEST_F(MainFormTest, ExcludedEntriesThatAreNotSatellitesAreNamedAndLeftOut) {
    const std::string qx = "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n";
    const std::string files = "\n/o/a.21o\n/o/b.21o\n/n/b.21n\n\n1 1 1 1 1 1 1\n";
    const std::string defaultsPath = program.string() + "/default.txt";
    const std::string bigPath = out.string() + "/kolvane.big";
    // Shared text of the rejection box; the source file's path goes before it.
    const std::string notSatellites =
        " names excluded satellites that are not satellite numbers from 1 to 72, the job "
        "leaves them out: ";
    // Every entry is tried in both files, with 3 before it, 9 after it and a count of 3.
    for (const EntryCase& c : entryCases) {
        SCOPED_TRACE("entry \"" + (c.shown.empty() ? c.entry : c.shown) + "\"");
        // 3 and 9 are always kept; the entry itself only when accepted.
        const Ids held = c.satellite ? Ids{3, c.satellite, 9} : Ids{3, 9};
        const std::string written = c.satellite
                                        ? "   3  3" + std::string(c.satellite < 10 ? "  " : " ") +
                                              std::to_string(c.satellite) + "  9"
                                        : "   2  3  9";
        // The name expected in the box is the shown form, else the entry without leading blanks.
        // For "", find_first_not_of returns npos and std::min turns it into 0, so substr gives ""
        // instead of throwing.
        const std::string word =
            !c.shown.empty()
                ? c.shown
                : c.entry.substr(std::min(c.entry.find_first_not_of(' '), c.entry.size()));
        for (const bool big : {false, true}) {
            SCOPED_TRACE(big ? "kolvane.big" : "default.txt");
            fs::remove(out / "kolvane.big");
            std::string box, line3;
            if (big) {
                write(out / "kolvane.big", "db\n\n30 15 2 0 1 1 3 3 " + c.entry + " 9" + files);
                // The merge reads no blank entry: the line holds one number less than its
                // count.
                box = word.empty() ? bigPath + " gives 3 as the count of excluded satellites "
                                               "and names 2 of them."
                                   : bigPath + notSatellites + word + ".";
                // Station count 2, because files lists two observation files.
                line3 = "    30    15    2  0  1  1" + written;
            } else {
                write(program / "default.txt",
                      "a\nb\n30 15\n 1 0 1 1 1 1 1\n3\n 3\n" + c.entry + "\n 9\n" + qx);
                // default.txt gives each entry its own line, so a blank one is a rejected entry,
                // named "(blank)".
                box = defaultsPath + notSatellites + (word.empty() ? "(blank)" : word) + ".";
                // Station count 0, because default.txt lists no observation files.
                line3 = "    30    15    0  0  1  1" + written;
            }
            WTestSeam::ClearShown();
            chooseDirectory(out);
            EXPECT_EQ(Ids(form->ExcludedSatellites, form->ExcludedSatellites + form->ExcludedCount),
                      held);
            // A box is expected only when the entry is rejected.
            expectExcludedBox(c.satellite ? "" : box);
            click(ID_InputFileSummary);
            std::istringstream writtenFile(slurp(out / "kolvane.big"));
            std::string line;
            for (int i = 0; i < 3; ++i)
                std::getline(writtenFile, line);
            EXPECT_EQ(line, line3);
            // What the summary wrote comes back as the same job, with no box.
            WTestSeam::ClearShown();
            chooseDirectory(out);
            EXPECT_TRUE(boxCaptions().empty());
            EXPECT_EQ(Ids(form->ExcludedSatellites, form->ExcludedSatellites + form->ExcludedCount),
                      held);
        }
    }
}

namespace {

struct ListEndCase {
    const char* name;
    std::string list; // line 5 of default.txt and the lines after it, or empty
    std::string big;  // the excluded satellites of line 3 of kolvane.big when list is empty
    Ids held;
    std::vector<std::string> box; // the lines of the box, each after the file's path
    std::string written;          // line 3 of the summary's kolvane.big after the database flags
};

} // namespace

// The excluded list ends at its count or at the next block of default.txt, whichever
// comes first: no line of a block is taken as a satellite. What lies beside or beyond the
// count, words after the first on an entry line, an entry of line 3 that kolvane does not
// read, or the count missing entries, is named, with bytes that cannot be printed as "?",
// and the summary writes only the satellites kept.
TEST_F(MainFormTest, ExcludedListEndsAtItsCountOrAtTheNextBlock) {
    const std::string files = "\n/o/a.21o\n/o/b.21o\n/n/b.21n\n\n1 1 1 1 1 1 1\n";
    const std::string line3 = "30 15 2 0 1 1 ";
    // The excluded entries of line 3 with blanks after them, so that the next word starts
    // in that column.
    auto toColumn = [&line3](std::string entries, std::size_t column) {
        entries.resize(column - 1 - line3.size(), ' ');
        return entries;
    };
    const std::string wordsAfterFirst =
        " holds words after the first on lines of excluded satellites, the job leaves them out: ";
    const std::string notSatellites = " names excluded satellites that are not satellite numbers "
                                      "from 1 to 72, the job leaves them out: ";
    const std::string beforeColumn132 =
        ": it reads only entries that end before column 132 of line 3, not ";
    // "7" placed at column 131 ends there and is read; placed at 132 it is not. "17" from 131 ends
    // in 132 and is not read either. "2 5\t7 9" splits into 2, "5\t7" and 9, so rejecting "5?7"
    // leaves only 9 and a written count of 1. Count 2.4 becomes 2 and drops the 9, while 2.5
    // becomes 3 and keeps it.
    const ListEndCase cases[] = {
        {"count above the lines before the block",
         "4\n7\n8\n",
         "",
         {7, 8},
         {" gives 4 as the count of excluded satellites and names 2 of them."},
         "   2  7  8"},
        {"satellites beside the count",
         "2 7 8\n",
         "",
         {},
         {" holds words after the count of excluded satellites on its line, the job leaves "
          "them out: 7 8.",
          " gives 2 as the count of excluded satellites and names 0 of them."},
         "   0"},
        // Every word of a line after the count's entries is left out, so every one is named.
        {"lines after the count's entries",
         "1\n7\n8 x\n\n   \nnine\n",
         "",
         {7},
         {" holds excluded satellites beyond its count of 1, the job leaves them out: 8 x nine."},
         "   1  7"},
        {"a line of two satellites after the count's entries",
         "1\n7\n8 9\n",
         "",
         {7},
         {" holds excluded satellites beyond its count of 1, the job leaves them out: 8 9."},
         "   1  7"},
        {"entry lines and a line after them of more than one word",
         "2\n7 8 9\n10 11\n12 13\n",
         "",
         {7, 10},
         {wordsAfterFirst + "8 9 11.",
          " holds excluded satellites beyond its count of 2, the job leaves them out: 12 13."},
         "   2  7 10"},
        {"blank lines before the block", "2\n7\n8\n\n   \n", "", {7, 8}, {}, "   2  7  8"},
        {"count of the block's own lines",
         "14\n",
         "",
         {},
         {" gives 14 as the count of excluded satellites and names 0 of them."},
         "   0"},
        {"blank count line",
         "\n7\n",
         "",
         {},
         {" holds excluded satellites beyond its count of 0, the job leaves them out: 7."},
         "   0"},
        // A count that is not whole is taken to the nearest, as kolvane takes it.
        {"count 2.5 in default.txt",
         "2.5\n7\n8\n9\n",
         "",
         {7, 8, 9},
         {" gives 2.5 as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 3."},
         "   3  7  8  9"},
        {"count 2.4 in default.txt",
         "2.4\n7\n8\n9\n",
         "",
         {7, 8},
         {" gives 2.4 as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 2.",
          " holds excluded satellites beyond its count of 2.4, the job leaves them out: 9."},
         "   2  7  8"},
        {"count 2.5 in kolvane.big",
         "",
         "2.5 5 7 9",
         {5, 7, 9},
         {" gives 2.5 as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 3."},
         "   3  5  7  9"},
        {"count 2.5 in kolvane.big above its entries",
         "",
         "2.5 5 7",
         {5, 7},
         {" gives 2.5 as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 3.",
          " gives 2.5 as the count of excluded satellites and names 2 of them."},
         "   2  5  7"},
        {"count of kolvane.big that is not a number",
         "",
         "two 5 7",
         {},
         {" gives two as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 0.",
          " holds excluded satellites beyond its count of two, the job leaves them out: 5 7."},
         "   0"},
        // A sign alone is no number either.
        {"count of kolvane.big that is a sign alone",
         "",
         "+ 5 7",
         {},
         {" gives + as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 0.",
          " holds excluded satellites beyond its count of +, the job leaves them out: 5 7."},
         "   0"},
        {"count of default.txt that is a sign alone",
         "-\n7\n",
         "",
         {},
         {" gives - as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 0.",
          " holds excluded satellites beyond its count of -, the job leaves them out: 7."},
         "   0"},
        // The job takes the first word of an entry line and names the others.
        {"two satellites on an entry line",
         "2\n7 8\n9\n",
         "",
         {7, 9},
         {wordsAfterFirst + "8."},
         "   2  7  9"},
        {"a note after a tab on an entry line",
         "2\n8\t# note\n9\n",
         "",
         {8, 9},
         {wordsAfterFirst + "# note."},
         "   2  8  9"},
        {"a satellite after an entry that is not one",
         "1\nG07 7\n",
         "",
         {},
         {notSatellites + "G07.", wordsAfterFirst + "7."},
         "   0"},
        {"bytes that cannot be printed beside the count and an entry",
         "1 \x1b[2J\n7 x\x7fy\n",
         "",
         {7},
         {" holds words after the count of excluded satellites on its line, the job leaves "
          "them out: ?[2J.",
          wordsAfterFirst + "x?y."},
         "   1  7"},
        // kolvane reads an entry of line 3 that ends before column 132, as the job does.
        {"an entry ending in column 131", "", toColumn("2 5", 131) + "7", {5, 7}, {}, "   2  5  7"},
        {"an entry ending in column 132",
         "",
         toColumn("2 5", 132) + "7",
         {5},
         {" gives 2 as the count of excluded satellites and names 2 of them, of which kolvane "
          "reads 1" +
          beforeColumn132 + "7."},
         "   1  5"},
        {"an entry across column 132",
         "",
         toColumn("2 5", 131) + "17",
         {5},
         {" gives 2 as the count of excluded satellites and names 2 of them, of which kolvane "
          "reads 1" +
          beforeColumn132 + "17."},
         "   1  5"},
        {"count above the entries, one after column 132",
         "",
         toColumn("4 5 G07", 140) + "7",
         {5},
         {notSatellites + "G07.",
          " gives 4 as the count of excluded satellites and names 3 of them, of which kolvane "
          "reads 2" +
              beforeColumn132 + "7."},
         "   1  5"},
        {"a word beyond the count after column 132",
         "",
         toColumn("1 5", 140) + "9",
         {5},
         {" holds excluded satellites beyond its count of 1, the job leaves them out: 9."},
         "   1  5"},
        // A tab separates no words of line 3.
        {"a tab within an entry of kolvane.big",
         "",
         "2 5\t7 9",
         {9},
         {notSatellites + "5?7."},
         "   1  9"},
        {"a byte that cannot be printed in the count of kolvane.big",
         "",
         "2\x01 5 7",
         {},
         {" gives 2? as the count of excluded satellites, not a whole number of 0 or more: "
          "the job takes it as 0.",
          " holds excluded satellites beyond its count of 2?, the job leaves them out: 5 7."},
         "   0"},
    };
    for (const ListEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-empty list makes default.txt the source; otherwise kolvane.big is.
        const bool defaults = !c.list.empty();
        const std::string path =
            defaults ? program.string() + "/default.txt" : out.string() + "/kolvane.big";
        fs::remove(out / "kolvane.big");
        // For a kolvane.big case default.txt gets a zero count, so only kolvane.big names
        // satellites.
        write(program / "default.txt", shippedDefaults(defaults ? c.list : "  0\n"));
        if (!defaults)
            write(out / "kolvane.big", "db\n\n" + line3 + c.big + files);
        WTestSeam::ClearShown();
        chooseDirectory(out);
        EXPECT_EQ(Ids(form->ExcludedSatellites, form->ExcludedSatellites + form->ExcludedCount),
                  c.held);
        std::string box;
        for (const std::string& text : c.box)
            box += (box.empty() ? "" : "\n") + path + text;
        expectExcludedBox(box);
        click(ID_InputFileSummary);
        std::istringstream writtenFile(slurp(out / "kolvane.big"));
        std::string line;
        for (int i = 0; i < 3; ++i)
            std::getline(writtenFile, line);
        // The station field is 0 from default.txt, which lists no observation files, and 2 from
        // kolvane.big with its two. The count written is the number of satellites kept: count 2.5
        // with two entries writes "   2  5  7".
        EXPECT_EQ(line, std::string(defaults ? "    30    15    0" : "    30    15    2") +
                            "  0  1  1" + c.written);
        // The summary's file comes back as the same job, with no box.
        WTestSeam::ClearShown();
        chooseDirectory(out);
        EXPECT_TRUE(boxCaptions().empty());
        EXPECT_EQ(Ids(form->ExcludedSatellites, form->ExcludedSatellites + form->ExcludedCount),
                  c.held);
    }
}

namespace {

struct BigCase {
    const char* name;
    std::string line3, precise;
    int observations;
    Ids checked;
};

} // namespace

TEST_F(MainFormTest, ControlValuesAreReadBackFromKolvaneBig) {
    const BigCase cases[] = {
        {"precise run, three stations",
         "    30    10    3  1  1  1   2  5  7",
         "/eph/igs.sp3",
         3,
         {1001, 1003, 1005, 1007, 1015}},
        {"broadcast run", "    30    10    3  0  1  1   2  5  7", "", 3, {1001, 1003, 1005, 1015}},
        {"one station", "    30    10    1  0  1  1   2  5  7", "", 1, {1001, 1003, 1015}},
        {"exponent interval",
         "1.2e+02   7.5    2  0  1  1   2  5  7",
         "",
         2,
         {1001, 1003, 1005, 1015}},
    };
    for (const BigCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string big = "testdb\n 97 5 1 0 0 0 97 5 1 23 59 30\n" + c.line3 + "\n";
        for (int i = 0; i < c.observations; ++i)
            big += "/obs/st0" + std::to_string(i) + "1210.97o\n";
        big += "/nav/brdc1210.97n\n" + c.precise + "\n  1  0  1  1  0  1  1\n";
        write(out / "kolvane.big", big);
        chooseDirectory(out);
        EXPECT_EQ(form->DatabaseLine.str(), "testdb");
        EXPECT_EQ(form->StartStopLine.str(), " 97 5 1 0 0 0 97 5 1 23 59 30");
        EXPECT_EQ(form->ObservationCount, c.observations);
        // The last observation file lands at index count - 1.
        EXPECT_EQ(form->ObservationFiles[c.observations - 1].str(),
                  "/obs/st0" + std::to_string(c.observations - 1) + "1210.97o");
        EXPECT_EQ(form->BroadcastFile.str(), "/nav/brdc1210.97n");
        EXPECT_EQ(form->PreciseFile.str(), c.precise);
        EXPECT_EQ(form->PreciseFlag, c.precise.empty() ? 0 : 1);
        // The precise flag and the station count do not shift the excluded list.
        EXPECT_EQ(form->ExcludedCount, 2);
        EXPECT_EQ(form->ExcludedSatellites[0], 5);
        EXPECT_EQ(form->ExcludedSatellites[1], 7);
        EXPECT_EQ(std::vector<int>(form->PlotFlags, form->PlotFlags + 7),
                  Ids({1, 0, 1, 1, 0, 1, 1}));
        // Checked items grow with the job: one station gives 1001 1003 1015, a second station adds
        // 1005, and a precise file adds 1007.
        EXPECT_EQ(checkedItems(), c.checked);
        EXPECT_EQ(item(ID_MergeRINEXFiles)->GetState(), WMenuState::Enabled);
    }
}

namespace {

// Files created in an empty directory, and the items they should both enable and check.
struct ProbeCase {
    std::vector<const char*> files;
    Ids enabledAndChecked;
};

} // namespace

TEST_F(MainFormTest, ProbedFilesEnableAndCheckTheirSteps) {
    // 1019 needs all three of hubsite.inp, stree.inp and refprn.big, and 1023 needs both zephs.hdr
    // and zephsskl.big. A partial set checks nothing, and so do raspide.sum and gfile.inp.
    const ProbeCase cases[] = {
        {{}, {}},
        {{"raspide.inp"}, {1017}},
        {{"hubsite.inp", "stree.inp", "refprn.big"}, {1019}},
        {{"hubsite.inp", "stree.inp"}, {}},
        {{"stree.inp", "refprn.big"}, {}},
        {{"wiskel.hdr"}, {1021}},
        {{"zephs.hdr", "zephsskl.big"}, {1023}},
        {{"zephs.hdr"}, {}},
        {{"raspide.sum", "gfile.inp"}, {}},
    };
    for (const ProbeCase& c : cases) {
        // Each case gets its own directory, numbered by its index in cases, so no file carries
        // over between cases.
        fs::path dir = root / ("probe" + std::to_string(&c - cases));
        fs::create_directories(dir);
        for (const char* f : c.files)
            write(dir / f, "x\n");
        chooseDirectory(dir);
        Ids expected = {1001, 1011};
        expected.insert(expected.end(), c.enabledAndChecked.begin(), c.enabledAndChecked.end());
        std::sort(expected.begin(), expected.end());
        SCOPED_TRACE(dir.string());
        EXPECT_EQ(checkedItems(), expected);
        for (int id : c.enabledAndChecked)
            EXPECT_EQ(item(id)->GetState(), WMenuState::Enabled);
        // Found files never lift Run or POM File Summary out of Grayed.
        EXPECT_EQ(item(ID_Run)->GetState(), WMenuState::Grayed);
        EXPECT_EQ(item(ID_POMFileSummary)->GetState(), WMenuState::Grayed);
    }
}

TEST_F(MainFormTest, StationFilesNamedLikeEveryObservationFileCheckTheStationItem) {
    fs::path obs = root / "obs";
    fs::create_directories(obs);
    // kolvane.big lists two observation files. The station item waits for a .rin file with the
    // same stem beside each one, as abcd1210.rin beside abcd1210.97o.
    std::string big = "db\n\n    30    10    2  0  1  1   0\n" + (obs / "abcd1210.97o").string() +
                      "\n" + (obs / "efgh1210.97o").string() + "\n/nav/x.97n\n\n 1 1 1 1 1 1 1\n";
    write(out / "kolvane.big", big);
    write(obs / "abcd1210.rin", "x");
    chooseDirectory(out);
    EXPECT_EQ(item(ID_EditPOMFileInformation)->GetState(), WMenuState::Grayed);
    EXPECT_FALSE(item(ID_EditPOMFileInformation)->IsChecked());
    // Only with the second station file in place does another choice enable and check the item.
    write(obs / "efgh1210.rin", "x");
    chooseDirectory(out);
    EXPECT_EQ(item(ID_EditPOMFileInformation)->GetState(), WMenuState::Enabled);
    EXPECT_TRUE(item(ID_EditPOMFileInformation)->IsChecked());
}

TEST_F(MainFormTest, ChoosingAgainResetsTheStepsOfTheJob) {
    write(out / "raspide.inp", "x");
    chooseDirectory(out);
    click(ID_InputFileSummary);
    click(ID_POMFileSummary);
    // The two summaries bring Run to Enabled, which the later choice must undo.
    EXPECT_EQ(item(ID_Run)->GetState(), WMenuState::Enabled);
    fs::path other = root / "other";
    fs::create_directories(other);
    chooseDirectory(other);
    EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
    EXPECT_EQ(grayedItems(), Ids({1013, 1015, 1017, 1019, 1021, 1023, 1024}));
    EXPECT_EQ(fs::current_path(), other);
}

// A directory without kolvane.big starts a new job: no file of the previous job stays
// behind unchecked, to be written by the next summary.
TEST_F(MainFormTest, NewJobKeepsNoFileOfThePreviousOne) {
    const char* cases[] = {"read back", "chosen"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        fs::path first = root / (std::string("first-") + name), second = root / "second";
        fs::create_directories(first);
        fs::remove_all(second);
        fs::create_directories(second);
        // Compares pointers, which holds because name is taken from this same array.
        if (name == cases[0]) {
            write(first / "kolvane.big", storedJob);
            chooseDirectory(first);
        } else {
            chooseDirectory(first);
            WTestSeam::QueueFileDialog(WAnswer{true, {"/nav/brdc1210.97n"}});
            click(ID_BroadcastEphemeris);
            WTestSeam::QueueFileDialog(WAnswer{true, {"/eph/igs.sp3"}});
            click(ID_PreciseEphemeris);
            click(ID_InputFileSummary);
        }
        // Both ways leave a precise ephemeris chosen, so the reset below can be seen.
        ASSERT_EQ(form->PreciseFlag, 1);
        chooseDirectory(second);
        EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
        EXPECT_EQ(form->BroadcastFile.str(), "");
        EXPECT_EQ(form->PreciseFile.str(), "");
        EXPECT_EQ(form->PreciseFlag, 0);
        click(ID_InputFileSummary);
        EXPECT_EQ(slurp(second / "kolvane.big"), blanks78 + "\n" + blanks78 +
                                                     "\n    30    15    0  0  1  1   0\n\n\n"
                                                     "  1  0  1  1  1  1  1\n");
    }
}

namespace {

// The answers to the two prompts, whether zephs.hdr already exists, and the expected outcome.
struct RenameCase {
    bool yesHeader, yesSkeleton, headerTaken;
    bool headerRenamed, skeletonRenamed, baseline;
};

} // namespace

TEST_F(MainFormTest, OlderBaselineFilesAreOfferedForRenaming) {
    // In each case Baseline Processing ends checked when zephs.hdr and zephsskl.big both exist
    // afterwards. In the last case the existing zephs.hdr counts although zeph4.hdr stays
    // unrenamed.
    const RenameCase cases[] = {
        {true, true, false, true, true, true},
        {false, false, false, false, false, false},
        {true, false, false, true, false, false},
        {true, true, true, false, true, true}, // zephs.hdr is not overwritten
    };
    for (const RenameCase& c : cases) {
        fs::path dir = root / ("rename" + std::to_string(&c - cases));
        fs::create_directories(dir);
        write(dir / "zeph4.hdr", "old header");
        write(dir / "zeph4skl.big", "old skeleton");
        if (c.headerTaken)
            write(dir / "zephs.hdr", "new header");
        WTestSeam::ClearShown();
        // Answers are taken in order: the header prompt first, the skeleton prompt second.
        WTestSeam::QueuePrompt(c.yesHeader);
        WTestSeam::QueuePrompt(c.yesSkeleton);
        chooseDirectory(dir);
        SCOPED_TRACE(dir.string());
        EXPECT_EQ(fs::exists(dir / "zeph4.hdr"), !c.headerRenamed);
        EXPECT_EQ(fs::exists(dir / "zeph4skl.big"), !c.skeletonRenamed);
        if (c.headerTaken || c.headerRenamed) {
            EXPECT_EQ(slurp(dir / "zephs.hdr"), c.headerTaken ? "new header" : "old header");
        }
        EXPECT_EQ(item(ID_BaselineProcessing)->IsChecked(), c.baseline);
        // Both prompts appear whatever the answers, since both zeph4 files exist in every case.
        ASSERT_EQ(boxCaptions().size(), 2u);
        // Shown()[0] is the directory chooser, so the header prompt is at index 1.
        const WShown& first = WTestSeam::Shown()[1]; // after the directory chooser
        EXPECT_EQ(first.caption, "A zeph4.hdr file was found. Do you want to rename it to "
                                 "\"zephs.hdr\" ?");
        EXPECT_EQ(first.text, "Be aware that any existing zephs.hdr file will not be "
                              "overwritten.  \n Click Yes to rename it, click No to ignore it "
                              "(user will enter new menu options).");
        EXPECT_EQ(first.style, WMBYesNo | WMBIconInformation | WMBTaskModal | WMBSetForeground);
        EXPECT_EQ(boxCaptions()[1], "A zeph4skl.big file was found. Do you want to rename it to "
                                    "\"zephsskl.big\" ?");
        EXPECT_EQ(lastBox().text, "Be aware that any existing zephsskl.big file will not be "
                                  "overwritten.  \n Click Yes to rename it, click No to ignore "
                                  "it (user will enter new menu options).");
    }
    // Every queued prompt answer was used.
    EXPECT_EQ(WTestSeam::Unanswered(), 0);
}

namespace {

struct AntennaCase {
    const char* name;
    std::string defaults;         // default.txt, or empty to write the antenna file only
    std::string antennaFirstLine; // written to prog/ant.atx
    // Captions expected before the final box that demands an ANTEX file.
    std::vector<std::string> boxes;
};

// The C::QX marker and the thirteen blank lines after it; the antenna file name follows them.
const std::string qxBlock = "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\n";

} // namespace

TEST_F(MainFormTest, AntennaFileThatIsNotAntexClosesTheProgram) {
    const std::string head = "a\nb\n30 15\n1 1 1 1 1 1 1\n0\n";
    const std::string notAntex = "Please exit ZEPH-NT now and correct your default.txt file!";
    const AntennaCase cases[] = {
        {"short first line", head + qxBlock + "ant.atx\n", "     1.4            M  ANTEX", {}},
        {"label elsewhere",
         head + qxBlock + "ant.atx\n",
         std::string(59, ' ') + "ANTEX VERSION / SYST",
         {}},
        {"missing file", head + qxBlock + "none.atx\n", "", {" Error: Cannot open antenna file:"}},
        {"no marker", head + "ant.atx\n", "", {" Error: Cannot open antenna file:"}},
        {"fewer than 14 lines",
         head + "C::QX\n\nant.atx\n",
         "",
         {" Error: Cannot open antenna file:"}},
    };
    for (const AntennaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing choice closes the form, so each case needs a fresh one from TearDown and
        // SetUp.
        TearDown(); // a new form for each case: the last one closed itself
        SetUp();
        write(program / "default.txt", c.defaults);
        if (!c.antennaFirstLine.empty())
            write(program / "ant.atx", c.antennaFirstLine + "\nmore\n");
        // New forms are set so the test can see the failure path leave both pointers null.
        form->SummaryForm = new FileSummary;
        form->RunForm = new runm;
        chooseDirectory(out);
        std::vector<std::string> boxes = c.boxes;
        boxes.push_back("Error: You must specify an ANTEX file in default.txt!");
        EXPECT_EQ(boxCaptions(), boxes);
        EXPECT_EQ(lastBox().text, notAntex);
        EXPECT_EQ(lastBox().style, WMBOk);
        // When the open error appears, its box uses kindB and its text begins with the program
        // directory path.
        if (c.boxes.size() == 1) {
            EXPECT_EQ(WTestSeam::Shown()[1].style, kindB);
            EXPECT_EQ(WTestSeam::Shown()[1].text.rfind(program.string() + "/", 0), 0u);
        }
        EXPECT_EQ(form->SummaryForm, nullptr);
        EXPECT_EQ(form->RunForm, nullptr);
        EXPECT_FALSE(item(ID_ChooseOutputDirectory)->IsChecked());
        // The close request closes the main form and posts the quit message.
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->IsCreated());
        EXPECT_TRUE(WApplication::QuitPending());
    }
}

TEST_F(MainFormTest, MissingDefaultFileStopsAfterTheMenuReset) {
    fs::remove(program / "default.txt");
    chooseDirectory(out);
    EXPECT_EQ(boxCaptions(),
              std::vector<std::string>{"Error opening default.txt in ChooseDirectory."});
    EXPECT_EQ(lastBox().text, "this file should be in your ZEPH-NT directory");
    // The default.txt read comes after the menu reset: nothing is checked, Broadcast Ephemeris is
    // left Enabled, Run Grayed, and the form stays open.
    EXPECT_TRUE(checkedItems().empty());
    EXPECT_EQ(item(ID_BroadcastEphemeris)->GetState(), WMenuState::Enabled);
    EXPECT_EQ(item(ID_Run)->GetState(), WMenuState::Grayed);
    EXPECT_TRUE(form->IsCreated());
}

TEST_F(MainFormTest, MissingDefaultFileKeepsEveryWriterOfTheJobGrayed) {
    const char* cases[] = {"first choice", "after a working job"};
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        write(out / "kolvane.big", storedJob);
        if (name == cases[1]) {
            chooseDirectory(out);
            click(ID_InputFileSummary);
            click(ID_POMFileSummary);
        }
        fs::remove(program / "default.txt");
        WTestSeam::ClearShown();
        chooseDirectory(out);
        EXPECT_EQ(boxCaptions(),
                  std::vector<std::string>{"Error opening default.txt in ChooseDirectory."});
        // After the failed read these items are Grayed, 1009 included, even when the previous job
        // had enabled them.
        EXPECT_EQ(grayedItems(), Ids({1009, 1011, 1013, 1015, 1017, 1019, 1021, 1023, 1024}));
        // Whatever the user chooses then, the job's file stays as it was.
        for (int id = 1001; id <= 1043; ++id)
            if (item(id) && id != ID_Exit && id != ID_Viewafile)
                click(id);
        EXPECT_EQ(slurp(out / "kolvane.big"), storedJob);
        // Restores the installed default.txt for the next case and the later tests.
        fs::copy_file(fs::path(MAINMENU_INSTALL_DIR) / "default.txt", program / "default.txt");
    }
}

TEST_F(MainFormTest, DataDirFileThatCannotBeWrittenLeavesMenuAndDirectory) {
    // root/missing does not exist, so data.dir cannot be written there.
    chooseDirectory(root / "missing");
    EXPECT_EQ(boxCaptions(),
              std::vector<std::string>{"Error opening data.dir in ChooseDirectoryClick."});
    EXPECT_EQ(lastBox().text, "this file should be in your output directory");
    EXPECT_EQ(lastBox().style, WMBOk);
    // The items keep their initial states from the menu table, with Run still Disabled.
    EXPECT_EQ(item(ID_BroadcastEphemeris)->GetState(), WMenuState::Grayed);
    EXPECT_EQ(item(ID_Run)->GetState(), WMenuState::Disabled);
    // The working directory stays where the fixture left it.
    EXPECT_EQ(fs::current_path(), oldDir);
}

TEST_F(MainFormTest, CancelledChooserLeavesTheJobAsItWas) {
    chooseDirectory(out);
    WTestSeam::QueueDirectoryDialog(WAnswer{false, {}});
    click(ID_ChooseOutputDirectory);
    EXPECT_EQ(form->DataDirectory.str(), out.string() + "/");
    EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
    // The last thing shown is the directory chooser itself, opened with a parent.
    EXPECT_EQ(WTestSeam::Shown().back().kind, WShownKind::DirectoryDialog);
    EXPECT_TRUE(WTestSeam::Shown().back().hasParent);
}

TEST_F(MainFormTest, ChoiceThatDoesNotHappenLeavesEveryValueAndFile) {
    const fs::path other = root / "other"; // data.dir cannot be written there
    // A directory named data.dir stands where the file would have to be written.
    fs::create_directories(other / "data.dir");
    write(other / "kolvane.big", "another job\n");
    // A legal name, but its path would stand as two lines of data.dir and of kolvane.big.
    const fs::path broken = root / "new\nline";
    fs::create_directories(broken);
    const struct {
        const char* name;
        WAnswer answer;
        std::string caption, text; // the box shown, if any
    } cases[] = {
        {"cancelled", WAnswer{false, {}}, "", ""},
        {"data.dir not writable", WAnswer{true, {other.string()}},
         "Error opening data.dir in ChooseDirectoryClick.",
         "this file should be in your output directory"},
        {"line break in the path", WAnswer{true, {broken.string()}},
         " WARNING: Filename/Path must not hold a line break or control character !!",
         broken.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from storedJob loaded in out, which holds 3 observation files and
        // satellites 5 and 7.
        write(out / "kolvane.big", storedJob);
        chooseDirectory(out);
        WTestSeam::ClearShown();
        WTestSeam::QueueDirectoryDialog(c.answer);
        click(ID_ChooseOutputDirectory);
        if (c.caption.empty()) {
            EXPECT_TRUE(boxCaptions().empty());
        } else {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{c.caption});
            EXPECT_EQ(lastBox().text, c.text);
        }
        EXPECT_EQ(form->DataDirectory.str(), out.string() + "/");
        EXPECT_EQ(form->ObservationCount, 3);
        EXPECT_EQ(form->ObservationFiles.GetCount(), 200);
        EXPECT_EQ(form->ExcludedCount, 2);
        EXPECT_EQ(form->ExcludedSatellites[0], 5);
        EXPECT_EQ(form->ExcludedSatellites[1], 7);
        EXPECT_EQ(fs::current_path(), out);
        click(ID_InputFileSummary);
        // The summary rewrites storedJob byte for byte, so the failed choice changed nothing it
        // writes.
        EXPECT_EQ(slurp(out / "kolvane.big"), storedJob);
        EXPECT_EQ(slurp(out / "data.dir"), out.string() + "/\n");
        // The other directory's kolvane.big is neither read into the form nor overwritten.
        EXPECT_EQ(slurp(other / "kolvane.big"), "another job\n");
        EXPECT_FALSE(fs::exists(broken / "data.dir"));
    }
}

TEST_F(MainFormTest, BuildFolderHoldsAWorkingInstallation) {
    // Points the program path at the built program, so default.txt is read from the installation
    // in the build folder.
    WTestSeam::SetProgramFilePath(ZEPHNT_PROGRAM);
    chooseDirectory(out);
    EXPECT_TRUE(boxCaptions().empty());
    EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
    EXPECT_EQ(form->Interval, 30);
}
