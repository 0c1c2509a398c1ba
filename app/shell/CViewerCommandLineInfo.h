#pragma once
// The program's command line. Words starting with "-" or "--" are flags,
// compared without regard to case; every other word (a "/..." path too) is a
// file to open, or the script path after the Script flag.

#include <string>
#include <vector>

class CViewerCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen };

    // Hands every word of argv after the program name to ParseParam.
    void ParseCommandLine(int argc, const char* const* argv);
    // One word, its flag prefix already removed when isFlag.
    void ParseParam(const char* param, bool isFlag, bool isLast);

    ShellCommand m_nShellCommand = FileNew;
    std::vector<std::string> m_fileNames;
    bool m_bShowSplash = false;
    bool runScript = false;
    bool exitAfterScript = false;
    bool noGraphics = false;
    // Asks for stereo pixel formats in every renderer made afterwards.
    bool stereo = false;
    std::string scriptPath;

private:
    void ParseLast();
};
