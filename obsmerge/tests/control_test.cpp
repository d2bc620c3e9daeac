// The control file: its echo, its values, and every fault with its lines and status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "control.h"
#include "dbreader.h"
#include "e2e.h"
#include "fixed.h"
#include "messages.h"
#include "units.h"

using namespace obsmerge;

namespace {

const std::vector<std::string> head = {" KOLVANE VERSION: 1310.18",
                                       "",
                                       " MAXST =   150",
                                       " MAXSV =    72",
                                       "",
                                       "",
                                       " INPUT VALUES FROM kolvane.inp:",
                                       " ------------------------------"};

std::string rnx(const char* name) {
    return geodesy::fixed(name, 64);
}

struct FaultCase {
    const char* what;
    const char* inp; // nullptr: no control file at all
    std::vector<std::string> echo;
    std::vector<std::string> errors;
    int status;
};

const FaultCase faults[] = {
    {"no control file", nullptr, {}, {" ERROR: IOSTAT=    2 OPENING LU= 10, \"kolvane.inp\"."}, 2},
    {"empty file",
     "",
     {"        "},
     {" ERROR: IOSTAT=   -1 READING LU= 10, \"DATABASE NAME\"."},
     -1},
    {"empty start/stop line",
     "db\n\n",
     {"db      ", " "},
     {" ERROR: IOSTAT=    1 READING LU=999, \"START/STOP\"."},
     1},
    {"seven numbers",
     "db\n2021 1 1 0 0 0 2021\n",
     {"db      ", "2021 1 1 0 0 0 2021"},
     {" ERROR: IOSTAT=    1 READING LU=999, \"START/STOP\"."},
     1},
    {"two halves of four",
     "db\n2021 1 1 0 2021 1 1 1\n",
     {"db      ", "2021 1 1 0 2021 1 1 1"},
     {" ERROR: IOSTAT=  -23 READING LU=999, \"START/STOP\"."},
     -23},
    {"bad hour",
     "db\n2020 1 6 25 0 0 2020 1 7 0 0 0\n",
     {"db      ", "2020 1 6 25 0 0 2020 1 7 0 0 0"},
     {" ERROR: IOSTAT=  -13 READING LU=999, \"START/STOP\"."},
     -13},
    {"no line 3",
     "db\n21 1 1 21 1 2\n",
     {"db      ", "21 1 1 21 1 2", "21 1 1 21 1 2"},
     {" ERROR: IOSTAT=   -1 READING LU= 10, \"INTERVAL,ETC.\"."},
     -1},
    {"too many stations",
     "db\n21 1 1 21 1 2\n30 15 151 0 1 1 0\n",
     {"db      ", "21 1 1 21 1 2", "30 15 151 0 1 1 0"},
     {" ERROR: MAX STATIONS=  150, nsta=  151."},
     123},
    {"zero interval",
     "db\n21 1 1 21 1 2\n0 15 2 0 1 1 0\n",
     {"db      ", "21 1 1 21 1 2", "0 15 2 0 1 1 0"},
     {" ERROR: DATABASE INTERVAL=0.000 s IS NOT ABOVE ZERO."},
     IOS_BADINTERVAL},
    {"negative interval",
     "db\n21 1 1 21 1 2\n-30 15 2 0 1 1 0\n",
     {"db      ", "21 1 1 21 1 2", "-30 15 2 0 1 1 0"},
     {" ERROR: DATABASE INTERVAL=-30.000 s IS NOT ABOVE ZERO."},
     IOS_BADINTERVAL},
    {"missing RINEX line",
     "db\n21 1 1 21 1 2\n30 15 2 0 1 1 0\na0010.21o\n",
     {"db      ", "21 1 1 21 1 2", "30 15 2 0 1 1 0", rnx("a0010.21o"), rnx("")},
     {" ERROR: IOSTAT=   -1 READING LU= 10, \"RINEX FILES\"."},
     -1},
    {"blank navigation line",
     "db\n21 1 1 21 1 2\n30 15 1 0 1 1 0\na0010.21o\n   \n",
     {"db      ", "21 1 1 21 1 2", "30 15 1 0 1 1 0", rnx("a0010.21o"), rnx("")},
     {" ERROR: IOSTAT=  125 READING LU= 10, \"BROADCAST FILE\".",
      " ERROR: NO BROADCAST FILE NAME GIVEN."},
     125},
    {"station count one too large in a precise run",
     "db\n21 1 1 21 1 2\n30 15 3 1 1 1 0\na.21o\nb.21o\nbrdc.21n\nigs.sp3\n1 1 1 1 1 1 1\n",
     {"db      ", "21 1 1 21 1 2", "30 15 3 1 1 1 0", rnx("a.21o"), rnx("b.21o"), rnx("brdc.21n"),
      rnx("igs.sp3"), "1 1 1 1 1 1 1"},
     {" ERROR: IOSTAT=  126 READING LU= 10, \"PRECISE EPHEMERIS\".",
      " ERROR: POSSIBLE INCORRECT STATION COUNT OR MISSING LINE."},
     126},
    {"blank precise line",
     "db\n21 1 1 21 1 2\n30 15 1 1 1 1 0\na.21o\nbrdc.21n\n\n1 1 1 1 1 1 1\n",
     {"db      ", "21 1 1 21 1 2", "30 15 1 1 1 1 0", rnx("a.21o"), rnx("brdc.21n"), " "},
     {" ERROR: IOSTAT=  126 READING LU= 10, \"PRECISE EPHEMERIS\".",
      " ERROR: NO PRECISE EPHEMERIS NAME GIVEN."},
     126},
    {"precise line missing",
     "db\n21 1 1 21 1 2\n30 15 1 1 1 1 0\na.21o\nbrdc.21n\n",
     {"db      ", "21 1 1 21 1 2", "30 15 1 1 1 1 0", rnx("a.21o"), rnx("brdc.21n"),
      "30 15 1 1 1 1 0"},
     {" ERROR: IOSTAT=  126 READING LU= 10, \"PRECISE EPHEMERIS\"."},
     126},
    {"broadcast run ending after the navigation line",
     "db\n21 1 1 21 1 2\n30 15 1 0 1 1 0\na.21o\nbrdc.21n\n",
     {"db      ", "21 1 1 21 1 2", "30 15 1 0 1 1 0", rnx("a.21o"), rnx("brdc.21n"),
      "30 15 1 0 1 1 0"},
     {" ERROR: IOSTAT=   -1 READING LU= 10, \"PLOT FLAGS\"."},
     -1},
    {"six plot flags",
     "db\n21 1 1 21 1 2\n30 15 1 0 1 1 0\na.21o\nbrdc.21n\n1 1 1 1 1 1\n",
     {"db      ", "21 1 1 21 1 2", "30 15 1 0 1 1 0", rnx("a.21o"), rnx("brdc.21n"), "1 1 1 1 1 1"},
     {" ERROR: IOSTAT=  127 READING LU=999, \"PLOT FLAGS\"."},
     127},
};

} // namespace

