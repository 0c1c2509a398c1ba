/*
 * Turns a kind word, parameter text and an optional label into one pharmacophore feature or query
 * object built on the current selection. Create splits a script line into kind and parameters. Do
 * looks the kind up in a table and asks that class's creation test whether the selection will do.
 * It then reads up to two numbers from the parameters and finds or makes the document's Query. The
 * kind's branch builds the object. On success the selected objects' top-level ancestors move under
 * the query, and the feature becomes the only selection with its label and annotation; on failure
 * a query made in this run is removed again.
 */
#include "commands/CmdCreateFeature.h"

#include "commands/ScriptWords.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/FeatureCanCreateMap.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <charconv>
#include <cmath>
#include <cstddef>

using namespace Orlun_MolecularDataModel;

namespace {

// The leading decimal number of text in the C locale; 0 when there is none
// or it is not finite.
double LeadingNumber(const std::string& text)
{
    // Blanks, tabs and a leading plus are skipped because from_chars accepts none of them; text
    // such as "abc", or a number out of range, fails and gives 0.
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return 0.0;
    if (text[start] == '+')
        ++start;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // Infinities and NaN, which from_chars can parse, are turned into 0 as well.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// Strips blanks and tabs from both ends; text that is all blanks gives an empty string.
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Up to two numbers from the parameter text, and whether a single number carried a percent sign.
struct Values {
    double first = 0.0;
    double second = 0.0;
    bool percent = false;
};

// One word gives its number and reads a trailing percent: "50%" gives first 50 with percent true,
// while "%" alone gives 0 with percent false. Two words, as in "2.5 4.0", give first 2.5 and
// second 4.0.
Values ReadParameters(const std::string& parameters)
{
    const std::string text = Trim(parameters);
    Values values;
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos || blank == 0) {
        const std::size_t percent = text.find('%');
        values.percent = percent != std::string::npos && percent > 0;
        values.first = LeadingNumber(values.percent ? text.substr(0, percent) : text);
        return values;
    }
    values.first = LeadingNumber(text.substr(0, blank));
    const std::string rest = text.substr(text.find_first_not_of(' ', blank));
    const std::size_t further = rest.find(' ');
    values.second = LeadingNumber(further == std::string::npos ? rest : rest.substr(further));
    return values;
}

// The kinds: keyword, the class whose creation test must accept the
// selection, and the property its annotation shows ("None" for none).
struct Kind {
    const char* keyword;
    unsigned classType;
    const char* annotation;
};

const Kind kinds[] = {
    {"Dihedral", DihedralFeature::classType, "Range"},
    {"Line", LineFeature::classType, "Label"},
    {"Normal", NormalFeature::classType, "Label"},
    {"RingAromatic", RingAromaticFeature::classType, "Label"},
    {"Plane", PlaneFeature::classType, "Label"},
    {"Angle", AngleFeature::classType, "Range"},
    {"Centroid", CentroidFeature::classType, "Label"},
    {"Distance", DistanceFeature::classType, "Range"},
    {"ExclusionSphere", ExclusionFeature::classType, "Label"},
    {"PointOffset", PointOffsetFeature::classType, "Label"},
    {"Point", PointFeature::classType, "Type"},
    {"Location", LocationFeature::classType, "None"},
    {"Acceptor", AcceptorFeature::classType, "Label"},
    {"Donor", DonorFeature::classType, "Label"},
    {"Shape", ShapeFeature::classType, "Label"},
    {"QueryAtom", QueryAtom::classType, "List"},
    {"QueryBond", QueryBond::classType, "List"},
};

// Table order decides: the first entry that ScriptWords::IsKeyword accepts is returned, and an
// unknown kind gives null.
const Kind* FindKind(const std::string& keyword)
{
    for (const Kind& kind : kinds)
        if (ScriptWords::IsKeyword(keyword, kind.keyword))
            return &kind;
    return nullptr;
}

// Keeps the non-null objects of the class, in their original order.
OrdCollection OfClass(const OrdCollection& objects, unsigned classType)
{
    OrdCollection kept;
    for (int i = 0; i < objects.GetSize(); ++i)
        if (objects[i] != nullptr && objects[i]->IsA(classType))
            kept.Add(objects[i]);
    return kept;
}

} // namespace

CmdCreateFeature::CmdCreateFeature(const std::string& kind, const std::string& parameters, const std::string& label)
    : m_kind(kind), m_parameters(parameters), m_label(label)
{
}

Command* CmdCreateFeature::Create(const char* args)
{
    // Null arguments count as empty text; the parameters keep the blank in front of them, which
    // ReadParameters trims off.
    const std::string text = args != nullptr ? args : "";
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos)
        return new CmdCreateFeature(text, "", "");
    return new CmdCreateFeature(text.substr(0, blank), text.substr(blank), "");
}

bool CmdCreateFeature::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr && doc->GetTreeRoot()->IsAnySelected();
}

Object* CmdCreateFeature::FindParentUnderRoot(Object* object)
{
    // Walks up while the object has a parent that is not a TreeRoot; an object with no parent is
    // returned unchanged.
    while (object != nullptr && object->GetParent() != nullptr && !object->GetParent()->IsA(TreeRoot::classType))
        object = object->GetParent();
    return object;
}

