#pragma once
// One row per command class: what the shell and the tests need to know of it
// without building it (its base, caption, update hint, undo and checkpoint
// behaviour, what it merges, when it shows the wait cursor, when the shell
// offers it, the script keywords that reach its Create) and a maker of a
// typical command for a given document, which the generic replay tests run;
// the fuzz harness builds the script forms.

#include "datamodel/objects/Command.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CommandCatalogue {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Command = Orlun_MolecularDataModel::Command;

    // What the samples are made for, and what they refer to: it must outlive
    // them.
    class SampleSetting {
    public:
        // Samples for doc; the import sample reads the molecule file at importPath.
        SampleSetting(ChemDoc& doc, std::string importPath);
        SampleSetting(const SampleSetting&) = delete;
        SampleSetting& operator=(const SampleSetting&) = delete;
        ~SampleSetting();

        // The document the samples run on: those that name atoms or bonds name
        // its own, by their paths, which a restored checkpoint keeps.
        ChemDoc& GetDocument() const { return m_doc; }
        const std::string& GetImportPath() const { return m_importPath; }
        // A storing archive over memory, kept as long as the setting.
        CArchive* NewStoringArchive();
        // A loading archive over a copy of bytes, kept as long as the setting.
        CArchive* NewLoadingArchive(std::vector<uint8_t> bytes);

    private:
        CArchive* Keep(std::unique_ptr<CMemFile> file, CArchive::Mode mode);

        ChemDoc& m_doc;
        std::string m_importPath;
        // Archives go before their files.
        std::vector<std::unique_ptr<CMemFile>> m_files;
        std::vector<std::unique_ptr<CArchive>> m_archives;
    };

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
        // A typical command of the class that runs on the setting's document,
        // owned by the caller; null only for an intermediate base that is
        // never built itself.
        Command* (*make)(SampleSetting& setting);
    };

    CommandCatalogue() = delete;

    // Every command class, by class name.
    static const std::vector<Row>& GetRows();
    // The row of a class; null when there is none.
    static const Row* FindRow(const std::string& className);
};