TEST(ControlFile, EveryFaultEndsTheRunWithItsLinesAndStatus) {
    for (const auto& c : faults) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        if (c.inp)
            job.write("kolvane.inp", c.inp);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);

        std::vector<std::string> want = head;
        if (!c.inp)
            want.resize(5); // the open fails before the echo head
        want.insert(want.end(), c.echo.begin(), c.echo.end());
        want.insert(want.end(), c.errors.begin(), c.errors.end());
        std::string term = " TERMINATION WITH IOS=";
        char st[8];
        std::snprintf(st, sizeof st, "%5d", c.status);
        term += st;
        term += " AT MM/DD/YY HH:MM";
        want.push_back("");
        want.push_back(term);
        EXPECT_EQ(e2e::masked(job.read("kolvane.sum")), want);

        std::vector<std::string> con = c.errors;
        con.push_back("");
        con.push_back(term);
        con.push_back("1");
        EXPECT_EQ(e2e::masked(r.console), con);
    }
}

namespace {

// Runs rdinp in-process on a control file in a scratch directory.
class Rdinp : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(job_.dir());
    }
    void TearDown() override {
        geodesy::ucloseall();
        std::filesystem::current_path(old_);
    }
    // Each read writes a summary of its own.
    void read(const std::string& inp) {
        ASSERT_EQ(geodesy::uopen(LUSUM, "kolvane.sum", "UNKNOWN", "FORMATTED"), 0);
        job_.write("kolvane.inp", inp);
        rdinp(ctl, rnxnam, svexcl, staid);
        geodesy::uclose(LUSUM);
        sum = job_.read("kolvane.sum");
    }
    // A control file of one station whose line 3 is text, read afresh.
    void line3(const std::string& text) {
        svexcl.fill(0);
        read("db\n2021 1 1 0 0 0 2021 1 1 1 0 0\n" + text + "\nx.21o\nn.21n\n0 0 0 0 0 0 0\n");
    }
    e2e::Job job_;
    std::filesystem::path old_;
    Control ctl;
    PerSta<std::string> rnxnam, staid;
    PerSv<int> svexcl;
    std::string sum;

  public:
    Rdinp() {
        rnxnam.fill(std::string(64, ' '));
        staid.fill(std::string(4, ' '));
        svexcl.fill(0);
    }
};

} // namespace

TEST_F(Rdinp, ReadsTheExampleOfTheLayout) {
    read("testdb\n97 5 1 0 0 0 97 5 1 23 59 30\n30 15 2 0 1 1 1 23\nc:\\obs\\abcd1210.97o\n"
         "c:\\obs\\efgh1210.97o\nc:\\nav\\brdc1210.97n\n1 0 1 1 1 1 1\n");
    EXPECT_EQ(ctl.dbname, "testdb  ");
    EXPECT_EQ(ctl.tstart, 50569.0);
    EXPECT_NEAR(ctl.tstop, 50569.0 + (23 * 3600 + 59 * 60 + 30) / 86400.0, 1e-12);
    EXPECT_DOUBLE_EQ(ctl.intvl, 30.0 / 86400.0);
    EXPECT_EQ(ctl.nphr, 120);
    EXPECT_EQ(ctl.elvcut, 15.0);
    EXPECT_EQ(ctl.nsta, 2);
    EXPECT_EQ(ctl.iprec, 0);
    EXPECT_EQ(ctl.idtflg, 1);
    EXPECT_EQ(ctl.iorflg, 1);
    EXPECT_EQ(staid(1), "abcd");
    EXPECT_EQ(staid(2), "efgh");
    EXPECT_EQ(ctl.bname, geodesy::fixed("c:\\nav\\brdc1210.97n", 64));
    int flags[] = {ctl.elvflg, ctl.covflg, ctl.phsflg, ctl.clkflg,
                   ctl.pmrflg, ctl.ionflg, ctl.wlnflg};
    EXPECT_EQ(std::vector<int>(flags, flags + 7), (std::vector<int>{1, 0, 1, 1, 1, 1, 1}));
    for (int sv = 1; sv <= MAXSV; ++sv)
        EXPECT_EQ(svexcl(sv), sv == 23 ? 1 : 0);
    EXPECT_EQ(sum, "\r\n INPUT VALUES FROM kolvane.inp:\r\n ------------------------------\r\n"
                   "testdb  \r\n97 5 1 0 0 0 97 5 1 23 59 30\r\n30 15 2 0 1 1 1 23\r\n" +
                       rnx("c:\\obs\\abcd1210.97o") + "\r\n" + rnx("c:\\obs\\efgh1210.97o") +
                       "\r\n" + rnx("c:\\nav\\brdc1210.97n") + "\r\n1 0 1 1 1 1 1\r\n");
}

