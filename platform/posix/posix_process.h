// What the process sets up before anything else runs: standard streams that are there, the
// termination signals and the watchdog. Called first thing in main, before any connection, pipe
// or file is opened and before the first call that can block.
#pragma once

namespace plat::posix {

// Standard streams (descriptors 0, 1, 2) that a launcher left closed are opened on /dev/null:
// otherwise the first descriptor opened (the X connection, the signal pipe) would take their
// number, and a line written to stderr, by us or by a library, would land in it.
void ReopenClosedStandardStreams();

// ReopenClosedStandardStreams, then QuitOnTerminationSignals and StartWatchdog.
void GuardProcess();

}  // namespace plat::posix
