#pragma once
// Base of the Crystal Builder's pages: each reads the document's first 3-D
// cell when it is prepared and applies its own command on the sheet's
// document.

#include "app/dialogs/CSmartPropPage.h"

#include <string>

namespace Orlun_MolecularDataModel {
class Cell3d;
class Command;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CCellBaseDlg : public CSmartPropPage {
public:
    using Cell3d = Orlun_MolecularDataModel::Cell3d;
    using Command = Orlun_MolecularDataModel::Command;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    explicit CCellBaseDlg(unsigned templateId);

    bool IsApplicable() override { return true; }
    // Reads the tree of the sheet's current document.
    void PreparePage() override;
    // root may be null.
    virtual void ReadFromTree(TreeRoot* /*root*/) {}

    // The first 3-D cell under root; null without one.
    static Cell3d* FirstCell(TreeRoot* root);

protected:
    // Runs command as one undo step on the sheet's document; the page stays
    // modified when it fails, so that the change is not lost.
    bool RunCommand(Command& command);
};
