// Atoms chosen and listed by element: the element filter and the element
// enumerator, also fed by a bond-graph walk.

#include "AtomTestSupport.h"

#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementArray.h"
#include "datamodel/objects/AtomIterator.h"
#include "datamodel/objects/ElementEnumerator.h"
#include "datamodel/objects/FilterElement.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Each row gives a filter and its expected answer for a carbon atom, an oxygen atom, the bond
// between them, a plain object and null.
TEST(FilterElement, PassesAtomsOfTheListedElements)
{
    Object root;
    Atom3d* carbon = NewAtom(root, "C");
    Atom3d* oxygen = NewAtom(root, "O");
    Bond* bond = carbon->MakeBond(oxygen, Bond::Single);
    // These are oxygen and nitrogen, by atomic number.
    const ElementType both[] = {ElementType(8), ElementType(7)};
    const struct {
        const char* name;
        std::unique_ptr<Filter> filter;
        // An include filter passes only atoms, and a null list with a count acts like no list at
        // all. The exclude row inverts each answer of the carbon row, so bonds, plain objects and
        // null pass it.
        bool carbon, oxygen, bond, plain, null;
    } rows[] = {
        {"any atom", std::make_unique<FilterElement>(Filter::include), true, true, false, false, false},
        {"carbon", std::make_unique<FilterElement>(ElementType(6), Filter::include), true, false, false, false, false},
        {"oxygen or nitrogen", std::make_unique<FilterElement>(both, 2, Filter::include), false, true, false, false,
         false},
        {"no list given", std::make_unique<FilterElement>(nullptr, 3, Filter::include), true, true, false, false,
         false},
        {"not carbon", std::make_unique<FilterElement>(ElementType(6), Filter::exclude), false, true, true, true,
         true},
    };
    Object plain;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The copy must answer exactly as the original does.
        const std::unique_ptr<Filter> copy(row.filter->Copy());
        for (const Filter* filter : {row.filter.get(), copy.get()}) {
            EXPECT_EQ((*filter)(carbon), row.carbon);
            EXPECT_EQ((*filter)(oxygen), row.oxygen);
            EXPECT_EQ((*filter)(bond), row.bond);
            EXPECT_EQ((*filter)(&plain), row.plain);
            EXPECT_EQ((*filter)(nullptr), row.null);
        }
    }
}

std::vector<std::string> Symbols(const ElementArray& elements)
{
    std::vector<std::string> symbols;
    for (int i = 0; i < elements.GetSize(); ++i)
        symbols.push_back(elements[i]->GetSymbol());
    return symbols;
}

TEST(ElementEnumerator, ListsEachElementOnceInOrderOfAppearance)
{
    Object root;
    Atom3d* c1 = NewAtom(root, "C");
    Atom3d* c2 = NewAtom(root, "C");
    Atom3d* o = NewAtom(root, "O");
    c1->MakeBond(c2, Bond::Single);
    c2->MakeBond(o, Bond::Double);
    OrdCollection objects;
    // The bond among the atoms is passed over, and the two carbons give one entry.
    for (Object* object : {static_cast<Object*>(c1), static_cast<Object*>(c2->GetBond(0)),
                           static_cast<Object*>(c2), static_cast<Object*>(o)})
        objects.Add(object);

    // Enumeration rebuilds the array, so its starting size does not show in the result.
    ElementArray elements(3);
    ElementEnumerator enumerator(&elements, nullptr);
    EXPECT_TRUE(objects.Enumerate(enumerator));
    EXPECT_EQ(Symbols(elements), (std::vector<std::string>{"C", "O"}));

    // With a filter; a second run starts afresh.
    const FilterElement notCarbon(ElementType(6), Filter::exclude);
    ElementEnumerator filtered(&elements, &notCarbon);
    EXPECT_TRUE(objects.Enumerate(filtered));
    EXPECT_EQ(Symbols(elements), (std::vector<std::string>{"O"}));

    // Fed by a walk of the bond graph, from the oxygen.
    AtomIterator walk(o, GraphIterator::BreadthFirst, nullptr, false);
    ElementEnumerator walked(&elements, nullptr);
    EXPECT_TRUE(walk.Enumerate(walked));
    EXPECT_EQ(Symbols(elements), (std::vector<std::string>{"O", "C"}));

    // Without an output array nothing is listed.
    ElementEnumerator nowhere(nullptr, nullptr);
    // Initialize reports false without an array, and the AddElement and Finalize calls after it
    // must then leave nothing behind.
    EXPECT_FALSE(nowhere.Initialize());
    nowhere.AddElement(c1->GetElement(), c1);
    nowhere.Finalize();
    ElementEnumerator direct(&elements, nullptr);
    ASSERT_TRUE(direct.Initialize());
    // A null element is skipped, and oxygen reported again from another atom adds nothing.
    direct.AddElement(nullptr, c1);
    direct.AddElement(o->GetElement(), o);
    direct.AddElement(o->GetElement(), c1);
    direct.Finalize();
    EXPECT_EQ(Symbols(elements), (std::vector<std::string>{"O"}));
}

} // namespace
} // namespace Orlun_MolecularDataModel