TEST_F(Rdinp, LineThreeRules) {
    read("   ab\n2021 1 2021 1\n7;15$2 0 1 1 3 5 80 7\n/data/abcd0010.21o\nwsra0010.21o\n"
         "brdc0010.21n\nskipped.sp3\n1.9 -0.5 1 1 1 1 1\n");
    EXPECT_EQ(ctl.dbname, "   ab   ");
    EXPECT_EQ(ctl.nphr, 514);
    EXPECT_EQ(staid(1), "abcd");
    EXPECT_EQ(staid(2), "wsra");
    EXPECT_EQ(svexcl(5), 1);
    EXPECT_EQ(svexcl(7), 1);
    int n = 0;
    for (int sv = 1; sv <= MAXSV; ++sv)
        n += svexcl(sv);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ctl.elvflg, 1);
    EXPECT_EQ(ctl.covflg, 0);
    // the one-word line after the navigation line is skipped without an echo
    EXPECT_EQ(sum.find("skipped.sp3"), std::string::npos);
}

namespace {

// text padded with blanks so that word starts in column col.
std::string at(std::string text, std::size_t col, const std::string& word) {
    text.resize(col - 1, ' ');
    return text + word;
}

const std::string six = "30 15 1 0 1 1 ";

struct ExclCase {
    std::string line3;
    std::set<int> excluded;
    std::vector<std::string> warnings;
};

// Appends the lines of each text of texts (lines joined by a line feed) to out.
void appendlines(std::vector<std::string>& out, const std::vector<std::string>& texts) {
    for (const std::string& w : texts)
        for (std::size_t a = 0, b; a <= w.size(); a = b + 1) {
            b = std::min(w.find('\n', a), w.size());
            out.push_back(w.substr(a, b - a));
        }
}

// The warning lines, the word as the warning quotes it; a warning that quotes a word is
// followed by the one that says what is wrong with it (lines joined by a line feed).
std::string notsv(int i, int n, const std::string& word) {
    return " WARNING: EXCLUDED SATELLITE " + std::to_string(i) + " OF " + std::to_string(n) +
           " ON LINE 3 IS \"" + word + "\".\n WARNING: NOT A SATELLITE NUMBER FROM 1 TO 72.";
}
std::string unread(int i, int n, const std::string& word) {
    return " WARNING: EXCLUDED SATELLITE " + std::to_string(i) + " OF " + std::to_string(n) +
           " ON LINE 3 IS \"" + word + "\".\n WARNING: NOT ENDING BEFORE COLUMN 132: NOT READ.";
}
std::string beyond(int n, const std::vector<std::string>& words) {
    std::string s = " WARNING: LINE 3 HOLDS MORE THAN ITS COUNT OF " + std::to_string(n) +
                    " EXCLUDED SATELLITES.";
    for (const std::string& word : words)
        s += "\n WARNING: \"" + word + "\" IS NOT READ.";
    return s;
}
std::string nocount(const std::string& word, int n) {
    return " WARNING: COUNT OF EXCLUDED SATELLITES ON LINE 3 IS \"" + word +
           "\".\n WARNING: NOT A WHOLE NUMBER OF 0 OR MORE: TAKEN AS " + std::to_string(n) + ".";
}

const ExclCase exclCases[] = {
    {"30 15 1 0 1 1 1 23", {23}, {}},
    {"30 15 1 0 1 1 0", {}, {}},
    {"30 15 1", {}, {}}, // a line ending before the count: no satellite is counted
    {"30 15 1 0 1 1 2 5 7       ", {5, 7}, {}},
    {"30 15 1 0 1 1 3 G07 99 5", {5}, {notsv(1, 3, "G07"), notsv(2, 3, "99")}},
    // whole numbers in any form name their satellite; a fraction names none
    {"30 15 1 0 1 1 7 13.6 5.0 5e0 0.7D2 +9 72.5 0.6",
     {5, 70, 9},
     {notsv(1, 7, "13.6"), notsv(6, 7, "72.5"), notsv(7, 7, "0.6")}},
    {"30;15$1 0 1 1 4;0$-5;72$73", {72}, {notsv(1, 4, "0"), notsv(2, 4, "-5"), notsv(4, 4, "73")}},
    // a tab separates nothing: the entry is the word as written
    {"30 15 1 0 1 1 2 5\t7",
     {},
     {notsv(1, 2, "5?7"), " WARNING: EXCLUDED SATELLITE 2 OF 2 IS MISSING ON LINE 3."}},
    {"30 15 1 0 1 1 3 5 7", {5, 7}, {" WARNING: EXCLUDED SATELLITE 3 OF 3 IS MISSING ON LINE 3."}},
    {"30 15 1 0 1 1 4 5",
     {5},
     {" WARNING: EXCLUDED SATELLITES 2 TO 4 OF 4 ARE MISSING ON LINE 3."}},
    {"30 15 1 0 1 1 1e12",
     {},
     {" WARNING: EXCLUDED SATELLITES 1 TO 2147483647 OF 2147483647 ARE MISSING ON LINE 3."}},
    {"30 15 1 0 1 1 1 5 7 G09", {5}, {beyond(1, {"7", "G09"})}},
    {"30 15 1 0 1 1 0 5", {}, {beyond(0, {"5"})}},
    // a count that is no count: it reads as its nearest whole number, none below 0
    {"30 15 1 0 1 1 -2 5", {}, {nocount("-2", 0), beyond(0, {"5"})}},
    {"30 15 1 0 1 1 N 5", {}, {nocount("N", 0), beyond(0, {"5"})}},
    {"30 15 1 0 1 1 1.5 5 7", {5, 7}, {nocount("1.5", 2)}},
    // a sign alone is no number, as a count or as an entry
    {"30 15 1 0 1 1 + 5", {}, {nocount("+", 0), beyond(0, {"5"})}},
    {"30 15 1 0 1 1 -", {}, {nocount("-", 0)}},
    {"30 15 1 0 1 1 2 - 5", {5}, {notsv(1, 2, "-")}},
    // the merge reads the first 132 columns, and takes an entry that ends before the last
    {at(six + "2 5", 131, "9"), {5, 9}, {}},
    {at(six + "2 5", 132, "9"), {5}, {unread(2, 2, "9")}},
    {at(six + "2 5", 132, "12"), {5}, {unread(2, 2, "12")}}, // named whole, not as cut
    {at(six + "3 5", 131, "12 7"), {5}, {unread(2, 3, "12"), unread(3, 3, "7")}},
    {at(six + "3 5 7", 140, "9"), {5, 7}, {unread(3, 3, "9")}},
    {at(six + "1 5", 140, "9"), {5}, {beyond(1, {"9"})}},
    // what a word holds is quoted within the warning line: cut with "...", control bytes as '?'
    {six + "1 5 " + std::string(5000, 'x'), {5}, {beyond(1, {std::string(52, 'x') + "..."})}},
    {six + "1 " + std::string(200, '7'), {}, {unread(1, 1, std::string(25, '7') + "...")}},
    {six + "2 \x1b[2J 5", {5}, {notsv(1, 2, "?[2J")}},
    {six + "\x07", {}, {nocount("?", 0)}},
    {at(six + "3 5", 132, ""),
     {5},
     {" WARNING: EXCLUDED SATELLITES 2 TO 3 OF 3 ARE MISSING ON LINE 3."}},
};

} // namespace

