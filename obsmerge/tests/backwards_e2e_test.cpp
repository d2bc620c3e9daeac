// The real kolvane on the example job with observation files whose epochs run backwards or
// whose header holds a type that cannot be a RINEX 2 type: each is named with its file and
// line, and what the run keeps of the files stays as it is.
#include <gtest/gtest.h>

#include "e2e.h"
#include "fixed.h"

namespace {

const std::string INP = "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 1 1 0\n"
                        "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n";

// Line number (from 1) of the first line of text that begins with prefix; 0 when none does.
int lineOf(const std::string& text, const std::string& prefix) {
    const auto l = e2e::lines(text);
    return int(e2e::indexOf(l, prefix) == l.size() ? 0 : e2e::indexOf(l, prefix) + 1);
}

// text with its line n (from 1) replaced by the same line with from written to.
std::string replaced(const std::string& text, int n, const std::string& from,
                     const std::string& to) {
    std::size_t at = 0;
    for (int i = 1; i < n; ++i)
        at = text.find('\n', at) + 1;
    const std::size_t p = text.find(from, at);
    EXPECT_LT(p, text.find('\n', at)) << from;
    return text.substr(0, p) + to + text.substr(p + from.size());
}

// The two rows of the station table of the summary.
std::vector<std::string> stationRows(const std::vector<std::string>& sum) {
    const std::size_t t = e2e::indexOf(sum, " Name       # Obs");
    if (t + 2 >= sum.size())
        return {};
    return {sum[t + 1], sum[t + 2]};
}

// The lines of v from the first that begins with first, count of them.
std::vector<std::string> from(const std::vector<std::string>& v, const std::string& first,
                              std::size_t count) {
    const std::size_t i = e2e::indexOf(v, first);
    if (i + count > v.size())
        return {};
    return std::vector<std::string>(v.begin() + long(i), v.begin() + long(i + count));
}

// The three warnings of the first epoch that runs backwards.
std::vector<std::string> backwards(const std::string& file, int ln, int before) {
    return {" WARNING: FILE " + file + ".",
            " WARNING: EPOCH ON LINE " + std::to_string(ln) + " LIES BEFORE THE EPOCH ON LINE " +
                std::to_string(before) + ".",
            " WARNING: EPOCHS BEHIND THE DATABASE EPOCH ARE PASSED OVER."};
}

const std::vector<std::string> ROWS = {"  delf        2100       0.482        2084",
                                       "  wsra        1950       0.577        1936"};

} // namespace

