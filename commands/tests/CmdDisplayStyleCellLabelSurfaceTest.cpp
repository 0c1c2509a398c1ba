/*
 * Tests the cell, surface and label display style commands. For cells it covers the script form,
 * and shows that Execute clears only the axis bit of 3D cells and leaves 2D cells untouched. For
 * surfaces it shows a style alone keeps probe radii and flags. SetInitialValues defines only what
 * all surfaces share, and running it back changes nothing. A lowercase "custom" scheme reads as a
 * colour, and a document without surfaces yields style -1. For labels, font size is applied while
 * colours are left alone unless asked for.
 */
#include "commands/CmdDisplayStyleCell.h"
#include "commands/CmdDisplayStyleLabel.h"
#include "commands/CmdDisplayStyleSurface.h"
#include "datamodel/crystal/Cell2d.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

TEST(CellStyle, TheScriptFormDefinesGreyAndTheStyle)
{
    // "line" defines style 1 and grey. Any other word leaves the style undefined but the colour
    // still defined. A stick radius of 1.0 is accepted and 0.05 is not.
    std::unique_ptr<CmdDisplayStyleCell> line(static_cast<CmdDisplayStyleCell*>(CmdDisplayStyleCell::Create("line")));
    EXPECT_TRUE(line->IsStyleDefined());
    EXPECT_EQ(line->GetStyle(), 1);
    EXPECT_TRUE(line->IsColorDefined());
    EXPECT_EQ(line->GetColor(), Color::Grey());
    std::unique_ptr<CmdDisplayStyleCell> other(static_cast<CmdDisplayStyleCell*>(CmdDisplayStyleCell::Create("x")));
    EXPECT_FALSE(other->IsStyleDefined());
    EXPECT_TRUE(other->IsColorDefined());
    EXPECT_EQ(other->WantsCheckpoint(), Command::wantsCheckpoint);
    EXPECT_TRUE(line->ValidateStickRadius(1.0));
    EXPECT_FALSE(line->ValidateStickRadius(0.05));
}

TEST(CellStyle, TheAxisBitLeavesTheOtherBitsAndTwoDCellsAreNotChanged)
{
    ChemDoc doc;
    auto* cell = new Cell3d(doc.GetTreeRoot());
    auto* flat = new Cell2d(doc.GetTreeRoot());
    // Both cells start with aux display bits 0x7.
    cell->SetAuxDisplay(0x7);
    flat->SetAuxDisplay(0x7);

    CmdDisplayStyleCell initial;
    initial.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(initial.IsStyleDefined());
    EXPECT_TRUE(initial.IsStickRadiusDefined());
    EXPECT_TRUE(initial.IsAxisFlagDefined());
    // The axis bit is set in 0x7, so the initial axis flag reads true.
    EXPECT_TRUE(initial.GetAxisFlag());

    CmdDisplayStyleCell command;
    command.SetAxisFlag(false);
    command.SetStyle(2);
    ASSERT_TRUE(command.Execute(&doc));
    // Clearing the axis flag drops only bit 0x1: 0x7 becomes 0x6. The 2D cell keeps 0x7.
    EXPECT_EQ(cell->GetAuxDisplay(), 0x6);
    EXPECT_EQ(cell->GetDisplayStyle(), 2);
    EXPECT_EQ(cell->GetColor(), Color::Grey());
    EXPECT_EQ(flat->GetAuxDisplay(), 0x7);
}

namespace {

// Two surfaces of one carbon each, probe radii 1.0 and 2.0, transparent and
// drawn as wire mesh.
class SurfaceStyle : public testing::Test {
protected:
    SurfaceStyle()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        // Each pass builds a surface over a collection holding one new carbon, with probe radius
        // 1.0 and then 2.0.
        for (double radius : {1.0, 2.0}) {
            OrdCollection atoms;
            atoms.Add(new Atom3d(molecule, "C"));
            auto* surface = new SolidSurface(doc.GetTreeRoot(), atoms);
            surface->SetProbeRadius(radius);
            surface->SetTransparent(true);
            surface->SetDisplayAsWireMesh(true);
            surfaces.push_back(surface);
        }
    }

    ChemDoc doc;
    std::vector<SolidSurface*> surfaces;
};

} // namespace

TEST_F(SurfaceStyle, AStyleAloneKeepsRadiiAndFlags)
{
    // "Soft" sets style 2 and touches neither radius nor flag.
    std::unique_ptr<Command> soft(CmdDisplayStyleSurface::Create("Soft"));
    ASSERT_TRUE(soft->Execute(&doc));
    EXPECT_EQ(surfaces[0]->GetDisplayStyle(), 2);
    EXPECT_DOUBLE_EQ(surfaces[0]->GetProbeRadius(), 1.0);
    EXPECT_DOUBLE_EQ(surfaces[1]->GetProbeRadius(), 2.0);
    for (const SolidSurface* surface : surfaces) {
        EXPECT_TRUE(surface->GetTransparent());
        EXPECT_TRUE(surface->GetDisplayAsWireMesh());
    }
}

TEST_F(SurfaceStyle, InitialValuesDefineWhatAllShareAndChangeNothing)
{
    // The two surfaces now differ in transparency and probe radius, so only wire mesh is shared.
    surfaces[1]->SetTransparent(false);
    CmdDisplayStyleSurface command;
    command.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(command.IsProbeRadiusDefined());
    EXPECT_FALSE(command.IsTransparentDefined());
    EXPECT_TRUE(command.IsWireMeshDefined());
    EXPECT_TRUE(command.GetWireMesh());

    // The document text is compared before and after Execute; an empty first difference means
    // nothing changed.
    const std::string before = DocumentText::Describe(doc);
    ASSERT_TRUE(command.Execute(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(doc), before), "");
}

TEST_F(SurfaceStyle, ALowerCaseCustomSchemeGivesAColour)
{
    for (SolidSurface* surface : surfaces)
        surface->SetColorScheme("custom");
    CmdDisplayStyleSurface command;
    command.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(command.IsColorDefined());
    EXPECT_FALSE(command.IsSchemeDefined());
}

TEST(SurfaceStyleWithoutSurfaces, TheStyleIsMinusOneDefined)
{
    ChemDoc doc;
    CmdDisplayStyleSurface command;
    // Without surfaces, the style comes out as a defined -1 and the command is unsuitable.
    command.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(command.IsStyleDefined());
    EXPECT_EQ(command.GetStyle(), -1);
    EXPECT_FALSE(command.IsSuitable(&doc));
}

TEST(LabelStyle, WithoutColourOrDefaultFlagColoursStay)
{
    ChemDoc doc;
    auto* annotation = ScreenAnnotation::Create(doc.GetTreeRoot(), "note", Point3d(0, 0, 0));
    ASSERT_NE(annotation, nullptr);
    annotation->SetColor(Color(1, 2, 3));
    CmdDisplayStyleLabel command;
    // With no default-colour flag and no colour set, only the font size reaches the annotation.
    command.SetDefaultColor(false);
    command.SetFontSize(14);
    EXPECT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(command.Execute(&doc));
    EXPECT_EQ(annotation->GetColor(), Color(1, 2, 3));
    EXPECT_EQ(annotation->GetFontSize(), 14);

    CmdDisplayStyleLabel initial;
    // Reading the initial values back returns the size 14 and the annotation's own colour.
    initial.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(initial.IsFontSizeDefined());
    EXPECT_EQ(initial.GetFontSize(), 14);
    EXPECT_EQ(initial.GetColor(), Color(1, 2, 3));
}
