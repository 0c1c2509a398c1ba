#pragma once
// Helpers of the readers' tests: a text or a test file read by a handler, the
// molecules it built, and the common fixture of a reader's tests.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel::ReadText {

inline bool Import(Importer& handler, const std::string& text, Object* parent)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    return handler.Import(ar, parent);
}

inline std::string FileText(const std::string& path)
{
    // In one read: a file of megabytes byte by byte takes seconds under the sanitizers.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::string();
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

inline std::string TestFile(const std::string& name)
{
    return FileText(std::string(ZYL_TEST_DATA_DIR) + "/" + name);
}

inline std::vector<Molecule*> Molecules(const Object* parent)
{
    std::vector<Molecule*> molecules;
    DescendentIterator walk(parent, Molecule::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        molecules.push_back(static_cast<Molecule*>(object));
    return molecules;
}

// What a handler writes of the tree below root.
inline std::string Export(Importer& handler, Object* root)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(handler.Export(ar, root));
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

// A reader's test: the handler, a document to read into, and the library-wide
// options restored afterwards; flat molecules are not cleaned up to 3-D here.
template <typename Handler>
class ReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        Importer::GetOptions(m_saved);
        Importer::SetConvert2DMoleculesTo3D(false);
    }
    void TearDown() override { Importer::SetOptions(m_saved); }

    bool Read(const std::string& text) { return Import(m_handler, text, m_doc.GetTreeRoot()); }

    // Each text, read by type through a registry holding only this handler,
    // fails with a message and leaves the document holding just its molecule.
    void ExpectFailuresLeaveTheDocument(const std::string& type, const std::vector<std::string>& texts)
    {
        MoleculeIO io;
        io.RegisterImporter(new Handler);
        auto* kept = new Molecule(m_doc.GetTreeRoot());
        new Atom3d(kept, "C");
        for (const std::string& text : texts) {
            CMemFile file(text.data(), text.size());
            CArchive ar(&file, CArchive::load);
            EXPECT_FALSE(io.ImportMol(m_doc, ar, type)) << text;
            EXPECT_FALSE(io.GetErrorMessage().empty()) << text;
            ASSERT_EQ(m_doc.GetTreeRoot()->GetNumChildren(), 1) << text;
            EXPECT_EQ(m_doc.GetTreeRoot()->GetChild(0), kept) << text;
        }
    }

    Handler m_handler;
    ChemDoc m_doc;
    ImportOptions m_saved;
};

} // namespace Orlun_MolecularDataModel::ReadText
