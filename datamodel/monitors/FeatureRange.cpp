/*
 * Parses and stores the two bounds of the range features. Read accepts "number word number" and
 * orders the bounds, Property shows the range text, and Serialize writes lower, then upper, into
 * the object archive.
 */
#include "datamodel/monitors/FeatureRange.h"

#include "platform/NumberText.h"

#include <cctype>
#include <cfloat>
#include <cmath>

namespace Orlun_MolecularDataModel::FeatureRange {

namespace {

// The longest separating word; a longer one leaves its tail where the second
// number should be.
constexpr int maxWordLength = 11;

const char* SkipSpace(const char* p)
{
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// A finite number that fits a float, leading blanks skipped.
bool ReadNumber(const char*& p, float& value)
{
    char* end = nullptr;
    const double read = NumberText::ToDouble(p, &end);
    // Rejects text with no number, infinity, NaN and doubles beyond float range such as 1e39, so
    // the cast below cannot overflow.
    if (end == p || !std::isfinite(read) || std::fabs(read) > FLT_MAX)
        return false;
    value = static_cast<float>(read);
    p = end;
    return true;
}

} // namespace

bool Read(const std::string& text, float& lower, float& upper)
{
    const char* p = text.c_str();
    float first = 0.0f;
    float second = 0.0f;
    if (!ReadNumber(p, first))
        return false;
    p = SkipSpace(p);
    int length = 0;
    // Consumes at most 11 non-blank characters as the separator. In "2.5 - 3.5" it skips "-", and
    // the second ReadNumber skips the blank before 3.5.
    while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)) && length < maxWordLength) {
        ++p;
        ++length;
    }
    // A missing separator fails: "2.5 3.5" has no word between the numbers.
    if (length == 0 || !ReadNumber(p, second))
        return false;
    // The input order does not matter: "3.5 to 2.5" gives lower 2.5 and upper 3.5.
    lower = std::fmin(first, second);
    upper = std::fmax(first, second);
    return true;
}

ObjectProperty Property(const std::string& text)
{
    return ObjectProperty("Range", text, ObjectProperty::Readable | ObjectProperty::Writable,
                          ObjectProperty::PlainProperty);
}

void Serialize(CArchive& ar, float& lower, float& upper)
{
    if (ar.IsStoring())
        ar << lower << upper;
    else
        ar >> lower >> upper;
}

} // namespace Orlun_MolecularDataModel::FeatureRange
