#pragma once
// Reaches what only the factory may do: make user elements and set their
// fields, and free and rebuild the table as an unload and a load would.

#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"

namespace Orlun_MolecularDataModel {

struct ElementTestAccess {
    // A user element copied from the element of that atomic number; the
    // caller owns it until it is added to the table.
    static Element* Copy(int atomicNumber)
    {
        return ElementFactory::GetElementFactory()->CopyElement(atomicNumber);
    }
    static void SetSymbol(Element* element, const char* symbol) { element->SetSymbol(symbol); }
    static void SetName(Element* element, const char* name) { element->SetName(name); }
    static void SetType(Element* element, ElementType type) { element->SetType(type); }
    static void Reload()
    {
        ElementFactory::DeleteElementFactory();
        ElementFactory::GetElementFactory();
    }
};

} // namespace Orlun_MolecularDataModel
