#pragma once

#include <string>

namespace parlex::updates {

// Who may replace the running executable.
//   ParlexOwned: a per-user installation that Parlex wrote and replaces itself.
//   ManagedElsewhere: a package manager's (or anyone else's); Parlex never writes it.
enum class InstallationKind { ParlexOwned, ManagedElsewhere };

// The marker that a per-user installation keeps beside its executable.
inline constexpr const char* kUserInstallMarker = ".parlex-user-install";

// What the file system says about the running executable.
struct InstallationFacts {
    bool underSystemTree = false;    // its real path lies under /usr
    bool markerPresent = false;      // the marker is a regular file of this user beside it
    bool ownedByUser = false;        // the executable is a regular file of this user
    bool writable = false;           // this user may write the executable and create files beside it
};

InstallationKind classifyInstallation(const InstallationFacts& facts);

struct Installation {
    std::string executable;  // real path of the running executable, symbolic links resolved
    InstallationKind kind = InstallationKind::ManagedElsewhere;
};

// Looks at the executable at `executablePath` (its real path is taken) and classifies it.
Installation probeInstallation(const std::string& executablePath);

}  // namespace parlex::updates
