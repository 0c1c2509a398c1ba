/*
 * Writes one element's radius into the shared element table and leaves the document alone;
 * IsUndoable returns false, so the change is not reverted.
 */
#include "commands/CmdSetElementVDWRadius.h"

#include "datamodel/molecule/ElementFactory.h"

using namespace Orlun_MolecularDataModel;

CmdSetElementVDWRadius::CmdSetElementVDWRadius(ElementType element, float radius)
    : m_element(element), m_radius(radius)
{
}

Command* CmdSetElementVDWRadius::Copy() const
{
    return new CmdSetElementVDWRadius(*this);
}

bool CmdSetElementVDWRadius::Do(ChemDoc*)
{
    ElementFactory* table = ElementFactory::GetElementFactory();
    if (table == nullptr)
        return false;
    // Success is reported once a table exists.
    table->ChangeVDWRadius(m_element, m_radius);
    return true;
}

std::string CmdSetElementVDWRadius::GetName() const
{
    return "Set Element VDW Radius";
}

bool CmdSetElementVDWRadius::IsUndoable() const
{
    return false;
}
