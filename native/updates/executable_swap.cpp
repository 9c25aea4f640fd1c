/*
 * Stages a download in a temporary file beside the installed executable and swaps it in by renames
 * within one folder. A StagedFile is created, filled by `write`, closed by `finish`, and then
 * installed by `replace`; `digest` reads the bytes back from the path for checking. The object
 * owns both the descriptor and the path, and an empty path means that there is no file left to
 * delete. Functions that return an optional string give an error text, or nothing on success.
 */
#include "updates/executable_swap.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace parlex::updates {

namespace {

struct SplitPath {
    std::string folder;
    std::string name;
};

// Splits at the last slash: "/opt/app/parlex" gives "/opt/app" and "parlex", "/parlex" gives "/"
// and "parlex", and a bare "parlex" gives "." and "parlex".
SplitPath split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// Shared by `createBeside` and `removeLeftovers`: both must use the same prefix, or abandoned
// downloads would not be found.
std::string downloadPrefix(const std::string& name) {
    return "." + name + ".update-";
}

std::string failure(const char* what, int error) {
    if (error == ENOSPC || error == EDQUOT) return std::string("not enough disk space for the update");
    return std::string(what) + ": " + std::strerror(error);
}

// Syncs the directory itself, because a rename changes the folder's entries and syncing the file
// does not cover those.
std::optional<std::string> flushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open the installation folder", errno);
    const int result = fsync(fd);
    // Saved before `close`, which may overwrite errno.
    const int error = errno;
    close(fd);
    if (result != 0) return failure("cannot flush the installation folder", error);
    return std::nullopt;
}

}  // namespace

std::string previousVersionPath(const std::string& executable) {
    const SplitPath parts = split(executable);
    return parts.folder + "/." + parts.name + ".previous";
}

std::variant<StagedFile, std::string> StagedFile::createBeside(const std::string& executable) {
    const SplitPath parts = split(executable);
    std::string pattern = parts.folder + "/" + downloadPrefix(parts.name) + "XXXXXX";
    // `mkostemp` writes the chosen name over the six X's, so it needs a writable buffer ending in
    // a zero byte.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return failure("cannot create the download file", errno);
    return StagedFile(std::string(path.data()), fd);
}

StagedFile::StagedFile(StagedFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    // The emptied source has nothing to close or unlink, so its destructor leaves the moved file
    // alone.
    other.path_.clear();
    other.fd_ = -1;
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.path_.clear();
        other.fd_ = -1;
    }
    return *this;
}

StagedFile::~StagedFile() {
    discard();
}

// Closes and deletes whatever is still owned. Both members are reset, so a second call does
// nothing.
void StagedFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
}

std::optional<std::string> StagedFile::write(const char* data, std::size_t size) {
    if (fd_ < 0) return std::string("the download file is closed");
    // The kernel may accept fewer bytes than asked: after 60 of 100, the loop goes on with the
    // last 40. A call interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return failure("cannot write the download file", errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

std::optional<std::string> StagedFile::finish() {
    if (fd_ < 0) return std::string("the download file is closed");
    const int synced = fsync(fd_);
    const int error = errno;
    const int closed = close(fd_);
    // Cleared whatever the result, so the descriptor is not closed a second time.
    fd_ = -1;
    if (synced != 0) return failure("cannot flush the download file", error);
    if (closed != 0) return failure("cannot close the download file", errno);
    return std::nullopt;
}

// Reads through a descriptor of its own, in pieces of 1 MiB, so it also works after `finish` has
// closed the one for writing.
std::variant<Blake2b512, std::string> StagedFile::digest() const {
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("cannot read the download file", errno);
    Blake2bHasher hasher;
    std::vector<char> buffer(1 << 20);
    while (true) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            return failure("cannot read the download file", error);
        }
        if (got == 0) break;
        hasher.add(buffer.data(), static_cast<std::size_t>(got));
    }
    close(fd);
    return hasher.finish();
}

std::optional<std::string> StagedFile::replace(const std::string& executable) {
    if (fd_ >= 0 || path_.empty()) return std::string("the download is not complete");
    struct stat current {};
    if (stat(executable.c_str(), &current) != 0) return failure("cannot read the installed executable", errno);
    // `mkostemp` creates the file for its owner to read and write, not to execute. The mask drops
    // the file type and keeps the mode bits: 0100755 becomes 0755.
    if (chmod(path_.c_str(), current.st_mode & 07777) != 0) return failure("cannot set the update's permissions", errno);
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open the download file", errno);
    // Synced again although `finish` did so, because the mode has changed since.
    const int synced = fsync(fd);
    const int syncError = errno;
    close(fd);
    if (synced != 0) return failure("cannot flush the download file", syncError);

    const std::string previous = previousVersionPath(executable);
    // `link` refuses an existing target, so the older copy has to go first; its absence is no
    // error.
    if (unlink(previous.c_str()) != 0 && errno != ENOENT) return failure("cannot remove the older previous version", errno);
    // A hard link gives the current executable a second name, so its own name stays present until
    // the rename replaces it in one step.
    if (link(executable.c_str(), previous.c_str()) != 0) return failure("cannot keep the running version", errno);
    if (rename(path_.c_str(), executable.c_str()) != 0) {
        const int error = errno;
        unlink(previous.c_str());
        return failure("cannot put the update in place", error);
    }
    // The file now lives under the executable's name; the destructor must have nothing to delete.
    path_.clear();
    return flushFolder(split(executable).folder);
}

// Matches downloads by prefix alone, so it must not run while a StagedFile for this executable is
// still in use. Afterwards `restorePreviousVersion` has nothing to restore.
void removeLeftovers(const std::string& executable) {
    const SplitPath parts = split(executable);
    const std::string prefix = downloadPrefix(parts.name);
    if (DIR* folder = opendir(parts.folder.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.rfind(prefix, 0) == 0) unlinkat(dirfd(folder), name.c_str(), 0);
        }
        closedir(folder);
    }
    unlink(previousVersionPath(executable).c_str());
}

// The rename uses up the kept copy: a second call returns false unless another `replace` has made
// a new one.
bool restorePreviousVersion(const std::string& executable) {
    return rename(previousVersionPath(executable).c_str(), executable.c_str()) == 0;
}

}  // namespace parlex::updates
