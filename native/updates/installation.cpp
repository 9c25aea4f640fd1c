/*
 * Decides whether the running executable may be replaced in place, by gathering facts from the
 * file system and passing them to a rule that touches no files.
 */
#include "updates/installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace parlex::updates {

namespace {

// `lstat` does not follow symbolic links, so a link is refused even if it points to a regular file
// of this user.
bool regularFileOfThisUser(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

// Needs a path with a slash, which `realpath` guarantees.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

InstallationKind classifyInstallation(const InstallationFacts& facts) {
    if (facts.underSystemTree || !facts.markerPresent || !facts.ownedByUser || !facts.writable) {
        return InstallationKind::ManagedElsewhere;
    }
    return InstallationKind::ParlexOwned;
}

Installation probeInstallation(const std::string& executablePath) {
    Installation installation;
    char resolved[PATH_MAX];
    if (!realpath(executablePath.c_str(), resolved)) {
        // An unresolved path keeps the default kind, ManagedElsewhere, so doubt means no
        // replacement.
        installation.executable = executablePath;
        return installation;
    }
    installation.executable = resolved;
    const std::string folder = folderOf(installation.executable);

    InstallationFacts facts;
    // The closing slash matters: "/usr/local/bin/parlex" matches, "/usr2/parlex" does not.
    facts.underSystemTree = installation.executable.rfind("/usr/", 0) == 0;
    facts.markerPresent = regularFileOfThisUser(folder + "/" + kUserInstallMarker);
    facts.ownedByUser = regularFileOfThisUser(installation.executable);
    // Creating or renaming entries in a folder takes both write and search permission on it.
    facts.writable = access(folder.c_str(), W_OK | X_OK) == 0 && access(installation.executable.c_str(), W_OK) == 0;
    installation.kind = classifyInstallation(facts);
    return installation;
}

}  // namespace parlex::updates
