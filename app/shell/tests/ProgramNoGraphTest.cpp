// Runs the built program without a window and compares what it prints.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ProgramRun {
    int status;
    std::string output; // stdout and stderr
};

// Runs the program with arguments (each quoted) after an environment prefix.
ProgramRun RunProgram(const std::string& environment, const std::vector<std::string>& arguments)
{
    std::string command = environment + " '" ZYL_CALYXOR "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The gemmi atom counts, one "file count" line each.
std::vector<std::pair<std::string, long>> GemmiCounts()
{
    std::vector<std::pair<std::string, long>> counts;
    std::ifstream in(ZYL_APP_DATA_DIR "/atom-counts.txt");
    std::string name;
    long atoms = 0;
    while (in >> name >> atoms)
        counts.emplace_back(name, atoms);
    return counts;
}

class NoGraphFiles : public testing::TestWithParam<std::pair<std::string, long>> {};

TEST_P(NoGraphFiles, PrintsGemmisAtomCount)
{
    const auto& [name, atoms] = GetParam();
    // The shared PDB files that no library's tests hold are copied here.
    std::string path = ZYL_APP_DATA_DIR "/pdb/" + name;
    if (!std::filesystem::exists(path))
        path = ZYL_PDB_DIR "/" + name;
    const ProgramRun run = RunProgram("", {"-NoGraph", path});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex line(R"(: (\d+) atoms, (\d+) bonds, (\d+) residues, (\d+) chains, read in \d+\.\d{3} s\n$)");
    std::smatch parts;
    ASSERT_TRUE(std::regex_search(run.output, parts, line)) << run.output;
    EXPECT_EQ(run.output.substr(0, path.size()), path);
    EXPECT_EQ(std::stol(parts[1]), atoms);
    EXPECT_GT(std::stol(parts[3]), 0);
    EXPECT_GT(std::stol(parts[4]), 0);
}

INSTANTIATE_TEST_SUITE_P(GemmiFiles, NoGraphFiles, testing::ValuesIn(GemmiCounts()),
                         [](const testing::TestParamInfo<std::pair<std::string, long>>& info) {
                             std::string name = info.param.first.substr(0, info.param.first.find('.'));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return "F" + name;
                         });

class NoGraphFailures : public ScratchFolderTest {};

TEST_F(NoGraphFailures, MissingFileExitsOneWithTheMessageAfterTheOthers)
{
    const std::string missing = PathOf("absent.pdb");
    const ProgramRun run = RunProgram("", {"-NoGraph", missing, ZYL_PDB_DIR "/1orc.pdb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(missing + ": "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1orc.pdb: 553 atoms"), std::string::npos) << run.output;
}

TEST_F(NoGraphFailures, DamagedFileExitsOneWithTheReadersMessage)
{
    const std::string damaged = PathOf("damaged.qrv");
    std::ofstream(damaged, std::ios::binary) << "QRTV\x01\x02 not a document";
    const ProgramRun run = RunProgram("", {"-NoGraph", damaged});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(damaged + ": "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("atoms"), std::string::npos) << run.output;
}

// A file read only in part opens with what was read, and the reader's note
// reaches the user beside the counts, and from a script's line; the run
// still succeeds.
TEST_F(NoGraphFailures, AFileReadInPartIsCountedWithItsNote)
{
    const std::string cut = PathOf("cut.skc");
    std::filesystem::copy_file(ZYL_SKETCH_CUT_SHORT, cut);
    const ProgramRun read = RunProgram("", {"-NoGraph", cut});
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find(cut + ": 6 atoms, 2 bonds,"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find(cut + ": Sketch file damaged at offset "), std::string::npos) << read.output;

    const std::string script = PathOf("s.ozc");
    std::ofstream(script) << "load cut.skc\nsaveurl out.xyz\n";
    const ProgramRun played = RunProgram("", {"-NoGraph", "-Script", script, "-Exit"});
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("Line 1: Sketch file damaged at offset "), std::string::npos) << played.output;
    std::ifstream saved(PathOf("out.xyz"));
    long atoms = 0;
    ASSERT_TRUE(saved >> atoms);
    EXPECT_EQ(atoms, 6);
}

// What Pillow reads of a picture: its format, size, and how many pixels
// differ clearly from the corner's (the background).
struct NoGraphPicture {
    std::string format;
    int width = 0;
    int height = 0;
    long drawn = 0;
};

NoGraphPicture DecodeNoGraphPicture(const std::string& path)
{
    const std::string command =
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
        "c = im.convert('RGB'); bg = c.getpixel((0, 0)); "
        "n = sum(1 for p in c.getdata() if sum(abs(a - b) for a, b in zip(p, bg)) > 60); "
        "print(im.format, im.size[0], im.size[1], n)\" '" +
        path + "'";
    NoGraphPicture picture;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return picture;
    char format[16] = {};
    if (std::fscanf(pipe, "%15s %d %d %ld", format, &picture.width, &picture.height, &picture.drawn) == 4)
        picture.format = format;
    ::pclose(pipe);
    return picture;
}

