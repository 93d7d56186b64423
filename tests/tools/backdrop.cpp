// lumiko_backdrop [RRGGBB]: a window of one bright colour (magenta by default) over the whole
// root of $DISPLAY, below every other window, for scripts that look for what a program leaves
// uncovered (testsupport::Backdrop). Prints its window id once it is shown; stays until a signal
// ends it, and its window goes with its connection.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/Backdrop.h"

int main(int argc, char** argv) {
    if (!testsupport::TestDisplay()) {
        std::fprintf(stderr, "lumiko_backdrop: cannot open the display\n");
        return 1;
    }
    const unsigned long colour = argc > 1 ? std::strtoul(argv[1], nullptr, 16) : testsupport::kBackdropColour;
    testsupport::Backdrop backdrop(colour);
    std::printf("0x%lx\n", static_cast<unsigned long>(backdrop.Id()));
    std::fflush(stdout);
    while (true) pause();
}
