// Filters: every subclass on a small model in both modes, the copies they own,
// and the searches of Object that take a filter.

#include "core/RegExpression.h"
#include "core/RegNumber.h"
#include "datamodel/objects/FilterChildren.h"
#include "datamodel/objects/FilterExpression.h"
#include "datamodel/objects/FilterId.h"
#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/FilterProperty.h"
#include "datamodel/objects/FilterRadius.h"
#include "datamodel/objects/FilterSelection.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/FilterVisible.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// root
//   mol "MOL" (selected with its atoms)
//     CA (id 12, at the origin, Element C, Charge 3)
//     CA1 (at 1,0,0, Element N, Charge 7)
//     CAB (at 3,0,0, Element cl)
//     C (at the origin, Element Yes)
//   hidden "H" (invisible)
//     shown "V" (visible)
//   leaf "X" (a plain object)
// lone (no parent, selected)
struct FilterModel {
    // lone is a member with no parent; it is used for the selection cases and the cross-tree
    // search.
    Object root;
    Object* mol = new Object(&root);
    Geometric* ca = new Geometric(mol);
    Geometric* ca1 = new Geometric(mol);
    Geometric* cab = new Geometric(mol);
    Geometric* c = new Geometric(mol);
    Object* hidden = new Object(&root);
    Object* shown = new Object(hidden);
    Object* leaf = new Object(&root);
    Object lone;

    FilterModel()
    {
        mol->SetLabel("MOL");
        ca->SetLabel("CA");
        ca1->SetLabel("CA1");
        cab->SetLabel("CAB");
        c->SetLabel("C");
        hidden->SetLabel("H");
        shown->SetLabel("V");
        leaf->SetLabel("X");
        ca->SetID(12);
        // CA1 gets id 7. mol is given no id, and the cases show it reads as 0: an empty text and
        // the text "x" both match mol.
        ca1->SetID(7);
        ca1->SetXYZ(Point3d(1, 0, 0));
        cab->SetXYZ(Point3d(3, 0, 0));
        ca->SetPropertyFromString("Element", "C");
        ca1->SetPropertyFromString("Element", "N");
        cab->SetPropertyFromString("Element", "cl");
        c->SetPropertyFromString("Element", "Yes");
        ca->SetPropertyFromString("Charge", "3");
        ca1->SetPropertyFromString("Charge", "7");
        // true selects mol together with its four children. lone is selected with false.
        mol->Select(true);
        // Only H is made invisible; its child V stays visible.
        hidden->SetInvisible(false);
        lone.Select(false);
    }

    // The map is rebuilt on every call. "null" yields nullptr, and an unknown name throws
    // std::out_of_range from map::at.
    const Object* operator[](const std::string& name) const
    {
        const std::map<std::string, const Object*> objects = {
            {"root", &root}, {"mol", mol},       {"CA", ca},         {"CA1", ca1},  {"CAB", cab},  {"C", c},
            {"H", hidden},   {"V", shown},       {"X", leaf},        {"lone", &lone}, {"null", nullptr}};
        return objects.at(name);
    }
};

using MakeFilter = std::function<std::unique_ptr<Filter>(const FilterModel&, Filter::FilterMode)>;

// The arguments are captured by value and the mode is appended as the last constructor argument,
// so one case can build both an include and an exclude filter.
template <typename F, typename... Args>
MakeFilter Make(Args... args)
{
    return [=](const FilterModel&, Filter::FilterMode mode) { return std::make_unique<F>(args..., mode); };
}

struct FilterCase {
    const char* filter;
    MakeFilter make;
    const char* object;
    // Exclude mode must give the opposite answer for the same object, the null object included.
    bool passesInclude; // exclude mode passes exactly the others
};

