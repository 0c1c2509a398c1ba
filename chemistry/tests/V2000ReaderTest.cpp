// The test-only V2000 reader on a real file: atoms, positions, bond types and
// formal charges from the atom block and "M  CHG" lines.

#include "tests/support/V2000Reader.h"

#include <gtest/gtest.h>

namespace Orlun_MolecularDataModel {
namespace {

TEST(V2000Reader, ReadsAtomsBondsAndChargesOfARecord)
{
    // The root collects one child for each record that is read.
    Object root;
    const std::vector<V2000Reader::Record> records = V2000Reader::ReadFile(ZYL_TEST_DATA_DIR "/01W_ideal.sdf", root);
    ASSERT_EQ(records.size(), 1u);
    const V2000Reader::Record& record = records[0];
    EXPECT_EQ(record.molecule->GetLabel(), "01W");
    ASSERT_EQ(record.atoms.size(), 32u);
    ASSERT_EQ(record.bonds.size(), 32u);

    EXPECT_EQ(record.atoms[0]->GetElementType(), 8);
    // The expected values are float literals, so each coordinate is compared with the float
    // nearest the number in the file.
    EXPECT_DOUBLE_EQ(record.atoms[0]->GetXYZ().GetX(), -5.094f);
    EXPECT_DOUBLE_EQ(record.atoms[0]->GetXYZ().GetZ(), -0.151f);
    EXPECT_EQ(record.atoms[31]->GetElementType(), 1);

    // "M  CHG": O1 -1, N2 +1, N9 +1, O10 -1, N17 +1, O20 -1.
    const int charges[] = {-1, 1, 0, 0, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1};
    for (size_t i = 0; i < std::size(charges); ++i)
        EXPECT_EQ(record.atoms[i]->GetFormalCharge().GetNumerator(), charges[i]) << "atom " << i + 1;

    // "2  3  2": atom 2 to atom 3, double.
    EXPECT_EQ(record.bonds[2]->GetAtom1(), record.atoms[1]);
    EXPECT_EQ(record.bonds[2]->GetAtom2(), record.atoms[2]);
    EXPECT_EQ(record.bonds[2]->GetType(), Bond::Double);
    EXPECT_EQ(record.bonds[0]->GetType(), Bond::Single);
}

TEST(V2000Reader, ReadsEveryRecordOfAnSdFile)
{
    Object root;
    const std::vector<V2000Reader::Record> records = V2000Reader::ReadFile(ZYL_TEST_DATA_DIR "/cdk2.sdf", root);
    ASSERT_EQ(records.size(), 47u);
    // Each record adds exactly one child to root.
    EXPECT_EQ(root.GetNumChildren(), 47);
    EXPECT_EQ(records[0].atoms.size(), 30u);
    EXPECT_EQ(records[0].bonds.size(), 31u);
}

TEST(V2000Reader, ReadsLoneAtomsOfEveryElement)
{
    Object root;
    const std::vector<V2000Reader::Record> records = V2000Reader::ReadFile(ZYL_TEST_DATA_DIR "/elements.mol", root);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].atoms.size(), 113u);
    EXPECT_TRUE(records[0].bonds.empty());
    // The lone-pair pseudo-element "LP" reads as element 0.
    EXPECT_EQ(records[0].atoms[0]->GetElementType(), 0); // "LP"
    EXPECT_EQ(records[0].atoms[6]->GetElementType(), 6);
}

TEST(V2000Reader, MapsTheTripleAndAromaticCodes)
{
    // A record with three atoms and two bonds: the bond codes 3 and 4 must map to triple and
    // aromatic, and the atom block's charge code 3 of the third atom must give +1.
    std::istringstream in("t\n\n\n  3  2  0  0  0  0            999 V2000\n"
                          "    0.0000    0.0000    0.0000 C   0  0\n"
                          "    1.2000    0.0000    0.0000 N   0  0\n"
                          "   -1.4000    0.0000    0.0000 C   0  3\n"
                          "  1  2  3  0\n  1  3  4  0\nM  END\n$$$$\n\n");
    Object root;
    V2000Reader::Record record;
    ASSERT_TRUE(V2000Reader::ReadRecord(in, root, record));
    EXPECT_EQ(record.bonds[0]->GetType(), Bond::Triple);
    EXPECT_EQ(record.bonds[1]->GetType(), Bond::Aromatic);
    EXPECT_EQ(record.atoms[2]->GetFormalCharge().GetNumerator(), 1);
    // After "$$$$" nothing is left, so a second read fails.
    EXPECT_FALSE(V2000Reader::ReadRecord(in, root, record));
}

} // namespace
} // namespace Orlun_MolecularDataModel
