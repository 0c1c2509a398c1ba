/*
 * Fills each GLFunctions field with the address the device context returns for the gl-prefixed
 * name.
 */
#include "renderer/GLFunctions.h"

#include "renderer/CDC.h"

bool GLFunctions::Load(const CDC& dc)
{
    bool complete = true;
#define ZYL_GL_LOAD(result, name, parameters)                                                 \
    name = reinterpret_cast<result(GLAPIENTRY*) parameters>(dc.GetProcAddress("gl" #name)); \
    complete = complete && name != nullptr;
    // Every entry is looked up, even after one has failed.
    ZYL_GL_FUNCTIONS(ZYL_GL_LOAD)
#undef ZYL_GL_LOAD
    return complete;
}