// Each excluded entry of line 3 that is not a satellite number is named as written, after the
// echo of the line; so are the entries missing up to the count and the words after them.
// The run goes on with the others; the echo shows the line as it is, but for the bytes that
// cannot be printed, which show as '?'.
TEST_F(Rdinp, ExcludedEntriesKolvaneCannotTakeAreNamed) {
    for (const ExclCase& c : exclCases) {
        SCOPED_TRACE(c.line3);
        line3(c.line3);
        std::set<int> excluded;
        for (int sv = 1; sv <= MAXSV; ++sv)
            if (svexcl(sv))
                excluded.insert(sv);
        EXPECT_EQ(excluded, c.excluded);
        std::string echo = c.line3.substr(0, 132);
        echo.erase(echo.find_last_not_of(' ') + 1);
        std::vector<std::string> want = {"db      ", "2021 1 1 0 0 0 2021 1 1 1 0 0",
                                         geodesy::printable(echo)};
        appendlines(want, c.warnings);
        for (const char* f : {"x.21o", "n.21n"})
            want.push_back(rnx(f));
        want.push_back("0 0 0 0 0 0 0");
        auto got = e2e::lines(sum);
        ASSERT_GE(got.size(), 3u);
        got.erase(got.begin(), got.begin() + 3); // the empty line and the title
        EXPECT_EQ(got, want);
        for (const std::string& line : got) {
            if (line.find('"') != std::string::npos) {
                EXPECT_LE(line.size(), 80u) << line;
            }
        }
    }
}

