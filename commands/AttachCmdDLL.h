#pragma once
// Called once at program start (and by test mains), after AttachImportDLL, so
// that the command library is loaded before any command is built.

void AttachCmdDLL();
