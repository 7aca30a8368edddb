// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vk {

namespace fs = std::filesystem;

namespace {

std::string describeErrno(int code) { return std::strerror(code); }

// As many links as the system itself follows in one path.
constexpr int maxLinksFollowed = 40;

// Where a chain of links ends when its last target does not exist yet:
// the file to create. Empty for a loop, or a chain too long to follow.
fs::path endOfDanglingLink(fs::path path)
{
    std::error_code ignored;
    for (int hop = 0; hop < maxLinksFollowed; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(path, ignored)))
            return path;
        const fs::path target = fs::read_symlink(path, ignored);
        if (ignored)
            return {};
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return {};
}

// The mode a new file gets from the process's umask, as fopen would give it.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

OutputFile::~OutputFile() { discard(); }

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file(std::exchange(other.file, nullptr)), targetPath(std::move(other.targetPath)),
      temporaryPath(std::move(other.temporaryPath)), failed(other.failed), failure(other.failure),
      closed(std::exchange(other.closed, false))
{
    other.temporaryPath.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    if (this != &other) {
        discard();
        file = std::exchange(other.file, nullptr);
        targetPath = std::move(other.targetPath);
        temporaryPath = std::move(other.temporaryPath);
        other.temporaryPath.clear();
        failed = other.failed;
        failure = other.failure;
        closed = std::exchange(other.closed, false);
    }
    return *this;
}

bool OutputFile::open(const std::string& path, std::string& error)
{
    discard();
    failed = false;
    failure = 0;
    targetPath = path;
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_directory(status)) {
            error = "is a folder";
            return false;
        }
        // A device or a pipe: renaming over it would replace the node itself.
        file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            error = "cannot be opened for writing (" + describeErrno(errno) + ")";
            return false;
        }
        return true;
    }

    // Beside the file a symbolic link points to, so that the link stays;
    // for a link to a file not there yet, where the file is to be.
    fs::path real;
    if (fs::exists(status)) {
        real = fs::canonical(path, ignored);
        if (real.empty())
            real = path;
    } else {
        real = endOfDanglingLink(path);
        if (real.empty()) {
            error = "is a link that leads nowhere (a loop of links)";
            return false;
        }
    }
    const fs::path folder = real.parent_path();
    // Appended piece by piece: GCC 12 sees an overlap that is not there in
    // "." + name when it inlines the concatenation (-Wrestrict).
    std::string hidden(1, '.');
    hidden += real.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / hidden).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        error = "cannot be created (" + describeErrno(errno) + ")";
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const mode_t mode =
        ::stat(real.c_str(), &existing) == 0 ? static_cast<mode_t>(existing.st_mode & 07777) : newFileMode();
    ::fchmod(descriptor, mode);
    file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int code = errno;
        ::close(descriptor);
        ::unlink(pattern.c_str());
        error = "cannot be created (" + describeErrno(code) + ")";
        return false;
    }
    temporaryPath = pattern;
    targetPath = real.string();
    return true;
}

bool OutputFile::write(std::string_view bytes)
{
    if (file == nullptr || failed)
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        failed = true;
        failure = errno;
    }
    return !failed;
}

bool OutputFile::close(std::string& error)
{
    if (file == nullptr) {
        if (closed)
            return true;
        error = "was not opened";
        return false;
    }
    // A full disk often shows only when the last buffer is flushed.
    int code = failed ? (failure != 0 ? failure : EIO) : 0;
    if (code == 0 && std::fflush(file) != 0)
        code = errno != 0 ? errno : EIO;
    if (code == 0 && std::ferror(file) != 0)
        code = EIO;
    if (std::fclose(file) != 0 && code == 0)
        code = errno != 0 ? errno : EIO;
    file = nullptr;
    if (code != 0) {
        error = "could not be written (" + describeErrno(code) + ")";
        discard();
        return false;
    }
    closed = true;
    return true;
}

bool OutputFile::commit(std::string& error)
{
    if (!close(error))
        return false;
    closed = false;
    if (temporaryPath.empty())
        return true;
    if (std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        error = "could not be put in place (" + describeErrno(errno) + ")";
        discard();
        return false;
    }
    temporaryPath.clear();
    return true;
}

void OutputFile::discard()
{
    closed = false;
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error)
{
    OutputFile out;
    if (!out.open(path, error))
        return false;
    // A failed write shows in the commit, with its reason.
    out.write(bytes);
    return out.commit(error);
}

} // namespace vk
