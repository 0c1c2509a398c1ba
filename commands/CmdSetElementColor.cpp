/*
 * Sets each atom to its element's colour, remembering per element the colour used on the first
 * run. ColorOf answers the lookups from that record, and Do walks the tree and then closes the
 * record.
 */
#include "commands/CmdSetElementColor.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

Command* CmdSetElementColor::Copy() const
{
    return new CmdSetElementColor(*this);
}

Color CmdSetElementColor::ColorOf(const Element& element)
{
    // A linear search over one entry per element met so far.
    for (const auto& [known, color] : m_colors)
        if (known == &element)
            return color;
    // Element table entries live as long as the table, so the pointer is a key.
    if (!m_recorded)
        m_colors.emplace_back(&element, element.GetColor());
    return element.GetColor();
}

bool CmdSetElementColor::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    int recoloured = 0;
    const Element* lastElement = nullptr;
    Color lastColor;
    doc->GetTreeRoot()->VisitDescendents([&](Object& object) {
        // Returning false keeps the walk going past non-atoms.
        if (!object.IsA(Atom::classType))
            return false;
        auto& atom = static_cast<Atom&>(object);
        const Element* element = atom.GetElement();
        if (element == nullptr)
            return false;
        // Consecutive atoms of one element reuse the last colour, so a run of carbons calls
        // ColorOf once.
        if (element != lastElement) {
            lastElement = element;
            lastColor = ColorOf(*element);
        }
        // Only atoms whose colour differs are counted, so a second run with nothing changed
        // returns false.
        if (!(atom.GetColor() == lastColor)) {
            atom.SetColor(lastColor);
            ++recoloured;
        }
        return false;
    });
    m_recorded = true;
    return recoloured > 0;
}

std::string CmdSetElementColor::GetName() const
{
    return "Set Element Color";
}
