// Termination signals as a quit request: SIGTERM, SIGINT and SIGHUP end the message loop through
// a self-pipe the loop watches; the handler itself only writes one byte.
#pragma once

namespace plat::posix {

// From here on those signals terminate the application at the loop's next turn. Once is enough.
void QuitOnTerminationSignals();

}  // namespace plat::posix
