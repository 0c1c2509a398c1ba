#pragma once
// Text helpers of the scripts, the settings reader and the property text
// forms: split words, quoted strings and numbers off the front of a text,
// convert whole texts to values, and read words and lines from streams.
// White space is the C library's isspace set in the "C" locale; numbers are
// read with '.' as the decimal point whatever the user's locale.

#include <iosfwd>
#include <string>

namespace Orlun_MolecularDataModel {

class Point3d;

class StringUtils {
public:
    StringUtils() = delete;

    // Each Parse removes what it consumed from the front of text and returns
    // the piece.

    // The next white-space separated word; text keeps what follows the one
    // white-space character after it.
    static std::string Parse(std::string& text);
    // Leading white space is dropped; the piece runs up to the first of delims
    // (which is consumed) and keeps any blanks before it.
    static std::string Parse(std::string& text, const char* delims);
    static std::string Parse(std::string& text, char delim);
    // The text between a leading ", ' or ` and the next same character; an
    // empty piece, and text unchanged, when text does not begin with a quote.
    static std::string ParseQuotedString(std::string& text);
    // The next piece read like atof: leading digits, 0 when none.
    static double ParseRealNumber(std::string& text, const char* delims);
    static double ParseRealNumber(std::string& text, char delim);
    // Three pieces that each convert by StringToReal, else (0, 0, 0); the
    // pieces are consumed either way.
    static Point3d ParsePoint(std::string& text, const char* delims);
    static Point3d ParsePoint(std::string& text, char delim);

    // Whole-text conversions: true on success; the output is left untouched
    // on failure. Leading white space is accepted, anything after the number
    // (trailing blanks included) is not, nor a value out of range.
    static bool StringToReal(const char* s, double& v);
    static bool StringToReal(const char* s, float& v);
    // Three white-space separated numbers; further words are ignored.
    static bool StringToPoint(const char* s, Point3d& p);
    // "on", "t", "true", "y", "yes" and "f", "false", "n", "no", "off",
    // without regard to case and without trimming.
    static bool StringToBoolean(const char* s, bool& b);

    // Trims both ends and turns every run of white space into one blank.
    static void CleanString(std::string& text);
    // Removes white space outside quotes; double and single quotes each open
    // and close their own quoted state, and stay in the text.
    static void RemoveSpaces(std::string& text);

    // Skips white space, then reads up to delim (consumed, not returned). A
    // piece of more than 8191 characters fails the stream and gives an empty
    // text.
    static std::string ExtractString(std::istream& in, char delim);
    // The next line that is not blank, without its leading white space.
    static std::string ExtractLine(std::istream& in);
    // Skips white space, then reads up to the next white-space character
    // (consumed) or the end of the stream.
    static std::string ExtractString(std::istream& in);
    // Skips white space, then reads up to the first of delims, which stays in
    // the stream; null or empty delims mean a blank.
    static std::string ExtractString(std::istream& in, const char* delims);
};

} // namespace Orlun_MolecularDataModel