// Centres given by name, taken from the model when the filter is built.
MakeFilter Radius(std::vector<std::string> names, double radius)
{
    // Centres are looked up by name in the model when the filter is built, not when the case is
    // listed. A name such as "mol" adds an object that is not geometric.
    return [=](const FilterModel& m, Filter::FilterMode mode) {
        OrdCollection centres;
        for (const std::string& name : names)
            centres.Add(m[name]);
        return std::make_unique<FilterRadius>(centres, radius, mode);
    };
}

const std::vector<FilterCase>& Cases()
{
    // These locals are copied into the closures of the static table, which is initialised only on
    // the first call, so the table never refers to them after the function returns.
    const FilterType geometric(Geometric::classType, Filter::include);
    const FilterLabel labelC("\"C\"", Filter::include);
    const FilterLabel labelZ("\"ZZ\"", Filter::include);
    // The arrays are static so that the pointers handed to FilterType and FilterId stay valid for
    // as long as the filters keep them.
    static const unsigned twoTypes[] = {Geometric2d::classType, Geometric::classType};
    static const int ids[] = {5, 7};
    // Worked cases. A label is a prefix: "CA" takes CA, CA1 and CAB but not C; "ca" misses CA. A
    // quoted label must match exactly, so the quoted empty label takes only root, which has no
    // label. A null or empty type list, a null id array and a property filter with no name take
    // every object except null. Ids read like atol: "12abc" gives 12 and "x" gives 0. "id 12 of
    // \"C\"" rejects CA: the id fits, but its sub-filter does not.
    static const std::vector<FilterCase> cases = {
        // Types: IsA, so an Object filter takes geometric objects as well.
        {"type Geometric", Make<FilterType>(Geometric::classType), "CA", true},
        {"type Geometric", Make<FilterType>(Geometric::classType), "mol", false},
        {"type Geometric", Make<FilterType>(Geometric::classType), "null", false},
        {"type Object", Make<FilterType>(Object::classType), "CA", true},
        {"type list", Make<FilterType>(twoTypes, 2), "CA", true},
        {"type list", Make<FilterType>(twoTypes, 2), "mol", false},
        {"type null list", Make<FilterType>(static_cast<const unsigned*>(nullptr), 3), "mol", true},
        {"type empty list", Make<FilterType>(ClassTypeArray()), "X", true},
        {"type empty list", Make<FilterType>(ClassTypeArray()), "null", false},
        // Labels: a prefix, or the exact text between double quotes.
        {"label CA", Make<FilterLabel>(std::string("CA")), "CA", true},
        {"label CA", Make<FilterLabel>(std::string("CA")), "CA1", true},
        {"label CA", Make<FilterLabel>(std::string("CA")), "CAB", true},
        {"label CA", Make<FilterLabel>(std::string("CA")), "C", false},
        {"label CA", Make<FilterLabel>(std::string("CA")), "null", false},
        {"label \"CA\"", Make<FilterLabel>(std::string("\"CA\"")), "CA", true},
        {"label \"CA\"", Make<FilterLabel>(std::string("\"CA\"")), "CA1", false},
        {"label ca", Make<FilterLabel>(std::string("ca")), "CA", false},
        {"label empty prefix", Make<FilterLabel>(std::string()), "root", true},
        {"label \"\"", Make<FilterLabel>(std::string("\"\"")), "root", true},
        {"label \"\"", Make<FilterLabel>(std::string("\"\"")), "CA", false},
        {"label list", Make<FilterLabel>(std::vector<std::string>{"\"C\"", "CAB"}), "C", true},
        {"label list", Make<FilterLabel>(std::vector<std::string>{"\"C\"", "CAB"}), "CAB", true},
        {"label list", Make<FilterLabel>(std::vector<std::string>{"\"C\"", "CAB"}), "CA", false},
        {"label no patterns", Make<FilterLabel>(std::vector<std::string>{}), "X", true},
        {"label M of Geometric", Make<FilterLabel>(geometric, std::string("M")), "mol", false},
        {"label CA of Geometric", Make<FilterLabel>(geometric, std::string("CA")), "CA", true},
        // Identifiers; texts read like atol.
        {"id 12", Make<FilterId>(12), "CA", true},
        {"id 12", Make<FilterId>(12), "CA1", false},
        {"id text 12abc", Make<FilterId>(std::string("12abc")), "CA", true},
        {"id empty text", Make<FilterId>(std::string()), "mol", true},
        {"id empty text", Make<FilterId>(std::string()), "CA", false},
        {"id texts", Make<FilterId>(std::vector<std::string>{"x", " 7"}), "CA1", true},
        {"id texts", Make<FilterId>(std::vector<std::string>{"x", " 7"}), "mol", true},
        {"id texts", Make<FilterId>(std::vector<std::string>{"x", " 7"}), "CA", false},
        {"id array", Make<FilterId>(ids, 2), "CA1", true},
        {"id null array", Make<FilterId>(static_cast<const int*>(nullptr), 2), "CA", true},
        {"id null array", Make<FilterId>(static_cast<const int*>(nullptr), 2), "null", false},
        {"id 12 of \"C\"", Make<FilterId>(labelC, 12), "CA", false},
        // Properties: the value ignoring case, or a pattern.
        {"property no name", Make<FilterProperty>(), "X", true},
        {"property no name", Make<FilterProperty>(), "null", false},
        {"property Element=C", Make<FilterProperty>(std::string("Element"), std::string("C")), "CA", true},
        {"property Element=C", Make<FilterProperty>(std::string("Element"), std::string("C")), "CA1", false},
        {"property Element=YES", Make<FilterProperty>(std::string("Element"), std::string("YES")), "C", true},
        {"property Element=CL", Make<FilterProperty>(std::string("Element"), std::string("CL")), "CAB", true},
        {"property Element=C", Make<FilterProperty>(std::string("Element"), std::string("C")), "X", false},
        {"property Element=''", Make<FilterProperty>(std::string("Element"), std::string()), "X", true},
        {"property Label=ca", Make<FilterProperty>(std::string("Label"), std::string("ca")), "CA", true},
        {"property Element C.*",
         Make<FilterProperty>(std::string("Element"), RegExpression("C.*", true)), "CAB", false},
        {"property Element c.*",
         Make<FilterProperty>(std::string("Element"), RegExpression("c.*", true)), "CAB", true},
        {"property Element [CN]",
         Make<FilterProperty>(std::string("Element"), RegExpression("[CN]", true)), "CA1", true},
        {"property Charge 1-5", Make<FilterProperty>(std::string("Charge"), RegNumber("1-5")), "CA", true},
        {"property Charge 1-5", Make<FilterProperty>(std::string("Charge"), RegNumber("1-5")), "CA1", false},
        // Radius: not greater than, around the centres' positions when built.
        {"radius 0 around CA", Radius({"CA"}, 0.0), "CA", true},
        {"radius 0 around CA", Radius({"CA"}, 0.0), "C", true},
        {"radius 0 around CA", Radius({"CA"}, 0.0), "CA1", false},
        {"radius 1 around CA", Radius({"CA"}, 1.0), "CA1", true},
        {"radius 1 around CA", Radius({"CA"}, 1.0), "CAB", false},
        {"radius 1 around CA, mol, CAB", Radius({"CA", "mol", "CAB"}, 1.0), "CAB", true},
        {"radius 9 around CA", Radius({"CA"}, 9.0), "mol", false},
        {"radius 9 around CA", Radius({"CA"}, 9.0), "null", false},
        {"radius 9 around no centre", Radius({"mol"}, 9.0), "CA", false},
        // Selection, with and without the topmost flag.
        {"selected", Make<FilterSelection>(false), "CA", true},
        {"selected", Make<FilterSelection>(false), "mol", true},
        {"selected", Make<FilterSelection>(false), "X", false},
        {"selected", Make<FilterSelection>(false), "lone", true},
        {"selected", Make<FilterSelection>(false), "null", false},
        {"selected topmost", Make<FilterSelection>(true), "CA", false},
        {"selected topmost", Make<FilterSelection>(true), "mol", true},
        {"selected topmost", Make<FilterSelection>(true), "lone", false},
        {"selected \"C\"", Make<FilterSelection>(labelC, false), "C", true},
        {"selected \"C\"", Make<FilterSelection>(labelC, false), "CA", false},
        // Visibility, with and without the topmost flag.
        {"visible", Make<FilterVisible>(false), "CA", true},
        {"visible", Make<FilterVisible>(false), "H", false},
        {"visible", Make<FilterVisible>(false), "V", true},
        {"visible", Make<FilterVisible>(false), "null", false},
        {"visible topmost", Make<FilterVisible>(true), "V", true},
        {"visible topmost", Make<FilterVisible>(true), "CA", false},
        {"visible topmost", Make<FilterVisible>(true), "root", false},
        {"visible \"C\"", Make<FilterVisible>(labelC, false), "C", true},
        {"visible \"C\"", Make<FilterVisible>(labelC, false), "V", false},
        // Children, with a condition on one of them.
        {"children", Make<FilterChildren>(), "mol", true},
        {"children", Make<FilterChildren>(), "root", true},
        {"children", Make<FilterChildren>(), "CA", false},
        {"children", Make<FilterChildren>(), "null", false},
        {"children \"C\"", Make<FilterChildren>(labelC), "mol", true},
        {"children \"C\"", Make<FilterChildren>(labelC), "root", false},
        {"children \"ZZ\"", Make<FilterChildren>(labelZ), "mol", false},
        // Expressions.
        {"Geometric and CA", Make<FilterExpression>(geometric, FilterExpression::And, FilterLabel("CA", Filter::include)),
         "CA1", true},
        {"Geometric and CA", Make<FilterExpression>(geometric, FilterExpression::And, FilterLabel("CA", Filter::include)),
         "C", false},
        {"Geometric or \"X\"", Make<FilterExpression>(geometric, FilterExpression::Or, FilterLabel("\"X\"", Filter::include)),
         "X", true},
        {"Geometric or \"X\"", Make<FilterExpression>(geometric, FilterExpression::Or, FilterLabel("\"X\"", Filter::include)),
         "mol", false},
        {"Geometric or \"X\"", Make<FilterExpression>(geometric, FilterExpression::Or, FilterLabel("\"X\"", Filter::include)),
         "null", false},
        {"operator 2", Make<FilterExpression>(geometric, static_cast<FilterExpression::Operator>(2), geometric), "CA",
         false},
        // An exclude-mode operand inside an include expression.
        {"not Geometric and not \"X\"",
         Make<FilterExpression>(FilterType(Geometric::classType, Filter::exclude), FilterExpression::And,
                                FilterLabel("\"X\"", Filter::exclude)),
         "mol", true},
        {"not Geometric and not \"X\"",
         Make<FilterExpression>(FilterType(Geometric::classType, Filter::exclude), FilterExpression::And,
                                FilterLabel("\"X\"", Filter::exclude)),
         "X", false},
    };
    // More cases. Property values ignore case ("CL" matches "cl"), while the patterns keep it
    // ("C.*" misses "cl", "c.*" matches it). Charge 3 lies in 1-5 and 7 does not. Radius 0 around
    // CA at the origin also takes C at the origin, and radius 1 reaches CA1 at distance 1 but not
    // CAB at 3. With mol as the only centre there is no position, so nothing passes.
    return cases;
}

