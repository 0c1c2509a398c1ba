// Lookups in the space-group tables and the generation of a setting's
// operators; the data is in SpaceGroupTable.cpp.
#include "datamodel/crystal/SpaceGroupTable.h"

#include "platform/NumberText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Orlun_MolecularDataModel::SpaceGroupTable {

namespace {

// Null and an empty text both mean that no qualifier was given, so callers may pass either.
bool IsEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A setting suffix that files write after the symbol (":1", ":2", ":H",
// ":R"), as its qualifier; null when the symbol has none.
const char* SuffixQualifier(std::string& symbol)
{
    // The last colon is taken, so a colon earlier in the symbol stays part of it.
    const size_t colon = symbol.rfind(':');
    if (colon == std::string::npos)
        return nullptr;
    std::string suffix = symbol.substr(colon + 1);
    // Blanks are dropped so that ": H" reads as ":H".
    std::erase(suffix, ' ');
    static const struct {
        const char* suffix;
        const char* qualifier;
    } suffixes[] = {{"1", "Origin-1"}, {"2", "Origin-2"}, {"H", "Hexagonal"}, {"R", "Rhombohedral"}};
    for (const auto& s : suffixes)
        if (suffix.size() == 1 && Upper(suffix[0]) == s.suffix[0]) {
            // The suffix is cut from the caller's string so that normalising sees the bare symbol;
            // "R -3 :h" leaves "R -3 ".
            symbol.erase(colon);
            return s.qualifier;
        }
    return nullptr;
}

// The rows whose short, full or Schoenflies symbol is the normalised symbol.
bool MatchesRow(const std::string& normalised, int row)
{
    // The Schoenflies symbol is reached through the row's group number, so every row of a group
    // matches it.
    const Row& r = rows[row];
    return normalised == r.shortSymbol || normalised == r.fullSymbol || normalised == groups[r.number].schoenflies;
}

// Scans every row in table order. With a qualifier, a row must carry it and, unless choice is 0,
// that row's own choice. Without one, choice counts the rows that have the symbol, so choice 2
// picks the second of them. When no allowed row exists, the first row with the symbol is returned,
// and 0 only when no row has it.
int FindNormalised(const std::string& normalised, const char* qualifier, int choice)
{
    int first = 0;
    int count = 0;
    for (int row = 1; row <= rowCount; ++row) {
        if (!MatchesRow(normalised, row))
            continue;
        ++count;
        if (first == 0)
            first = row;
        if (!IsEmpty(qualifier)) {
            if (std::strcmp(rows[row].qualifier, qualifier) == 0 && (choice == 0 || choice == rows[row].choice))
                return row;
        } else if (choice == 0 || choice == count) {
            return row;
        }
    }
    return first;
}

// ---- Operators: 4x4 single precision, [R | t] over (0, 0, 0, 1)

using Matrix = std::array<float, 16>;

// Only the 3x3 rotation is checked, each entry within 1e-5 of the identity. The translation is
// ignored, so a pure translation such as a centring vector passes.
bool HasIdentityRotation(const Matrix& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(m[4 * i + j] - (i == j ? 1.0f : 0.0f)) > 1e-5f)
                return false;
    return true;
}

// a x b (b applied first). Translations are raised into [0, 1); lowered only
// when neither factor is a pure translation, so that products with a
// centring translation may keep a translation of 1.
Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix c{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * i + k] * b[4 * k + j];
            c[4 * i + j] = sum;
        }
    // Lowering needs two true rotations. A centring operator (identity rotation) times one with
    // translation 1/2 gives 1, which stays 1, while two rotations whose translations add to 1 give
    // 0. Raising always happens, so -1/4 becomes 3/4.
    const bool lower = !HasIdentityRotation(a) && !HasIdentityRotation(b);
    for (int i = 0; i < 3; ++i) {
        float& t = c[4 * i + 3];
        while (t < 0.0f)
            t += 1.0f;
        // The bound 0.99999 rather than 1 also folds sums that rounding left just below 1.
        while (lower && t >= 0.99999f)
            t -= 1.0f;
    }
    return c;
}

