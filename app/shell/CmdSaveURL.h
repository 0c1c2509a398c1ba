#pragma once
// The "saveurl" script command: writes the document to a path or URL, in the
// format its extension names, with the program's formats. Output is spooled
// and committed only when the whole document was written.

#include "datamodel/objects/Command.h"
#include "import/formats/MoleculeIO.h"

#include <memory>
#include <string>

class CmdSaveURL : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using MoleculeIO = Orlun_MolecularDataModel::MoleculeIO;

    // url is the whole argument text; io is copied.
    CmdSaveURL(const std::string& url, const MoleculeIO& io);
    CmdSaveURL(const CmdSaveURL& other);
    ~CmdSaveURL() override;

    Command* Copy() const override;
    // The URL layer accepts the URL for writing.
    bool IsSuitable(const ChemDoc* doc) const override;
    // False for an extension no exporter takes, or when writing, flushing or
    // the upload at close failed (the error message tells why). URL errors
    // other than file errors while opening are thrown.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Save URL"; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
    bool IsUndoable() const override { return false; }

    const std::string& GetURL() const { return m_url; }

private:
    std::string m_url;
    std::unique_ptr<MoleculeIO> m_io;
};
