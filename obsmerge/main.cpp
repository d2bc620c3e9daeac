/*
 * Runs the whole merge through kolvane, which never returns here.
 */
#include "kolvane.h"

int main() {
    obsmerge::kolvane();
}
