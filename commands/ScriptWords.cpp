/*
 * NextWord and ToNumber defer to StringUtils, while RestOfLine and IsKeyword scan by hand.
 * NextWord shortens args on each call, so repeated calls walk a line's words in order.
 */
#include "commands/ScriptWords.h"

#include "core/StringUtils.h"

#include <cctype>
#include <cmath>

using Orlun_MolecularDataModel::StringUtils;

std::string ScriptWords::NextWord(std::string& args)
{
    return StringUtils::Parse(args);
}

std::string ScriptWords::RestOfLine(const std::string& args)
{
    size_t start = 0;
    // The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values.
    while (start < args.size() && std::isspace(static_cast<unsigned char>(args[start])) != 0)
        ++start;
    return args.substr(start);
}

bool ScriptWords::ToNumber(const std::string& word, double& value)
{
    double converted = 0.0;
    // Converting into a local means that a word which fails or converts to a non-finite value
    // never writes to value.
    if (!StringUtils::StringToReal(word.c_str(), converted) || !std::isfinite(converted))
        return false;
    value = converted;
    return true;
}

bool ScriptWords::IsKeyword(const std::string& word, const char* keyword)
{
    // strcasecmp folds case as the "C" locale does only when the program keeps
    // LC_CTYPE at "C"; compare ASCII letters by hand instead.
    const std::string other(keyword);
    if (word.size() != other.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char a = word[i];
        char b = other[i];
        // Only A to Z fold, on both sides: "ID" matches "id", while non-ASCII bytes must match
        // exactly.
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}
