// The description the replay tests compare: a copy of a document reads the
// same, and one value a command changes makes it differ.

#include "commands/tests/CommandDocs.h"
#include "datamodel/graphics/TextStringAnnotation.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/FilterType.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Finds the first descendant of the document tree whose class matches T::classType, using a filter
// that includes only that class; the static_cast to T rests on that filter.
template <typename T>
T& FirstOfClassInText(ChemDoc& doc)
{
    auto* found = static_cast<T*>(
        doc.GetTreeRoot()->FindDescendent(FilterType(T::classType, Filter::include)));
    EXPECT_NE(found, nullptr);
    return *found;
}

// One named edit to apply to the checkpoint copy; the name also becomes the test's name suffix.
struct ChangeCase {
    const char* name;
    std::function<void(ChemDoc&)> change;
};

class DocumentTextChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(DocumentTextChanges, OneChangedValueInACopyIsFound)
{
    // 1orc.pdb gives the atoms and bonds that the edits change, and the annotation added next
    // gives the text cases an object to change.
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    // The note is added before the checkpoint is taken, so the copy holds it too; placing it at
    // (10, 20) means the AnnotationPosition case changes only y, from 20 to 21.
    auto* note = new TextStringAnnotation(doc->GetTreeRoot()->GetChild(0));
    note->SetXY(Point2d(10, 20));
    std::unique_ptr<ChemDoc> copy(doc->CreateCheckpoint());
    const std::string original = DocumentText::Describe(*doc);
    // An unchanged checkpoint must describe exactly like its source, with an empty first
    // difference; otherwise the difference found below could come from copying rather than from
    // the edit.
    ASSERT_EQ(DocumentText::FirstDifference(DocumentText::Describe(*copy), original), "");

    // Only the copy is edited, so the original text stays the reference.
    GetParam().change(*copy);
    EXPECT_NE(DocumentText::FirstDifference(DocumentText::Describe(*copy), original), "");
}

// Each case's name is used as its test name, so the names must be unique and made only of
// characters that test names allow.
INSTANTIATE_TEST_SUITE_P(
    Values, DocumentTextChanges,
    testing::Values(
        ChangeCase{"BondType", [](ChemDoc& doc) { FirstOfClassInText<Bond>(doc).SetType(Bond::Triple); }},
        ChangeCase{"Element", [](ChemDoc& doc) { FirstOfClassInText<Atom>(doc).SetElement("S"); }},
        ChangeCase{"FormalCharge", [](ChemDoc& doc) { FirstOfClassInText<Atom>(doc).SetFormalCharge(1, 1); }},
        ChangeCase{"Hybridization",
                   [](ChemDoc& doc) { FirstOfClassInText<Atom>(doc).SetHybridization(Atom::SquarePlanar); }},
        ChangeCase{"AnnotationPosition",
                   [](ChemDoc& doc) { FirstOfClassInText<TextStringAnnotation>(doc).SetXY(Point2d(10, 21)); }},
        ChangeCase{"Font",
                   [](ChemDoc& doc) { FirstOfClassInText<TextStringAnnotation>(doc).SetFontSize(31); }},
        ChangeCase{"ChiralityMark",
                   [](ChemDoc& doc) { FirstOfClassInText<Atom3d>(doc).SetChiralityExt(Atom::MarkStar); }},
        ChangeCase{"Stereo", [](ChemDoc& doc) { doc.SetStereo(!doc.GetStereo()); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

} // namespace
