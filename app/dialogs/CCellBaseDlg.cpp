/*
 * Shared base of the Crystal Builder pages: PreparePage hands the sheet's current tree to the
 * page's ReadFromTree, FirstCell finds the cell to read, and RunCommand executes a page's command
 * on the sheet's document.
 */
#include "app/dialogs/CCellBaseDlg.h"

#include "app/dialogs/CSmartPropSheet.h"
#include "app/shell/CViewerDoc.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CCellBaseDlg::CCellBaseDlg(unsigned templateId) : CSmartPropPage(templateId) {}

void CCellBaseDlg::PreparePage()
{
    ReadFromTree(CSmartPropSheet::GetCurrentTreeRoot());
}

Cell3d* CCellBaseDlg::FirstCell(TreeRoot* root)
{
    if (root == nullptr)
        return nullptr;
    return static_cast<Cell3d*>(root->GetFirstOneOf(FilterType(Cell3d::classType, Filter::include)));
}

bool CCellBaseDlg::RunCommand(Command& command)
{
    CViewerDoc* document = CSmartPropSheet::GetCurrentDocument();
    if (document == nullptr || !document->ExecuteCommand(&command, false, true))
        return false;
    // Cleared only once the document has run the command.
    SetModified(false);
    return true;
}
