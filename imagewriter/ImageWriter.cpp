/*
 * Implements the four exported writers, each of which goes through Write. Write checks the bitmap,
 * opens the file through OutputFile and runs one format's writer on the open FILE; it keeps the
 * file only if that writer and the close both succeed. Row, RowAsRgb and TableColor read the
 * caller's padded rows and its 0xAARRGGBB table. For a 24-bit bitmap, GIF maps pixels through the
 * 3-3-2 palette built by Table332 and Index332; JPEG always feeds RGB rows, BMP builds its headers
 * byte by byte, and PNG uses libpng's simplified API.
 */
#include "imagewriter/ImageWriter.h"

#include <cstdio> // before jpeglib.h, which uses FILE

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<uint8_t, 3>;

bool IsValid(const ImageWriterBitmap* bitmap, const char* path)
{
    // Null pointers and zero or negative sizes are refused before any file is opened.
    if (bitmap == nullptr || path == nullptr || bitmap->pixels == nullptr || bitmap->width < 1 || bitmap->height < 1)
        return false;
    // One byte per pixel, so a row needs at least `width` bytes, and a table to map its indices.
    if (bitmap->bitsPerPixel == 8)
        return bitmap->colorTable != nullptr && bitmap->stride >= bitmap->width;
    // Integer division: with width 7, a stride of 20 gives 6 and is refused, while 21 gives 7 and
    // is accepted; any other pixel depth is refused.
    return bitmap->bitsPerPixel == 24 && bitmap->stride / 3 >= bitmap->width;
}

const uint8_t* Row(const ImageWriterBitmap& bitmap, int y)
{
    // Widened before multiplying, so y times stride does not overflow int on tall, wide bitmaps.
    return bitmap.pixels + static_cast<std::ptrdiff_t>(y) * bitmap.stride;
}

Rgb TableColor(uint32_t entry)
{
    // The alpha byte is dropped: 0xFF123456 gives red 0x12, green 0x34 and blue 0x56.
    return {static_cast<uint8_t>(entry >> 16), static_cast<uint8_t>(entry >> 8), static_cast<uint8_t>(entry)};
}

// One row as red, green, blue bytes.
void RowAsRgb(const ImageWriterBitmap& bitmap, int y, uint8_t* out)
{
    const uint8_t* row = Row(bitmap, y);
    if (bitmap.bitsPerPixel == 24) {
        // 24-bit rows are already in red, green, blue order; only `width` pixels are copied, never
        // the row padding.
        std::memcpy(out, row, static_cast<std::size_t>(bitmap.width) * 3);
        return;
    }
    for (int x = 0; x < bitmap.width; ++x) {
        const Rgb color = TableColor(bitmap.colorTable[row[x]]);
        std::memcpy(out + 3 * x, color.data(), 3);
    }
}

// The nearest of maxLevel + 1 evenly spaced levels from 0 to 255, as the
// off-screen target draws its 8-bit pictures.
int NearestLevel(uint8_t component, int maxLevel)
{
    // Rounds to the nearest level: a component of 200 with maxLevel 7 gives (1400 + 127) / 255 =
    // 5.
    return (component * maxLevel + 127) / 255;
}

uint8_t Index332(const uint8_t* rgb)
{
    // For example, (255, 128, 0) gives red 7, green (896 + 127) / 255 = 4 and blue 0, so the index
    // is 7 | 4 << 3 = 39.
    return static_cast<uint8_t>(NearestLevel(rgb[0], 7) | NearestLevel(rgb[1], 7) << 3 | NearestLevel(rgb[2], 3) << 6);
}

std::array<uint32_t, 256> Table332()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        // Maps each index back the way Index332 packs it: index 39 gives red 255, green 4 * 255 /
        // 7 = 145 and blue 0.
        const uint32_t red = (i & 7) * 255 / 7;
        const uint32_t green = (i >> 3 & 7) * 255 / 7;
        const uint32_t blue = (i >> 6) * 255 / 3;
        table[i] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    return table;
}

// The file being written: removed unless closed after a complete write.
class OutputFile {
public:
    // If fopen fails, Get returns null and the destructor does nothing.
    explicit OutputFile(const char* path) : m_path(path), m_file(std::fopen(path, "wb")) {}
    ~OutputFile()
    {
        // A file still open here was never closed through Close, so its write did not complete and
        // the file is removed.
        if (m_file != nullptr) {
            std::fclose(m_file);
            std::remove(m_path.c_str());
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* Get() const { return m_file; }
    // Keeps the file when everything reached it.
    bool Close()
    {
        // ferror catches any failed earlier write, and fclose catches a failure to flush what was
        // buffered; the file is kept only if both are clean.
        const bool written = std::ferror(m_file) == 0;
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (written && closed)
            return true;
        std::remove(m_path.c_str());
        return false;
    }

private:
    std::string m_path;
    std::FILE* m_file;
};

int GifWrite(GifFileType* gif, const GifByteType* bytes, int length)
{
    // giflib's output callback: UserData holds the FILE that was passed to EGifOpen.
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), static_cast<std::FILE*>(gif->UserData)));
}

