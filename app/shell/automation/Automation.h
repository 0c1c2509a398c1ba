#pragma once
// The automation model's entry: only the application object is made by
// callers; the collection, documents and views come from it.

#include "app/shell/automation/IViewer.h"

#include <memory>

// A new application object, recorded until forgotten or disconnected.
std::shared_ptr<IViewer> CreateViewer();
// Forgets the application objects made so far; they stay connected.
void ForgetAutomationObjects();
// Disconnects every application object made so far, and with it everything
// reached through it, then forgets them. The program does it on exit.
void DisconnectAutomationObjects();
