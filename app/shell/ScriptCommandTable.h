#pragma once
// The program's script commands: one row per keyword, in the order they are
// registered (the order matters only for "label", registered twice, the later
// row winning). A row whose command class is not built yet keeps its place
// with a null creator and is not registered.

#include "app/shell/CommandRegistry.h"

#include <vector>

namespace Orlun_MolecularDataModel {
class MoleculeIO;
}

struct ScriptCommandRow {
    const char* keyword;
    // The class of the command made; empty for the display-style dispatcher.
    const char* className;
    CommandRegistry::Creator creator;
};

const std::vector<ScriptCommandRow>& ScriptCommandRows();

// Registers every row that has a creator, in order.
void RegisterScriptCommands(CommandRegistry& registry);

// The import and URL commands read through the application's file formats,
// which the program hands over here; without them ("load" before the
// application exists) those keywords make no command.
using MoleculeIOHook = const Orlun_MolecularDataModel::MoleculeIO* (*)();
void SetMoleculeIOHook(MoleculeIOHook hook);

// "displaystyle" and "labelstyle": "displaystyle atom stick" is made as
// "atomStyle stick". Arguments of one word only ("displaystyle atom") make
// none.
Orlun_MolecularDataModel::Command* CreateStyleCommand(const char* args);