class NoGraphScripts : public ScratchFolderTest {
protected:
    ProgramRun RunScript(const std::string& lines)
    {
        const std::string script = PathOf("s.ozc");
        // A script's load leaves the view where it was.
        std::ofstream(script) << "load " ZYL_PDB_DIR "/1orc.pdb\nfitview\n" << lines;
        return RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY", {"-NoGraph", "-Script", script, "-Exit"});
    }
};

// Without any display the pictures are drawn off screen.
TEST_F(NoGraphScripts, PictureSavesWriteTheModel)
{
    const std::pair<const char*, const char*> types[] = {
        {"png", "PNG"}, {"bmp", "BMP"}, {"gif", "GIF"}, {"jpg", "JPEG"}};
    std::string lines;
    for (const auto& [type, format] : types)
        lines += "save \"" + PathOf(std::string("picture.") + type) + "\" " + type + " 160 120\n";
    const ProgramRun run = RunScript(lines);
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& [type, format] : types) {
        const NoGraphPicture picture = DecodeNoGraphPicture(PathOf(std::string("picture.") + type));
        EXPECT_EQ(picture.format, format) << type;
        EXPECT_EQ(picture.width, 160) << type;
        EXPECT_EQ(picture.height, 120) << type;
        // The protein covers a good part of the picture.
        EXPECT_GT(picture.drawn, 160 * 120 / 50) << type;
    }
}

TEST_F(NoGraphScripts, PictureThatCannotBeMadeExitsOneWithItsReason)
{
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"save \"" + PathOf("missing/p.png") + "\" png 40 30\n",
         "Could not write the picture " + PathOf("missing/p.png") + ": the picture writer failed."},
        {"save \"" + PathOf("huge.png") + "\" png 2000000 2000000\n",
         "Could not write the picture " + PathOf("huge.png") + ": it would take up too much of the free memory."},
    };
    for (const auto& row : cases) {
        const ProgramRun run = RunScript(row.line + "save \"" + PathOf("after.pdb") + "\" pdb\n");
        EXPECT_EQ(run.status, 1) << row.line;
        EXPECT_NE(run.output.find(row.message), std::string::npos) << run.output;
        // The lines after it still run.
        EXPECT_TRUE(std::filesystem::exists(PathOf("after.pdb"))) << row.line;
        std::filesystem::remove(PathOf("after.pdb"));
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("huge.png")));
}

// Selection markers and labels, over lines and in front of and behind
// spheres, some cut by the picture's edge: the pixels the program drew
// before it batched them (tests/data/pictures).
TEST_F(NoGraphScripts, MarkersAndLabelsKeepTheirPixels)
{
    const struct {
        const char* name;
        const char* lines;
    } pictures[] = {
        {"marked-lines.bmp", "selectall\nlabel Atom Element\n"},
        {"labelled-balls.bmp", "selectall\nlabel Atom Element\natomstyle BallandStick\nunselectall\n"},
    };
    for (const auto& picture : pictures) {
        const std::string path = PathOf(picture.name);
        const ProgramRun run =
            RunScript(std::string(picture.lines) + "rotate 20 35 0\nfitview\nsave \"" + path + "\" bmp 240 180\n");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto bytes = [](const std::string& file) {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string expected = bytes(ZYL_APP_DATA_DIR "/pictures/" + std::string(picture.name));
        ASSERT_FALSE(expected.empty()) << picture.name;
        EXPECT_TRUE(bytes(path) == expected) << picture.name;
    }
}

// Reading a file neither draws off screen nor fetches anything: the
// software renderer, with its code generator, and the URL library stay
// unloaded, since loading them costs more than reading a protein.
TEST(NoGraphLibraries, ReadLoadsNeitherTheOffscreenRendererNorTheURLLibrary)
{
    const ProgramRun run = RunProgram("env LD_DEBUG=files", {"-NoGraph", ZYL_PDB_DIR "/1orc.pdb"});
    ASSERT_EQ(run.status, 0) << run.output;
    // The loader's trace is there to be read.
    ASSERT_NE(run.output.find("file=libc.so.6"), std::string::npos);
    EXPECT_EQ(run.output.find("libOSMesa"), std::string::npos);
    EXPECT_EQ(run.output.find("libcurl"), std::string::npos);
}

TEST(NoDisplay, WithoutNoGraphExitsTwoWithAMessage)
{
    const ProgramRun run = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY", {ZYL_PDB_DIR "/1orc.pdb"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("-NoGraph"), std::string::npos) << run.output;
}

} // namespace
