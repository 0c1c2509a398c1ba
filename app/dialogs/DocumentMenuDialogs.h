#pragma once
// The program's dialogs behind the document menu's items: the shell only
// declares them (DocumentDialogs), as the dialogs link the shell.

// Sets every DocumentDialogs entry; each dialog opens over the active window.
void SetDocumentMenuDialogs();
