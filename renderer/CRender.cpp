/*
 * Defines CRender's abstract runtime class entry, named CRender, under CObject.
 */
#include "renderer/CRender.h"

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CRender, CObject, "CRender", 0)