namespace {

std::string nonumber(const std::string& name, const std::string& word) {
    return " WARNING: " + name + " ON LINE 3 IS \"" + word +
           "\".\n WARNING: NOT A NUMBER: TAKEN AS 0.";
}

struct WordCase {
    std::string line3;
    double elvcut;
    int nsta, iprec, idtflg, iorflg;
    std::vector<std::string> warnings;
};

const WordCase wordCases[] = {
    {"30 ** 1 0 1 1 0", 0, 1, 0, 1, 1, {nonumber("ELEVATION CUT-OFF", "**")}},
    {"30 15 1 x 1 1 0", 15, 1, 0, 1, 1, {nonumber("PRECISE FLAG", "x")}},
    {"30 15 1 0 yes 1 0", 15, 1, 0, 0, 1, {nonumber("OBSERVATION DATABASE FLAG", "yes")}},
    {"30;15$1 0 1 1.0.0 0", 15, 1, 0, 1, 0, {nonumber("ORBIT DATABASE FLAG", "1.0.0")}},
    {"30 15 one 0 1 1 0", 15, 0, 0, 1, 1, {nonumber("STATION COUNT", "one")}},
    // a sign alone is no number
    {"30 - 1 0 1 1 0", 0, 1, 0, 1, 1, {nonumber("ELEVATION CUT-OFF", "-")}},
    {"30 15 1 + 1 1 0", 15, 1, 0, 1, 1, {nonumber("PRECISE FLAG", "+")}},
    {"30 15 1 0 - + 0",
     15,
     1,
     0,
     0,
     0,
     {nonumber("OBSERVATION DATABASE FLAG", "-"), nonumber("ORBIT DATABASE FLAG", "+")}},
    // "nan" and "inf" are no numbers; a tab separates nothing, so two words are one
    {"30 nan 1 inf 1 1 0",
     0,
     1,
     0,
     1,
     1,
     {nonumber("ELEVATION CUT-OFF", "nan"), nonumber("PRECISE FLAG", "inf")}},
    {"30 15\t1 0 1 1 0", 0, 0, 1, 1, 0, {nonumber("ELEVATION CUT-OFF", "15?1")}},
    // each word is named before what is wrong after the count
    {"30 x 1 0 1 1 1 G07", 0, 1, 0, 1, 1, {nonumber("ELEVATION CUT-OFF", "x"), notsv(1, 1, "G07")}},
    // quoted within the line, control bytes shown as '?'
    {"30 \x1b[2J 1 0 1 1 0", 0, 1, 0, 1, 1, {nonumber("ELEVATION CUT-OFF", "?[2J")}},
    {"30 15 1 0 1 " + std::string(100, 'f') + " 0",
     15,
     1,
     0,
     1,
     0,
     {nonumber("ORBIT DATABASE FLAG", std::string(31, 'f') + "...")}},
    // numbers in every form, and a line that ends early, are taken without a word
    {"3e1 +15.5 1.4 -0 0.6 1e0", 15.5, 1, 0, 1, 1, {}},
    {"30 15 1", 15, 1, 0, 0, 0, {}},
};

} // namespace

// A word of line 3 before the count that is no number reads as 0, and is named as written
// after the echo of the line.
TEST_F(Rdinp, WordsOfLineThreeThatAreNoNumberAreNamed) {
    for (const WordCase& c : wordCases) {
        SCOPED_TRACE(c.line3);
        line3(c.line3);
        EXPECT_EQ(ctl.nphr, 120);
        EXPECT_EQ(ctl.elvcut, c.elvcut);
        EXPECT_EQ(ctl.nsta, c.nsta);
        EXPECT_EQ(ctl.iprec, c.iprec);
        EXPECT_EQ(ctl.idtflg, c.idtflg);
        EXPECT_EQ(ctl.iorflg, c.iorflg);
        std::vector<std::string> want = {geodesy::printable(c.line3)};
        appendlines(want, c.warnings);
        auto got = e2e::lines(sum);
        ASSERT_GT(got.size(), 5u + want.size());
        EXPECT_EQ(std::vector<std::string>(got.begin() + 5, got.begin() + 5 + long(want.size())),
                  want);
        EXPECT_EQ(got[5 + want.size()], rnx("x.21o")); // the next line, RINEX or navigation
        for (const std::string& line : got)
            if (line.rfind(" WARNING: ", 0) == 0) {
                EXPECT_LE(line.size(), 80u) << line;
            }
    }
}

TEST_F(Rdinp, ShortLineThreeAndPreciseLine) {
    read("db\n2021 1 1 0 0 0 2021 1 1 1 0 0\n30 10 1\n  x.21o\nn.21n\n  /orb/igs21385.sp3\n"
         "0 0 0 0 0 0 0\n");
    EXPECT_EQ(ctl.iprec, 0);
    EXPECT_EQ(ctl.idtflg, 0);
    EXPECT_EQ(ctl.iorflg, 0);
    EXPECT_EQ(staid(1), "x.21");
    EXPECT_EQ(ctl.pname, rnx(""));

    read("db\n2021 1 1 0 0 0 2021 1 1 1 0 0\n30 10 1 1 0 0 2 4\n  x.21o\nn.21n\n"
         "  /orb/igs21385.sp3\n0 0 0 0 0 0 0\n");
    EXPECT_EQ(ctl.iprec, 1);
    EXPECT_EQ(svexcl(4), 1);
    EXPECT_EQ(ctl.pname, rnx("  /orb/igs21385.sp3"));
}

// Control values with which the epoch loop would never reach the stop are refused at
// once, before any database or plot file is opened.
TEST(ControlFile, AnEpochLoopThatCannotReachTheStopIsRefusedAtOnce) {
    struct Case {
        const char* what;
        const char* startstop;
        const char* interval;
        std::vector<std::string> lines; // before the termination line
    } cases[] = {
        {"interval below the resolution of the epoch",
         "2021 1 1 0 0 0 2021 1 1 1 59 30",
         "1e-300",
         {" ERROR: DATABASE INTERVAL=0.100000-299 s DOES NOT ADVANCE THE EPOCH."}},
        {"the same with the start after the stop",
         "2021 1 1 1 0 0 2021 1 1 0 0 0",
         "1e-300",
         {" WARNING: DATABASE START LIES AFTER ITS STOP, SO NO RECORD IS WRITTEN.",
          " ERROR: DATABASE INTERVAL=0.100000-299 s DOES NOT ADVANCE THE EPOCH."}},
        {"more records than the record number counts",
         "2021 1 1 0 0 0 2021 1 1 1 59 30",
         "1e-6",
         {" ERROR: DATABASE SPAN NEEDS MORE THAN 2147483647 RECORDS AT INTERVAL=0.100000E-05 s."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", std::string("exampl\n") + c.startstop + "\n" + c.interval +
                                     " 15 2 0 1 1 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n"
                                     "1 1 1 1 1 1 1\n");
        // a run that does go on is stopped: by the clock, or by its files' size
        const e2e::Result r = job.run(60, 1 << 20);
        std::vector<std::string> want = c.lines;
        for (const char* l : {"", " TERMINATION WITH IOS=  124 AT MM/DD/YY HH:MM", "1"})
            want.push_back(l);
        EXPECT_EQ(e2e::masked(r.console), want);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        ASSERT_GE(sum.size(), 3u);
        EXPECT_EQ(sum[sum.size() - 3], c.lines.back());
        for (const char* f : {"examplhd.dat", "exampldt.dat", "examplor.dat", "elv.plt", "pmr.plt",
                              "elv.lim", "eclipse"})
            EXPECT_FALSE(job.exists(f)) << f;
    }
}

namespace {

std::set<std::string> names(const e2e::Job& job) {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(job.dir()))
        n.insert(e.path().filename().string());
    return n;
}

} // namespace

