#pragma once
// Called once at program start (and by test mains), after AttachCoreDLL, so
// that the renderer library is loaded.

void AttachRendererDLL();