// Operators equal up to whole translations share a key. Every entry of the
// tables lies on the grid of 1/24 (rotations on whole numbers), far wider
// than the tolerance of 1e-5 on squared differences, so rounding to the grid
// tells operators apart exactly as that tolerance does.
uint64_t Key(const Matrix& m)
{
    // Each rotation entry, taken as -1, 0 or 1, is shifted to 0..2 and packed into 2 bits. Each
    // translation goes into 5 bits as a count of 24ths modulo 24, 33 bits in all. A translation of
    // 1 gives 24 % 24 = 0, and -1/2 gives -12 + 24 = 12, so they key as 0 and 1/2 do.
    uint64_t key = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            key = key << 2 | (static_cast<uint64_t>(std::lround(m[4 * i + j]) + 1) & 3u);
        const long steps = std::lround(static_cast<double>(m[4 * i + 3]) * 24.0) % 24;
        key = key << 5 | static_cast<uint64_t>(steps < 0 ? steps + 24 : steps);
    }
    return key;
}

// The keys met so far: at most 192 operators and 11 generators.
class KeySet {
public:
    // Adds the key; false when it was there.
    bool Insert(uint64_t key)
    {
        // Linear probing from the hashed slot, wrapping at the end; the first empty slot on the
        // way takes the key. Contains may stop at an empty slot because keys are never removed.
        for (size_t slot = Hash(key);; slot = (slot + 1) % capacity) {
            if (!m_used[slot]) {
                m_used[slot] = true;
                m_keys[slot] = key;
                return true;
            }
            if (m_keys[slot] == key)
                return false;
        }
    }
    bool Contains(uint64_t key) const
    {
        for (size_t slot = Hash(key); m_used[slot]; slot = (slot + 1) % capacity)
            if (m_keys[slot] == key)
                return true;
        return false;
    }

private:
    static constexpr size_t capacity = 1024;
    // The product's top 10 bits give a slot in 0..1023, matching the capacity of 2^10.
    static size_t Hash(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 54; }

    std::array<uint64_t, capacity> m_keys{};
    std::array<bool, capacity> m_used{};
};

// Copies the integer rotation and double translation into floats; the bottom row stays zero apart
// from the final 1.
Matrix FromGenerator(int index)
{
    const Generator& g = generators[index];
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[4 * i + j] = static_cast<float>(g.rotation[3 * i + j]);
        m[4 * i + 3] = static_cast<float>(g.translation[i]);
    }
    m[15] = 1.0f;
    return m;
}

// The signed permutation of axes such as "b-ac", and its inverse.
void AxesMatrices(const char* axes, Matrix& m, Matrix& inverse)
{
    m = {};
    inverse = {};
    int row = 0;
    float sign = 1.0f;
    for (const char* p = axes; *p != '\0' && row < 3; ++p) {
        if (*p == '-') {
            sign = -1.0f;
            continue;
        }
        const int column = *p - 'a';
        if (column >= 0 && column < 3) {
            m[4 * row + column] = sign;
            inverse[4 * column + row] = sign;
        }
        sign = 1.0f;
        ++row;
    }
    m[15] = inverse[15] = 1.0f;
}

struct Fraction {
    float value;
    const char* name;
};

const Fraction fractions[] = {{0.125f, "1/8"}, {1.0f / 6.0f, "1/6"}, {0.25f, "1/4"},  {1.0f / 3.0f, "1/3"},
                              {0.375f, "3/8"}, {0.5f, "1/2"},        {0.625f, "5/8"}, {2.0f / 3.0f, "2/3"},
                              {0.75f, "3/4"},  {5.0f / 6.0f, "5/6"}, {0.875f, "7/8"}};

// Compared with squared differences, so a value within about 0.0014 of a listed fraction takes its
// name.
constexpr float textTolerance = 2e-6f;

