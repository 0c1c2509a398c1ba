#pragma once
// The program's document: one data-model document inside its undo history.
// Every change goes through ExecuteCommand; the views are told of it by
// update hints.

#include "app/shell/CommandProcessor.h"
#include "datamodel/objects/Command.h"
#include "import/formats/MoleculeIO.h"

#include <string>
#include <vector>

class CViewerDoc {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Command = Orlun_MolecularDataModel::Command;
    using MoleculeIO = Orlun_MolecularDataModel::MoleculeIO;

    // What a view of the document implements.
    class View {
    public:
        virtual ~View() = default;
        // hint is a set of bits; 0 means all.
        virtual void OnUpdate(int hint) = 0;
    };

    static constexpr int noUpdate = Command::updateNothing;

    // io is kept by reference: the application owns it.
    explicit CViewerDoc(const MoleculeIO& io);
    virtual ~CViewerDoc();
    CViewerDoc(const CViewerDoc&) = delete;
    CViewerDoc& operator=(const CViewerDoc&) = delete;

    ChemDoc& GetChemDoc() { return m_processor.GetChemDoc(); }
    CommandProcessor& GetProcessor() { return m_processor; }

    // Runs command and records it; on success with update, the views are told
    // by the command's hint. An exception from the command is shown and taken
    // as a failure. The caller keeps command.
    bool ExecuteCommand(Command* command, bool merge = false, bool update = true);
    // Marks the document modified; redraws the views unless the document's
    // update-view option is off.
    void UpdateDocument(int hint);
    // Imports path into the document and starts its history afresh; on
    // failure the reader's message is shown.
    bool OnOpenDocument(const std::string& path);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }

    void AddView(View* view);
    void RemoveView(View* view);

private:
    const MoleculeIO& m_io;
    CommandProcessor m_processor;
    std::vector<View*> m_views;
    bool m_modified = false;
};
