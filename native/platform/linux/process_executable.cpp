/*
 * Finds a process's executable by reading its /proc link.
 */
#include "process_executable.h"

#include <unistd.h>

namespace parlex::os {

std::string executableOfProcess(int pid) {
    if (pid <= 0) return {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::string path(4096, '\0');
    const ssize_t length = readlink(link.c_str(), path.data(), path.size());
    if (length <= 0) return {};
    // readlink adds no terminating null, so the returned length marks the end.
    path.resize(static_cast<std::size_t>(length));
    return path;
}

}  // namespace parlex::os
