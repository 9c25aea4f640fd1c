#pragma once

#include <optional>
#include <string>
#include <variant>

#include "updates/minisign.h"

namespace parlex::updates {

// The files that an update keeps beside the installed executable `DIR/NAME`:
//   DIR/.NAME.update-XXXXXX  a download in progress or waiting to be installed
//   DIR/.NAME.previous       the version that ran before the last install, kept until the new one starts
std::string previousVersionPath(const std::string& executable);

// A download written beside the executable it will replace, so that the final rename stays on one
// file system. The file is removed when the object goes without having been installed.
class StagedFile {
public:
    static std::variant<StagedFile, std::string> createBeside(const std::string& executable);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    const std::string& path() const { return path_; }

    // Appends bytes; an error text when the disk refuses them.
    std::optional<std::string> write(const char* data, std::size_t size);
    // Flushes the file to the disk and closes it.
    std::optional<std::string> finish();
    // BLAKE2b-512 of the bytes as the disk holds them.
    std::variant<Blake2b512, std::string> digest() const;

    // Puts the file in the executable's place in one rename: the file gets the executable's
    // permissions and is flushed, the old executable is kept as the previous version, and the
    // folder is flushed after the rename. On failure the executable is as it was.
    std::optional<std::string> replace(const std::string& executable);

private:
    StagedFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    void discard();

    std::string path_;
    int fd_ = -1;
};

// Removes the downloads left behind by an earlier run and the previous version: called once the
// running version has started.
void removeLeftovers(const std::string& executable);

// Puts the previous version back in the executable's place; false when there is none.
bool restorePreviousVersion(const std::string& executable);

}  // namespace parlex::updates
