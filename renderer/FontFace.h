#pragma once
// A text face of one of the three font families, found through fontconfig
// and read with FreeType: Liberation Sans for Helvetica (and any family
// number other than Times and Courier), Liberation Serif for Times,
// Liberation Mono for Courier, each falling back to its DejaVu face.
// Characters are the bytes of code page 1252. Sizes are points at 96 pixels
// an inch.
//
// The metrics are those a system reports for the face: ascent and descent
// from the face's Windows metrics and the external leading that its line gap
// leaves beyond them, rounded to whole pixels; advances are the face's own,
// rounded to whole pixels, unhinted, so that measuring agrees with drawing
// at every size.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FontFace {
public:
    struct Metrics {
        int ascent = 0;
        int descent = 0;
        int externalLeading = 0;
        // The character height: ascent plus descent.
        int GetHeight() const { return ascent + descent; }
    };

    // A glyph as one bit a pixel, the most significant bit leftmost, rows
    // from the bottom up, each row padded to 4 bytes (what glBitmap takes),
    // and its origin: the pen position lies xOrigin pixels right of the
    // left column and yOrigin pixels above the bottom row.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int xOrigin = 0;
        int yOrigin = 0;
        std::vector<uint8_t> rows;
    };

    // A glyph's outline as closed contours of (x, y) points, in ems from the
    // pen position, its curves flattened.
    using Contour = std::vector<std::array<double, 2>>;

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // 0 Helvetica (and any family number but Times and Courier), 1 Times,
    // 2 Courier.
    static int FamilyIndex(int family);
    // The face file that the family resolves to; empty when none is found.
    static std::string FindFile(int family);
    // Pixels an em of a size in points.
    static int PixelsPerEm(double points);

    // Opens the family's face at a size in points; false when no face could
    // be read.
    bool Open(int family, double points);
    const std::string& GetFile() const { return m_file; }
    int GetPixelsPerEm() const { return m_pixelsPerEm; }
    Metrics GetMetrics() const { return m_metrics; }

    // 0 for the control codes and the codes that code page 1252 leaves
    // undefined: those draw nothing and take no room.
    int GetAdvance(uint8_t character) const { return m_advances[character]; }
    double GetAdvanceInEms(uint8_t character) const { return m_emAdvances[character]; }
    // A monochrome glyph, hinted for the size; empty for a blank.
    Bitmap RenderBitmap(uint8_t character) const;
    // The outline with curves replaced by chords that stray at most
    // tolerance pixels (of the opened size) from them.
    std::vector<Contour> GetOutline(uint8_t character, double tolerance) const;

private:
    struct FreeType;
    std::unique_ptr<FreeType> m_ft;
    std::string m_file;
    int m_pixelsPerEm = 0;
    Metrics m_metrics;
    std::array<unsigned int, 256> m_glyphs{};
    std::array<int, 256> m_advances{};
    std::array<double, 256> m_emAdvances{};
};