// A start or a stop that is no instant of GPS time a RINEX 2 epoch can name is refused right
// after line 2, in every layout of the line, before any file but the summary is opened: the
// day and the time of day together count, also where the time carries into the next day.
TEST(ControlFile, AStartOrStopOutsideTheTimesOfTheRunIsRefused) {
    struct Case {
        const char* startstop;
        const char* end;
    } cases[] = {
        {"2021 1 1e12 0 0 0 2021 1 1e12 1 59 30", "START"},
        {"2021 1 1e12 2021 1 2", "START"},
        {"2021 1 1 0 0 0 2021 1 1e12 1 59 30", "STOP"},
        {"2021 1 -1e12 2021 1 2", "START"},
        {"99999 1 1 0 0 0 99999 1 1 1 59 30", "START"},
        {"-5000 1 1 0 0 0 -5000 1 1 1 59 30", "START"},
        {"3000000 1 1 0 0 0 3000000 1 1 1 59 30", "START"},
        {"1e12 1 1 0 0 0 1e12 1 1 1 59 30", "START"},
        {"-1e12 1 1 -1e12 1 2", "START"},
        {"11761202 1 1 11761202 1 2", "START"},          // wrapped to 1981 before
        {"-11759241 1 1 0 0 0 2021 1 1 0 0 0", "START"}, // wrapped to 1980 before
        {"11761202 1 0 0 0 11761202 2 0 0 0", "START"},  // day of year
        {"2999 1 2999 2", "START"},
        {"-1e12 1 -1e12 2", "START"},
        {"1980 1 5 23 59 59 2021 1 1 0 0 0", "START"},
        {"1980 1 5 23 59 59.9999 2021 1 1 0 0 0", "START"},
        {"1980 5 23 59 59.9999 2021 1 0 0 0", "START"}, // day of year
        {"80 1 5 23 59 30 2021 1 1 0 0 0", "START"},
        {"79 12 31 2021 1 1", "START"},           // 79 is 1979
        {"78 1 1 0 0 0 2021 1 1 0 0 0", "START"}, // 78 is 1978
        {"2021 1 1 0 0 0 2080 1 1 0 0 0", "STOP"},
        {"2021 1 2080 1", "STOP"},
        {"2021 1 1 0 0 0 2079 12 32 0 0 0", "STOP"},
        {"2021 1 1 0 0 0 2079 12 31 24 60 60", "STOP"},
        {"2078 1 1 0 0 0 2079 12 31 23 59 30", "STOP"},
        {"2078 1 1 0 0 0.001 2078 1 1 0 0 0", "START"},
        {"2021 1 1 0 0 0 78 1 1 0 0 0.0000001", "STOP"}, // 78 is 1978
        {"2021 1 1 0 0 0 2078 1 1 0 0 0.0000001", "STOP"},
        {"2021 1 1 0 0 0 2077 12 31 24 0 0.001", "STOP"},
        {"2021 1 1 0 0 0 77 12 31 23 60 0.5", "STOP"},
        {"2021 1 1 0 0 0 2077 12 31 24 1 0", "STOP"},
        {"2021 1 1 0 0 0 2077 12 32 0 0 1", "STOP"}, // carried into 2078
        {"2021 1 1 0 0 0 2077 11 62 0 0 1", "STOP"}, // carried into 2078
        {"2021 1 0 0 0 2077 365 24 0 0.5", "STOP"},  // day of year
        {"2021 1 0 0 0 2077 366 0 0 0.01", "STOP"},
        {"2021 1 2078 2", "STOP"},
        {"2021 1 1 2078 1 2", "STOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", std::string("exampl\n") + c.startstop +
                                     "\n30 15 2 0 1 1 0\ndelf0010.21o\nwsra0010.21o\n"
                                     "brdc0010.21n\n1 1 1 1 1 1 1\n");
        const auto before = names(job);
        const e2e::Result r = job.run(60, 1 << 20);
        const std::vector<std::string> errors = {
            " ERROR: IOSTAT=  -24 READING LU=999, \"START/STOP\".",
            std::string(" ERROR: START/STOP TIME: ") + c.end +
                " IS NOT A TIME FROM 1980-01-06 00:00 TO THE END OF 2077-12-31."};
        const std::string term = " TERMINATION WITH IOS=  -24 AT MM/DD/YY HH:MM";
        EXPECT_EQ(e2e::masked(r.console),
                  (std::vector<std::string>{errors[0], errors[1], "", term, "1"}));
        std::vector<std::string> want = head;
        want.insert(want.end(), {"exampl  ", c.startstop, errors[0], errors[1], "", term});
        EXPECT_EQ(e2e::masked(job.read("kolvane.sum")), want);
        auto after = before;
        after.insert("kolvane.sum");
        EXPECT_EQ(names(job), after);
    }
}

