// The import options: the defaults, value copies, and the library-wide record
// behind the Importer statics that SetupOptions and UpdateOptions exchange with.

#include "import/formats/ImportOptions.h"
#include "import/formats/Importer.h"

#include <gtest/gtest.h>

namespace Orlun_MolecularDataModel {

namespace {

// The library-wide record is shared by every test: each test puts it back.
class ImportOptionsTest : public testing::Test {
protected:
    // Copies the library-wide record into m_saved before each test, so TearDown can write it back;
    // without this, values set through UpdateOptions or the Importer setters would carry into
    // later tests and into other suites that read them.
    void SetUp() override { Importer::GetOptions(m_saved); }
    void TearDown() override { Importer::SetOptions(m_saved); }

private:
    // The record as it stood before the test: filled by Importer::GetOptions in SetUp and written
    // back whole by Importer::SetOptions in TearDown.
    ImportOptions m_saved;
};

// Every field set away from its default.
ImportOptions Changed()
{
    // Starts from the defaults that the Defaults test asserts and moves every field off them:
    // Convert2DMoleculesTo3D, the one boolean that defaults to true, is set false and the rest
    // true. The three styles get 4, 3 and 2, which differ from their defaults (1, 0, 0) and from
    // each other, so a getter or setter wired to the wrong style field shows up.
    ImportOptions options;
    options.SetAddHydrogens(true);
    options.SetConvert2DMoleculesTo3D(false);
    options.SetCreateAnimation(true);
    options.SetDisplayUnitCell(true);
    options.SetPerceiveAromaticity(true);
    options.SetReadSecondaryStructure(true);
    options.SetUseAtomChargesFromFile(true);
    options.SetAtomDisplayStyle(4);
    options.SetProteinDisplayStyle(3);
    options.SetDnaRnaDisplayStyle(2);
    return options;
}

// Checks all ten fields against the values Changed sets, so the copy, record and static tests all
// cover the same full set of fields.
void ExpectChanged(const ImportOptions& options)
{
    EXPECT_TRUE(options.GetAddHydrogens());
    EXPECT_FALSE(options.GetConvert2DMoleculesTo3D());
    EXPECT_TRUE(options.GetCreateAnimation());
    EXPECT_TRUE(options.GetDisplayUnitCell());
    EXPECT_TRUE(options.GetPerceiveAromaticity());
    EXPECT_TRUE(options.GetReadSecondaryStructure());
    EXPECT_TRUE(options.GetUseAtomChargesFromFile());
    EXPECT_EQ(options.GetAtomDisplayStyle(), 4);
    EXPECT_EQ(options.GetProteinDisplayStyle(), 3);
    EXPECT_EQ(options.GetDnaRnaDisplayStyle(), 2);
}

TEST_F(ImportOptionsTest, Defaults)
{
    const ImportOptions options;
    EXPECT_FALSE(options.GetAddHydrogens());
    EXPECT_TRUE(options.GetConvert2DMoleculesTo3D());
    EXPECT_FALSE(options.GetCreateAnimation());
    EXPECT_FALSE(options.GetDisplayUnitCell());
    EXPECT_FALSE(options.GetPerceiveAromaticity());
    EXPECT_FALSE(options.GetReadSecondaryStructure());
    EXPECT_FALSE(options.GetUseAtomChargesFromFile());
    EXPECT_EQ(options.GetAtomDisplayStyle(), 1);
    EXPECT_EQ(options.GetProteinDisplayStyle(), 0);
    EXPECT_EQ(options.GetDnaRnaDisplayStyle(), 0);
}

TEST_F(ImportOptionsTest, CopiesCarryEveryField)
{
    // Covers the copy constructor (a temporary built from changed) and then copy assignment into a
    // default object.
    const ImportOptions changed = Changed();
    ExpectChanged(ImportOptions(changed));
    ImportOptions assigned;
    assigned = changed;
    ExpectChanged(assigned);
    const ImportOptions& same = assigned;
    // Self-assignment through a reference: the object must come through assignment to itself with
    // every field intact.
    assigned = same;
    ExpectChanged(assigned);
}

TEST_F(ImportOptionsTest, UpdateAndSetupExchangeWithTheLibraryRecord)
{
    // UpdateOptions pushes this object's fields into the library record. SetupOptions then fills a
    // fresh default object from that record, so read only shows the changed values if both
    // directions of the exchange work.
    Changed().UpdateOptions();
    ImportOptions read;
    read.SetupOptions();
    ExpectChanged(read);

    // The per-field statics must read the same record that UpdateOptions wrote.
    EXPECT_TRUE(Importer::GetAddHydrogens());
    EXPECT_FALSE(Importer::GetConvert2DMoleculesTo3D());
    EXPECT_TRUE(Importer::GetCreateAnimation());
    EXPECT_TRUE(Importer::GetDisplayUnitCell());
    EXPECT_TRUE(Importer::GetPerceiveAromaticity());
    EXPECT_TRUE(Importer::GetReadSecondaryStructure());
    EXPECT_TRUE(Importer::GetUseAtomChargesFromFile());
    EXPECT_EQ(Importer::GetAtomDisplayStyle(), 4);
    EXPECT_EQ(Importer::GetProteinDisplayStyle(), 3);
    EXPECT_EQ(Importer::GetDnaRnaDisplayStyle(), 2);
}

TEST_F(ImportOptionsTest, EachStaticSetsItsOwnField)
{
    // Resets the record to the defaults first, so each setter below has to change its own field. A
    // setter that wrote into another field would leave a default behind, and ExpectChanged would
    // catch it.
    ImportOptions().UpdateOptions();
    Importer::SetAddHydrogens(true);
    Importer::SetConvert2DMoleculesTo3D(false);
    Importer::SetCreateAnimation(true);
    Importer::SetDisplayUnitCell(true);
    Importer::SetPerceiveAromaticity(true);
    Importer::SetReadSecondaryStructure(true);
    Importer::SetUseAtomChargesFromFile(true);
    Importer::SetAtomDisplayStyle(4);
    Importer::SetProteinDisplayStyle(3);
    Importer::SetDnaRnaDisplayStyle(2);
    ImportOptions read;
    // Reads the whole record at once, the way SetUp does.
    Importer::GetOptions(read);
    ExpectChanged(read);
}

} // namespace

} // namespace Orlun_MolecularDataModel