// Topmost cases. CA is selected but so is its parent, so it is not topmost; lone fails even though
// it is selected. V is topmost visible because H above it is hidden, while CA and root fail. The
// children filter looks only at direct children: C is a child of mol but a grandchild of root.
// "operator 2" answers false, and an expression of two exclude operands takes mol but not X.
TEST(Filter, EveryFilterOnEveryObjectInBothModes)
{
    FilterModel model;
    for (const FilterCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.filter) + " on " + c.object);
        const Object* object = model[c.object];
        auto include = c.make(model, Filter::include);
        auto exclude = c.make(model, Filter::exclude);
        EXPECT_EQ((*include)(object), c.passesInclude);
        // Exclude mode passes what the test rejects, a null object included.
        EXPECT_EQ((*exclude)(object), !c.passesInclude);
        // A copy judges alike.
        std::unique_ptr<Filter> copy(include->Copy());
        EXPECT_EQ((*copy)(object), c.passesInclude);
    }
}

// Counts its tests in a counter that its copies share.
class CountingFilter : public Filter {
public:
    // Copies share the pointer, so a copy held inside an expression still counts into the caller's
    // variable.
    explicit CountingFilter(int* count) : Filter(include), m_count(count) {}
    Filter* Copy() const override { return new CountingFilter(*this); }

protected:
    bool DoTest(const Object*) const override
    {
        ++*m_count;
        return true;
    }

private:
    int* m_count;
};