// The first and the last instant of the run's range are taken in every layout, also where
// the time of day carries into the next day, and so is a day of the month carried into the
// next month.
TEST_F(Rdinp, TheTimesOfTheRunAreTakenToTheirEnds) {
    constexpr double FIRST = 44244.0, END = 80034.0; // 1980-01-06 00:00, 2078-01-01 00:00
    struct Case {
        const char* startstop;
        double tstart, tstop;
    } cases[] = {
        {"1980 1 6 0 0 0 2077 12 31 23 59 30", FIRST, END - 30 / 86400.0},
        {"80 1 6 77 12 31", FIRST, END - 1},
        {"1980 6 2077 365", FIRST, END - 1},
        {"1980 1 5 24 0 0 2077 12 31 24 0 0", FIRST, END},
        {"1980 1 5 23 60 0 2077 12 31 23 60 0", FIRST, END},
        {"1980 1 5 23 59 60 2077 12 31 23 59 60", FIRST, END},
        {"1980 5 24 0 0 2077 365 24 0 0", FIRST, END},
        {"1980 6 0 0 0 2078 1 0 0 0", FIRST, END},
        {"1980 1 6 2078 1 1", FIRST, END},
        {"1980 6 2078 1", FIRST, END},
        {"1980 6 2077 366", FIRST, END},
        {"1980 0 6 2077 12 32", FIRST, END},
        {"1979 12 37 0 0 0 2078 0 1 0 0 0", FIRST, END},
        {"2021 1 400 2021 2 1", 59215.0 + 399, 59246.0}, // 4 February 2022
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        read(std::string("db\n") + c.startstop + "\n30 15 0 0 1 1 0\nn.21n\n0 0 0 0 0 0 0\n");
        EXPECT_NEAR(ctl.tstart, c.tstart, 1e-9);
        EXPECT_NEAR(ctl.tstop, c.tstop, 1e-9);
        EXPECT_LE(ctl.tstop, END);
        EXPECT_GE(ctl.tstart, FIRST);
    }
}

// A control file with CR LF line ends gives the run and the files of the same file with LF.
TEST(ControlFile, CrLfLineEndsGiveTheSameRun) {
    const std::string inp = "exampl\n2021 1 1 0 0 0 2021 1 1 0 10 0\n30 15 2 0 1 1 0\n"
                            "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n";
    std::string crlf;
    for (char ch : inp)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    e2e::Job lf, dos;
    e2e::copyExample(lf);
    e2e::copyExample(dos);
    lf.write("kolvane.inp", inp);
    dos.write("kolvane.inp", crlf);
    const e2e::Result a = lf.run(), b = dos.run();
    EXPECT_EQ(e2e::masked(b.console), e2e::masked(a.console));
    ASSERT_NE(a.console.find(" NORMAL TERMINATION AT "), std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(lf.dir()))
        names.push_back(e.path().filename().string());
    for (const auto& e : std::filesystem::directory_iterator(dos.dir()))
        EXPECT_TRUE(lf.exists(e.path().filename().string())) << e.path();
    ASSERT_GT(names.size(), 20u); // databases, header, plot and limit files, eclipse, summary
    for (const auto& n : names) {
        if (n == "kolvane.inp")
            continue;
        SCOPED_TRACE(n);
        if (n == "kolvane.sum")
            EXPECT_EQ(e2e::masked(dos.read(n)), e2e::masked(lf.read(n)));
        else
            EXPECT_EQ(dos.read(n), lf.read(n));
    }
}

namespace {

// The satellites that the database header lists after its satellite count.
std::set<int> headersats(const std::string& hd) {
    const auto l = e2e::lines(hd);
    const std::size_t at = e2e::indexOf(l, "TOTAL # SATELLITES:");
    std::set<int> out;
    for (int k = 0; at < l.size() && k < std::stoi(l[at].substr(19)); ++k)
        out.insert(std::stoi(l.at(at + 1 + std::size_t(k))));
    return out;
}

// The satellites of the example job's header, observation and orbit databases.
std::vector<std::set<int>> dbsats(const e2e::Job& job) {
    return {headersats(job.read("examplhd.dat")), obssats(records(job.read("exampldt.dat"))),
            orbitsats(records(job.read("examplor.dat")))};
}

} // namespace

