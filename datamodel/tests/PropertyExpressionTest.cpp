// Selection texts: conditions, property expressions and specifications, parsed
// and applied.

#include "datamodel/objects/Filter.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/NamedProperty.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyExpression.h"
#include "datamodel/objects/Specification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using Terms = std::vector<std::pair<std::string, std::string>>;

// Flattens an expression into (name, value) pairs in index order, so one EXPECT_EQ can compare a
// whole parse; with GetSize 0 the vector stays empty.
Terms TermsOf(const PropertyExpression& expression)
{
    Terms terms;
    for (int i = 0; i < expression.GetSize(); ++i)
        terms.emplace_back(expression.GetName(i), expression.GetValue(i));
    return terms;
}

// The rows pin the parser down: spaces and tabs around names and values are dropped, a "!=" leaves
// only the name in the term (the not-equal mode is not among the terms), only the first "="
// splits, and quotes stay in the value.
TEST(PropertyExpression, ParseTable)
{
    const struct {
        const char* text;
        Terms terms;
    } cases[] = {
        {"", {}},
        {"Element=C", {{"Element", "C"}}},
        {" Element = C ,\tElement=N\r\n", {{"Element", "C"}, {"Element", "N"}}},
        {"Charge != 0", {{"Charge", "0"}}},
        {"Charge! = 0", {{"Charge!", "0"}}}, // the "!" must touch the "="
        {"a=b=c", {{"a", "b=c"}}},
        {"Label=", {{"Label", ""}}},
        {"Label=\" C A \"", {{"Label", "\" C A \""}}},
        // Empty pieces add no term, blank ones neither.
        {"Element=C,,Element=N,", {{"Element", "C"}, {"Element", "N"}}},
        {",Element=C, ,", {{"Element", "C"}}},
        // A piece without "=" after its first character names nothing.
        {"=5", {{"", ""}}},
        {"Element", {{"", ""}}},
        // Every comma separates, also one inside double quotes.
        {"Label=\"A,B\"", {{"Label", "\"A"}, {"", ""}}},
    };
    // Each row is traced by its text, so a failing row names itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TermsOf(PropertyExpression(c.text)), c.terms);
    }
}

// Parse adds to the terms already there, while assigning a string throws them away and parses
// afresh.
TEST(PropertyExpression, AssignmentReplacesParseAppends)
{
    PropertyExpression expression("Element=C");
    expression.Parse("Element=N");
    EXPECT_EQ(TermsOf(expression), (Terms{{"Element", "C"}, {"Element", "N"}}));
    expression = std::string("Charge=1");
    EXPECT_EQ(TermsOf(expression), (Terms{{"Charge", "1"}}));
    PropertyExpression copy(expression);
    // An empty string clears every term of the original, and the copy still holds "Charge=1", so
    // copying gives it terms of its own.
    expression = std::string();
    EXPECT_EQ(expression.GetSize(), 0);
    EXPECT_EQ(TermsOf(copy), (Terms{{"Charge", "1"}}));
}

// Atoms as geometric objects with an element and a charge.
struct Atoms {
    // Declared first because members start in declaration order: the initializers below call Atom,
    // which passes &root as the parent.
    Object root;
    Geometric* carbon = Atom("C", "0");
    Geometric* nitrogen = Atom("N", "1");
    Geometric* chlorine = Atom("Cl", "-1");
    // Has neither Element nor Charge, so the rows show how a missing property compares: it fails
    // "Element=C" but passes "Element=" and every "!=" test.
    Geometric* bare = new Geometric(&root); // no properties

    // The label is set to the element text so the traces name each atom, and so "Label=N" can
    // match nitrogen.
    Geometric* Atom(const char* element, const char* charge)
    {
        auto* atom = new Geometric(&root);
        atom->SetLabel(element);
        atom->SetPropertyFromString("Element", element);
        atom->SetPropertyFromString("Charge", charge);
        return atom;
    }
};

