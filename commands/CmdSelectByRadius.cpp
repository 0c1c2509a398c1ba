/*
 * Widens the selection around the selected Geometric objects. Create reads the script words into a
 * side (inside or outside), a radius and an optional class. Do collects the selected Geometric
 * objects as centres, hands a CmdSelectFiltered the filters that decide which objects qualify, and
 * executes it. Do fails when no Geometric object is selected, and IsSuitable tests that same
 * condition beforehand.
 */
#include "commands/CmdSelectByRadius.h"

#include "commands/CmdFiltered.h"
#include "commands/ScriptWords.h"
#include "datamodel/objects/Base.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterRadius.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// The keywords of the optional first word; when neither is given, the first word is the radius and
// inside is assumed.
const char inside[] = "inside";
const char outside[] = "outside";

// Passes the objects that are near the centres themselves or hold a
// Geometric descendant that is. Its exclude mode keeps a container with a
// near member from counting as far, so "outside" never takes in atoms
// within the radius through their residue or molecule.
class FilterNearOrHoldsNear : public Filter {
public:
    // Holds the radius filter by value, so Copy duplicates it along with the rest of the object.
    FilterNearOrHoldsNear(const FilterRadius& near, FilterMode mode) : Filter(mode), m_near(near) {}
    Filter* Copy() const override { return new FilterNearOrHoldsNear(*this); }

protected:
    bool DoTest(const Object* object) const override
    {
        if (object == nullptr)
            return false;
        DescendentIterator walk(object, Geometric::classType, true);
        // The first Geometric object within the radius ends the walk with true; a container whose
        // Geometric objects are all far returns false.
        while (const Object* geometric = walk.GetNext())
            if (m_near(geometric))
                return true;
        return false;
    }

private:
    FilterRadius m_near;
};

} // namespace

CmdSelectByRadius::CmdSelectByRadius(bool outsideFlag, double radius, unsigned classType)
    : m_radius(radius), m_outside(outsideFlag), m_classType(classType)
{
}

Command* CmdSelectByRadius::Create(const char* args)
{
    // A null text reads as empty and so yields null below.
    std::string rest = args != nullptr ? args : "";
    std::string word = ScriptWords::NextWord(rest);
    if (word.empty())
        return nullptr;
    bool outsideFlag = false;
    // Example: "outside 2.5 Atom" gives outside, radius 2.5 and the class found for "Atom"; "3"
    // gives inside, radius 3, any class.
    if (ScriptWords::IsKeyword(word, inside) || ScriptWords::IsKeyword(word, outside)) {
        outsideFlag = ScriptWords::IsKeyword(word, outside);
        word = ScriptWords::NextWord(rest);
    }
    double radius = -1.0;
    // A word that does not convert, or a negative value such as "-1", rejects the whole line.
    if (!ScriptWords::ToNumber(word, radius) || radius < 0.0)
        return nullptr;
    unsigned classType = 0;
    const std::string className = ScriptWords::NextWord(rest);
    // FindClassType returning 0 means the name is unknown, which must reject the line because 0 is
    // also the "any class" value.
    if (!className.empty()) {
        classType = Base::FindClassType(className.c_str());
        if (classType == 0)
            return nullptr;
    }
    return new CmdSelectByRadius(outsideFlag, radius, classType);
}

Command* CmdSelectByRadius::Copy() const
{
    return new CmdSelectByRadius(*this);
}

bool CmdSelectByRadius::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    OrdCollection centres;
    // The centres are the selected Geometric objects of every class; with none there is nothing to
    // measure from, so nothing changes.
    doc->GetTreeRoot()->GetSelectionSet(centres, Geometric::classType, TreeRoot::allObjects);
    if (centres.GetSize() == 0)
        return false;
    CmdSelectFiltered select(true);
    // The class filter narrows both the inside and the outside case.
    if (m_classType != 0)
        select.AddFilter(FilterType(m_classType, Filter::include));
    const FilterRadius near(centres, m_radius, Filter::include);
    // Example: a residue holding one atom 1 unit from a centre, with radius 2, is rejected by the
    // exclude filter because it holds a near atom, while that residue's far atoms can still
    // qualify on their own.
    if (m_outside) {
        select.AddFilter(FilterType(Geometric::classType, Filter::include));
        select.AddFilter(FilterNearOrHoldsNear(near, Filter::exclude));
    } else {
        // Inside: the radius filter alone decides, beside any class filter.
        select.AddFilter(near);
    }
    return select.Execute(doc);
}

std::string CmdSelectByRadius::GetName() const
{
    return "Select";
}

bool CmdSelectByRadius::IsSuitable(ChemDoc* doc) const
{
    // Matches Do's condition for finding centres.
    return doc != nullptr && doc->GetTreeRoot() != nullptr &&
           doc->GetTreeRoot()->GetNumSelected(Geometric::classType, TreeRoot::allObjects) > 0;
}
