/*
 * Splits argv into flags and plain words, then settles the shell command and script options once
 * the last word is seen. ParseCommandLine strips the dash prefix and hands each word to
 * ParseParam. ParseParam sets the flag fields and stores plain words, and on the last word calls
 * ParseLast.
 */
#include "app/shell/CViewerCommandLineInfo.h"

#include <strings.h>

#include <cstring>

void CViewerCommandLineInfo::ParseCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const bool isLast = i == argc - 1;
        // A bare "--" or "-" passes neither test and is kept as a plain word.
        if (std::strncmp(word, "--", 2) == 0 && word[2] != '\0')
            ParseParam(word + 2, true, isLast);
        else if (word[0] == '-' && word[1] != '\0' && word[1] != '-')
            ParseParam(word + 1, true, isLast);
        else
            ParseParam(word, false, isLast);
    }
}

void CViewerCommandLineInfo::ParseParam(const char* param, bool isFlag, bool isLast)
{
    if (isFlag) {
        if (strcasecmp(param, "Script") == 0)
            runScript = true;
        else if (strcasecmp(param, "Exit") == 0)
            exitAfterScript = true;
        else if (strcasecmp(param, "NoGraph") == 0)
            noGraphics = true;
        else if (strcasecmp(param, "Stereo") == 0)
            stereo = true;
        // Other flags (embedding, automation, printing) have no use here.
    } else if (runScript && scriptPath.empty()) {
        // Only the first plain word after Script becomes the script path; plain words before
        // Script are files.
        scriptPath = param;
    } else {
        m_fileNames.emplace_back(param);
    }
    if (isLast)
        ParseLast();
}

// Reached only through the last word, so with no arguments m_bShowSplash stays false.
void CViewerCommandLineInfo::ParseLast()
{
    if (m_nShellCommand == FileNew && !m_fileNames.empty())
        m_nShellCommand = FileOpen;
    // Never embedded nor automated on this platform.
    m_bShowSplash = true;
    // For example, "-Script a.txt b.mol" opens b.mol, so the script and its Exit flag are dropped.
    if (runScript && (scriptPath.empty() || m_nShellCommand == FileOpen)) {
        runScript = false;
        exitAfterScript = false;
    }
    // Exit without Script is also dropped.
    if (exitAfterScript && !runScript)
        exitAfterScript = false;
}