// The example job with an excluded satellite written as in newer formats, one out of range,
// PRN 5 (not observed) and PRN 8: the first two are named in the console and the summary,
// the run ends normally, and it leaves only PRN 8 out of the header and the databases of the
// same job without excluded satellites; PRN 7 stays in them.
TEST(ControlFile, ExcludedEntriesKolvaneCannotTakeAreNamedAndTheRunGoesOn) {
    const auto run = [](const e2e::Job& job, const std::string& line3) {
        e2e::copyExample(job);
        job.write("kolvane.inp", "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n" + line3 +
                                     "\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n");
        return job.run();
    };
    e2e::Job all, job;
    run(all, "30 15 2 0 1 1 0");
    const std::string line3 = "30 15 2 0 1 1 4 G07 99 5 8";
    const e2e::Result r = run(job, line3);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> warnings = {
        " WARNING: EXCLUDED SATELLITE 1 OF 4 ON LINE 3 IS \"G07\".",
        " WARNING: NOT A SATELLITE NUMBER FROM 1 TO 72.",
        " WARNING: EXCLUDED SATELLITE 2 OF 4 ON LINE 3 IS \"99\".",
        " WARNING: NOT A SATELLITE NUMBER FROM 1 TO 72."};
    const auto con = e2e::masked(r.console);
    ASSERT_GE(con.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(con.begin(), con.begin() + 4), warnings);
    EXPECT_EQ(con[con.size() - 2], " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::size_t echo = e2e::indexOf(sum, line3);
    ASSERT_LT(echo + 5, sum.size());
    EXPECT_EQ(std::vector<std::string>(sum.begin() + long(echo) + 1, sum.begin() + long(echo) + 5),
              warnings);
    EXPECT_EQ(sum[echo + 5], geodesy::fixed("delf0010.21o", 64));
    EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");

    const auto before = dbsats(all), after = dbsats(job);
    EXPECT_TRUE(before[0].count(7)); // the header lists PRN 7; it has no usable data
    for (std::size_t k = 0; k < before.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(before[k].count(8));
        EXPECT_FALSE(before[k].count(5));
        auto want = before[k];
        want.erase(8);
        EXPECT_EQ(after[k], want);
    }
}

// The example job with a word of line 3 before the count that is no number, a sign alone
// included: the word is named on the console and in the summary after the echo of the line,
// and the run takes it as 0, as before: a cut-off at the horizon, a broadcast run, no orbit
// database, an interval refused. A count that is a sign alone is named as any other count
// that is none, and taken as 0.
TEST(ControlFile, WordsOfLineThreeThatAreNoNumberAreNamedAndTakenAsZero) {
    const std::vector<std::string> rows = {"  delf        2100       0.482        2084",
                                           "  wsra        1950       0.577        1936"};
    const std::vector<std::string> horizon = {"  delf        2832       0.696        2813",
                                              "  wsra        3028       1.367        2986"};
    const std::vector<std::string> all = {"examplhd.dat", "exampldt.dat", "examplor.dat"};
    // The two warnings of a word that is no number, and the lines after them.
    const auto named = [](const std::string& name, const std::string& word,
                          std::vector<std::string> after = {}) {
        after.insert(after.begin(), {" WARNING: " + name + " ON LINE 3 IS \"" + word + "\".",
                                     " WARNING: NOT A NUMBER: TAKEN AS 0."});
        return after;
    };
    const std::string refused = " ERROR: DATABASE INTERVAL=0.000 s IS NOT ABOVE ZERO.";
    const std::string broadcast = " PRECISE EPHEMERIS FLAG IS OFF (= 0)";
    const std::string status124 = " TERMINATION WITH IOS=  124 AT MM/DD/YY HH:MM";
    struct Case {
        std::string line3;
        std::vector<std::string> warnings;
        std::vector<std::string> rows;  // of the station table; none when the run is refused
        std::vector<std::string> files; // database files written
        std::string also;               // a console line that tells the value taken
    } cases[] = {
        {"30 ** 2 0 1 1 0", named("ELEVATION CUT-OFF", "**"), horizon, all, ""},
        {"30 15 2 x 1 1 0", named("PRECISE FLAG", "x"), rows, all, broadcast},
        // a sign alone is no number
        {"30 - 2 0 1 1 0", named("ELEVATION CUT-OFF", "-"), horizon, all, ""},
        {"30 15 2 - 1 1 0", named("PRECISE FLAG", "-"), rows, all, broadcast},
        {"- 15 2 1 1 1 0", named("DATABASE INTERVAL", "-", {refused}), {}, {}, status124},
        {"30 15 2 0 1 1 + 8",
         {" WARNING: COUNT OF EXCLUDED SATELLITES ON LINE 3 IS \"+\".",
          " WARNING: NOT A WHOLE NUMBER OF 0 OR MORE: TAKEN AS 0.",
          " WARNING: LINE 3 HOLDS MORE THAN ITS COUNT OF 0 EXCLUDED SATELLITES.",
          " WARNING: \"8\" IS NOT READ."},
         rows,
         all,
         ""},
        {"30 15 2 0 1 no 0",
         named("ORBIT DATABASE FLAG", "no"),
         rows,
         {"examplhd.dat", "exampldt.dat"},
         ""},
        // a tab joins two numbers into one word, which is none: the interval is 0 and refused
        {"30\t15 2 0 1 1 0", named("DATABASE INTERVAL", "30?15", {refused}), {}, {}, status124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line3);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n" + c.line3 +
                                     "\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n");
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::masked(r.console);
        ASSERT_GE(con.size(), c.warnings.size());
        EXPECT_EQ(std::vector<std::string>(con.begin(), con.begin() + long(c.warnings.size())),
                  c.warnings);
        if (!c.also.empty()) {
            EXPECT_LT(e2e::indexOf(con, c.also), con.size()) << c.also;
        }
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const std::size_t echo = e2e::indexOf(sum, geodesy::printable(c.line3));
        ASSERT_LT(echo + c.warnings.size(), sum.size());
        EXPECT_EQ(std::vector<std::string>(sum.begin() + long(echo) + 1,
                                           sum.begin() + long(echo + 1 + c.warnings.size())),
                  c.warnings);
        const std::size_t table = e2e::indexOf(sum, " Name       # Obs");
        std::vector<std::string> got;
        if (table + 2 < sum.size())
            got = {sum[table + 1], sum[table + 2]};
        EXPECT_EQ(got, c.rows);
        for (const char* f : {"examplhd.dat", "exampldt.dat", "examplor.dat"})
            EXPECT_EQ(job.exists(f), std::count(c.files.begin(), c.files.end(), f) == 1) << f;
    }
}