TEST(Filter, AnExpressionEvaluatesTheSecondFilterOnlyWhenNeeded)
{
    FilterModel model;
    int count = 0;
    const FilterType geometric(Geometric::classType, Filter::include);
    // Or: CA is Geometric, so the counting operand is never asked. mol is not Geometric, so it is
    // asked once and passes.
    const FilterExpression orFilter(geometric, FilterExpression::Or, CountingFilter(&count), Filter::include);
    EXPECT_TRUE(orFilter(model.ca));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(orFilter(model.mol));
    EXPECT_EQ(count, 1);

    const FilterExpression andFilter(geometric, FilterExpression::And, CountingFilter(&count), Filter::include);
    // And: mol fails the first operand, so the count stays 1. CA passes it, so the second operand
    // runs and the count reaches 2.
    EXPECT_FALSE(andFilter(model.mol));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(andFilter(model.ca));
    EXPECT_EQ(count, 2);
    // No operand sees a null object.
    EXPECT_FALSE(andFilter(nullptr));
    EXPECT_EQ(count, 2);
}

TEST(Filter, CopiesAndAssignmentsOwnTheirSubFilters)
{
    FilterModel model;
    auto original = std::make_unique<FilterLabel>(FilterType(Geometric::classType, Filter::include), "C",
                                                  Filter::include);
    FilterLabel copy(*original);
    FilterLabel assigned(FilterType(Object::classType, Filter::exclude), "M", Filter::include);
    assigned = *original;
    std::unique_ptr<Filter> heapCopy(original->Copy());
    // Destroying the original leaves the copy, the assigned filter and the heap copy working, so
    // each owns its own copy of the Geometric sub-filter.
    original.reset();
    for (const Filter* filter : std::vector<const Filter*>{&copy, &assigned, heapCopy.get()}) {
        EXPECT_TRUE((*filter)(model.ca));
        EXPECT_FALSE((*filter)(model.mol)); // the sub-filter still asks for Geometric
    }
    assigned = assigned; // self-assignment keeps the sub-filter
    EXPECT_TRUE(assigned(model.ca));

    FilterExpression expression(FilterType(Geometric::classType, Filter::include), FilterExpression::And,
                                FilterLabel("\"C\"", Filter::include), Filter::include);
    FilterExpression other(FilterType(Object::classType, Filter::include), FilterExpression::Or,
                           FilterLabel("\"X\"", Filter::include), Filter::exclude);
    // other was an exclude-mode Or. After assignment it takes the And, both operands and the
    // include mode: C, which is Geometric and labelled exactly "C", passes, while CA fails the
    // exact label.
    other = expression;
    EXPECT_TRUE(other(model.c));
    EXPECT_FALSE(other(model.ca));
}

