#pragma once
// A colour: four bytes R, G, B, A in that memory order, read as the word
// R | G<<8 | B<<16 | A<<24 (the low 24 bits are a COLORREF). A = 0 is opaque;
// a non-zero A marks the colour translucent with opacity A/255.
//
// Float components convert through fixed rules: byte to float multiplies by
// the float nearest 1/255; float to byte multiplies by 255, truncates and
// keeps the low eight bits, without clamping. Scaling wraps around the same
// way (200 x 2 gives 144); stored and drawn colours rely on these results.

#include <cstdint>
#include <iosfwd>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class Color {
public:
    Color() : m_r(0), m_g(0), m_b(0), m_a(0) {}
    // All four bytes from the word, A included.
    Color(uint32_t rgba) { SetRGB(rgba); }
    // Low byte of each int.
    Color(int r, int g, int b) : Color(r, g, b, 0) {}
    Color(int r, int g, int b, int a)
        : m_r(static_cast<unsigned char>(r)), m_g(static_cast<unsigned char>(g)), m_b(static_cast<unsigned char>(b)),
          m_a(static_cast<unsigned char>(a))
    {
    }
    Color(float r, float g, float b) : Color(r, g, b, 0.0f) {}
    Color(float r, float g, float b, float a)
        : m_r(FloatToByte(r)), m_g(FloatToByte(g)), m_b(FloatToByte(b)), m_a(FloatToByte(a))
    {
    }
    Color(const Color&) = default;
    Color& operator=(const Color&) = default;
    Color& operator=(uint32_t rgba)
    {
        SetRGB(rgba);
        return *this;
    }

    // The whole word, A included.
    uint32_t GetRGB() const
    {
        return static_cast<uint32_t>(m_r) | static_cast<uint32_t>(m_g) << 8 | static_cast<uint32_t>(m_b) << 16 |
               static_cast<uint32_t>(m_a) << 24;
    }
    void GetRGB(uint32_t& rgba) const { rgba = GetRGB(); }
    void GetRGB(unsigned char& r, unsigned char& g, unsigned char& b) const;
    void GetRGB(unsigned char& r, unsigned char& g, unsigned char& b, unsigned char& a) const;
    void GetRGB(int& r, int& g, int& b) const;
    void GetRGB(int& r, int& g, int& b, int& a) const;
    void GetRGB(float& r, float& g, float& b) const;
    void GetRGB(float& r, float& g, float& b, float& a) const;

    unsigned char GetR() const { return m_r; }
    unsigned char GetG() const { return m_g; }
    unsigned char GetB() const { return m_b; }
    unsigned char GetA() const { return m_a; }
    float GetRFloat() const { return ByteToFloat(m_r); }
    float GetGFloat() const { return ByteToFloat(m_g); }
    float GetBFloat() const { return ByteToFloat(m_b); }
    float GetAFloat() const { return ByteToFloat(m_a); }

    // The COLORREF: R | G<<8 | B<<16, A dropped. Explicit, so that writing a
    // colour to an archive cannot lose its A by accident.
    explicit operator uint32_t() const { return GetRGB() & 0x00FFFFFFu; }

    // All four bytes, A included.
    bool operator==(const Color& c) const { return GetRGB() == c.GetRGB(); }
    bool operator!=(const Color& c) const { return !(*this == c); }

    void SetRGB(uint32_t rgba);
    // The forms without a keep A.
    void SetRGB(unsigned char r, unsigned char g, unsigned char b);
    void SetRGB(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    void SetRGB(int r, int g, int b);
    void SetRGB(int r, int g, int b, int a);
    void SetRGB(float r, float g, float b);
    void SetRGB(float r, float g, float b, float a);
    // Parses a colour name or three integers; a text that does not parse
    // leaves the colour unchanged. Independent of the locale.
    void SetRGB(const std::string& text);

    void SetR(unsigned char v) { m_r = v; }
    void SetG(unsigned char v) { m_g = v; }
    void SetB(unsigned char v) { m_b = v; }
    void SetA(unsigned char v) { m_a = v; }
    void SetR(float v) { m_r = FloatToByte(v); }
    void SetG(float v) { m_g = FloatToByte(v); }
    void SetB(float v) { m_b = FloatToByte(v); }
    void SetA(float v) { m_a = FloatToByte(v); }

    // Scale R, G and B, wrapping around past 255; A is kept. Dividing by 0
    // changes nothing.
    Color& operator*=(double x);
    Color& operator*=(float x);
    Color& operator/=(double x);
    Color& operator/=(float x);
    // The scaled colour with A = 0; division by 0 returns an exact copy.
    Color operator*(double x) const;
    Color operator*(float x) const;
    Color operator/(double x) const;
    Color operator/(float x) const;

    // Named colours, A = 0.
    static Color Black() { return Color(0, 0, 0); }
    static Color Red() { return Color(255, 0, 0); }
    static Color Green() { return Color(0, 255, 0); }
    static Color Blue() { return Color(0, 0, 255); }
    static Color Magenta() { return Color(255, 0, 255); }
    static Color Cyan() { return Color(0, 255, 255); }
    static Color White() { return Color(255, 255, 255); }
    static Color Grey() { return Color(127, 127, 127); }
    static Color Yellow() { return Color(255, 255, 0); }
    // The highlight of selected objects.
    static Color Selected() { return Color(255, 255, 0); }
    static Color ReadOnly() { return Color(230, 230, 230); }
    static Color Hidden() { return Color(135, 135, 135); }

    // "R G B" in decimal, A not written.
    std::string GetRGBString() const;

    // One 32-bit little-endian word, A included.
    void Serialize(CArchive& ar);

private:
    static float ByteToFloat(unsigned char v);
    static unsigned char FloatToByte(float v);
    static unsigned char Scale(unsigned char c, double x);
    static unsigned char Divide(unsigned char c, double x);

    unsigned char m_r;
    unsigned char m_g;
    unsigned char m_b;
    unsigned char m_a;
};

// R, G, B, A in decimal: separated by blanks when the width is 0 or less,
// otherwise R, G and B each in a field of that width and A after them.
std::ostream& operator<<(std::ostream& os, const Color& c);
// Four integers R, G, B, A (low byte of each); unchanged when one fails.
std::istream& operator>>(std::istream& is, Color& c);

} // namespace Orlun_MolecularDataModel
