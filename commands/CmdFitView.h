#pragma once
// Centres what is shown and sets the view size so that it fills the view. What
// is shown is measured through the pick dots of the objects' extents, not their
// coordinates; 2-D annotations are carried along where the view moves.

#include "core/Point2d.h"
#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

namespace Orlun_MolecularDataModel {
class TreeRoot;
}

class CmdFitView : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Point2d = Orlun_MolecularDataModel::Point2d;
    using Point3d = Orlun_MolecularDataModel::Point3d;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    CmdFitView() = default;
    CmdFitView(const CmdFitView& other) = default;
    CmdFitView& operator=(const CmdFitView& other) = default;

    // The "fitview" line; the arguments are not used.
    static Command* Create(const char* args);

    // The box of the 3-D pick dots (through the model matrix) and the 2-D pick
    // dots together; returns the mean of the dots. Without dots all three are
    // the origin.
    static Point3d GetBoundingBox(const ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly);
    // The same over the 3-D dots alone.
    static Point3d GetBoundingBox3d(const ChemDoc* doc, Point3d& min, Point3d& max, bool selectedOnly);
    // The same over the 2-D dots alone, in their x and y.
    static Point2d GetBoundingBox2d(const ChemDoc* doc, Point2d& min, Point2d& max, bool selectedOnly);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Fit View"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayListsAndViewMatrix; }
    // The tree root has children.
    bool IsSuitable(const ChemDoc* doc) const override;

private:
    void FitToScreen(ChemDoc* doc, TreeRoot* root, bool any3dSelected, bool any2dSelected);
};
