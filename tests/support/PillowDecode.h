#pragma once
// What Pillow makes of a picture file, as "<format> <mode> <width> <height>"
// (e.g. "PNG RGB 160 120"); empty when it cannot read it.

#include <cstdio>
#include <string>

inline std::string DecodeWithPillow(const std::string& path)
{
    const std::string command = "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                "im = Image.open(sys.argv[1]); print(im.format, im.mode, *im.size)\" '" +
                                path + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::string text = read ? line : "";
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
