#pragma once
// How every command's Create reads its script arguments: words one at a time,
// numbers in the C locale whatever the user's, keywords without regard to case.

#include <string>

class ScriptWords {
public:
    ScriptWords() = delete;

    // The next blank-separated word, removed from the front of args.
    static std::string NextWord(std::string& args);
    // What remains of args after its leading blanks: a line's free text.
    static std::string RestOfLine(const std::string& args);
    // True, with the value, when the whole word is a finite number; a word that
    // does not convert (or is "nan" or "inf") leaves value as it was.
    static bool ToNumber(const std::string& word, double& value);
    // Equal without regard to ASCII case.
    static bool IsKeyword(const std::string& word, const char* keyword);
};
