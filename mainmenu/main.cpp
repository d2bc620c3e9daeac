/*
 * Hands the command line to the application object and returns its exit code.
 */
#include "application.h"

int main(int argc, char** argv) {
    return mainmenu::Application.Run(argc, argv);
}