bool WriteGifTo(std::FILE* file, const ImageWriterBitmap& bitmap)
{
    // The logical screen's extents are 16 bits wide.
    if (bitmap.width > 0xFFFF || bitmap.height > 0xFFFF)
        return false;
    const std::array<uint32_t, 256> table332 = Table332();
    // An 8-bit bitmap's own table becomes the global colour map; a 24-bit one gets the 3-3-2
    // table, and its pixels are indexed by Index332 below.
    const uint32_t* table = bitmap.bitsPerPixel == 8 ? bitmap.colorTable : table332.data();
    std::array<GifColorType, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        const Rgb color = TableColor(table[i]);
        colors[i] = GifColorType{color[0], color[1], color[2]};
    }
    int error = 0;
    GifFileType* gif = EGifOpen(file, GifWrite, &error);
    if (gif == nullptr)
        return false;
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    // Chained with &&, so a failure skips the later steps; the screen uses an 8-bit colour
    // resolution, background 0 and the global map, and the image is not interlaced and has no
    // local map.
    bool ok = map != nullptr && EGifPutScreenDesc(gif, bitmap.width, bitmap.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, bitmap.width, bitmap.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(bitmap.width));
    // Writing stops at the first line giflib refuses.
    for (int y = 0; ok && y < bitmap.height; ++y) {
        const uint8_t* row = Row(bitmap, y);
        if (bitmap.bitsPerPixel == 8)
            std::memcpy(line.data(), row, line.size());
        else
            for (int x = 0; x < bitmap.width; ++x)
                line[x] = Index332(row + 3 * x);
        ok = EGifPutLine(gif, line.data(), bitmap.width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The GIF is closed even after a failure, so its handle is released; the result holds only if
    // both the close and every earlier step succeeded.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, so control jumps back to the setjmp in WriteJpegTo;
// the cast holds because `manager` is JpegError's first member and `info.err` points at it.
void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Keeps libjpeg from printing warnings and errors.
void JpegQuiet(j_common_ptr) {}

bool WriteJpegTo(std::FILE* file, const ImageWriterBitmap& bitmap)
{
    // Larger extents are refused before libjpeg is reached.
    if (bitmap.width > JPEG_MAX_DIMENSION || bitmap.height > JPEG_MAX_DIMENSION)
        return false;
    std::vector<uint8_t> line(static_cast<std::size_t>(bitmap.width) * 3);
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.output_message = JpegQuiet;
    // A nonzero return means JpegFail jumped back here, so the compressor is destroyed and failure
    // is reported.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(bitmap.width);
    info.image_height = static_cast<JDIMENSION>(bitmap.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 90; TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, and RowAsRgb expands 8-bit rows through the
    // table, so every JPEG is 24-bit.
    while (info.next_scanline < info.image_height) {
        RowAsRgb(bitmap, static_cast<int>(info.next_scanline), line.data());
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Least significant byte first.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool WriteBmpTo(std::FILE* file, const ImageWriterBitmap& bitmap)
{
    // BMP rows are padded to a multiple of 4 bytes: width 7 takes 24 bytes at 24 bits and 8 bytes
    // at 8 bits.
    const uint64_t rowBytes = (static_cast<uint64_t>(bitmap.width) * (bitmap.bitsPerPixel / 8) + 3) / 4 * 4;
    const uint32_t tableBytes = bitmap.bitsPerPixel == 8 ? 256 * 4 : 0;
    // 14 bytes of file header and 40 bytes of info header, followed by the 256 four-byte table
    // entries when there are 8 bits a pixel.
    const uint32_t headerBytes = 14 + 40 + tableBytes;
    // Computed in 64 bits so a large picture cannot wrap before the 32-bit check below.
    const uint64_t fileBytes = headerBytes + rowBytes * static_cast<uint64_t>(bitmap.height);
    // Sizes are stored in 32 bits.
    if (fileBytes > 0xFFFFFFFFu)
        return false;
    std::vector<uint8_t> header;
    header.reserve(headerBytes);
    header.push_back('B');
    header.push_back('M');
    // The file size, then 4 reserved bytes, then the offset of the pixel data.
    PutLittleEndian(header, static_cast<uint32_t>(fileBytes), 4);
    PutLittleEndian(header, 0, 4);
    PutLittleEndian(header, headerBytes, 4);
    PutLittleEndian(header, 40, 4);
    PutLittleEndian(header, static_cast<uint32_t>(bitmap.width), 4);
    // A positive height marks the rows as stored bottom-up.
    PutLittleEndian(header, static_cast<uint32_t>(bitmap.height), 4);
    PutLittleEndian(header, 1, 2);
    PutLittleEndian(header, static_cast<uint32_t>(bitmap.bitsPerPixel), 2);
    // Compression 0 means uncompressed; the pixel data's size follows.
    PutLittleEndian(header, 0, 4);
    PutLittleEndian(header, static_cast<uint32_t>(rowBytes * static_cast<uint64_t>(bitmap.height)), 4);
    PutLittleEndian(header, 3780, 4); // 96 pixels an inch
    PutLittleEndian(header, 3780, 4);
    // The number of colours used: all 256 table entries for an 8-bit bitmap, and 0 otherwise.
    PutLittleEndian(header, bitmap.bitsPerPixel == 8 ? 256 : 0, 4);
    PutLittleEndian(header, 0, 4);
    for (uint32_t i = 0; i < tableBytes / 4; ++i)
        PutLittleEndian(header, bitmap.colorTable[i] & 0xFFFFFFu, 4);
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return false;
    // The padding bytes stay zero, because each row overwrites only its pixel bytes.
    std::vector<uint8_t> line(rowBytes, 0);
    // Rows are written bottom-up, matching the positive height in the header.
    for (int y = bitmap.height - 1; y >= 0; --y) {
        const uint8_t* row = Row(bitmap, y);
        if (bitmap.bitsPerPixel == 8) {
            std::memcpy(line.data(), row, static_cast<std::size_t>(bitmap.width));
        } else {
            for (int x = 0; x < bitmap.width; ++x) {
                // BMP stores pixels as blue, green, red, so red and blue swap places.
                line[3 * x] = row[3 * x + 2];
                line[3 * x + 1] = row[3 * x + 1];
                line[3 * x + 2] = row[3 * x];
            }
        }
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size())
            return false;
    }
    return true;
}

bool WritePngTo(std::FILE* file, const ImageWriterBitmap& bitmap)
{
    png_image image{};
    // The simplified API requires the version field to be set.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    // Pictures are mostly background: the fast setting loses little size.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // Three bytes a colour, which is the layout PNG_FORMAT_RGB_COLORMAP reads the colormap in.
    std::array<uint8_t, 256 * 3> colormap{};
    if (bitmap.bitsPerPixel == 8) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = 256;
        for (int i = 0; i < 256; ++i) {
            const Rgb color = TableColor(bitmap.colorTable[i]);
            std::memcpy(colormap.data() + 3 * i, color.data(), 3);
        }
    } else {
        image.format = PNG_FORMAT_RGB;
    }
    // The row stride counts components, which equals bytes for these 8-bit samples, so the
    // caller's stride and padding pass straight through.
    const bool ok = png_image_write_to_stdio(&image, file, 0, bitmap.pixels, bitmap.stride,
                                             bitmap.bitsPerPixel == 8 ? colormap.data() : nullptr) != 0;
    // Frees whatever the simplified API holds, whether or not the write succeeded.
    png_image_free(&image);
    return ok;
}

int Write(const ImageWriterBitmap* bitmap, const char* path, bool (*writeTo)(std::FILE*, const ImageWriterBitmap&))
{
    // The bitmap is checked before the file is opened, so a refused bitmap creates no file.
    if (!IsValid(bitmap, path))
        return 0;
    OutputFile file(path);
    // On failure the OutputFile destructor closes and removes the partly written file.
    if (file.Get() == nullptr || !writeTo(file.Get(), *bitmap))
        return 0;
    return file.Close() ? 1 : 0;
}

} // namespace

// Each exported writer returns 1 only when its file was written and closed in full, and 0
// otherwise.
int WriteGif(const ImageWriterBitmap* bitmap, const char* path)
{
    return Write(bitmap, path, WriteGifTo);
}

int WriteJpeg(const ImageWriterBitmap* bitmap, const char* path)
{
    return Write(bitmap, path, WriteJpegTo);
}

int WriteBmp(const ImageWriterBitmap* bitmap, const char* path)
{
    return Write(bitmap, path, WriteBmpTo);
}

int WritePng(const ImageWriterBitmap* bitmap, const char* path)
{
    return Write(bitmap, path, WritePngTo);
}