// One byte of an epoch line dates it an hour ahead (00:10 written 01:10): it is held until the
// database epoch reaches it, and the hour of epochs read after it is passed over, as before;
// the epoch after it is named, with the line of the one dated ahead. Hourly parts of a file
// joined out of order are named likewise. Where the stop comes before the epoch that runs
// backwards is read (an epoch dated a day ahead is held past the stop; the hour after the
// stop is the earlier one), the rest of the file is read on at the end of the run, through its
// epoch lines only: the same warnings, before the reading ends, and nothing else changes.
TEST(BackwardsRun, EpochsThatRunBackwardsAreNamedAndTheRunKeepsWhatItKept) {
    e2e::Job orig;
    orig.copy(e2e::example("delf0010.21o"), "delf0010.21o");
    const std::string delf = orig.read("delf0010.21o");
    const int ahead = lineOf(delf, " 21  1  1  0 10  0.0000000");
    const int after = lineOf(delf, " 21  1  1  0 10 30.0000000");
    const int header = lineOf(delf, std::string(60, ' ') + "END OF HEADER");
    const int hour1 = lineOf(delf, " 21  1  1  1  0  0.0000000");
    ASSERT_TRUE(ahead > 0 && after > ahead && header > 0 && hour1 > header);
    const auto l = e2e::lines(delf);
    std::string head, first, second; // the header, the lines of 00:00-00:59:30 and of 01:00-
    for (int i = 0; i < int(l.size()); ++i)
        (i < header ? head : i < hour1 - 1 ? first : second) += l[std::size_t(i)] + "\n";
    const std::string swapped = head + second + first;
    const int last1 = lineOf(swapped, " 21  1  1  1 59 30.0000000");
    const int first0 = lineOf(swapped, " 21  1  1  0  0  0.0000000");
    ASSERT_TRUE(last1 > header && first0 > last1);

    struct Case {
        const char* what;
        std::string delf, inp;
        std::vector<std::string> warnings, rows;
    } cases[] = {
        {"an epoch dated an hour ahead",
         replaced(delf, ahead, " 21  1  1  0 10", " 21  1  1  1 10"),
         INP,
         backwards("delf0010.21o", after, ahead),
         {"  delf        1143       0.595        1126", ROWS[1]}},
        {"an epoch dated a day ahead",
         replaced(delf, ahead, " 21  1  1  0 10", " 21  1  2  0 10"),
         INP,
         backwards("delf0010.21o", after, ahead),
         {"  delf         192       0.527         182", ROWS[1]}},
        {"hour 1 before hour 0, run to 02:59:30",
         swapped,
         replaced(INP, 2, "1 59 30", "2 59 30"),
         backwards("delf0010.21o", first0, last1),
         {"  delf        1133       0.477        1120", ROWS[1]}},
        // the run ends at its stop before it reads hour 0 again
        {"hour 1 before hour 0, run to 01:59:30",
         swapped,
         INP,
         backwards("delf0010.21o", first0, last1),
         {"  delf        1133       0.477        1120", ROWS[1]}},
        // wsra ends at 01:59:30 and the loop with it: delf is read on from 01:00
        {"hour 1 before hour 0, run to 03:00",
         swapped,
         replaced(INP, 2, "1 59 30", "3 0 0"),
         backwards("delf0010.21o", first0, last1),
         {"  delf        1133       0.477        1120", ROWS[1]}},
        // a stop before the start reads no epoch in the loop: the files are read on whole
        {"hour 1 before hour 0, no record",
         swapped,
         replaced(INP, 2, "2021 1 1 1 59 30", "2020 1 1 1 59 30"),
         backwards("delf0010.21o", first0, last1),
         {"  delf           0        ...            0",
          "  wsra           0        ...            0"}},
        // a whole file that the stop leaves unread: nothing to tell
        {"a whole file, run to 00:30", delf, replaced(INP, 2, "1 59 30", "0 30 0"), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("delf0010.21o", c.delf);
        job.write("kolvane.inp", c.inp);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::masked(r.console);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        // named in the epoch loop, on the console and in the summary
        for (const auto* text : {&con, &sum}) {
            std::vector<std::string> got;
            for (std::size_t i = e2e::indexOf(*text, " START  READING DATA");
                 i < e2e::indexOf(*text, " FINISH READING DATA"); ++i)
                if ((*text)[i].rfind(" WARNING: ", 0) == 0 &&
                    (*text)[i].rfind(" WARNING: NO ORBIT DATA", 0) != 0) // GLONASS
                    got.push_back((*text)[i]);
            EXPECT_EQ(got, c.warnings);
        }
        if (!c.rows.empty()) {
            EXPECT_EQ(stationRows(sum), c.rows);
        }
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    }
}

// A type of "# / TYPES OF OBSERV" damaged from C1 to ** is named with the file and its line when
// the headers are read; its values are still not taken, so a station without P1 values has no
// L1 range and no observation, as before.
TEST(BackwardsRun, ATypeThatCannotBeARinex2TypeIsNamedAndTheStationKeepsWhatItKept) {
    struct Case {
        const char* file;
        std::vector<std::string> rows;
    } cases[] = {
        {"wsra0010.21o", {ROWS[0], "  wsra           0        ...            0"}},
        // delf's L1 ranges come from P1 where it has them: it keeps every observation
        {"delf0010.21o", ROWS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        e2e::Job job;
        e2e::copyExample(job);
        const std::string text = job.read(c.file);
        const int ln = lineOf(text, "     7    L1    L2    C1");
        ASSERT_GT(ln, 0);
        job.write(c.file, replaced(text, ln, "C1", "**"));
        job.write("kolvane.inp", INP);
        const e2e::Result r = job.run();
        const std::vector<std::string> warnings = {
            std::string(" WARNING: FILE ") + c.file + ".",
            " WARNING: OBSERVATION TYPE 3 OF 7 ON LINE " + std::to_string(ln) + " IS \"**\".",
            " WARNING: NOT A RINEX 2 OBSERVATION TYPE: ITS VALUES ARE NOT TAKEN."};
        const auto con = e2e::masked(r.console);
        const std::size_t h = e2e::indexOf(con, " READING RINEX OBSERVATION FILE HEADERS");
        ASSERT_LT(h + 4, con.size());
        EXPECT_EQ(std::vector<std::string>(con.begin() + long(h) + 1, con.begin() + long(h) + 4),
                  warnings);
        EXPECT_EQ(con[h + 4].rfind(" INITIALIZE STATION INFO", 0), 0u) << con[h + 4];
        // in the summary after the file's line
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        auto want = warnings;
        want.insert(want.begin(), "     " + geodesy::fixed(c.file, 64));
        EXPECT_EQ(from(sum, "     " + std::string(c.file), 4), want);
        EXPECT_EQ(stationRows(sum), c.rows);
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    }
}

namespace {

// The warnings of a console text from the line that begins with first up to the one that
// begins with last, orbit warnings of GLONASS satellites left out.
std::vector<std::string> warningsBetween(const std::vector<std::string>& text,
                                         const std::string& first, const std::string& last) {
    std::vector<std::string> got;
    for (std::size_t i = e2e::indexOf(text, first); i < e2e::indexOf(text, last); ++i)
        if (text[i].rfind(" WARNING: ", 0) == 0 && text[i].rfind(" WARNING: NO ORBIT DATA", 0) != 0)
            got.push_back(text[i]);
    return got;
}

std::vector<std::string> fileAnd(const std::string& file, std::vector<std::string> facts) {
    facts.insert(facts.begin(), " WARNING: FILE " + file + ".");
    return facts;
}

} // namespace

// Type lists that their file contradicts, one byte or line of the example's headers each: a
// type listed twice, a count that is not the codes listed, types that give none of what an
// observation needs, are named with their lines (the headers' warnings when they are read, a
// station without observation at the end of the reading); what the merge takes stays as it
// was. A field that cannot be read ends the run with the line that names the file and line.
TEST(BackwardsRun, TypeListsThatTheirFileContradictsAreNamedWithTheirLines) {
    const std::string nothing18 = " WARNING: NO OBSERVATION IS TAKEN FROM THE TYPES ON LINE 18.";
    const std::string nothing13 = " WARNING: NO OBSERVATION IS TAKEN FROM THE TYPES ON LINE 13.";
    struct Case {
        const char* what;
        const char* file;
        int line;
        std::string from, to;                     // "" deletes the line
        std::vector<std::string> header, reading; // the warnings of the reading
        std::vector<std::string> rows;
        bool tail = false; // reading: its last warnings, after those of the data lines
    } cases[] = {
        {"L2 written L1",
         "wsra0010.21o",
         18,
         "L1    L2",
         "L1    L1",
         fileAnd("wsra0010.21o", {" WARNING: OBSERVATION TYPE 2 OF 7 ON LINE 18 IS \"L1\".",
                                  " WARNING: THE SAME AS TYPE 1: BOTH ARE READ AS ONE TYPE."}),
         fileAnd("wsra0010.21o", {nothing18, " WARNING: THEY GIVE NO L2 PHASE."}),
         {ROWS[0], "  wsra           0        ...            0"}},
        // every L2 phase of the station becomes its signal strength, as before
        {"S1 written L2",
         "wsra0010.21o",
         18,
         "S1",
         "L2",
         fileAnd("wsra0010.21o", {" WARNING: OBSERVATION TYPE 6 OF 7 ON LINE 18 IS \"L2\".",
                                  " WARNING: THE SAME AS TYPE 2: BOTH ARE READ AS ONE TYPE."}),
         {},
         {ROWS[0], "  wsra        1950        ...            0"}},
        // wsra has P1 values of GLONASS satellites alone, which have no orbit
        {"C1 written C7",
         "wsra0010.21o",
         18,
         "C1",
         "C7",
         {},
         fileAnd("wsra0010.21o", {nothing18, " WARNING: THEY GIVE NO C1 OR P1 RANGE."}),
         {ROWS[0], "  wsra           0        ...            0"}},
        {"the count 7 written 2",
         "delf0010.21o",
         13,
         "     7",
         "     2",
         fileAnd("delf0010.21o",
                 {" WARNING: THE COUNT OF 2 TYPES ON LINE 13 IS NOT THE 7 CODES LISTED.",
                  " WARNING: EACH SATELLITE'S OBSERVATIONS ARE READ AS 2 TYPES."}),
         fileAnd("delf0010.21o", {nothing13, " WARNING: THEY GIVE NO C1 OR P1 RANGE."}),
         {"  delf           0        ...            0", ROWS[1]},
         true},
        {"the types line deleted",
         "delf0010.21o",
         13,
         "     7    L1    L2    C1    P2    P1    S1    S2            # / TYPES OF OBSERV",
         "",
         {},
         fileAnd("delf0010.21o",
                 {" WARNING: NO OBSERVATION IS TAKEN: THE HEADER LISTS NO OBSERVATION TYPE."}),
         {"  delf           0        ...            0", ROWS[1]},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        e2e::copyExample(job);
        const std::string text = job.read(c.file);
        job.write(c.file, c.to.empty() ? replaced(text, c.line, c.from + "\n", "")
                                       : replaced(text, c.line, c.from, c.to));
        job.write("kolvane.inp", INP);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        for (const auto& out : {e2e::masked(r.console), e2e::masked(job.read("kolvane.sum"))}) {
            EXPECT_EQ(warningsBetween(out, " READING RINEX OBSERVATION FILE HEADERS",
                                      " INITIALIZE STATION INFO"),
                      c.header);
            auto reading = warningsBetween(out, " START  READING DATA", " FINISH READING DATA");
            if (c.tail && reading.size() > c.reading.size())
                reading.erase(reading.begin(), reading.end() - long(c.reading.size()));
            EXPECT_EQ(reading, c.reading);
        }
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        EXPECT_EQ(stationRows(sum), c.rows);
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    }
}

TEST(BackwardsRun, AHeaderFieldThatCannotBeReadIsNamedWithItsFileAndLine) {
    e2e::Job job;
    e2e::copyExample(job);
    const std::string text = job.read("delf0010.21o");
    const int ln = lineOf(text, "    30.0000");
    ASSERT_EQ(ln, 14);
    job.write("delf0010.21o", replaced(text, ln, "30.0000", "*******"));
    job.write("kolvane.inp", INP);
    const e2e::Result r = job.run();
    const std::vector<std::string> want = {" ERROR: IOSTAT= 5010 READING LU= 20, \"RINEX HEADER\".",
                                           " ERROR: LINE 14 OF delf0010.21o.", "",
                                           " TERMINATION WITH IOS= 5010 AT MM/DD/YY HH:MM"};
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    ASSERT_GE(sum.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(sum.end() - long(want.size()), sum.end()), want);
    auto con = want;
    con.push_back("1");
    const auto out = e2e::masked(r.console);
    ASSERT_GE(out.size(), con.size());
    EXPECT_EQ(std::vector<std::string>(out.end() - long(con.size()), out.end()), con);
}
