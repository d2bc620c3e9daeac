#include "marvik.h"

#include "stepwindow.h"

FileSummary::FileSummary() = default;
FileSummary::~FileSummary() = default;

bool FileSummary::Create(WWindow *parent) {
    window_ = suiteforms::showModeless(parent, "FileSummary", "Input File Summary",
                                       "The input files of the job.");
    return true;
}

verdat::verdat() = default;
verdat::~verdat() = default;

bool verdat::Create(WWindow *parent) {
    return suiteforms::showModal(parent, "verdat", "About ZEPH-NT", "Version and author.");
}
