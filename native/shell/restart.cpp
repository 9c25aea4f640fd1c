#include "shell/restart.h"

#include <QCoreApplication>
#include <unistd.h>

#include <cerrno>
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

void exec(const std::string& executable) {
    std::vector<char*> args;
    for (std::string& arg : commandLine()) args.push_back(arg.data());
    if (args.empty()) args.push_back(const_cast<char*>(executable.c_str()));
    args.push_back(nullptr);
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
