/*
 * Reads a text volume grid into one isosurface under the target. Import checks five header lines
 * in order, naming the line that fails, then reads every value line through ScanValue into one
 * float array. It checks the array's size against PointCount, reorders an x-fastest file into the
 * z-fastest order the grid keeps, and builds the volume with spacing length/intervals and origin
 * start·spacing. The surface is made last, contoured at the mean, so every failure returns before
 * the target changes.
 */
#include "import/formats/ImportGRD.h"

#include "core/Point3d.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/graphics/NComponentVolume.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int lineLimit = 255;
constexpr int valuesPerLine = 20;
constexpr int layoutNumbersRequired = 6;

const char* const countMessage = "Grid File not read properly";

std::string HeaderMessage(int line)
{
    return std::string(countMessage) + " (line " + std::to_string(line) + ").";
}

// Plain loops: the searches of std::string_view call memchr for each
// character, most of a grid file's reading time.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBlank(std::string_view line)
{
    for (char c : line) {
        if (!IsSpace(c))
            return false;
    }
    return true;
}

enum class Value { read, none, notFinite };

// The next word of text as a number, C locale, read in place: the value lines
// are most of a grid file.
Value ScanValue(std::string_view& text, float& value)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    if (start == text.size())
        return Value::none;
    text.remove_prefix(start);
    size_t length = 0;
    while (length < text.size() && !IsSpace(text[length]))
        ++length;
    std::string_view word = text.substr(0, length);
    text.remove_prefix(length);
    // from_chars rejects a leading "+", so one is dropped; "+-1" keeps its "+" and fails, as does
    // a lone "+".
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // A number past double range, such as "1e999", fails the whole import rather than just ending
    // the line.
    if (error == std::errc::result_out_of_range)
        return Value::notFinite;
    // A word that is only partly a number, such as "1.5x", ends this line's values without
    // failing.
    if (error != std::errc() || end != word.data() + word.size())
        return Value::none;
    value = static_cast<float>(number);
    // A value that fits a double but not a float, such as 1e300, becomes infinite here and is
    // refused.
    return std::isfinite(value) ? Value::read : Value::notFinite;
}

// Whether the three angles (degrees) span a cell of positive volume.
bool AnglesMakeCell(const double angles[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        if (angles[axis] <= 0.0 || angles[axis] >= 180.0)
            return false;
    }
    const double degree = std::acos(-1.0) / 180.0;
    const double ca = std::cos(angles[0] * degree);
    const double cb = std::cos(angles[1] * degree);
    const double cg = std::cos(angles[2] * degree);
    // The cell's volume factor. For 90,90,90 it is 1; for 120,120,120 each cosine is -0.5, giving
    // 1 - 0.75 - 0.25 = 0, so the cell is refused.
    return 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg > 1e-9;
}

// (nx + 1)(ny + 1)(nz + 1), or -1 when it passes what 64 bits hold.
int64_t PointCount(const int intervals[3])
{
    int64_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const int64_t points = static_cast<int64_t>(intervals[axis]) + 1;
        // The check comes before the multiplication, so count never overflows.
        if (count > std::numeric_limits<int64_t>::max() / points)
            return -1;
        count *= points;
    }
    return count;
}

// The bytes of the archive's file; 0 when unknown (a stream from a socket).
uint64_t FileLength(CArchive& ar)
{
    // Without a file behind the archive the length is unknown; the caller then reserves nothing.
    const CFile* file = ar.GetFile();
    if (file == nullptr)
        return 0;
    try {
        return file->GetLength();
    } catch (const CException&) {
        return 0;
    }
}

} // namespace

