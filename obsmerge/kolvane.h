// The main routine of the merge program and its two satellite-list routines.
#pragma once
#include "run.h"

namespace obsmerge {

// The whole run: start-up, epoch loop, end-of-run files; ends through endpgm.
[[noreturn]] void kolvane();

// The warnings of a leap-second file that opened but is not dates throughout (ilpsec's
// status ios, and lpstab): one names the file, the next what is wrong and how many dates
// the run takes, quoting the record at which the reading stopped; each within 80
// characters.
void leapwarn(int ios);

// Merges the epoch's satellites svep(1..nsvep) into the run's list allsv(1..nall)
// (emptied at record 1), in order of first appearance, at most MAXSV entries.
void allsvs(int irec, int nsvep, const PerSv<int>& svep, int& nall, PerSv<int>& allsv);

// Index vector of list(1..n) in ascending order (stable; the list is not changed).
void ordsvs(int n, const PerSv<int>& list, PerSv<int>& index);

} // namespace obsmerge