TEST(Filter, TypeListAssignmentKeepsTheMode)
{
    FilterModel model;
    FilterType filter(Geometric::classType, Filter::exclude);
    EXPECT_FALSE(filter(model.ca));
    // Only the type list changes. CA is not a Geometric2d, so the test rejects it and exclude mode
    // passes it.
    filter = ClassTypeArray{Geometric2d::classType};
    EXPECT_TRUE(filter(model.ca));
    EXPECT_TRUE(filter(nullptr)); // still excluding: null passes
}

TEST(Filter, RadiusTakesThePositionsWhenBuilt)
{
    FilterModel model;
    OrdCollection centres;
    centres.Add(model.ca);
    // The centre position is read here, at the origin; moving CA afterwards leaves C at the origin
    // inside the radius and puts CA itself 10 away.
    const FilterRadius filter(centres, 0.5, Filter::include);
    model.ca->SetXYZ(Point3d(10, 0, 0));
    EXPECT_TRUE(filter(model.c));
    EXPECT_FALSE(filter(model.ca));
}

TEST(Filter, ObjectSearchesTakeAFilter)
{
    FilterModel model;
    const FilterLabel caPrefix("CA", Filter::include);
    const FilterType geometric(Geometric::classType, Filter::include);
    const FilterType notGeometric(Geometric::classType, Filter::exclude);

    // FindChild looks only at direct children and returns the first in child order that passes: of
    // CA, CA1 and CAB that is CA. root has no direct child labelled with the CA prefix.
    EXPECT_EQ(model.mol->FindChild(caPrefix), model.ca);
    EXPECT_EQ(model.root.FindChild(caPrefix), nullptr);
    EXPECT_EQ(model.root.FindChild(FilterLabel("\"X\"", Filter::include)), model.leaf);
    EXPECT_EQ(model.root.FindDescendent(FilterLabel("\"CA1\"", Filter::include)), model.ca1);
    // The search goes down through the invisible H to find V.
    EXPECT_EQ(model.root.FindDescendent(FilterLabel("V", Filter::include)), model.shown);
    // The object itself is never a candidate.
    EXPECT_EQ(model.ca->FindDescendent(geometric), nullptr);
    EXPECT_EQ(model.ca->FindAncestor(geometric), nullptr);
    EXPECT_EQ(model.ca->FindAncestor(notGeometric), model.mol);
    // H fails the exact empty label; root, which has no label, passes.
    EXPECT_EQ(model.shown->FindAncestor(FilterLabel("\"\"", Filter::include)), &model.root);

    // The ancestors of CA are tried upwards until one is also an ancestor of the other object and
    // passes: mol for CAB, root for V. With the quoted empty label mol fails, so root is returned.
    EXPECT_EQ(model.ca->FindCommonAncestor(model.cab, notGeometric), model.mol);
    EXPECT_EQ(model.ca->FindCommonAncestor(model.shown, notGeometric), &model.root);
    EXPECT_EQ(model.ca->FindCommonAncestor(model.cab, FilterLabel("\"\"", Filter::include)), &model.root);
    // An object and itself, or one of its descendants: itself when it passes.
    EXPECT_EQ(model.ca->FindCommonAncestor(model.ca, geometric), model.ca);
    EXPECT_EQ(model.mol->FindCommonAncestor(model.ca, notGeometric), model.mol);
    // CA is its own starting point but fails notGeometric, so the search moves up to mol.
    EXPECT_EQ(model.ca->FindCommonAncestor(model.ca, notGeometric), model.mol);
    // Different trees, or no ancestor passing.
    EXPECT_EQ(model.ca->FindCommonAncestor(&model.lone, notGeometric), nullptr);
    EXPECT_EQ(model.ca->FindCommonAncestor(model.cab, FilterLabel("\"none\"", Filter::include)), nullptr);
}

} // namespace
} // namespace Orlun_MolecularDataModel
