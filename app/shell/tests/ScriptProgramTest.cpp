// The program without a window plays a script given by -Script and -Exit.

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ScriptProgram : public ScratchFolderTest {
protected:
    // The exit status of the program run on the script text.
    int Run(const std::string& script)
    {
        const std::string path = PathOf("s.ozc");
        std::ofstream(path) << script;
        const std::string command = "'" ZYL_CALYXOR "' -NoGraph -Script '" + path + "' -Exit >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST_F(ScriptProgram, WindowedRunPlaysAndExits)
{
    std::filesystem::copy_file(ZYL_PDB_DIR "/1orc.pdb", PathOf("in.pdb"));
    const std::string script = PathOf("s.ozc");
    std::ofstream(script) << "load in.pdb\nsaveurl out.xyz\n";
    // The GL driver, unloaded at exit, leaves blocks the leak checker cannot
    // name; the window test programs keep it loaded instead.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + m_folder.string() +
                                "' xvfb-run -a -s '-screen 0 800x600x24' '" ZYL_CALYXOR "' -Script '" + script +
                                "' -Exit >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_TRUE(std::filesystem::exists(PathOf("out.xyz")));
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