bool CmdCreateFeature::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    OrdCollection objects;
    GetFeatureSelection(*root, objects);
    // The class's own test first: a refused selection builds nothing and
    // leaves the document alone (no query made, no molecule moved).
    const Kind* kind = FindKind(m_kind);
    if (kind == nullptr)
        return false;
    // A class with no entry in the creation-test map is not refused here.
    const auto& tests = GetFeatureCanCreateMap();
    if (const auto test = tests.find(kind->classType); test != tests.end() && !test->second(objects))
        return false;
    const Values values = ReadParameters(m_parameters);
    const OrdCollection atoms = OfClass(objects, Atom::classType);
    // Kinds that take one atom use the first selected atom; when no atom is selected this is null,
    // and those kinds then make no feature.
    Object* firstAtom = atoms.GetSize() > 0 ? atoms[0] : nullptr;

    // The first Query already in the tree is reused, so repeated runs add to the same query.
    auto* query = static_cast<Query*>(root->FindDescendent(FilterType(Query::classType, Filter::include)));
    const bool madeQuery = query == nullptr;
    if (madeQuery)
        query = new Query(root);

    // The branches compare the table's spelling, so a kind written in another case still reaches
    // its branch.
    const std::string keyword = kind->keyword;
    const auto lower = static_cast<float>(values.first);
    const auto upper = static_cast<float>(values.second);
    // Radius kinds take the magnitude of the first number: "-1.5" gives 1.5.
    const auto radius = static_cast<float>(std::fabs(values.first));
    Geometric* feature = nullptr;
    std::string label = m_label;
    if (keyword == "Dihedral") {
        feature = new DihedralFeature(query, objects, lower, upper);
    } else if (keyword == "Line") {
        feature = new LineFeature(query, objects);
    } else if (keyword == "Normal") {
        // A normal is built from a plane and a centroid of the selected atoms. Both are first made
        // under the query and then offered to NormalFeature::CanCreate.
        auto* plane = new PlaneFeature(query, atoms);
        auto* centroid = new CentroidFeature(query, atoms);
        OrdCollection pair;
        pair.Add(plane);
        pair.Add(centroid);
        if (NormalFeature::CanCreate(pair)) {
            feature = new NormalFeature(plane, pair);
        } else {
            // All or nothing: no plane or centroid left behind a refusal.
            delete centroid;
            delete plane;
        }
    } else if (keyword == "RingAromatic") {
        feature = new RingAromaticFeature(query, atoms);
    } else if (keyword == "Plane") {
        feature = new PlaneFeature(query, atoms);
    } else if (keyword == "Angle") {
        feature = new AngleFeature(query, objects, lower, upper);
    } else if (keyword == "Centroid") {
        // The centroid is parented to the first atom's parent, not to the query.
        if (firstAtom != nullptr)
            feature = new CentroidFeature(firstAtom->GetParent(), atoms);
    } else if (keyword == "Distance") {
        feature = new DistanceFeature(query, objects, lower, upper);
    } else if (keyword == "ExclusionSphere") {
        feature = new ExclusionFeature(query, atoms, radius);
    } else if (keyword == "PointOffset") {
        feature = new PointOffsetFeature(query, objects, lower, values.percent);
    } else if (keyword == "Point") {
        feature = new PointFeature(query, objects);
    } else if (keyword == "Location") {
        // One LocationFeature is made for each object that passes the filters. Feature and label
        // come from the last one, and only that one is selected, labelled and annotated below.
        OrdCollection eligible = objects;
        LocationFeature::ApplyFilters(eligible);
        for (int i = 0; i < eligible.GetSize(); ++i) {
            auto* object = static_cast<Geometric*>(eligible[i]);
            feature = new LocationFeature(query, object, radius, false);
            // A point feature is labelled by its type; any other object is labelled by its own
            // label.
            label = object->IsA(PointFeature::classType) ? static_cast<PointFeature*>(object)->GetType()
                                                          : object->GetLabel();
        }
    } else if (keyword == "Acceptor") {
        if (firstAtom != nullptr)
            feature = new AcceptorFeature(query, static_cast<Atom*>(firstAtom));
    } else if (keyword == "Donor") {
        if (firstAtom != nullptr)
            feature = new DonorFeature(query, static_cast<Atom*>(firstAtom));
    } else if (keyword == "Shape") {
        feature = new ShapeFeature(query, atoms);
    } else if (keyword == "QueryAtom") {
        if (firstAtom != nullptr) {
            // The list, such as an element list, is the whole trimmed parameter text rather than
            // the parsed numbers.
            auto* queryAtom = new QueryAtom(static_cast<Atom*>(firstAtom), QueryOp::Or);
            queryAtom->SetList(Trim(m_parameters));
            feature = queryAtom;
        }
    } else if (keyword == "QueryBond") {
        // Only the first selected bond is used.
        const OrdCollection bonds = OfClass(objects, Bond::classType);
        if (bonds.GetSize() > 0) {
            auto* queryBond = new QueryBond(static_cast<Bond*>(bonds[0]));
            queryBond->SetList(Trim(m_parameters));
            feature = queryBond;
        }
    }

    if (feature == nullptr) {
        // Only a query this run made goes again.
        if (madeQuery && query->GetNumChildren() == 0)
            delete query;
        return false;
    }
    // Each selected object's ancestor just under the root moves under the query, which brings the
    // molecules the feature refers to into it; the query itself is skipped.
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* top = FindParentUnderRoot(objects[i]);
        if (top != nullptr && top != query)
            top->SetParent(query);
    }
    // The whole tree is unselected before the new feature is selected, so the feature ends up as
    // the only selection.
    root->UnSelect(true);
    feature->Select(false);
    if (!label.empty())
        feature->SetLabel(label);
    // The table's annotation names the property to show; kinds marked "None", such as Location,
    // get no annotation.
    if (std::string(kind->annotation) != "None")
        AnnotationProperty::Create(feature, kind->annotation, false);
    return true;
}
