#pragma once
// Brings molecules from a file, a URL or an archive (clipboard data) into a
// document. It reads into a scratch document through the file-format registry
// or a given handler, makes animations of multi-model files, gives the new
// objects the default display styles of the import options, moves them under
// the document's tree root and fits the view.
//
// The styles are applied in the scratch document, before the objects move:
// there they reach the new objects alone, whatever the user has selected, and
// their suitability tests see only what was read.
//
// A read that succeeds with a reader's note (a damaged file read in part, a
// flat molecule left flat) keeps the note as its error message: a caller
// that sees success and a message tells the user of the note.

#include "datamodel/objects/Command.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <memory>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {
class Object;
}

class CmdImport : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Importer = Orlun_MolecularDataModel::Importer;
    using MoleculeIO = Orlun_MolecularDataModel::MoleculeIO;
    using Object = Orlun_MolecularDataModel::Object;

    // Where the data come from; each has its caption and update hint.
    enum CmdType : int {
        loadMolecule = 0,
        pasteFrom = 1, // a file or clipboard data pasted into an open document
        loadUrl = 2,
        paste = 3,
        playScript = 4,
    };

    // A path or URL (the URL layer decides which), read with a copy of io.
    CmdImport(const MoleculeIO& io, const char* path, CmdType origin);
    // The archive (not owned) read with a copy of io by the type word.
    CmdImport(const MoleculeIO& io, CArchive* ar, std::string type, CmdType origin);
    // The archive (not owned) read by a copy of handler.
    CmdImport(const MoleculeIO& io, const Importer& handler, CArchive* ar, CmdType origin);
    // A copy holds no archive: a stored clipboard import cannot read again.
    CmdImport(const CmdImport& other);
    // Copies the archive pointer too.
    CmdImport& operator=(const CmdImport& other);
    ~CmdImport() override;

    // The load, open, paste-from and load-URL script lines: args is the path.
    static Command* Create(const char* args, const MoleculeIO& io);
    static Command* CreateLoadUrl(const char* args, const MoleculeIO& io);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }
    bool DisplayWaitCursor(ChemDoc*) const override { return true; }
    // The URL flag.
    bool IsSuitable(const ChemDoc* doc) const override;
    bool IsURL() const { return m_isUrl; }

protected:
    // Makes one animation of the molecules below root when the import options
    // ask for it and there are several (none for pasteFrom).
    void ProcessAnimations(Object* root);

private:
    // Reads into scratch; typeWord becomes the type word of a path or URL.
    bool Read(ChemDoc& scratch, std::string& typeWord);
    bool ReadArchive(ChemDoc& scratch);
    bool ReadFile(ChemDoc& scratch, std::string& typeWord);
    // The import options' atom, protein and nucleic-acid styles, run on doc.
    static void ApplyDefaultStyles(ChemDoc& doc);

    std::string m_path;
    CmdType m_origin;
    CArchive* m_archive = nullptr;
    std::string m_fileType;
    bool m_isUrl = false;
    std::unique_ptr<Importer> m_handler;
    std::unique_ptr<MoleculeIO> m_registry;
};
