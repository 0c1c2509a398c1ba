// The program plays a script given by -Script and exits after it with -Exit,
// without a window and with one.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Three atoms, and a file whose count line is not a number.
const char* const waterXyz = "3\nwater\nO 0.0 0.0 0.0\nH 0.96 0.0 0.0\nH -0.24 0.93 0.0\n";
const char* const brokenXyz = "x\nnot a molecule\n";

struct Run {
    int status;
    std::string errors; // stderr
};

class ScriptProgram : public ScratchFolderTest {
protected:
    // The program run on the script text, without a window.
    int Run(const std::string& script)
    {
        const std::string path = PathOf("s.ozc");
        std::ofstream(path) << script;
        const std::string command = "'" ZYL_CALYXOR "' -NoGraph -Script '" + path + "' -Exit >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The program run on the script text in a window of its own display. A
    // run that waits for anything is ended after a minute, and fails.
    ::Run RunWindowed(const std::string& script)
    {
        const std::string path = PathOf("s.ozc");
        std::ofstream(path) << script;
        const std::string errors = PathOf("errors.txt");
        // The GL driver, unloaded at exit, leaves blocks the leak checker
        // cannot name; the window test programs keep it loaded instead.
        // A named authority file spares xvfb-run a temporary folder, whose
        // removal sometimes fails and replaces the program's exit status.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + m_folder.string() +
                                    "' xvfb-run -a -f '" + PathOf("Xauthority") +
                                    "' -s '-screen 0 800x600x24' timeout -k 5 60 '" ZYL_CALYXOR "' -Script '" + path +
                                    "' -Exit >/dev/null 2>'" + errors + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(errors);
        std::ostringstream text;
        text << in.rdbuf();
        std::filesystem::remove(errors);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }
};

TEST_F(ScriptProgram, WritesWhatTheScriptSavesBesideIt)
{
    std::filesystem::copy_file(ZYL_PDB_DIR "/1orc.pdb", PathOf("in.pdb"));
    EXPECT_EQ(Run("# ORX Script\nload in.pdb\nrotate 0 1 0\nsaveurl out.xyz\n"), 0);
    std::ifstream saved(PathOf("out.xyz"));
    long atoms = 0;
    ASSERT_TRUE(saved >> atoms);
    EXPECT_GT(atoms, 500);
}

// With a display and -Exit nothing waits for an answer: a failing line's
// reason, a reader's note and a replay error go to stderr, the lines after a
// failing one still run, and the run ends with the status it earned.
TEST_F(ScriptProgram, WindowedRunsExitByThemselves)
{
    std::ofstream(PathOf("broken.xyz")) << brokenXyz;
    std::ofstream(PathOf("tiny.xyz")) << waterXyz;
    std::filesystem::copy_file(ZYL_SKETCH_CUT_SHORT, PathOf("cut.skc"));
    const struct {
        const char* name;
        std::string script;
        int status;
        const char* said; // on stderr
    } rows[] = {
        {"a damaged file", "load broken.xyz\nload tiny.xyz\natomstyle BallandStick\nfitview\nsave pic.png png 200 150\n",
         0, "Line 1: Unrecognizable XYZ file format (nLines)."},
        {"an unknown keyword", "load tiny.xyz\nfitview\nsave pic.png png 200 150\nnosuchkeyword 1\nsaveurl after.xyz\n", 1,
         "Script replay error:  nosuchkeyword"},
        {"a file read in part", "load cut.skc\nfitview\nsave pic.png png 200 150\n", 0,
         "Line 1: Sketch file damaged at offset "},
        {"a picture it cannot write", "load tiny.xyz\nsave missing/p.png png 20 15\nsave pic.png png 200 150\n", 1,
         "Could not write the picture missing/p.png: the picture writer failed."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ::Run run = RunWindowed(row.script);
        EXPECT_EQ(run.status, row.status) << run.errors;
        EXPECT_NE(run.errors.find(row.said), std::string::npos) << run.errors;
        EXPECT_TRUE(std::filesystem::exists(PathOf("pic.png")));
        EXPECT_FALSE(std::filesystem::exists(PathOf("after.xyz")));
        std::filesystem::remove(PathOf("pic.png"));
    }
}

TEST_F(ScriptProgram, BadLineExitsWithOne)
{
    EXPECT_EQ(Run("rotate 0 1 0\nnosuchkeyword 1\n"), 1);
}

TEST_F(ScriptProgram, MissingScriptExitsWithOne)
{
    const std::string command = "'" ZYL_CALYXOR "' -NoGraph -Script '" + PathOf("none.ozc") + "' -Exit >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
}

} // namespace
