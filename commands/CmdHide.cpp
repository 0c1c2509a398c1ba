/*
 * Hide commands for the applicable objects and for the whole tree; the first hands the work to
 * CmdShow's shared routine with visibility false, the second marks the tree root invisible.
 */
#include "commands/CmdHide.h"

#include "commands/CmdShow.h"
#include "commands/VisibilityTests.h"

using namespace Orlun_MolecularDataModel;

CmdHide::CmdHide() = default;

Command* CmdHide::Create(const char*)
{
    return new CmdHide;
}

Command* CmdHide::Copy() const
{
    return new CmdHide(*this);
}

bool CmdHide::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    // Do returns true whenever the tree exists; IsSuitable is not consulted here.
    CmdShow::SetApplicableVisibility(*doc->GetTreeRoot(), false);
    return true;
}

std::string CmdHide::GetName() const
{
    return "Hide";
}

bool CmdHide::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnySelected(doc, true);
}

CmdHideAll::CmdHideAll() = default;

Command* CmdHideAll::Create(const char*)
{
    return new CmdHideAll;
}

Command* CmdHideAll::Copy() const
{
    return new CmdHideAll(*this);
}

bool CmdHideAll::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    doc->GetTreeRoot()->SetInvisible(true);
    return true;
}

std::string CmdHideAll::GetName() const
{
    return "Hide All";
}

bool CmdHideAll::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnyObject(doc, true);
}
