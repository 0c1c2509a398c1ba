/*
 * Paints Geometric objects with one stored colour. Create turns up to three script numbers into
 * that colour. Do takes the visible Geometric objects from the whole tree when nothing is
 * selected, or else from the selection, and in the second case also unselects each object it
 * paints.
 */
#include "commands/CmdSetColor.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/FilterVisible.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <vector>

using namespace Orlun_MolecularDataModel;

CmdSetColor::CmdSetColor(const Color& color) : m_color(color) {}

Command* CmdSetColor::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    int components[3] = {0, 0, 0};
    // Parsing stops at the first missing or non-numeric word, so "200 x 50" gives (200, 0, 0) and
    // the 50 is never read.
    for (int& component : components) {
        double value = 0.0;
        if (!ScriptWords::ToNumber(ScriptWords::NextWord(rest), value))
            break;
        // Clamped before the cast: "300" becomes 255, "-4" becomes 0, and "12.9" truncates to 12.
        component = static_cast<int>(std::clamp(value, 0.0, 255.0));
    }
    return new CmdSetColor(Color(components[0], components[1], components[2]));
}

Command* CmdSetColor::Copy() const
{
    return new CmdSetColor(*this);
}

bool CmdSetColor::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    // The applicable objects, as the root gives them, in one walk while
    // nothing selected is met: the shown ones, coloured after the walk.
    const FilterVisible shown(FilterType(Geometric::classType, Filter::include), false, Filter::include);
    std::vector<Geometric*> everyShown;
    // The visitor returns true at the first selected object; from then on everyShown is only a
    // partial list and is not used.
    const Object* selected = root.VisitDescendents([&](Object& object) {
        if (object.IsSelected())
            return true;
        if (shown(&object))
            everyShown.push_back(static_cast<Geometric*>(&object));
        return false;
    });
    if (selected == nullptr) {
        // Nothing to unselect.
        for (Geometric* object : everyShown)
            object->SetColor(m_color);
        // False when no Geometric object in the tree passes the visibility filter.
        return !everyShown.empty();
    }
    OrdCollection objects;
    // With a selection, the same filter picks the visible selected Geometric objects from the
    // root's selection set.
    root.GetSelectionSet(objects, shown, TreeRoot::allObjects);
    const int count = objects.GetSize();
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        auto* object = static_cast<Geometric*>(objects[i]);
        object->SetColor(m_color);
        // The list was built before this loop, so unselecting each object after painting it does
        // not change what the loop visits.
        object->UnSelect(true);
    }
    return true;
}

std::string CmdSetColor::GetName() const
{
    return "Set Color";
}

bool CmdSetColor::IsSuitable(const ChemDoc* doc) const
{
    // Visibility is ignored here, and Do also acts when nothing is selected.
    return doc != nullptr && doc->GetTreeRoot()->IsAnySelected(FilterType(Geometric::classType, Filter::include));
}
