// SPDX-License-Identifier: GPL-3.0-or-later
// The qmx commands, run in-process on files in a scratch folder.

#include "core/files/testing/FileSizeLimit.h"
#include "core/graphics/BitmapColourTable.h"
#include "core/graphics/PackedImageWriter.h"

#include "tools/qmx/Commands.h"
#include "tools/qmx/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ itself, so this branch needs no further question.
#define VK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The question is nested because a preprocessor
// without that operator could not parse the call, even behind a defined() on the same line.
#define VK_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives each test an empty folder of its own and runs commands through runQmx without starting a
// process. The tests check three things afterwards: the status, the text in the two streams, and
// the files left in the folder.
class Qmx : public testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the folder name, so two different tests do not meet
        // in one folder.
        dir = fs::temp_directory_path() /
            ("vk_qmx_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was stopped before TearDown may have left files here, and they would upset
        // the tests that count entries or expect a file to be absent.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(const qmx::Args& args)
    {
        // Both streams are emptied first, so they hold the text of the latest command only. A test
        // has to check a command's messages before it runs the next one.
        out.str("");
        err.str("");
        return qmx::runQmx(args, out, err);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const Bytes& bytes) const
    {
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete when a command opens it.
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes read(const std::string& name) const
    {
        // A file that cannot be opened reads as no bytes, so a comparison with non-empty contents
        // fails rather than throws.
        std::ifstream in(path(name), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir;
    std::ostringstream out;
    std::ostringstream err;
};

// A sprite with transparency, an opaque frame that needs escape 236, and one
// that uses every value, so that every way of packing is exercised.
std::vector<vk::FramePixels> sampleFrames()
{
    // 236 fills the border and stays out of the block: r + c runs from 8 + 4 = 12 to 23 + 27 = 50.
    // The block's corners are the box 4 8 27 23 that InfoListsFrames expects.
    vk::FramePixels sprite{32, 32, Bytes(32 * 32, 236)};
    for (int r = 8; r < 24; ++r)
        for (int c = 4; c < 28; ++c)
            sprite.pixels[static_cast<std::size_t>(r * 32 + c)] = static_cast<std::uint8_t>(r + c);
    vk::FramePixels opaque{20, 20, {}};
    // The remainder runs from 0 to 235 and starts again at i = 236, so 236 does not occur and info
    // calls the frame opaque.
    for (int i = 0; i < 400; ++i)
        opaque.pixels.push_back(static_cast<std::uint8_t>(i % 236));
    vk::FramePixels every{16, 17, {}};
    // 16 * 17 is 272 pixels, so all 256 values occur and 0 to 15 come a second time. With 236
    // among them, the frame counts as transparent although its box is the whole picture.
    for (int i = 0; i < 16 * 17; ++i)
        every.pixels.push_back(static_cast<std::uint8_t>(i % 256));
    return {sprite, opaque, every};
}

// Comparing bytes asks for more than equal pixels: pack must also choose the same packing for each
// frame as packContainer did. The PNG files are given in frame order, since a different order
// would give a different container.
TEST_F(Qmx, UnpackThenPackIsByteForByte)
{
    const Bytes original = vk::packContainer(sampleFrames());
    write("in.qmx", original);
    ASSERT_EQ(run({"unpack", path("in.qmx"), path("frames")}), 0) << err.str();
    ASSERT_EQ(run({"pack", path("out.qmx"), path("frames/frame-000.png"), path("frames/frame-001.png"),
                   path("frames/frame-002.png")}),
              0)
        << err.str();
    EXPECT_EQ(read("out.qmx"), original);
}

TEST_F(Qmx, UnpackedPixelsAreTheIndicesWithTheChosenColours)
{
    const auto frames = sampleFrames();
    write("in.qmx", vk::packContainer(frames));
    std::vector<vk::BitmapColour> table(256);
    // One entry differs from the rest of the table, so finding it again at index 5 shows that the
    // colours kept their places.
    table[5] = {10, 20, 30};
    // Only the colour table matters to unpack here, so a single pixel is enough to make a bitmap.
    write("colours.bmp", vk::writeBitmap(table, 1, 1, Bytes{0}));

    ASSERT_EQ(run({"unpack", "--palette", path("colours.bmp"), path("in.qmx"), path("frames")}), 0) << err.str();
    std::string error;
    const auto image = qmx::readIndexedPng(path("frames/frame-002.png"), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 16u);
    // Frame 2 is compared because it holds all 256 values: an index that was renumbered or merged
    // on the way would show up here.
    EXPECT_EQ(image->pixels, frames[2].pixels);
    ASSERT_EQ(image->colours.size(), 256u);
    EXPECT_EQ(image->colours[5].green, 20);

    ASSERT_EQ(run({"unpack", path("in.qmx"), path("grey")}), 0);
    const auto grey = qmx::readIndexedPng(path("grey/frame-000.png"), error);
    ASSERT_TRUE(grey);
    // Without a palette index 1 is nearly white, so a ramp that rose with the index, giving 1
    // here, would fail.
    EXPECT_EQ(grey->colours[1].red, 254) << "the default grey ramp";
}

TEST_F(Qmx, PackRefusesWhatIsNotAn8BitIndexedPng)
{
    png_image rgb{};
    rgb.version = PNG_IMAGE_VERSION;
    rgb.width = 2;
    rgb.height = 2;
    rgb.format = PNG_FORMAT_RGB;
    // Two by two pixels of three bytes each make 12.
    const Bytes pixels(12, 100);
    ASSERT_NE(png_image_write_to_file(&rgb, path("rgb.png").c_str(), 0, pixels.data(), 0, nullptr), 0);
    write("in.qmx", vk::packContainer(sampleFrames()));
    ASSERT_EQ(run({"unpack", path("in.qmx"), path("frames")}), 0);
    write("text.png", Bytes{'h', 'i'});

    // The three inputs fail in different ways: a real PNG of the wrong colour type, a file that is
    // no PNG, and no file at all. A good frame comes first each time, so the failure arrives when
    // pack has already had something usable, and still neither the output nor its .part file may
    // remain.
    for (const char* bad : {"rgb.png", "text.png", "missing.png"}) {
        EXPECT_EQ(run({"pack", path("out.qmx"), path("frames/frame-000.png"), path(bad)}), 1) << bad;
        EXPECT_NE(err.str().find(bad), std::string::npos) << "the message names the file: " << err.str();
        EXPECT_FALSE(fs::exists(path("out.qmx"))) << bad;
        EXPECT_FALSE(fs::exists(path("out.qmx.part"))) << bad;
    }
    // The loop only looks for the file's name, so the reason given for the RGB picture is checked
    // separately.
    run({"pack", path("out.qmx"), path("rgb.png")});
    EXPECT_NE(err.str().find("not an 8-bit indexed PNG"), std::string::npos) << err.str();
}

TEST_F(Qmx, InfoListsFrames)
{
    write("in.qmx", vk::packContainer(sampleFrames()));
    ASSERT_EQ(run({"info", path("in.qmx")}), 0);
    // Box corners are inclusive, so a frame 20 wide ends at 19. The hot spots are half the size
    // and keep the fraction: 17 rows give 8.5.
    EXPECT_EQ(out.str(),
              "frame 0: 32 x 32, escape 0, transparent, box 4 8 27 23, hot spot 16 16\n"
              "frame 1: 20 x 20, escape 236, opaque, box 0 0 19 19, hot spot 10 10\n"
              "frame 2: 16 x 17, escape 0, transparent, box 0 0 15 16, hot spot 8 8.5\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(Qmx, InfoReportsDamage)
{
    const Bytes good = vk::packContainer(sampleFrames());
    Bytes trailing = good;
    trailing.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
        int status;
        const char* reported;
    };
    // Trailing bytes still leave every frame readable, so they earn a warning and status 0, while
    // the other cases are errors. Two bytes off the end damage only the last frame, number 2. In
    // the bad tag case the tag follows two bytes, which is why the message says byte 2.
    const Case cases[] = {
        {"trailing bytes", trailing, 0, "warning: 1 bytes after the last frame"},
        {"cut short", Bytes(good.begin(), good.end() - 2), 1, "frame 2 at byte"},
        {"empty", {}, 1, "the file is empty"},
        {"bad tag", Bytes{0, 1, 'q', 'm', 'x', '/', 'r', 'l', 'x', 0, 0, 1, 0, 1, 0, 5}, 1,
         "frame 0 at byte 2: bad tag"},
    };
    for (const Case& c : cases) {
        write("in.qmx", c.bytes);
        EXPECT_EQ(run({"info", path("in.qmx")}), c.status) << c.what;
        EXPECT_NE(err.str().find(c.reported), std::string::npos) << c.what << ": " << err.str();
    }
    // in.qmx still holds the last case, the bad tag, so unpack has to fail without leaving a
    // frame.
    EXPECT_EQ(run({"unpack", path("in.qmx"), path("frames")}), 1);
    EXPECT_FALSE(fs::exists(path("frames/frame-000.png")));
}

TEST_F(Qmx, PaletteListsTheColourTable)
{
    std::vector<vk::BitmapColour> table(256);
    table[255] = {1, 2, 3};
    // The six pixel bytes match 3 x 2. Round brackets matter: in braces the same arguments would
    // make a vector of two bytes.
    write("colours.bmp", vk::writeBitmap(table, 3, 2, Bytes(6, 0)));
    ASSERT_EQ(run({"palette", path("colours.bmp")}), 0);
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    EXPECT_EQ(text.substr(0, 8), "0 0 0 0\n");
    // The line breaks on both sides make this match a whole line, not the tail or the start of a
    // longer one.
    EXPECT_NE(text.find("\n255 1 2 3\n"), std::string::npos);

    // The file starts like a bitmap but ends after four bytes, so the signature alone must not be
    // enough.
    write("short.bmp", Bytes{'B', 'M', 0, 0});
    EXPECT_EQ(run({"palette", path("short.bmp")}), 1);
    EXPECT_NE(err.str().find("short.bmp"), std::string::npos);
}

// A folder opens like a file but cannot be read; each command must say so
// rather than stop with an uncaught exception.
TEST_F(Qmx, AFolderGivenAsAFileIsAnError)
{
    // The container is a good one, so in the last case only the palette can be at fault.
    write("in.qmx", vk::packContainer(sampleFrames()));
    const std::string folder = dir.string();
    const qmx::Args cases[] = {
        {"info", folder},
        {"palette", folder},
        {"unpack", folder, path("frames")},
        {"unpack", "--palette", folder, path("in.qmx"), path("frames")},
    };
    for (const qmx::Args& args : cases) {
        EXPECT_EQ(run(args), 1) << args[0] << " " << args[1];
        EXPECT_NE(err.str().find(folder + ": "), std::string::npos) << err.str();
    }
}

// Runs the command in a child process whose address space is `memoryLimit`
// bytes (none under AddressSanitizer, which needs far more): a command that
// reads an input whole then fails there instead of taking the machine's
// memory. The child's status and what it wrote to its error stream.
std::pair<int, std::string> runLimited(const qmx::Args& args, rlim_t memoryLimit)
{
    // The child has its own copy of memory, so a string it fills is not seen here; its error text
    // has to come back through a pipe.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {-1, "no pipe"};
    // Nothing buffered may be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
#ifndef VK_UNDER_ASAN
        // The limit is set after the fork and so binds the child alone. The test process keeps its
        // own address space for the tests that follow.
        const rlimit limit{memoryLimit, memoryLimit};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)memoryLimit;
#endif
        std::ostringstream out;
        std::ostringstream err;
        const int status = qmx::runQmx(args, out, err);
        // After sending the text the child leaves by _exit, which skips the exit handlers and
        // stream buffers it inherited from the test process.
        const std::string text = err.str();
        (void)!::write(pipeEnds[1], text.data(), text.size());
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    // The write end was closed above, so read returns 0 once the child is gone. Reading comes
    // before waitpid because a child with more text than the pipe holds would otherwise block
    // while its parent waited for it.
    std::string text;
    char chunk[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gets 128 plus the signal's number, as in a shell. An abort,
    // signal 6, gives 134 and cannot pass for the status 1 the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

// Sparse files: they take no room on the disk, only their size counts.
TEST_F(Qmx, AnInputLargerThanAnyContainerIsRefusedByItsSize)
{
    const std::string huge = path("huge.bin");
    // The comma expression creates the file before its path is passed on, since resize_file needs
    // an existing file. The size is one byte over the limit.
    fs::resize_file((std::ofstream(huge), huge), qmx::maxInputBytes + 1);
    const qmx::Args cases[] = {
        {"info", huge},
        {"palette", huge},
        {"unpack", huge, path("frames")},
        {"unpack", "--palette", huge, path("in.qmx"), path("frames")},
    };
    // The child may use 512 MiB, far less than the file's size, so the expected message can only
    // appear if the size is checked before the contents are loaded. No in.qmx exists in this test,
    // so in the last case the complaint has to be about the palette.
    for (const qmx::Args& args : cases) {
        const auto [status, text] = runLimited(args, rlim_t{512} << 20);
        EXPECT_EQ(status, 1) << args[0] << " " << args[1] << ": " << text;
        EXPECT_NE(text.find(huge + ": is larger than any container or bitmap can be (4294967296 bytes"),
                  std::string::npos)
            << text;
    }
    EXPECT_FALSE(fs::exists(path("frames")));
}

#ifndef VK_UNDER_ASAN
// Within the size a container may have, but more than the process may hold.
TEST_F(Qmx, AnInputThatDoesNotFitInMemoryIsAMessageNotAnAbort)
{
    const std::string large = path("large.qmx");
    // The file has 600 MiB and the child may use 400, so the size check passes and it is the
    // allocation that fails.
    fs::resize_file((std::ofstream(large), large), std::uintmax_t{600} << 20);
    for (const char* command : {"info", "palette"}) {
        const auto [status, text] = runLimited({command, large}, rlim_t{400} << 20);
        EXPECT_EQ(status, 1) << command << ": " << text;
        EXPECT_NE(text.find(large + ": does not fit in the memory"), std::string::npos) << text;
    }
}
#endif

// Help goes to the output stream with status 0. Wrong usage gives 2, which keeps it apart from the
// 1 of a command that failed on its files.
TEST_F(Qmx, HelpAndUsage)
{
    for (const char* command : {"info", "unpack", "pack", "palette"}) {
        EXPECT_EQ(run({command, "--help"}), 0) << command;
        EXPECT_NE(out.str().find(std::string("usage: qmx ") + command), std::string::npos) << command;
        EXPECT_EQ(run({command}), 2) << command;
    }
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(run({"frobnicate"}), 2);
    EXPECT_EQ(run({}), 2);
}

} // namespace

namespace {

// Counts direct entries only, without going into subfolders. The folder must exist, or the
// iterator throws.
std::size_t entriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// An 890-byte PNG whose header claims 46 340 x 46 340 pixels: reading it
// once allocated 2 GB before libpng noticed the missing rows.
TEST_F(Qmx, APictureLargerThanItsFileCouldHoldIsRefusedBeforeItIsRead)
{
    // 46 340 squared is 2 147 395 600, just below 2^31, so a check for overflow of a signed 32-bit
    // count would not catch it.
    const std::string huge = std::string(VK_QMX_TEST_DATA) + "/claims-46340-squared.png";
    EXPECT_EQ(run({"pack", path("out.qmx"), huge}), 1);
    EXPECT_NE(err.str().find("claims 46340 x 46340 pixels, more than its 890 bytes can hold"), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(path("out.qmx")));
}

// A failed write once removed whatever stood at the path.
TEST_F(Qmx, AFailedPngWriteLeavesTheFileThatWasThere)
{
    const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    write("picture.png", earlier);
    qmx::IndexedImage image;
    image.width = 64;
    image.height = 64;
    for (int i = 0; i < 64 * 64; ++i)
        image.pixels.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
    // 256 colours take 768 bytes in the PNG, so the file passes the 100-byte limit however well
    // the pixels compress.
    image.colours.resize(256);
    std::string error;
    {
        const vk::testing::FileSizeLimit fullDisk(100);
        EXPECT_FALSE(qmx::writeIndexedPng(path("picture.png"), image, std::nullopt, error));
    }
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    EXPECT_EQ(read("picture.png"), earlier);
    // One entry means that no temporary file was left beside the picture either.
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST_F(Qmx, UnpackRefusesAFolderWithFramesItWouldNotReplace)
{
    write("three.qmx", vk::packContainer(sampleFrames()));
    write("one.qmx", vk::packContainer(std::vector<vk::FramePixels>{sampleFrames()[1]}));
    ASSERT_EQ(run({"unpack", path("three.qmx"), path("frames")}), 0) << err.str();
    // one.qmx holds the second sample as its frame 0, so writing it would change this file. Equal
    // bytes later prove that the refusal came before any replacement.
    const Bytes firstBefore = read("frames/frame-000.png");

    EXPECT_EQ(run({"unpack", path("one.qmx"), path("frames")}), 1);
    EXPECT_NE(err.str().find("holds 2 frames that this container does not have (frame-001.png, ...)"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(read("frames/frame-000.png"), firstBefore);
    EXPECT_EQ(entriesIn(dir / "frames"), 3u);

    // Into its own earlier output, the same container is unpacked again.
    EXPECT_EQ(run({"unpack", path("three.qmx"), path("frames")}), 0) << err.str();
    EXPECT_EQ(entriesIn(dir / "frames"), 3u);
}

TEST_F(Qmx, UnpackOnAFullDiskWritesNoFrameAtAll)
{
    write("in.qmx", vk::packContainer(sampleFrames()));
    ASSERT_EQ(run({"unpack", path("in.qmx"), path("whole")}), 0) << err.str();
    // A first unpack without a limit measures the files, so the limit below does not depend on how
    // well libpng compresses.
    const auto first = fs::file_size(dir / "whole" / "frame-000.png");
    const auto second = fs::file_size(dir / "whole" / "frame-001.png");
    // Room for the first frame, not for the second.
    ASSERT_LT(first, second);
    // The folder is made beforehand so that it can be counted whether or not unpack would have
    // created it.
    fs::create_directories(dir / "frames");
    {
        const vk::testing::FileSizeLimit fullDisk(first);
        EXPECT_EQ(run({"unpack", path("in.qmx"), path("frames")}), 1);
    }
    EXPECT_NE(err.str().find("frame-001.png: could not be written"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing written"), std::string::npos) << err.str();
    // Frame 0 fits within the limit, so an empty folder shows that a frame already written is not
    // kept when a later one fails.
    EXPECT_EQ(entriesIn(dir / "frames"), 0u);
}

} // namespace
