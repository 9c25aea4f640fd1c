#pragma once

#include <QString>

#include "host/command_line.h"

namespace parlex::host {

class RemoteControl;

// How a start of Parlex went on the session bus.
struct Claim {
    enum Outcome {
        Claimed,     // this process is Parlex: `control` answers on the bus
        Forwarded,   // another Parlex runs and was asked to show its dashboard: exit 0
        Refused,     // the name is held by a Parlex that does not answer, or by another program
        NoBus,       // no session bus: this process runs alone, unreachable
    };
    Outcome outcome;
    QString message;  // for Refused and NoBus, in the session's language
};

// Serves `control` on the session bus and takes Parlex's name there. When another Parlex holds the
// name, that one is asked to show its dashboard instead; one that has just ended is taken over.
// Needs the application object; `control` must outlive the process's use of the bus.
Claim claimInstance(RemoteControl& control, Language language);

// Lets go of Parlex's name and stops serving requests, before this process ends or starts again.
void releaseInstance();

struct RemoteOutcome {
    int exitStatus;
    QString message;  // what to print on the standard error, or empty
};

// Passes --toggle-dictation, --dictation-press, --dictation-release, --palette, --run-command (with
// its command's id) or --quit to the running Parlex. --quit waits until that Parlex has ended.
// Needs the (core) application object.
RemoteOutcome sendToRunning(const CommandLine& line, Language language);

}  // namespace parlex::host
