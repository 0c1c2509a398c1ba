#include "renderer/CRender3D.h"

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CRender3D, CRender, "CRender3D", 0)