std::string Shortened(std::string text)
{
    if (text.size() > maxTextLength)
        text.resize(maxTextLength);
    return text;
}

void AppendTranslation(std::string& text, float t)
{
    // A magnitude near zero writes nothing at all, so an operator without translation ends with
    // its axis terms.
    const char* sign = t < 0.0f ? "-" : "+";
    const float magnitude = std::fabs(t);
    for (const Fraction& f : fractions)
        if ((magnitude - f.value) * (magnitude - f.value) < textTolerance) {
            text += sign;
            text += f.name;
            return;
        }
    if (magnitude * magnitude < textTolerance)
        return;
    text += sign;
    // A whole translation of 1, which Multiply may keep, is written "+1"; any other unnamed value
    // falls back to "%f". For t = -0.25 the text gets "-1/4".
    if ((magnitude - 1.0f) * (magnitude - 1.0f) < textTolerance)
        text += '1';
    else
        text += NumberText::Format("%f", magnitude);
}

} // namespace

std::string NormaliseSymbol(const std::string& symbol, bool readBar)
{
    std::string out;
    // With readBar, "P4bm" gives "P-4M"; without it, "P4BM". A blank between the digit and the "b"
    // stops the bar, since only the very next raw character is checked.
    for (size_t i = 0; i < symbol.size(); ++i) {
        const char c = symbol[i];
        if (c == ' ' || c == '\t' || c == '(' || c == ')' || c == '_')
            continue;
        if (readBar && (c == '1' || c == '3' || c == '4' || c == '6') && i + 1 < symbol.size() &&
            (symbol[i + 1] == 'b' || symbol[i + 1] == 'B')) {
            out += '-';
            out += c;
            ++i;
            continue;
        }
        out += Upper(c);
    }
    return out;
}

int FindRowByNumber(int number, const char* qualifier, int choice)
{
    // Never returns 0: an out-of-range number becomes group 1, and every miss falls back to the
    // group's default row.
    if (number < 1 || number > groupCount)
        number = 1;
    const int first = groups[number].defaultRow;
    if (IsEmpty(qualifier) && choice < 2)
        return first;
    int count = 0;
    // Relies on the rows of one group lying consecutively from the default row. The scan stops at
    // another group's row or at the table's end, and it matches qualifier and choice as
    // FindNormalised does.
    for (int row = first; row <= rowCount && rows[row].number == number; ++row) {
        ++count;
        if (!IsEmpty(qualifier)) {
            if (std::strcmp(rows[row].qualifier, qualifier) == 0 && (choice == 0 || choice == rows[row].choice))
                return row;
        } else if (choice == 0 || choice == count) {
            return row;
        }
    }
    return first;
}

int FindRowByName(const char* symbol, const char* qualifier, int choice)
{
    std::string text = symbol != nullptr ? symbol : "";
    // A qualifier given wins over the suffix.
    const char* suffix = SuffixQualifier(text);
    if (IsEmpty(qualifier))
        qualifier = suffix;
    std::string normalised = NormaliseSymbol(text, false);
    // "H" is the hexagonal cell of a rhombohedral group.
    if (normalised.size() > 1 && normalised[0] == 'H') {
        normalised[0] = 'R';
        if (IsEmpty(qualifier))
            qualifier = "Hexagonal";
    }
    // As written first: "P4bm" is a group of its own, not "P-4m".
    if (const int row = FindNormalised(normalised, qualifier, choice))
        return row;
    // The barred form is retried only when it differs, so a symbol with no digit-and-"b" pair
    // gives 0 straight away.
    const std::string barred = NormaliseSymbol(text, true);
    return barred != normalised ? FindNormalised(barred, qualifier, choice) : 0;
}

