#include "commands/AttachCmdDLL.h"

// The library registers nothing at load time; a call here only ties the
// program to the library, so that the linker keeps it.
void AttachCmdDLL() {}
