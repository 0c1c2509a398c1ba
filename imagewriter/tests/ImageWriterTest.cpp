// Each writer's file is decoded by an independent reader (the system
// Python's Pillow, python3-pil) for its type, size, pixel type and colours.
#include "imagewriter/ImageWriter.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A 24-bit picture: red rises to the right, green downwards, blue 0 but in
// the last column; rows padded beyond the pixels.
struct Picture {
    // A stride of 24 exceeds the 21 bytes of a 24-bit row, and by 17 bytes the 7 bytes of an 8-bit
    // row, so a writer that read the 0xEE padding would show it.
    static constexpr int width = 7;
    static constexpr int height = 5;
    static constexpr int stride = 24;
    std::vector<uint8_t> rgb = std::vector<uint8_t>(stride * height, 0xEE);
    std::vector<uint8_t> indices = std::vector<uint8_t>(stride * height, 0xEE);
    std::array<uint32_t, 256> table{};

    Picture()
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = &rgb[y * stride + 3 * x];
                // Red rises as x * 255 / 6 and green as y * 255 / 4, so the middle pixel (3, 2) is
                // (127, 127, 0).
                pixel[0] = static_cast<uint8_t>(x * 255 / (width - 1));
                pixel[1] = static_cast<uint8_t>(y * 255 / (height - 1));
                pixel[2] = x == width - 1 ? 255 : 0;
                // Indices 0 to 34, a different one for each pixel.
                indices[y * stride + x] = static_cast<uint8_t>(y * width + x);
            }
        for (uint32_t i = 0; i < 256; ++i)
            table[i] = 0xFF000000u | (i * 7 % 256) << 16 | (255 - i) << 8 | i;
    }
    ImageWriterBitmap Bitmap(int bitsPerPixel) const
    {
        // The table is always passed; it is read only at 8 bits a pixel.
        return {width, height, bitsPerPixel, stride, bitsPerPixel == 8 ? indices.data() : rgb.data(), table.data()};
    }
};

struct Decoded {
    std::string format;
    std::string mode;
    int width = 0;
    int height = 0;
    std::array<int, 3> corner{}; // the pixel at (width - 1, height - 1)
    std::array<int, 3> middle{}; // the pixel at (3, 2)
};

Decoded Decode(const std::string& path)
{
    // Pillow prints the format, the mode, the size, and the corner and middle pixels converted to
    // RGB; the path is passed inside single quotes.
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                "c = im.convert('RGB'); print(im.format, im.mode, im.size[0], im.size[1], "
                                "*c.getpixel((im.size[0] - 1, im.size[1] - 1)), *c.getpixel((3, 2)))\" '" +
                                path + "'";
    Decoded decoded;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return decoded;
    char format[16] = {};
    char mode[16] = {};
    // Each %15s leaves room for the terminator in a 16-byte buffer.
    const int fields = std::fscanf(pipe, "%15s %15s %d %d %d %d %d %d %d %d", format, mode, &decoded.width,
                                   &decoded.height, &decoded.corner[0], &decoded.corner[1], &decoded.corner[2],
                                   &decoded.middle[0], &decoded.middle[1], &decoded.middle[2]);
    ::pclose(pipe);
    // The format and mode are set only if all ten fields were read, so a failed decode leaves
    // empty strings and zeros, which the expectations reject.
    if (fields == 10) {
        decoded.format = format;
        decoded.mode = mode;
    }
    return decoded;
}

struct WriterCase {
    const char* name;
    ImageWriterFunction write;
    int bitsPerPixel;
    const char* format;
    const char* mode;
    // Colours survive exactly; a lossy writer is only near.
    int tolerance;
};

// At 8 bits the expected colour is the table entry that the pixel's index selects, since all
// writers resolve indices through the table.
std::array<int, 3> Expected(const Picture& picture, const WriterCase& row, int x, int y)
{
    if (row.bitsPerPixel == 8) {
        const uint32_t entry = picture.table[picture.indices[y * Picture::stride + x]];
        return {static_cast<int>(entry >> 16 & 255), static_cast<int>(entry >> 8 & 255), static_cast<int>(entry & 255)};
    }
    const uint8_t* pixel = &picture.rgb[y * Picture::stride + 3 * x];
    return {pixel[0], pixel[1], pixel[2]};
}

class ImageWriterFiles : public ScratchFolderTest, public testing::WithParamInterface<WriterCase> {};

