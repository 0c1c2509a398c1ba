#pragma once
// The picture-writing library, loaded at run time by name (the program works
// on without it). Each function writes one picture file from a bitmap the
// caller holds and returns non-zero on success; on failure no file is left
// behind. No Qt here, so that runs without a display write pictures too.

#include <cstdint>

#define IMAGEWRITER_EXPORT __attribute__((visibility("default")))

extern "C" {

// Rows from the top, each `stride` bytes apart. 24 bits a pixel: red, green,
// blue bytes; 8 bits: an index into `colorTable`, 256 entries 0xAARRGGBB
// (alpha ignored).
struct ImageWriterBitmap {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t stride;
    const uint8_t* pixels;
    const uint32_t* colorTable;
};

// A 24-bit picture is reduced to the 3-3-2 palette (red in the low three
// bits of a pixel value, blue in the top two); an 8-bit one keeps its table.
IMAGEWRITER_EXPORT int WriteGif(const ImageWriterBitmap* bitmap, const char* path);
// Always 24 bits, quality 90.
IMAGEWRITER_EXPORT int WriteJpeg(const ImageWriterBitmap* bitmap, const char* path);
// Uncompressed, 24 or 8 bits with its colour table, rows from the bottom.
IMAGEWRITER_EXPORT int WriteBmp(const ImageWriterBitmap* bitmap, const char* path);
// 24-bit colour, or 8-bit with a palette.
IMAGEWRITER_EXPORT int WritePng(const ImageWriterBitmap* bitmap, const char* path);

// The library's file name, and the names of its functions.
#define IMAGEWRITER_LIBRARY_NAME "libQRTImage.so"
using ImageWriterFunction = int (*)(const ImageWriterBitmap*, const char*);

} // extern "C"
