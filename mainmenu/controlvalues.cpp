#include "controlvalues.h"

#include "mainmenu.h"

#include <iomanip>
#include <sstream>

namespace mainmenu {

std::string intervalLine(double interval, double cutoff, int stations, int preciseFlag,
                         int excludedCount, const int* excluded) {
    std::ostringstream s;
    s << std::setprecision(2) << std::setw(6) << interval << std::setw(6) << cutoff << std::setw(5)
      << stations << std::setw(3) << preciseFlag << "  1  1 " << std::setw(3) << excludedCount;
    for (int i = 0; i < excludedCount; ++i)
        s << std::setw(3) << excluded[i];
    return s.str();
}

std::string plotFlagsLine(const int* plotFlags) {
    std::ostringstream s;
    for (int i = 0; i < 7; ++i)
        s << std::setw(3) << plotFlags[i];
    return s.str();
}

void writeControlValues(std::ostream& out, const mainmenu& form) {
    out << form.DatabaseLine.str() << '\n' << form.StartStopLine.str() << '\n';
    out << intervalLine(form.Interval, form.ElevationCutoff, form.ObservationCount,
                        form.PreciseFlag, form.ExcludedCount, form.ExcludedSatellites)
        << '\n';
    for (int i = 0; i < form.ObservationCount; ++i)
        out << form.ObservationFiles[i].str() << '\n';
    out << form.BroadcastFile.str() << '\n' << form.PreciseFile.str() << '\n';
    out << plotFlagsLine(form.PlotFlags) << '\n';
}

} // namespace mainmenu
