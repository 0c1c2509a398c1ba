/*
 * Runs a table of command lines through CViewerCommandLineInfo::ParseCommandLine. Each Case gives
 * the words after the program name and the shell command, file names, script path and flags
 * expected from them. Further tests check the stereo and splash flags on their own.
 */
#include "app/shell/CViewerCommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name first, as argv[0], so each case lists only its arguments. The vector is
// taken by value, so the caller's list is left unchanged.
CViewerCommandLineInfo Parsed(std::vector<const char*> words)
{
    words.insert(words.begin(), "Calyxor");
    CViewerCommandLineInfo info;
    info.ParseCommandLine(static_cast<int>(words.size()), words.data());
    return info;
}

struct Case {
    const char* name;
    std::vector<const char*> words;
    CViewerCommandLineInfo::ShellCommand command;
    std::vector<std::string> files;
    std::string scriptPath;
    bool runScript;
    bool exitAfterScript;
    bool noGraphics;
};

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, ParsesWords)
{
    const Case& expected = GetParam();
    const CViewerCommandLineInfo info = Parsed(expected.words);
    EXPECT_EQ(info.m_nShellCommand, expected.command);
    EXPECT_EQ(info.m_fileNames, expected.files);
    EXPECT_EQ(info.scriptPath, expected.scriptPath);
    EXPECT_EQ(info.runScript, expected.runScript);
    EXPECT_EQ(info.exitAfterScript, expected.exitAfterScript);
    EXPECT_EQ(info.noGraphics, expected.noGraphics);
}

using Info = CViewerCommandLineInfo;
// Any file word turns FileNew into FileOpen. A script given with a document keeps its path but
// clears runScript and exitAfterScript. -Script with no path, or -Exit alone, sets nothing. Flags
// take one or two dashes and ignore case. Unknown flags are dropped, and a lone "-" counts as a
// file name.
const Case cases[] = {
    {"Nothing", {}, Info::FileNew, {}, "", false, false, false},
    {"DocumentOnly", {"1aon.pdb"}, Info::FileOpen, {"1aon.pdb"}, "", false, false, false},
    {"AbsolutePathIsAFile", {"/data/1aon.pdb"}, Info::FileOpen, {"/data/1aon.pdb"}, "", false, false, false},
    {"SeveralFiles", {"a.pdb", "b.sdf"}, Info::FileOpen, {"a.pdb", "b.sdf"}, "", false, false, false},
    {"ScriptWithoutDocumentKeepsFlags", {"-Script", "run.txt", "-Exit"}, Info::FileNew, {}, "run.txt", true, true,
     false},
    {"ScriptAndDocumentClearsFlags", {"-Script", "run.txt", "-Exit", "1aon.pdb"}, Info::FileOpen, {"1aon.pdb"}, "run.txt",
     false, false, false},
    {"ScriptWithoutPathIsCleared", {"--script"}, Info::FileNew, {}, "", false, false, false},
    {"ExitAloneIsCleared", {"-Exit"}, Info::FileNew, {}, "", false, false, false},
    {"FlagsIgnoreCase", {"--nOgRaPh", "1aon.pdb"}, Info::FileOpen, {"1aon.pdb"}, "", false, false, true},
    {"SingleDashFlag", {"-NoGraph"}, Info::FileNew, {}, "", false, false, true},
    {"UnknownFlagIgnored", {"-Embedding", "x.pdb"}, Info::FileOpen, {"x.pdb"}, "", false, false, false},
    {"LoneDashIsAFile", {"-"}, Info::FileOpen, {"-"}, "", false, false, false},
};

// Each instance is named after the case's name field, so those names must stay unique and usable
// as test names.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// --STEREO is honoured even when script and file words surround it.
TEST(CommandLineStereo, SetWhateverElseTheLineHolds)
{
    EXPECT_TRUE(Parsed({"-Script", "s.txt", "--STEREO", "1aon.pdb"}).stereo);
    EXPECT_FALSE(Parsed({"1aon.pdb"}).stereo);
}

// A plain document line leaves m_bShowSplash set once parsing ends.
TEST(CommandLineSplash, AskedOnceTheLastWordIsParsed)
{
    EXPECT_TRUE(Parsed({"1aon.pdb"}).m_bShowSplash);
}

} // namespace
