#!/usr/bin/env python3
"""Writes the broken observation files of this folder from two real files.

Usage: make_faults.py DATA_DIR  (the folder holding job-2005-092/ and job-2021-001/)
Each file is a real file cut to its first epochs with one fault put in; the name says
which fault.
"""
import sys

data = sys.argv[1]


def read(path, nlines):
    with open(path, newline="") as f:
        return f.read().split("\n")[:nlines]


# 07590920.05o: 17 header lines and its first three epochs of 9 lines each.
g = read(data + "/job-2005-092/07590920.05o", 17 + 27)
# delf0010.21o: 28 header lines and its first two epochs (20 satellites, 2 lines each).
d = read(data + "/job-2021-001/delf0010.21o", 28 + 42 + 42)


def put(name, lines):
    with open(name, "w", newline="") as f:
        f.write("\n".join(lines) + "\n")


def edit(lines, i, old, new):
    out = list(lines)
    assert old in out[i], (i, old, out[i])
    out[i] = out[i].replace(old, new, 1)
    return out


def insert(lines, i, new):
    return lines[:i] + new + lines[i:]


put("good0759.05o", g)
put("good_delf.21o", d)

# header faults
put("rinex_version_3.00.05o", edit(g, 0, "     2.10", "     3.00"))
put("version_unreadable.05o", edit(g, 0, "     2.10", "     2.1O"))
put("typecount_missing.05o", edit(g, 11, "     4    L1", "          L1"))
put("typecount_twice.05o", insert(g, 12, [g[11]]))
put("types_over_28.05o", edit(g, 11, "     4    L1", "    29    L1"))
put("tfirst_time_system_glo.05o", edit(g, 15, "GPS  ", "GLO  "))
put("tlast_time_system_glo.05o",
    insert(g, 16, [edit(g, 15, "TIME OF FIRST OBS", "TIME OF LAST OBS")[15].replace("  0     0    0.0", " 23    59   30.0")
                   .replace("GPS", "GLO")]))
put("interval_unreadable.05o", edit(g, 12, "30.0000", "30.0O00"))
put("no_end_of_header.05o", g[:16] + g[17:])
put("flag4_second_typecount.05o",
    insert(g, 26, ["                            4  1", g[11]]))

# epoch faults
put("epoch_line_unparsable.05o", edit(g, 26, "30.0000000", "3O.0000000"))
put("observation_unreadable.05o", edit(g, 27, "56072048.441", "56072O48.441"))
put("loss_of_lock_unreadable.05o", edit(g, 27, "43763044.9694", "43763044.969x"))
put("blank_line_between_epochs.05o", insert(g, 26, [""]))
put("sv_continuation_unreadable.21o", edit(d, 29, "R18G13R01", "R18G1xR01"))
put("sv_continuation_gps_number_73.21o", edit(d, 29, "R18G13R01", "R18G73R01"))

# events: flag 3 with two lines, flag 4 with a new marker name and a comment, flag 7
events = insert(g, 35, [
    " 05  4  2  0  0 45.0000000  3  2",
    "LINE ONE OF A NEW SITE OCCUPATION                           COMMENT",
    "LINE TWO OF A NEW SITE OCCUPATION                           COMMENT",
    "                            4  2",
    "0759-MOVED                                                  MARKER NAME",
    "RINEX FILE SPLICE                                           COMMENT",
    "                            7",
])
put("events_flags_3_4_7.05o", events)