// Each row is checked twice per atom, through CheckObject and through the Filter from
// CreateFilter; the two must agree. For example, "Charge != 0" fails carbon ("0") but passes
// nitrogen ("1"), chlorine ("-1") and bare, which has no charge at all.
TEST(PropertyExpression, MatchTable)
{
    Atoms atoms;
    const struct {
        const char* text;
        bool carbon, nitrogen, chlorine, bare;
    } cases[] = {
        {"", false, false, false, false},
        {"Element=C", true, false, false, false},
        {"element=C", false, false, false, false}, // user property names keep their case
        {"Element=c", true, false, false, false},
        {"Element=CL", false, false, true, false},
        {"Element=C,Element=N", true, true, false, false},
        {"Element!=C", false, true, true, true},
        {"Charge != 0", false, true, true, true},
        {"Element=", false, false, false, true},
        // Quoted patterns: a regular expression over the whole text, or a number range.
        {"Element=\"C.*\"", true, false, true, false},
        {"Element=C.*", false, false, false, false},
        {"Element=\"[CN]\"", true, true, false, false},
        {"Element!=\"[CN]\"", false, false, true, true},
        // A range reads the text like atol: no charge counts as 0.
        {"Charge=\"0-1\"", true, true, false, true},
        {"Charge=\"-1-0\"", true, false, true, true},
        // A quoted value that is no pattern compares without its quotes.
        {"Element=\"cl\"", false, false, true, false},
        {"Label=\"N\"", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PropertyExpression expression(c.text);
        // A new filter for each row, freed by the unique_ptr at the end of the iteration.
        const std::unique_ptr<Filter> filter(expression.CreateFilter());
        const std::pair<const Object*, bool> expected[] = {
            {atoms.carbon, c.carbon}, {atoms.nitrogen, c.nitrogen}, {atoms.chlorine, c.chlorine}, {atoms.bare, c.bare}};
        // The inner trace adds the atom's label, so a failure names both the row and the atom.
        for (const auto& [object, passes] : expected) {
            SCOPED_TRACE(object->GetLabel());
            EXPECT_EQ(expression.CheckObject(object), passes);
            EXPECT_EQ((*filter)(object), passes);
        }
    }
}

// The filter must keep working after its expression changes and after it is destroyed; the same
// holds for a copy of the filter.
TEST(PropertyExpression, AFilterKeepsItsOwnCopyOfTheExpression)
{
    Atoms atoms;
    auto expression = std::make_unique<PropertyExpression>("Element=N");
    const std::unique_ptr<Filter> filter(expression->CreateFilter());
    *expression = std::string("Element=C");
    EXPECT_TRUE((*filter)(atoms.nitrogen));
    // With the expression gone, the copy below still selects nitrogen and not carbon, so the copy
    // holds no reference into it.
    expression.reset();
    const std::unique_ptr<Filter> copy(filter->Copy());
    EXPECT_TRUE((*copy)(atoms.nitrogen));
    EXPECT_FALSE((*copy)(atoms.carbon));
}

TEST(NamedProperty, ParsingAndCopies)
{
    Atoms atoms;
    NamedProperty condition("Charge != 0");
    EXPECT_EQ(condition.GetName(), "Charge");
    EXPECT_EQ(condition.GetValue(), "0");
    EXPECT_FALSE(condition.CheckObject(atoms.carbon));
    EXPECT_TRUE(condition.CheckObject(atoms.nitrogen));

    // Without an "=" after the first character, name, value and mode stay.
    condition = std::string("=1");
    EXPECT_EQ(condition.GetName(), "Charge");
    EXPECT_EQ(condition.GetValue(), "0");
    EXPECT_TRUE(condition.CheckObject(atoms.nitrogen));
    condition = std::string();
    EXPECT_EQ(condition.GetName(), "Charge");

    // Built from texts: the texts stay as given, the test is built on demand.
    const NamedProperty notCarbon("Element", "C", true);
    EXPECT_EQ(notCarbon.GetValue(), "C");
    EXPECT_FALSE(notCarbon.CheckObject(atoms.carbon));
    EXPECT_TRUE(notCarbon.CheckObject(atoms.chlorine));
    // A not-equal test is an exclude-mode filter: it passes a null object.
    EXPECT_TRUE(notCarbon.CheckObject(nullptr));
    // Built from texts, the spaces are kept. No property is named " Element ", so carbon does not
    // pass.
    const NamedProperty raw(" Element ", " C ", false);
    EXPECT_EQ(raw.GetName(), " Element ");
    EXPECT_FALSE(raw.CheckObject(atoms.carbon));

    NamedProperty copy(notCarbon);
    EXPECT_FALSE(copy.CheckObject(atoms.carbon));
    // Assignment takes over the name, value and not-equal mode of condition: nitrogen (charge 1)
    // passes and carbon (charge 0) does not.
    copy = condition;
    EXPECT_EQ(copy.GetName(), "Charge");
    EXPECT_TRUE(copy.CheckObject(atoms.nitrogen));
    EXPECT_FALSE(copy.CheckObject(atoms.carbon));

    // A default condition has an empty name; it passes any object but not a null one.
    const NamedProperty empty;
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_TRUE(empty.CheckObject(atoms.bare)); // no name: every object
    EXPECT_FALSE(empty.CheckObject(nullptr));
}

// molecule "M" (Geometric, Element O)
//   O1, C1, group (Object) { O2 }, O3
// other (Geometric, Element O, outside the collection)
struct ExpressionMolecule {
    // Declared first, so it exists before Make gives it children; the members are built in
    // declaration order, so the molecule's children come as O1, C1, group, O3.
    Object root;
    Geometric* molecule = Make(&root, "M", "O");
    Geometric* o1 = Make(molecule, "O1", "O");
    Geometric* c1 = Make(molecule, "C1", "C");
    Object* group = new Object(molecule);
    Geometric* o2 = Make(group, "O2", "O");
    Geometric* o3 = Make(molecule, "O3", "O");
    Geometric* other = Make(&root, "X", "O");

    // Sets only Element and a label, no Charge.
    static Geometric* Make(Object* parent, const char* label, const char* element)
    {
        auto* atom = new Geometric(parent);
        atom->SetLabel(label);
        atom->SetPropertyFromString("Element", element);
        return atom;
    }
};

// Copies the members in index order, so a comparison also checks the order in which the members
// were added.
std::vector<Object*> Items(const OrdCollection& collection)
{
    std::vector<Object*> items;
    for (int i = 0; i < collection.GetSize(); ++i)
        items.push_back(collection[i]);
    return items;
}

// The molecule itself (Element O) and the outside atom X never show up, so only the objects below
// each given object are searched. The collection form and the single-object form of a copy give
// the same result.
TEST(Specification, SelectsBelowTheGivenObjects)
{
    ExpressionMolecule m;
    const struct {
        const char* text;
        std::vector<Object*> expected;
    } cases[] = {
        {"Geometric Element=O", {m.o1, m.o2, m.o3}},
        {"  geometric\tElement=O , Element=C  ", {m.o1, m.c1, m.o2, m.o3}},
        {"Geometric Element!=O", {m.c1}},
        {"Object Element=C", {m.c1}},
        {"Geometric", {}},              // a class without conditions selects nothing
        {"Geometric ", {}},
        {"NoSuchClass Element=O", {}},
        {"Element=O", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OrdCollection source;
        source.Add(m.molecule);
        // A null member adds nothing, and GetObjects still returns true.
        source.Add(nullptr);
        Specification specification(c.text);
        OrdCollection target;
        EXPECT_TRUE(specification.GetObjects(source, target));
        EXPECT_EQ(Items(target), c.expected);

        OrdCollection fromRoot;
        const std::unique_ptr<Specification> copy(specification.Copy());
        EXPECT_TRUE(copy->GetObjects(*m.molecule, fromRoot));
        EXPECT_EQ(Items(fromRoot), c.expected);
    }
}

// The target keeps what it held, and each source member appends its own matches in turn, so the
// same object can be added twice.
TEST(Specification, AddsToTheTargetForEachMember)
{
    ExpressionMolecule m;
    OrdCollection source;
    source.Add(m.group);
    source.Add(m.molecule);
    OrdCollection target;
    target.Add(m.other);
    EXPECT_TRUE(Specification("Geometric Element=O").GetObjects(source, target));
    // Traced: other was there before, o2 comes from group, then o1, o2 and o3 from molecule, so o2
    // appears twice.
    EXPECT_EQ(Items(target), (std::vector<Object*>{m.other, m.o2, m.o1, m.o2, m.o3}));

    // An empty source: the enumeration's Initialize result.
    OrdCollection none;
    // With no members there is nothing to append; the call still returns true.
    EXPECT_TRUE(Specification("Geometric Element=O").GetObjects(OrdCollection(), none));
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
} // namespace Orlun_MolecularDataModel
