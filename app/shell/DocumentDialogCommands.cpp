// The document's menu items that open a dialog on it. Each is enabled when
// its rule applies and the windowed program has set its dialog.

#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/DocumentMenuIds.h"

#include "commands/CmdChangeElement.h"
#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "datamodel/crystal/Cell.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <optional>
#include <string>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

// Returns true at the first of five classes that the document holds. Only when none of them is
// present does the amino-acid chain test run.
bool CViewerDoc::HasDisplayStylePage()
{
    // The six pages' tests; the protein page's walks the chains, so it goes last.
    for (unsigned classType : {Atom::classType, Annotation::classType, NucleicAcidChain::classType, Cell::classType,
                               SolidSurface::classType})
        if (HasObjectOfClass(classType))
            return true;
    return CmdDisplayStyleAminoAcidChain().IsSuitable(&GetChemDoc());
}

void CViewerDoc::OnProperties()
{
    TreeRoot* root = GetChemDoc().GetTreeRoot();
    OrdCollection selected;
    // Only the topmost objects of the selection are counted. The dialog opens for exactly one
    // object; zero or several do nothing.
    root->GetSelectionSet(selected, TreeRoot::topmostObjects);
    if (selected.GetSize() == 1)
        DocumentDialogs::properties(*this, *selected.GetAt(0));
}

void CViewerDoc::OnElementTable()
{
    // The picker's event loop may close the document.
    const QPointer<CViewerDoc> alive(this);
    const std::optional<std::string> element = DocumentDialogs::elementPicker();
    // alive turns null if the document was deleted while the picker ran; in that case, as on
    // Cancel, nothing changes.
    if (!element || alive == nullptr)
        return;
    CmdChangeElement change(*element);
    ExecuteCommand(&change, false, true);
}

void CViewerDoc::RegisterDocumentDialogCommands()
{
    using D = DocumentDialogs;
    // The dialog of an item, when set, on this document.
    const auto show = [this](const D::ForDocument& dialog) {
        // dialog refers to a static member, so a dialog that is set or cleared after registration
        // is seen when the item is chosen. The command id is ignored.
        return [this, &dialog](unsigned) {
            if (dialog)
                dialog(*this);
        };
    };
    const auto enable = [](const auto& dialog, auto applies) {
        // The item is enabled only when the dialog is set and its rule holds. The dialog is read
        // through the same reference each time the item's state is updated.
        return [&dialog, applies](CCmdUI& ui) { ui.Enable(dialog && applies()); };
    };
    const auto always = [] { return true; };
    // The rule shared by the filter and label items: the document has children.
    const auto hasChildren = [this] { return HasChildren(); };

    OnDocumentCommand(Ids::pasteFromLocation, show(D::pasteFromLocation), enable(D::pasteFromLocation, always));
    OnDocumentCommand(Ids::selectFilter, show(D::selectFilter), enable(D::selectFilter, hasChildren));
    // Group is possible when something is selected or when a named collection already exists.
    OnDocumentCommand(Ids::group, show(D::group), enable(D::group, [this] {
                          return IsAnySelected() || HasObjectOfClass(NamedCollection::classType);
                      }));
    // Properties needs a selected Object; the rule that exactly one must be selected is applied in
    // OnProperties.
    OnDocumentCommand(
        Ids::properties,
        [this](unsigned) {
            // OnProperties calls D::properties directly, so its presence is checked here first.
            if (D::properties)
                OnProperties();
        },
        enable(D::properties, [this] { return IsAnySelectedOfClass(Object::classType); }));
    OnDocumentCommand(Ids::displayStyle, show(D::displayStyle),
                      enable(D::displayStyle, [this] { return HasDisplayStylePage(); }));
    OnDocumentCommand(Ids::displayFilter, show(D::visibleFilter), enable(D::visibleFilter, hasChildren));
    // Before the application's Default Options.
    OnDocumentCommand(CommandIds::options, show(D::options), enable(D::options, always));
    OnDocumentCommand(Ids::labelsAdd, show(D::label), enable(D::label, hasChildren));
    OnDocumentCommand(Ids::crystalBuilder, show(D::crystalBuilder), enable(D::crystalBuilder, always));
    OnDocumentCommand(Ids::elementProperties, show(D::elementProperties), enable(D::elementProperties, always));
    // The picker is offered only while an atom is selected.
    OnDocumentCommand(
        Ids::elementTable,
        [this](unsigned) {
            // OnElementTable calls the picker without a check, so its presence is checked here, as
            // for properties.
            if (D::elementPicker)
                OnElementTable();
        },
        enable(D::elementPicker, [this] { return IsAnySelectedOfClass(Atom3d::classType); }));
}
