// The "saveurl" command on local paths: the format by extension, nothing
// committed when writing fails, and the old file kept; an upload the server
// drops fails.

#include "app/shell/CmdSaveURL.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/tests/ScriptedPeer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

class CmdSaveURLTest : public ScratchFolderTest {
protected:
    CmdSaveURLTest() { RegisterFileFormats(m_io); }

    Atom3d* AddAtom(double x)
    {
        auto* atom = new Atom3d(new Molecule(m_doc.GetTreeRoot()), "C");
        atom->SetXYZ(Point3d(x, 0, 0));
        return atom;
    }

    std::string Text(const std::string& path) const
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    MoleculeIO m_io;
    ChemDoc m_doc;
};

} // namespace

TEST_F(CmdSaveURLTest, WritesTheFormatOfTheExtension)
{
    AddAtom(1.5);
    CmdSaveURL command(PathOf("out.pdb"), m_io);
    EXPECT_TRUE(command.IsSuitable(&m_doc));
    ASSERT_TRUE(command.Do(&m_doc)) << command.GetErrorMessage();
    EXPECT_NE(Text(PathOf("out.pdb")).find("ATOM  "), std::string::npos);
    EXPECT_FALSE(command.IsUndoable());
    EXPECT_EQ(command.GetUpdateHint(), 16);
    EXPECT_EQ(command.GetName(), "Save URL");

    std::unique_ptr<Command> copy(command.Copy());
    ASSERT_TRUE(copy->Do(&m_doc));
}

TEST_F(CmdSaveURLTest, AFailedWriteKeepsTheOldFile)
{
    {
        std::ofstream(PathOf("kept.pdb")) << "old\n";
    }
    AddAtom(1.0e9); // no PDB column holds it
    CmdSaveURL command(PathOf("kept.pdb"), m_io);
    EXPECT_FALSE(command.Do(&m_doc));
    EXPECT_FALSE(command.GetErrorMessage().empty());
    EXPECT_EQ(Text(PathOf("kept.pdb")), "old\n");
    EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(CmdSaveURLTest, AnExtensionNoFormatWritesFails)
{
    AddAtom(1.0);
    for (const char* name : {"out.abc", "noextension"}) {
        CmdSaveURL command(PathOf(name), m_io);
        EXPECT_FALSE(command.Do(&m_doc)) << name;
    }
    EXPECT_TRUE(FolderEntries().empty());
}

// The upload happens when the file is closed: a server that takes the
// request and drops the connection without an answer makes the save fail.
TEST_F(CmdSaveURLTest, AnUploadTheServerDropsFails)
{
    AddAtom(1.0);
    ScriptedPeer peer({[](PeerConnection& c) {
        c.ReadHeader();
        c.Reset();
    }});
    CmdSaveURL command("http://127.0.0.1:" + std::to_string(peer.Port()) + "/up/a.pdb", m_io);
    EXPECT_FALSE(command.Do(&m_doc));
    EXPECT_FALSE(command.GetErrorMessage().empty());
    peer.Join();
}
