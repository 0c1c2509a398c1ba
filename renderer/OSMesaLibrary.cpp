/*
 * Loads the rasteriser's shared library by trying candidate names in turn, takes every needed
 * entry point from the first name that has them all, and keeps that one result for the process.
 */
#include "renderer/OSMesaLibrary.h"

#include <dlfcn.h>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& missing)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr)
        missing += missing.empty() ? name : std::string(", ") + name;
    return function != nullptr;
}

// Why one name failed, or empty when it opened with every entry point.
std::string OpenAs(const std::string& name, OSMesaLibrary& library)
{
    // RTLD_NOW resolves the library's own symbols at open, so an unusable library fails here
    // rather than on a later call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return reason != nullptr ? reason : name + ": cannot be opened";
    }
    std::string missing;
    Resolve(handle, "OSMesaCreateContextAttribs", library.createContextAttribs, missing);
    Resolve(handle, "OSMesaMakeCurrent", library.makeCurrent, missing);
    Resolve(handle, "OSMesaGetCurrentContext", library.getCurrentContext, missing);
    Resolve(handle, "OSMesaDestroyContext", library.destroyContext, missing);
    Resolve(handle, "OSMesaGetIntegerv", library.getIntegerv, missing);
    Resolve(handle, "OSMesaGetProcAddress", library.getProcAddress, missing);
    if (missing.empty())
        return {};
    // A library short of any entry point is closed, not used in part.
    dlclose(handle);
    return name + ": lacks " + missing;
}

} // namespace

OSMesaLibrary OSMesaLibrary::Open(const std::vector<std::string>& names)
{
    std::string failures;
    for (const std::string& name : names) {
        // A fresh struct for each name, so pointers resolved from a rejected library never carry
        // over.
        OSMesaLibrary library;
        const std::string failure = OpenAs(name, library);
        if (failure.empty())
            return library;
        failures += failures.empty() ? failure : "; " + failure;
    }
    OSMesaLibrary none;
    none.error = failures.empty() ? std::string("no library name was given") : failures;
    return none;
}

const OSMesaLibrary& OSMesaLibrary::Get()
{
    // A function-local static is initialised once, on the first call; a failure is kept as well,
    // so later calls do not try again.
    static const OSMesaLibrary library = Open({"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"});
    return library;
}
