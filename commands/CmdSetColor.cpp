#include "commands/CmdSetColor.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

CmdSetColor::CmdSetColor(const Color& color) : m_color(color) {}

Command* CmdSetColor::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    int components[3] = {0, 0, 0};
    for (int& component : components) {
        double value = 0.0;
        if (!ScriptWords::ToNumber(ScriptWords::NextWord(rest), value))
            break;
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
    OrdCollection objects;
    if (root.GetApplicableObjects(objects, Geometric::classType) == 0)
        return false;
    // With nothing selected there is nothing to unselect: skip the subtree walks.
    const bool anySelected = root.IsAnySelected();
    const int count = objects.GetSize();
    for (int i = 0; i < count; ++i) {
        auto* object = static_cast<Geometric*>(objects[i]);
        object->SetColor(m_color);
        if (anySelected)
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
    return doc != nullptr && doc->GetTreeRoot()->IsAnySelected(FilterType(Geometric::classType, Filter::include));
}
