#pragma once
// The picture writers of the library loaded at run time by name: a format
// whose function the library lacks, or every format when the library is
// missing, is not offered.

#include "imagewriter/ImageWriter.h"

#include <array>
#include <functional>

class ImageWriterLibrary {
public:
    enum Format { gif, jpeg, bmp, png, formatCount };
    // The address of a named function, or null.
    using Lookup = std::function<void*(const char* name)>;

    // The process's library, loaded and looked up on first use only.
    static const ImageWriterLibrary& Get();
    // Each function looked up once through lookup.
    explicit ImageWriterLibrary(const Lookup& lookup);

    static const char* GetFunctionName(Format format);
    // Null when the format is not available.
    ImageWriterFunction GetWriter(Format format) const { return m_writers[format]; }
    bool HasFormat(Format format) const { return m_writers[format] != nullptr; }

private:
    std::array<ImageWriterFunction, formatCount> m_writers{};
};
