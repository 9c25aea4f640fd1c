#pragma once

#include <string>

namespace parlex::shell {

// Keeps the command line as the process received it, before the toolkit takes its own options out.
void rememberCommandLine(int argc, char** argv);

// Ends the event loop as a quit does; once the process has wound down (settings flushed, windows
// gone) `startAgainIfRequested` starts `executable` in its place.
void requestRestart(const std::string& executable);

// Replaces the process by the executable named in the restart request, with the same command line
// and environment. If it cannot start, the previous version is put back and started instead.
// Returns only when there was no request or neither could start.
void startAgainIfRequested();

}  // namespace parlex::shell
