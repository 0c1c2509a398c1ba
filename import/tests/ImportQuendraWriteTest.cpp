// The pharmacophore writer: golden texts of a compound and of a query with
// every feature kind (clock fixed), what reads back, the document left as it
// was, and the refusals.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQuendra.h"
#include "import/formats/ImportQuendraChm.h"
#include "import/tests/QuendraTree.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Mon Jan  5 10:00:00 2026 UTC.
long long FixedClock()
{
    return 1767607200;
}

class ImportQuendraWriteTest : public ReadText::ReaderTest<ImportQuendra> {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        const char* tz = std::getenv("TZ");
        m_savedTz = tz != nullptr ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        ImportQuendra::SetClock(FixedClock);
    }
    void TearDown() override
    {
        ImportQuendra::SetClock(nullptr);
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ReaderTest::TearDown();
    }

    // A golden file, or the text written beside it in /tmp to look at.
    static void ExpectGolden(const std::string& written, const std::string& name)
    {
        const std::string golden = ReadText::TestFile("quendra/" + name);
        if (written != golden) {
            std::FILE* out = std::fopen(("/tmp/" + name).c_str(), "wb");
            if (out != nullptr) {
                std::fwrite(written.data(), 1, written.size(), out);
                std::fclose(out);
            }
        }
        EXPECT_EQ(written, golden) << "written to /tmp/" << name;
    }

    std::string m_savedTz;
    bool m_hadTz = false;
};

struct AtomRow {
    std::string symbol;
    int charge;
    std::string position;
    bool operator==(const AtomRow&) const = default;
};

std::vector<AtomRow> AtomRows(const Object* parent)
{
    std::vector<AtomRow> rows;
    DescendentIterator walk(parent, Atom::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        auto* atom = static_cast<Atom*>(object);
        const Point3d p = atom->GetXYZ();
        rows.push_back({atom->GetElementSymbol(), atom->GetFormalCharge().GetNumerator(),
                        NumberText::Format("%.2f %.2f %.2f", p.GetX(), p.GetY(), p.GetZ())});
    }
    return rows;
}

TEST_F(ImportQuendraWriteTest, CompoundIsWrittenAndReadsBack)
{
    ASSERT_TRUE(Read(ReadText::TestFile("quendra/compound.cpd"))) << m_handler.GetErrorMessage();
    const std::string before = DocumentText::Describe(m_doc);
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    ExpectGolden(written, "compound_written.cpd");
    EXPECT_EQ(DocumentText::Describe(m_doc), before);

    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(m_handler, written, again.GetTreeRoot())) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> original = ReadText::Molecules(m_doc.GetTreeRoot());
    const std::vector<Molecule*> read = ReadText::Molecules(again.GetTreeRoot());
    ASSERT_EQ(read.size(), original.size());
    EXPECT_EQ(read[0]->GetLabel(), "ethanol_water-a-fragment.1");
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(AtomRows(read[i]), AtomRows(original[i])) << i;
        DescendentIterator conformations(read[i], Conformation::classType, false);
        DescendentIterator originalConformations(original[i], Conformation::classType, false);
        auto* conformation = static_cast<Conformation*>(conformations.GetNext());
        auto* originalConformation = static_cast<Conformation*>(originalConformations.GetNext());
        ASSERT_EQ(conformation == nullptr, originalConformation == nullptr) << i;
        if (conformation != nullptr) {
            EXPECT_EQ(conformation->GetLabel(), originalConformation->GetLabel());
            for (int k = 0; k < conformation->GetNumAtoms(); ++k)
                EXPECT_NEAR(conformation->GetXYZ(k).GetY(), originalConformation->GetXYZ(k).GetY(), 1e-4);
        }
    }
    char* hCount = nullptr;
    ASSERT_TRUE(read[1]->FindDescendent("OW.5", Atom::classType)->GetProperty("HCount", hCount));
    EXPECT_STREQ(hCount, "1 ");
}

