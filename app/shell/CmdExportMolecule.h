#pragma once
// Writes the document in one of the program's formats or as a picture: the
// "save" script command and Save As. A file is replaced only when the whole
// new one was written.

#include "datamodel/objects/Command.h"
#include "import/formats/MoleculeIO.h"

#include <memory>
#include <string>

class CArchive;

class CmdExportMolecule : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using MoleculeIO = Orlun_MolecularDataModel::MoleculeIO;

    // To path; a picture type is drawn at width x height. io is copied.
    CmdExportMolecule(const MoleculeIO& io, std::string path, std::string type, int width, int height);
    // Into archive, which the caller keeps open beyond Do (Save As).
    CmdExportMolecule(const MoleculeIO& io, CArchive* archive, std::string type);
    CmdExportMolecule(const CmdExportMolecule& other);
    ~CmdExportMolecule() override;

    // The "save" line: path (quoted or one word), type, and optionally width
    // and height, each at least 1 (1 x 1 without them). Null without a path
    // or a type. The type is lower-cased, the path kept as written.
    static Command* Create(const char* args, const MoleculeIO& io);

    // "gif", "jpg", "jpeg", "bmp" and "png".
    static bool IsPictureType(const std::string& type);

    Command* Copy() const override;
    bool DisplayWaitCursor(ChemDoc* doc) const override;
    // False for a type no exporter or picture writer takes, a refused or
    // failed export, with the reason as the error message; the file at the
    // path is then as it was.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Export Molecule"; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
    bool IsUndoable() const override { return false; }

    // Whether the last run failed because the file could not be opened.
    bool OpenFailed() const { return m_openFailed; }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetType() const { return m_type; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    bool ExportToPath(ChemDoc& doc);
    bool WritePicture(const ChemDoc& doc);

    CArchive* m_archive = nullptr;
    std::string m_type;
    std::string m_path;
    int m_width = 1;
    int m_height = 1;
    bool m_openFailed = false;
    std::unique_ptr<MoleculeIO> m_io;
};
