#include "app/shell/ImageWriterLibrary.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

// By the loader's search path, else beside the program's libraries (a
// sanitized build's dlopen does not search the program's run path).
void* OpenLibrary()
{
    if (void* handle = dlopen(IMAGEWRITER_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL))
        return handle;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    for (const char* folder : {"../lib", "."}) {
        const std::filesystem::path path = program.parent_path() / folder / IMAGEWRITER_LIBRARY_NAME;
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return nullptr;
}

} // namespace

const ImageWriterLibrary& ImageWriterLibrary::Get()
{
    // Kept loaded for the process's life: its functions may be called until exit.
    static const ImageWriterLibrary library([handle = OpenLibrary()](const char* name) -> void* {
        return handle != nullptr ? dlsym(handle, name) : nullptr;
    });
    return library;
}

ImageWriterLibrary::ImageWriterLibrary(const Lookup& lookup)
{
    for (int format = 0; format < formatCount; ++format)
        m_writers[format] = reinterpret_cast<ImageWriterFunction>(lookup(GetFunctionName(Format(format))));
}

const char* ImageWriterLibrary::GetFunctionName(Format format)
{
    static constexpr const char* names[formatCount] = {"WriteGif", "WriteJpeg", "WriteBmp", "WritePng"};
    return names[format];
}
