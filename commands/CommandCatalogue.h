#pragma once
// One row per command class: what the shell and the tests need to know of it
// without building it (its base, caption, update hint, undo and checkpoint
// behaviour, what it merges, when it shows the wait cursor, when the shell
// offers it, the script keywords that reach its Create) and a maker of a
// typical command, which the generic replay test, the fuzz harness and the
// benchmarks run.

#include "datamodel/objects/Command.h"

#include <string>
#include <vector>

class CommandCatalogue {
public:
    using Command = Orlun_MolecularDataModel::Command;

    struct Row {
        const char* className;
        const char* baseName;
        // GetName of the class's commands; "(abstract)" for a class never built.
        const char* caption;
        Command::UpdateHint hint;
        bool undoable;
        Command::HowBadly checkpoint;
        // What Merge absorbs; empty when the class merges nothing.
        const char* merges;
        // When DisplayWaitCursor answers true: "always", a condition, or empty.
        const char* wait;
        // The test of IsSuitable.
        const char* offeredWhen;
        // The script keywords whose lines reach create.
        std::vector<std::string> keywords;
        // The script form; null for a class without one.
        Command* (*create)(const char* args);
        // A typical command of the class, owned by the caller; null only for
        // an intermediate base that is never built itself.
        Command* (*make)();
    };

    CommandCatalogue() = delete;

    // Every command class, by class name.
    static const std::vector<Row>& GetRows();
    // The row of a class; null when there is none.
    static const Row* FindRow(const std::string& className);
};