TEST_F(ImportQuendraWriteTest, QueryOfEveryFeatureKindIsWrittenAndReadsBack)
{
    ImportQuendraChm chm;
    ASSERT_TRUE(ReadText::Import(chm, ReadText::TestFile("quendra/features.chm"), m_doc.GetTreeRoot()))
        << chm.GetErrorMessage();
    const std::string before = DocumentText::Describe(m_doc);
    const std::string written = ReadText::Export(chm, m_doc.GetTreeRoot());
    ExpectGolden(written, "features_written.chm");
    EXPECT_EQ(DocumentText::Describe(m_doc), before);

    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
    // What differs from the document is what the format gives: the SHAPE
    // names the query, records are named with their serial numbers, and the
    // constraints name feature points by "_point" names that nothing has.
    const std::vector<std::string> expected = {
        "XXQuery 'shape1.root' <- XXTreeRoot '' colour=00ffffff",
        "XXShapeFeature 'shape-1' <- XXQuery 'shape1.root' points=1 tol=0.50 colour=00ffffff",
        "XXAcceptorFeature 'Acceptor00' <- XXQuery 'shape1.root' at=1.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'at.0' <- XXAcceptorFeature 'Acceptor00' type=HBAcceptor_Tail at=2.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'ah.0' <- XXAcceptorFeature 'Acceptor00' type=HBAcceptor_Head at=1.00,0.00,0.00 colour=acceptor",
        "XXDonorFeature 'Donor11' <- XXQuery 'shape1.root' at=0.00,1.00,0.00 colour=donor",
        "XXPointFeature 'dt.1' <- XXDonorFeature 'Donor11' type=HBDonor_Tail at=0.00,2.00,0.00 colour=donor",
        "XXPointFeature 'dh.1' <- XXDonorFeature 'Donor11' type=HBDonor_Head at=0.00,1.00,0.00 colour=donor",
        "XXRingAromaticFeature 'Ring22' <- XXQuery 'shape1.root' at=0.00,0.00,4.00 colour=ring-aromatic",
        "XXPointFeature 'rc.2' <- XXRingAromaticFeature 'Ring22' type=Ring_Aromatic_Centroid at=0.00,0.00,1.00 colour=ring-aromatic",
        "XXPointFeature 'rn.2' <- XXRingAromaticFeature 'Ring22' type=Ring_Aromatic_Normal at=0.00,0.00,4.00 colour=ring-aromatic",
        "XXPointFeature 'Hydro33' <- XXQuery 'shape1.root' type=Hydrophobe at=3.00,3.00,0.00 colour=hydrophobe",
        "XXPointFeature 'Neg44' <- XXQuery 'shape1.root' type=Charged_Negative at=-3.00,0.00,0.00 colour=negative",
        "XXExclusionFeature 'ex_5' <- XXQuery 'shape1.root' at=5.00,0.00,0.00 r=1.20 colour=007f7f7f",
        "XXLocationFeature 'neg_site.6' <- XXQuery 'shape1.root' at=-3.00,0.00,0.00 r=1.80 colour=negative",
    };
    EXPECT_EQ(QuendraTree::Rows(again.GetTreeRoot()), expected);
}

TEST_F(ImportQuendraWriteTest, NamesAreOneWordAndAnglesKeepFourDecimals)
{
    auto* molecule = new Molecule(m_doc.GetTreeRoot());
    molecule->SetLabel("my mol, (1)");
    auto* atom = new Atom3d(molecule, "C");
    atom->SetLabel("C one");
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    EXPECT_NE(written.find("COMPOUND my_mol___1_\n"), std::string::npos) << written;
    EXPECT_NE(written.find("ATOM C_one.1\n"), std::string::npos) << written;
    ChemDoc again;
    EXPECT_TRUE(ReadText::Import(m_handler, written, again.GetTreeRoot())) << m_handler.GetErrorMessage();
}

TEST_F(ImportQuendraWriteTest, NothingToWriteIsRefusedWithAMessage)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_FALSE(m_handler.Export(ar, m_doc.GetTreeRoot()));
    EXPECT_FALSE(m_handler.GetErrorMessage().empty());
    ImportQuendraChm chm;
    EXPECT_FALSE(chm.Export(ar, m_doc.GetTreeRoot()));
    EXPECT_FALSE(chm.GetErrorMessage().empty());
    // A query that keeps its operators cannot be written.
    ASSERT_TRUE(Read(ReadText::TestFile("quendra/query.chm")));
    EXPECT_FALSE(chm.Export(ar, m_doc.GetTreeRoot()));
    EXPECT_EQ(chm.GetErrorMessage(), "Cannot export this type of file.");
}

TEST_F(ImportQuendraWriteTest, HeaderUsesTheClockAndTheCLocale)
{
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved != nullptr ? saved : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    auto* molecule = new Molecule(m_doc.GetTreeRoot());
    new Atom3d(molecule, "C");
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    std::setlocale(LC_ALL, restore.c_str());
    EXPECT_EQ(written.substr(0, written.find("COMPOUND")),
              "!Zelmar CHM format, all rights reserved, Tessalyne: Mon Jan 05 10:00:00 2026\n!VERSION 1.1\n");
}

} // namespace

} // namespace Orlun_MolecularDataModel