TEST_P(ImageWriterFiles, DecodesToTheBitmap)
{
    const WriterCase& row = GetParam();
    const Picture picture;
    const ImageWriterBitmap bitmap = picture.Bitmap(row.bitsPerPixel);
    const std::string path = PathOf("picture");
    // ASSERT, so nothing is decoded after a failed write.
    ASSERT_EQ(row.write(&bitmap, path.c_str()), 1);

    const Decoded decoded = Decode(path);
    EXPECT_EQ(decoded.format, row.format);
    EXPECT_EQ(decoded.mode, row.mode);
    EXPECT_EQ(decoded.width, Picture::width);
    EXPECT_EQ(decoded.height, Picture::height);
    // The corner (6, 4) is (255, 255, 255) at 24 bits, and index 34 gives (238, 221, 34) at 8
    // bits.
    const std::array<int, 3> corner = Expected(picture, row, Picture::width - 1, Picture::height - 1);
    const std::array<int, 3> middle = Expected(picture, row, 3, 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(decoded.corner[c], corner[c], row.tolerance) << "component " << c;
        EXPECT_NEAR(decoded.middle[c], middle[c], row.tolerance) << "component " << c;
    }
}

// JPEG halves the colour resolution: the blue edge of the last column
// spreads. A 24-bit GIF goes through the 3-3-2 palette: levels 36 apart in red and
// green, 85 in blue, so each component is within half a step.
INSTANTIATE_TEST_SUITE_P(Writers, ImageWriterFiles,
                         testing::Values(WriterCase{"Png24", WritePng, 24, "PNG", "RGB", 0},
                                         WriterCase{"Png8", WritePng, 8, "PNG", "P", 0},
                                         WriterCase{"Bmp24", WriteBmp, 24, "BMP", "RGB", 0},
                                         WriterCase{"Bmp8", WriteBmp, 8, "BMP", "P", 0},
                                         WriterCase{"Jpeg24", WriteJpeg, 24, "JPEG", "RGB", 48},
                                         WriterCase{"Jpeg8", WriteJpeg, 8, "JPEG", "RGB", 48},
                                         WriterCase{"Gif24", WriteGif, 24, "GIF", "P", 43},
                                         WriterCase{"Gif8", WriteGif, 8, "GIF", "P", 0}),
                         [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

class ImageWriterRefusal : public ScratchFolderTest {};

TEST_F(ImageWriterRefusal, BadBitmapsWriteNothing)
{
    const Picture picture;
    ImageWriterBitmap noPixels = picture.Bitmap(24);
    noPixels.pixels = nullptr;
    ImageWriterBitmap empty = picture.Bitmap(24);
    empty.width = 0;
    ImageWriterBitmap noTable = picture.Bitmap(8);
    noTable.colorTable = nullptr;
    ImageWriterBitmap shortRows = picture.Bitmap(24);
    // 20 / 3 = 6 is less than the width of 7, so every writer must refuse it.
    shortRows.stride = 3 * Picture::width - 1;
    ImageWriterBitmap sixteenBits = picture.Bitmap(24);
    // Only 8 and 24 bits a pixel are accepted.
    sixteenBits.bitsPerPixel = 16;
    const std::string path = PathOf("picture");
    for (const ImageWriterBitmap& bitmap : {noPixels, empty, noTable, shortRows, sixteenBits})
        for (ImageWriterFunction write : {WritePng, WriteJpeg, WriteBmp, WriteGif})
            EXPECT_EQ(write(&bitmap, path.c_str()), 0);
    // The bitmap is checked before any file is opened, so no refused write may leave an entry
    // behind.
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(ImageWriterRefusal, AFailedWriteLeavesNoFile)
{
    // Wider than a GIF's 16-bit extent: refused after the file was opened.
    std::vector<uint8_t> row(70000 * 3, 0);
    // Valid for the bitmap check, so each writer opens its file before refusing: 70000 is over the
    // GIF's 0xFFFF and over libjpeg's JPEG_MAX_DIMENSION; no table is needed at 24 bits.
    const ImageWriterBitmap wide{70000, 1, 24, 70000 * 3, row.data(), nullptr};
    EXPECT_EQ(WriteGif(&wide, PathOf("wide.gif").c_str()), 0);
    EXPECT_EQ(WriteJpeg(&wide, PathOf("wide.jpg").c_str()), 0);
    EXPECT_TRUE(FolderEntries().empty());

    const Picture picture;
    const ImageWriterBitmap bitmap = picture.Bitmap(24);
    // The missing folder makes fopen fail, so the write returns 0.
    EXPECT_EQ(WritePng(&bitmap, PathOf("missing/picture.png").c_str()), 0);
}

} // namespace
