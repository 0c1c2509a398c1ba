// Runs the built program without a window and compares what it prints.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

TEST(NoDisplay, WithoutNoGraphExitsTwoWithAMessage)
{
    const ProgramRun run = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY", {ZYL_PDB_DIR "/1orc.pdb"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("-NoGraph"), std::string::npos) << run.output;
}

} // namespace
