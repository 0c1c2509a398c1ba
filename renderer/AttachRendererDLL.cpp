#include "renderer/AttachRendererDLL.h"

// The library has nothing to register: its entry only reports success.
void AttachRendererDLL() {}
