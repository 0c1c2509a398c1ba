// A real protein imported through the program's formats and turned twenty
// times: every undo and redo gives back the view matrix the user saw.

#include "app/shell/CommandProcessor.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdImport.h"
#include "commands/CmdRotate.h"
#include "core/Matrix4x4.h"
#include "import/formats/MoleculeIO.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The 16 entries are copied into an array so whole matrices can be stored in seen and compared
// exactly with EXPECT_EQ.
std::array<double, 16> Values(const Matrix4x4& matrix)
{
    std::array<double, 16> values{};
    matrix.Get(values.data());
    return values;
}

} // namespace

TEST(UndoRotations, EachUndoAndRedoGivesBackTheMatrix)
{
    MoleculeIO io;
    RegisterFileFormats(io);
    CommandProcessor processor;
    CmdImport import(io, ZYL_PDB_DIR "/1aon.pdb", CmdImport::loadMolecule);
    ASSERT_TRUE(processor.Execute(&import, false)) << import.GetErrorMessage();
    // seen[k] is the matrix after k turns, with seen[0] the imported view, so 21 entries in all.
    std::vector<std::array<double, 16>> seen = {Values(*processor.GetChemDoc().GetMatrix())};
    for (int i = 0; i < 20; ++i) {
        // The first argument runs 5, 6, ... 24, so no two turns are alike.
        CmdRotate turn(5.0f + i, 7.0f, -11.0f, 0);
        ASSERT_TRUE(processor.Execute(&turn, false));
        seen.push_back(Values(*processor.GetChemDoc().GetMatrix()));
    }
    // The first undo must give back seen[19], the state before the 20th turn, and the last one
    // seen[0]; equality is exact, with no tolerance.
    for (int i = 19; i >= 0; --i) {
        ASSERT_TRUE(processor.Undo()) << processor.GetReplayError();
        EXPECT_EQ(Values(*processor.GetChemDoc().GetMatrix()), seen[static_cast<size_t>(i)]) << "undo to " << i;
    }
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(processor.Redo()) << processor.GetReplayError();
        EXPECT_EQ(Values(*processor.GetChemDoc().GetMatrix()), seen[static_cast<size_t>(i)]) << "redo to " << i;
    }
}
