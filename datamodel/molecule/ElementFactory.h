#pragma once
// The periodic table of the process: 104 built-in elements (the unknown
// element, then hydrogen to lawrencium) keyed by symbol, plus any user
// elements. Built when the data-model library loads and freed when it
// unloads. Lookups never return null: a miss gives the unknown element
// (symbol "?", type 0).

#include "core/Color.h"
#include "core/ExitFunction.h"
#include "datamodel/molecule/ElementType.h"
#include "platform/CMapStringTo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Element;

class ElementFactory {
public:
    // The singleton; the first call builds the table.
    static ElementFactory* GetElementFactory();

    // By symbol: the key is the first character in upper case followed, only
    // for a text of exactly two characters, by the second in lower case. So
    // "cl" finds chlorine, while "CA1" (three characters) finds carbon.
    const Element* FindElement(const std::string& symbol) const;
    // The first element in the pool's order whose name equals the text
    // without regard to case.
    const Element* FindElementByName(const std::string& name) const;
    // The first element in the pool's order with that type or atomic number.
    const Element* FindElementByType(ElementType type) const;
    const Element* FindElementByAtomicNumber(int number) const;

    // The number of elements, the unknown element not counted (103 built in).
    int GetNumElements() const;
    const std::string& GetElementName(ElementType type) const;
    const std::string& GetElementSymbol(ElementType type) const;
    // By position in atomic-number order, the unknown element skipped: 0 is
    // hydrogen. A position past the end gives the unknown element's text.
    const std::string& GetElementName(int index) const;
    const std::string& GetElementSymbol(int index) const;

    // Enters the element under its symbol and marks it as a user element. An
    // element already under that symbol leaves the pool's lookups but stays
    // alive (atoms may hold it) until the table is freed. The factory owns the
    // element from then on. False for null.
    bool AddUserElement(Element* element);
    // Takes a user element out of the lookups; false when it is not the entry
    // under its symbol or is not a user element. The factory keeps owning it.
    bool RemoveUserElement(Element* element);

    // A new colour or radius for the element of that type; the unknown element
    // (type 0) and types that no element has are left alone.
    void ChangeColor(ElementType type, Color color);
    void ChangeVDWRadius(ElementType type, float radius);
    void ChangeCovalentRadius(ElementType type, float radius);

    // Fills the elements of the built-in types again from the built-in table
    // and clears their user flags.
    void ResetElementData();
    // The same for one type; type 0 does nothing.
    void ResetElementData(ElementType type);

private:
    friend struct ElementTestAccess;

    ElementFactory();
    ~ElementFactory();
    ElementFactory(const ElementFactory&) = delete;
    ElementFactory& operator=(const ElementFactory&) = delete;

    // A new user element copied from the element with that atomic number; the
    // caller owns it until it is added.
    Element* CopyElement(int atomicNumber) const;
    void InitElementData(Element* element, int row) const;
    const Element* ReturnNullElement() const;
    // The first element of that type in the pool's order, or null.
    Element* FindFirstOfType(ElementType type) const;
    // Remakes the first-of-type index; after every change of the pool.
    static void IndexTypes();
    void ResetRow(int row);

    // Run at unload: frees every element, the pool and the singleton.
    static void DeleteElementFactory();

    // Symbol to element. Only entries in the pool are found by the lookups.
    static CMapStringTo<Element*>* m_pElementPool;
    static int32_t m_elementCount;
    static ElementFactory* m_pElementFactory;
    // Every element the factory owns, in the pool or displaced from it.
    static std::vector<Element*>* m_pOwnedElements;
    // The first element of each type below indexedTypes in the pool's order:
    // atoms look up their element by type as they are made and read.
    static constexpr int indexedTypes = 256;
    static std::vector<Element*>* m_pFirstOfType;
    static ExitFunction m_exitFunction;
};

} // namespace Orlun_MolecularDataModel
