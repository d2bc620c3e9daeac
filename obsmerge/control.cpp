#include "control.h"

#include "messages.h"

namespace obsmerge {

void rdinp(Control&, PerSta<std::string>&, PerSv<int>&, PerSta<std::string>&) {
    // filled in with the control-file reader
}

} // namespace obsmerge