bool ImportGRD::Import(CArchive& ar, Object* parent)
{
    try {
        CTextArchiveParser parser(ar);
        std::string line;
        for (int header = 1; header <= 2; ++header) {
            if (!parser.ReadString(line, lineLimit)) {
                SetErrorMessage(HeaderMessage(header));
                return false;
            }
        }

        double lengths[3] = {};
        double angles[3] = {};
        {
            const bool read = parser.ReadString(line, lineLimit);
            std::string_view text = line;
            bool sound = read;
            for (int axis = 0; axis < 3 && sound; ++axis)
                sound = ScanReal(text, lengths[axis]) && lengths[axis] > 0.0;
            for (int axis = 0; axis < 3 && sound; ++axis)
                sound = ScanReal(text, angles[axis]);
            if (!sound || !AnglesMakeCell(angles)) {
                SetErrorMessage(HeaderMessage(3));
                return false;
            }
        }

        int intervals[3] = {};
        {
            const bool read = parser.ReadString(line, lineLimit);
            std::string_view text = line;
            bool sound = read;
            for (int axis = 0; axis < 3 && sound; ++axis)
                sound = ScanInteger(text, intervals[axis]) && intervals[axis] >= 1;
            if (!sound) {
                SetErrorMessage(HeaderMessage(4));
                return false;
            }
        }

        // Fast-axis code, then start and end along x, y and z.
        int layout[layoutNumbersRequired] = {};
        {
            const bool read = parser.ReadString(line, lineLimit);
            std::string_view text = line;
            bool sound = read;
            for (int i = 0; i < layoutNumbersRequired && sound; ++i)
                sound = ScanInteger(text, layout[i]);
            if (!sound) {
                SetErrorMessage(HeaderMessage(5));
                return false;
            }
        }

        const int64_t expected = PointCount(intervals);
        std::vector<float> values;
        // Reserved whole when the file can hold that many values (each takes
        // two bytes at least), so that reading never holds two arrays.
        if (expected > 0 && static_cast<uint64_t>(expected) <= FileLength(ar) / 2 + 1)
            values.reserve(static_cast<size_t>(expected));
        while (parser.ReadString(line, lineLimit)) {
            if (IsBlank(line))
                continue;
            std::string_view text = line;
            int read = 0;
            // At most 20 values are taken from a line; any words after the twentieth are ignored.
            for (; read < valuesPerLine; ++read) {
                float value = 0.0f;
                const Value scanned = ScanValue(text, value);
                if (scanned == Value::notFinite) {
                    SetErrorMessage(countMessage);
                    return false;
                }
                if (scanned == Value::none)
                    break;
                values.push_back(value);
            }
            // A line that is not blank but starts with no number ends the values; the count check
            // below then accepts or refuses what was read.
            if (read == 0)
                break;
        }
        // This also refuses a point count that overflowed to -1.
        if (expected < 0 || static_cast<uint64_t>(expected) != values.size()) {
            SetErrorMessage(countMessage);
            return false;
        }

        const int64_t nx = intervals[0] + 1;
        const int64_t ny = intervals[1] + 1;
        const int64_t nz = intervals[2] + 1;
        // Example with nx = ny = nz = 2: file value 1 is i=1, j=0, k=0 and goes to slot
        // (1·2+0)·2+0 = 4.
        if (layout[0] == 1) {
            // The file runs x fastest; the grid keeps z fastest.
            std::vector<float> ordered(values.size());
            size_t next = 0;
            for (int64_t k = 0; k < nz; ++k)
                for (int64_t j = 0; j < ny; ++j)
                    for (int64_t i = 0; i < nx; ++i)
                        ordered[static_cast<size_t>((i * ny + j) * nz + k)] = values[next++];
            values.swap(ordered);
        }

        double sum = 0.0;
        for (float value : values)
            sum += value;

        // Intervals are at least 1, so the division is sound. For example, a length of 10 over 20
        // intervals gives a spacing of 0.5.
        const float dx = static_cast<float>(lengths[0] / intervals[0]);
        const float dy = static_cast<float>(lengths[1] / intervals[1]);
        const float dz = static_cast<float>(lengths[2] / intervals[2]);
        NComponentVolume<float> grid(1);
        grid.SetGeometry(intervals[0], intervals[1], intervals[2],
                         Point3d(layout[1] * dx, layout[3] * dy, layout[5] * dz), dx, dy, dz);
        grid.SetAngles(static_cast<float>(angles[0]), static_cast<float>(angles[1]), static_cast<float>(angles[2]));
        // Never a division by zero: the count check guarantees at least 8 values.
        const double mean = sum / static_cast<double>(values.size());
        grid.SetComponent(0, values);
        values = std::vector<float>();

        // This is built only after every check has passed, so no failure leaves an object under
        // parent.
        auto* surface = new IsosurfaceObject(parent);
        surface->SetIsovalue(static_cast<float>(mean));
        surface->SetVolume(grid);
        return true;
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }
}

} // namespace Orlun_MolecularDataModel
