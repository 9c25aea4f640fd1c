#include "shell/restart.h"

#include <QCoreApplication>
#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "updates/executable_swap.h"

namespace parlex::shell {

namespace {

std::vector<std::string>& commandLine() {
    static std::vector<std::string> line;
    return line;
}

std::string& restartTarget() {
    static std::string target;
    return target;
}

// Nothing this process holds may outlive it in the next one: the web engine's listening sockets
// and the channels to its helper processes would keep the port taken and the helpers waiting.
// The descriptors are marked close-on-exec rather than closed, as the engine's threads still run.
void closeOnExec() {
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != dirfd(folder)) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    closedir(folder);
}

void exec(const std::string& executable) {
    std::vector<char*> args;
    for (std::string& arg : commandLine()) args.push_back(arg.data());
    if (args.empty()) args.push_back(const_cast<char*>(executable.c_str()));
    args.push_back(nullptr);
    closeOnExec();
    execv(executable.c_str(), args.data());
    std::fprintf(stderr, "Parlex could not start %s again: %s\n", executable.c_str(), std::strerror(errno));
}

}  // namespace

void rememberCommandLine(int argc, char** argv) {
    commandLine().assign(argv, argv + argc);
}

void requestRestart(const std::string& executable) {
    restartTarget() = executable;
    QCoreApplication::exit(0);
}

void startAgainIfRequested() {
    const std::string executable = restartTarget();
    if (executable.empty()) return;
    exec(executable);
    if (updates::restorePreviousVersion(executable)) exec(executable);
}

}  // namespace parlex::shell