std::vector<Operator> GenerateOperators(int row)
{
    std::vector<Operator> result;
    if (row < 1 || row > rowCount)
        return result;
    const Row& r = rows[row];
    std::vector<Matrix> gens;
    gens.reserve(static_cast<size_t>(r.generatorCount));
    for (int i = 0; i < r.generatorCount; ++i)
        if (r.generators[i] > 0 && r.generators[i] < generatorCount)
            gens.push_back(FromGenerator(r.generators[i]));
    // With a permutation, each generator is conjugated as m g inverse, giving it in the setting's
    // own axes.
    if (r.permutation[0] != '\0') {
        Matrix m;
        Matrix inverse;
        AxesMatrices(r.permutation, m, inverse);
        for (Matrix& g : gens)
            g = Multiply(Multiply(m, g), inverse);
    }

    KeySet known;
    for (const Matrix& g : gens)
        known.Insert(Key(g));
    std::vector<Matrix> ops;
    ops.reserve(192);
    for (size_t gi = 0; gi < gens.size(); ++gi) {
        const Matrix g = gens[gi];
        ops.push_back(g);
        const size_t m = ops.size();
        // A product with the previous generator that is a whole translation
        // is taken off the later half of the new products.
        float correction[3] = {0.0f, 0.0f, 0.0f};
        bool correct = false;
        size_t half = 0;
        if (gi > 0) {
            // When g times the previous generator is a pure translation, the correction on each
            // axis is its whole part. It is floored after adding 0.01, so a value of 0.99999
            // counts as 1.
            const Matrix t = Multiply(g, gens[gi - 1]);
            if (HasIdentityRotation(t)) {
                for (int i = 0; i < 3; ++i) {
                    correction[i] = std::floor(t[4 * i + 3] + 0.01f);
                    correct = correct || correction[i] != 0.0f;
                }
                half = m / 2;
            }
        }
        size_t square = 0;
        bool squared = false;
        for (size_t k = 0; k < m; ++k) {
            Matrix c = Multiply(g, ops[k]);
            if (known.Contains(Key(c)))
                continue;
            if (correct && k >= half)
                for (int i = 0; i < 3; ++i)
                    c[4 * i + 3] -= correction[i];
            // ops[m-1] is g itself, so this product is g squared; its position is kept for the
            // pass below.
            if (k == m - 1) {
                square = ops.size();
                squared = true;
            }
            known.Insert(Key(c));
            ops.push_back(c);
        }
        // g squared times each earlier operator adds the products that a single pass with g leaves
        // out; Insert both checks and records each key.
        if (squared) {
            const Matrix g2 = ops[square];
            for (size_t j = 0; j + 1 < m; ++j) {
                const Matrix c = Multiply(g2, ops[j]);
                if (known.Insert(Key(c)))
                    ops.push_back(c);
            }
        }
    }

    result.reserve(ops.size());
    for (const Matrix& m : ops) {
        Operator op;
        std::copy(m.begin(), m.end(), op.matrix);
        op.text = OperatorText(op.matrix);
        result.push_back(std::move(op));
    }
    return result;
}

std::string OperatorText(const float* matrix)
{
    static const char* const axisNames[] = {"x", "y", "z"};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += ',';
        bool first = true;
        for (int j = 0; j < 3; ++j) {
            const float c = matrix[4 * i + j];
            // A coefficient outside -1..1 stops the text there, returning what was written so far.
            if (c < -1.0f || c > 1.0f)
                return Shortened(std::move(text));
            // A positive term after another is joined with "+", while a negative one carries its
            // own "-". The row (0,-1,0 | 1/2) reads "-y+1/2", and a whole operator reads like
            // "-x,-y,z+1/2".
            if (c > 0.0f) {
                if (!first)
                    text += '+';
                text += c > 0.99999f ? axisNames[j] : NumberText::Format("%f%s", c, axisNames[j]);
                first = false;
            } else if (c < 0.0f) {
                text += c < -0.99999f ? std::string("-") + axisNames[j] : NumberText::Format("%f%s", c, axisNames[j]);
                first = false;
            }
        }
        AppendTranslation(text, matrix[4 * i + 3]);
    }
    return Shortened(std::move(text));
}

} // namespace Orlun_MolecularDataModel::SpaceGroupTable
