/*
 * Converts colours between bytes, floats, packed words and text, and archives them. Every float
 * path goes through ByteToFloat and FloatToByte, so the wrap-around rule holds for the
 * constructors, the setters and the arithmetic alike. The text setter takes a colour name or three
 * decimal integers; the stream operators read and write all four components.
 */
#include "core/Color.h"

#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <cmath>
#include <istream>
#include <locale>
#include <ostream>

namespace Orlun_MolecularDataModel {

namespace {

// The float nearest 1/255 (bit pattern 0x3B808081).
constexpr float oneOver255 = 0.003921569f;

// Low eight bits of trunc(v), as two's complement would keep them, defined
// for any value (NaN and infinities give 0).
unsigned char LowByteOfTruncated(double v)
{
    // Casting a non-finite or out-of-range double straight to an integer is undefined, so those
    // values are caught here and the rest are reduced with fmod before the cast.
    if (!std::isfinite(v))
        return 0;
    double r = std::fmod(std::trunc(v), 256.0);
    // fmod keeps the sign of its first argument: -1 gives -1, which becomes 255; -25.5 truncates
    // to -25 and becomes 231.
    if (r < 0.0)
        r += 256.0;
    return static_cast<unsigned char>(r);
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int ClampToByte(long v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

} // namespace

float Color::ByteToFloat(unsigned char v)
{
    return static_cast<float>(v) * oneOver255;
}

unsigned char Color::FloatToByte(float v)
{
    // 0.5 gives 127.5 and so 127; 1.2 gives 306, which keeps 50; -0.1 gives -25.5, which keeps
    // 231.
    const float scaled = v * 255.0f;
    return LowByteOfTruncated(scaled);
}

// Scales in float space, so the result can wrap: 200 times 2 comes to 400 and keeps 144.
unsigned char Color::Scale(unsigned char c, double x)
{
    return FloatToByte(static_cast<float>(ByteToFloat(c) * x));
}

// Reached only through the division operators, which return before dividing by zero.
unsigned char Color::Divide(unsigned char c, double x)
{
    return FloatToByte(static_cast<float>(ByteToFloat(c) / x));
}

void Color::GetRGB(unsigned char& r, unsigned char& g, unsigned char& b) const
{
    r = m_r;
    g = m_g;
    b = m_b;
}

void Color::GetRGB(unsigned char& r, unsigned char& g, unsigned char& b, unsigned char& a) const
{
    GetRGB(r, g, b);
    a = m_a;
}

void Color::GetRGB(int& r, int& g, int& b) const
{
    r = m_r;
    g = m_g;
    b = m_b;
}

void Color::GetRGB(int& r, int& g, int& b, int& a) const
{
    GetRGB(r, g, b);
    a = m_a;
}

void Color::GetRGB(float& r, float& g, float& b) const
{
    r = ByteToFloat(m_r);
    g = ByteToFloat(m_g);
    b = ByteToFloat(m_b);
}

void Color::GetRGB(float& r, float& g, float& b, float& a) const
{
    GetRGB(r, g, b);
    a = ByteToFloat(m_a);
}

void Color::SetRGB(uint32_t rgba)
{
    // The low byte is R and the top byte is A, matching GetRGB, so a word survives the round trip
    // unchanged.
    m_r = static_cast<unsigned char>(rgba);
    m_g = static_cast<unsigned char>(rgba >> 8);
    m_b = static_cast<unsigned char>(rgba >> 16);
    m_a = static_cast<unsigned char>(rgba >> 24);
}

void Color::SetRGB(unsigned char r, unsigned char g, unsigned char b)
{
    m_r = r;
    m_g = g;
    m_b = b;
}

void Color::SetRGB(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    SetRGB(r, g, b);
    m_a = a;
}

void Color::SetRGB(int r, int g, int b)
{
    // Each int is cut to its low byte rather than clamped: 256 becomes 0 and -1 becomes 255.
    SetRGB(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
}

void Color::SetRGB(int r, int g, int b, int a)
{
    SetRGB(r, g, b);
    m_a = static_cast<unsigned char>(a);
}

void Color::SetRGB(float r, float g, float b)
{
    m_r = FloatToByte(r);
    m_g = FloatToByte(g);
    m_b = FloatToByte(b);
}

void Color::SetRGB(float r, float g, float b, float a)
{
    SetRGB(r, g, b);
    m_a = FloatToByte(a);
}

void Color::SetRGB(const std::string& text)
{
    if (text.empty())
        return;

    // A leading letter selects the name path. The name must match in full with case ignored, and
    // an unknown name returns with the colour untouched.
    if (IsAsciiLetter(text[0])) {
        std::string word(text);
        for (char& c : word)
            c = AsciiLower(c);
        static const struct {
            const char* name;
            Color (*make)();
        } names[] = {
            {"black", &Color::Black},     {"red", &Color::Red},   {"green", &Color::Green},
            {"yellow", &Color::Yellow},   {"blue", &Color::Blue}, {"magenta", &Color::Magenta},
            {"cyan", &Color::Cyan},       {"white", &Color::White}, {"grey", &Color::Grey},
        };
        for (const auto& entry : names) {
            if (word == entry.name) {
                *this = entry.make();
                return;
            }
        }
        return;
    }

    // Three integers separated by white space, as "%d %d %d" reads them: each
    // may carry a sign, and text after the third is ignored. Scanning stops at
    // the first NUL byte the text may hold.
    const char* p = text.c_str();
    long values[3];
    for (long& v : values) {
        char* end = nullptr;
        v = NumberText::ToLong(p, &end, 10);
        // A parse that consumes no digits fails here before any byte is assigned, so all three
        // stay as they were even if earlier numbers parsed.
        if (end == p)
            return;
        p = end;
    }
    // Unlike the int setters, these clamp: "300 -5 12" sets 255, 0, 12.
    m_r = static_cast<unsigned char>(ClampToByte(values[0]));
    m_g = static_cast<unsigned char>(ClampToByte(values[1]));
    m_b = static_cast<unsigned char>(ClampToByte(values[2]));
}

Color& Color::operator*=(double x)
{
    m_r = Scale(m_r, x);
    m_g = Scale(m_g, x);
    m_b = Scale(m_b, x);
    return *this;
}

Color& Color::operator*=(float x)
{
    return *this *= static_cast<double>(x);
}

Color& Color::operator/=(double x)
{
    // The check keeps Divide from producing infinities, which LowByteOfTruncated would turn into
    // 0.
    if (x == 0.0)
        return *this;
    m_r = Divide(m_r, x);
    m_g = Divide(m_g, x);
    m_b = Divide(m_b, x);
    return *this;
}

Color& Color::operator/=(float x)
{
    return *this /= static_cast<double>(x);
}

Color Color::operator*(double x) const
{
    return Color(Scale(m_r, x), Scale(m_g, x), Scale(m_b, x), 0);
}

Color Color::operator*(float x) const
{
    return *this * static_cast<double>(x);
}

Color Color::operator/(double x) const
{
    if (x == 0.0)
        return *this;
    return Color(Divide(m_r, x), Divide(m_g, x), Divide(m_b, x), 0);
}

Color Color::operator/(float x) const
{
    return *this / static_cast<double>(x);
}

std::string Color::GetRGBString() const
{
    return NumberText::Format("%d %d %d", m_r, m_g, m_b);
}

void Color::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        uint32_t rgba;
        ar >> rgba;
        SetRGB(rgba);
    } else {
        // The no-argument GetRGB is the word with A; the explicit uint32_t conversion would drop
        // it.
        ar << GetRGB();
    }
}

std::ostream& operator<<(std::ostream& os, const Color& c)
{
    NumberText::ClassicLocaleScope classic(os);
    const std::streamsize width = os.width();
    const int r = c.GetR(), g = c.GetG(), b = c.GetB(), a = c.GetA();
    // A stream's width applies only to the next value written and is then reset, so it is set
    // again before G and B; A follows B with no separator.
    if (width <= 0) {
        os << r << ' ' << g << ' ' << b << ' ' << a;
    } else {
        os << r;
        os.width(width);
        os << g;
        os.width(width);
        os << b << a;
    }
    return os;
}

std::istream& operator>>(std::istream& is, Color& c)
{
    NumberText::ClassicLocaleScope classic(is);
    int r, g, b, a;
    // All four reads must succeed before anything is stored, so a short input leaves the colour
    // unchanged; each int then keeps its low byte.
    if (is >> r >> g >> b >> a)
        c.SetRGB(r, g, b, a);
    return is;
}

} // namespace Orlun_MolecularDataModel
