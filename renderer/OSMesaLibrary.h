#pragma once
// The software rasteriser's entry points, opened at run time by name rather
// than linked: it brings a code generator, tens of megabytes mapped and
// relocated at start-up, which a run that draws nothing off screen never uses.

#include <GL/osmesa.h>

#include <string>
#include <vector>

struct OSMesaLibrary {
    decltype(&OSMesaCreateContextAttribs) createContextAttribs = nullptr;
    decltype(&OSMesaMakeCurrent) makeCurrent = nullptr;
    decltype(&OSMesaGetCurrentContext) getCurrentContext = nullptr;
    decltype(&OSMesaDestroyContext) destroyContext = nullptr;
    decltype(&OSMesaGetIntegerv) getIntegerv = nullptr;
    decltype(&OSMesaGetProcAddress) getProcAddress = nullptr;
    // Empty once loaded; otherwise why each name failed.
    std::string error;

    bool IsLoaded() const { return error.empty(); }

    // The first of the names that opens with every entry point. The library
    // is never closed: contexts and their entry points live as long as the
    // process.
    static OSMesaLibrary Open(const std::vector<std::string>& names);
    // The library under the names distributions give it, newest first,
    // opened once for the process.
    static const OSMesaLibrary& Get();
};
