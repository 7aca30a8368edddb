// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that appears whole or not at all.
//
// The bytes go to a temporary file beside the target, which replaces the
// target only once every byte was written and the file closed cleanly. A
// failure removes that temporary file and nothing else: whatever stood at the
// target before is left as it was. A target that exists and is not a regular
// file (a device such as /dev/stdout, a pipe) cannot be replaced that way and
// is written in place; a failure then removes nothing at all. A symbolic
// link is written through, whether its target exists yet or not: the link
// stays a link.
//
//   OutputFile out;
//   if (!out.open(path, error) || !out.write(text) || !out.commit(error)) ...

#include <cstdio>
#include <string>
#include <string_view>

namespace vk {

class OutputFile {
public:
    OutputFile() = default;
    // An output that was never committed is discarded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;

    // Starts the output for `path`; false with `error` saying why.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file != nullptr; }

    // The stream to write to (for libraries that take a FILE*); null when
    // not open.
    std::FILE* stream() const { return file; }
    // False once any write has failed; the output can then only be discarded.
    bool write(std::string_view bytes);

    // Closes the file, keeping it beside the target until commit: many
    // outputs can wait for their commit this way without holding a file
    // descriptor each. False with `error` when a write or the close failed;
    // the output is then discarded.
    bool close(std::string& error);
    // Closes the file (unless closed already) and puts it in place of the
    // target. False with `error`
    // when a write or the close failed (a full disk, a size limit) or the
    // rename did; the target is then unchanged.
    bool commit(std::string& error);
    // Removes the temporary file, if there is one; the target is unchanged.
    void discard();

    const std::string& target() const { return targetPath; }

private:
    std::FILE* file = nullptr;
    std::string targetPath;
    std::string temporaryPath; // empty when writing in place
    bool failed = false;
    int failure = 0; // errno of the failed write
    bool closed = false;
};

// The whole of `bytes` as the file at `path`, through an OutputFile.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

} // namespace vk
