#pragma once
// The display's software GL driver keeps blocks until the process ends and is
// unloaded when the display closes, after which the leak checker can no
// longer name their module. Window test programs keep it loaded, so that its
// blocks are told apart from ours.

#include <dlfcn.h>

inline void KeepDisplayDriverLoaded()
{
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
}
