// The QUERY record of the pharmacophore text format and the passes that
// flatten a query holding a FIT record.
#include "import/formats/ImportQuendra.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryOp.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "import/formats/CPDTokenizer.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>

namespace Orlun_MolecularDataModel {

namespace {

// Every coordinate, radius, tolerance and distance bound read from the file is multiplied by this
// factor, so a file value of 150 becomes 1.5 in the model.
constexpr double lengthScale = 0.01;
// The constant 180/pi; BETWEEN bounds of angle and torsion constraints are multiplied by it, so a
// bound of 1.0 is stored as about 57.3.
constexpr double radiansToDegrees = 57.29577951308232;
// Starting radius of each LocationFeature that ParseBlob builds; a TOLERANCE that follows the BLOB
// in the same constraints section replaces it.
constexpr float blobRadius = 1.5f;
// Colour an INDEX_CODE property leaves on its object when the code matches none of the codes
// ParseObjProp knows.
const Color unknownCodeColor(0, 255, 0, 0);

// Lower-cases byte by byte in the C locale sense; each char is passed through unsigned char first,
// because std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// rfind starting at position 0 can only match at the very start, so this is a prefix test that
// never scans the rest of the text; an empty prefix always matches.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The text after the last slash: "a/b/c" gives "c", a path without a slash comes back whole, and a
// trailing slash gives an empty string.
std::string LastComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hydrophobe type a label names by its first 14 characters.
std::string HydrophobeType(const std::string& label, Color& color)
{
    if (StartsWith(label, "HYDROPHOB_arom")) {
        color = PointFeature::HydrophobeAromaticColor;
        return "Hydrophobe_Aromatic";
    }
    if (StartsWith(label, "HYDROPHOB_alip")) {
        color = PointFeature::HydrophobeAliphaticColor;
        return "Hydrophobe_Aliphatic";
    }
    // Any label not starting with either prefix, including an empty one, falls back to the plain
    // hydrophobe type and colour, both returned through the out parameter.
    color = PointFeature::HydrophobeColor;
    return "Hydrophobe";
}

// Gives back the pointer only while the object registry still maps the recorded OID to that same
// pointer, so callers can test pointers whose objects may have been deleted along with a parent;
// the pointer is compared, not dereferenced, before the lookup succeeds.
Object* Alive(Object* object, uint32_t oid)
{
    return object != nullptr && Base::GetObject(oid) == object ? object : nullptr;
}

} // namespace

// Labels the object and records the pointer with its OID under that label, so FindByLabel can find
// it without walking the tree. Entries are only ever added: a label can collect several objects,
// some already deleted, and FindByLabel weeds those out with Alive.
void ImportQuendra::SetName(Object* object, const std::string& name)
{
    object->SetLabel(name);
    m_names[name].emplace_back(object, object->GetOID());
}

Object* ImportQuendra::FindByLabel(const std::string& label, unsigned classType) const
{
    // A walk of the whole tree for every reference would make a large query
    // quadratic; only when labels are shared does tree order need the walk.
    Object* found = nullptr;
    int count = 0;
    if (const auto named = m_names.find(label); named != m_names.end()) {
        for (const auto& [object, oid] : named->second) {
            // The label is compared again because an object can be renamed after it was recorded,
            // and the class test lets a point and an atom share a label without counting against
            // each other.
            if (Alive(object, oid) != nullptr && object->GetLabel() == label && object->IsA(classType)) {
                found = object;
                ++count;
            }
        }
    }
    // Exactly one live match is returned directly; with none or with two or more, for example two
    // points both named P1, the tree walk decides by tree order instead.
    return count == 1 ? found : m_target->FindDescendent(label, classType);
}

// Reads the query name, builds the Query under the import target and then parses the braced body.
// Both failures give the same message, with the tokenizer's line number at the point where parsing
// stopped.
bool ImportQuendra::ParseQuery()
{
    std::string name;
    if (!ReadName(name)) {
        SetErrorMessage(NumberText::Format("Could not get Query record in line #%d", m_tokenizer->GetLineNumber()));
        return false;
    }
    // Set before the body is parsed, because every record in the body hangs its objects on m_query
    // or on operators built under it.
    m_query = new Query(m_target);
    SetName(m_query, name);
    if (!Expect(tokenOpenBrace) || !ParseQueryBody()) {
        SetErrorMessage(NumberText::Format("Could not get Query record in line #%d", m_tokenizer->GetLineNumber()));
        return false;
    }
    return true;
}

// Reads records until the closing brace. Any token that is neither a known record keyword nor the
// Centroid line fails the whole query, and so does the end of input. Each record gets a fresh
// QueryOp under m_query, held in m_queryOp while its parser runs, so every object the parser
// builds lands under that operator.
bool ImportQuendra::ParseQueryBody()
{
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenCloseBrace)
            return true;
        // The writer's line for a centroid point, which the format cannot hold.
        if (type == tokenWord && m_tokenizer->GetTokenText() == "Centroid") {
            if (!SkipWords({"not", "Implemented", "Yet"}))
                return false;
            continue;
        }
        // keyShape is the one record here without its own case; it reaches ParseShape through the
        // default branch.
        static constexpr CPDTokenType records[] = {keyAttributes, keyAnd, keyOr, keyExclude, keyFit, keyInclude, keyShape};
        if (std::find(std::begin(records), std::end(records), type) == std::end(records))
            return false;
        m_queryOp = new QueryOp(m_query);
        bool ok = false;
        switch (type) {
        case keyAttributes: {
            // A query-level ATTRIBUTES record is parsed onto a temporary operator, which is
            // deleted straight after.
            ok = ParseQueryAttr();
            // What the attributes built on the operator goes with it.
            const uint32_t current = m_currentObject != nullptr ? m_currentObject->GetOID() : 0;
            const uint32_t constraint = m_constraintFeature != nullptr ? m_constraintFeature->GetOID() : 0;
            delete m_queryOp;
            m_queryOp = nullptr;
            m_locationFeature = nullptr;
            m_currentObject = Alive(m_currentObject, current);
            m_constraintFeature = Alive(m_constraintFeature, constraint);
            break;
        }
        case keyAnd:
            m_queryOp->SetOp(QueryOp::And);
            ok = ParseQueryOp();
            break;
        case keyOr:
            m_queryOp->SetOp(QueryOp::Or);
            ok = ParseQueryOp();
            break;
        case keyExclude:
            m_queryOp->SetOp(QueryOp::Exclude);
            ok = ParseQueryOp();
            break;
        case keyFit:
            m_queryOp->SetOp(QueryOp::Fit);
            ok = ParseQueryOp();
            // Marks that the query holds a FIT record; the flag is set after ParseQueryOp, whether
            // that call succeeded or failed.
            m_fit = true;
            break;
        case keyInclude:
            ok = ParseQueryInclude();
            break;
        default:
            ok = ParseShape();
            break;
        }
        if (!ok)
            return false;
    }
}

// Each word must be the exact text of the next token, with case kept; the token's type is not
// checked, and the first mismatch stops the reading and returns false.
bool ImportQuendra::SkipWords(std::initializer_list<std::string_view> words)
{
    for (const std::string_view word : words) {
        GetToken();
        if (m_tokenizer->GetTokenText() != word)
            return false;
    }
    return true;
}

// Before an open paren, a word or number names this operator; inside the parens, each one names an
// existing QueryOp that is moved under this operator. A close paren does not end the child list:
// only ATTRIBUTES or OBJECTS do, so names between the paren and those keywords are still read as
// children.
bool ImportQuendra::ParseQueryOp()
{
    bool inChildList = false;
    return ParseBlock([this, &inChildList](CPDTokenType type) {
        switch (type) {
        case tokenWord:
        case tokenNumber:
            if (!inChildList) {
                // A second name token relabels the operator and adds another m_names entry for it.
                SetName(m_queryOp, m_tokenizer->GetTokenText());
            } else if (auto* child = static_cast<QueryOp*>(FindByLabel(m_tokenizer->GetTokenText(), QueryOp::classType));
                       child != nullptr) {
                // Never under itself: an operator may name itself or an ancestor.
                bool cycle = false;
                // Walks from this operator up through its parents. For example, an operator A that
                // lists A, or lists its own parent, finds the child on that path, and moving it
                // would make a loop in the tree.
                for (TreeNode* node = m_queryOp; node != nullptr && !cycle; node = node->GetParent())
                    cycle = node == child;
                if (!cycle)
                    child->SetParent(m_queryOp);
            }
            return Item::read;
        case tokenOpenParen:
            inChildList = true;
            return Item::read;
        case tokenOpenBrace:
        case tokenCloseParen:
            return Item::read;
        case keyAttributes:
            inChildList = false;
            return Took(ParseQueryAttr());
        case keyTopology:
            return Took(ParseQueryTopology());
        case keyObjects:
            inChildList = false;
            return Took(ParseQueryObjects());
        case keyConstraints:
            return Took(ParseQueryConstraints());
        default:
            return Item::none;
        }
    });
}

// Attribute values go onto the current operator, except MINIMUM_FIT, which is stored on the query
// itself. Each item is a keyword followed by its parenthesised values, and unknown keywords end
// the section.
bool ImportQuendra::ParseQueryAttr()
{
    return ParseSection([&](CPDTokenType type) {
        switch (type) {
        case tokenSemicolon:
            return Item::read;
        case keyRoot:
            m_queryOp->SetRoot(true);
            return Item::read;
        case keyProp: {
            if (!Expect(tokenOpenParen))
                return Item::failed;
            // Only a quoted token directly after SOURCE is kept: PROP(SOURCE "x") stores x as
            // QPropSource, while quoted tokens elsewhere in the list are skipped.
            bool afterSource = false;
            for (CPDTokenType item = GetToken(); item != tokenCloseParen; item = GetToken()) {
                if (item == tokenEnd)
                    return Item::failed;
                if (item == tokenQuoted && afterSource)
                    m_queryOp->SetProperty("QPropSource", m_tokenizer->GetTokenText().c_str(), 0);
                afterSource = item == keySource;
            }
            return Item::read;
        }
        case keyCoord3D:
            return Took(ParseCoord3D());
        case keyCoord2D:
            return Took(ParseCoord2D());
        case keyPresent: {
            // The single token inside the parens is stored as text, whatever its type, and a
            // closing paren must follow it.
            const bool ok = Expect(tokenOpenParen) && GetToken() != tokenEnd;
            if (ok)
                m_queryOp->SetProperty("Present", m_tokenizer->GetTokenText().c_str(), 0);
            return Took(ok && Expect(tokenCloseParen));
        }
        case keyAbsent: {
            if (!Expect(tokenOpenParen))
                return Item::failed;
            std::string text;
            // Words are joined with a trailing space and commas become ", ". For example, (A, B)
            // is stored as "A , B ". Any other token, including the end of input, fails the item.
            for (CPDTokenType item = GetToken(); item != tokenCloseParen; item = GetToken()) {
                if (item == tokenComma)
                    text += ", ";
                else if (item == tokenWord)
                    text += m_tokenizer->GetTokenText() + " ";
                else
                    return Item::failed;
            }
            m_queryOp->SetProperty("Absent", text.c_str(), 0);
            return Item::read;
        }
        case keyIntercept: {
            double value = 0;
            const bool ok = Expect(tokenOpenParen) && GetToken() != tokenEnd;
            if (ok) {
                // The value is converted from the current token and stored as a float with 6
                // digits; a token that is not a number leaves the value at 0.
                TokenNumber(value);
                m_queryOp->SetProperty("Intercept", static_cast<float>(value), 6);
            }
            return Took(ok && Expect(tokenCloseParen));
        }
        case keyMinimumFit: {
            const bool ok = Expect(tokenOpenParen) && GetToken() != tokenEnd;
            if (ok)
                m_query->SetProperty("Minimum Fit", m_tokenizer->GetTokenText().c_str(), 6);
            return Took(ok && Expect(tokenCloseParen));
        }
        case keyWeight:
            return Took(ParseWeight());
        case keyBlob:
            return Took(ParseBlob());
        default:
            return Item::none;
        }
    });
}

// Reads WEIGHT(name number); with the semicolon required after the paren. The weight is kept as
// text and set on the named object anywhere in the query and on every QueryFeature the iterator
// yields below it. A name that matches nothing is read and then ignored.
bool ImportQuendra::ParseWeight()
{
    std::string name;
    if (!Expect(tokenOpenParen) || !ReadText(tokenWord, name))
        return false;
    std::string weight;
    if (!ReadText(tokenNumber, weight))
        return false;
    if (!Expect(tokenCloseParen) || !Expect(tokenSemicolon))
        return false;
    if (Object* named = m_query->FindDescendent(name)) {
        named->SetProperty("Weight", weight.c_str(), 6);
        DescendentIterator features(named, QueryFeature::classType, false);
        for (Object* feature = features.GetNext(); feature != nullptr; feature = features.GetNext())
            feature->SetProperty("Weight", weight.c_str(), 6);
    }
    return true;
}

// A new Molecule is made under the current operator for every TOPOLOGY section, even an empty one,
// and held in m_molecule; ProcessTree later deletes every Molecule again.
bool ImportQuendra::ParseQueryTopology()
{
    m_molecule = new Molecule(m_queryOp);
    return ParseSection([&](CPDTokenType type) {
        switch (type) {
        case keyAtom:
            return Took(ParseFragAtom());
        case keyBond:
            return Took(ParseFragBond(true));
        case keyProp:
            return Took(ParseFragAttrProp());
        case keyElements:
            return Took(Expect(tokenOpenParen) && SkipToCloseParen());
        case keyCharge: {
            double charge = 0;
            // The charge is parsed only to move past it, and its value is dropped.
            return Took(ParseTopoCharge(charge));
        }
        case keyLpcount:
        case keyValence:
            return Took(ParseFragPropIgnore());
        case keyNegative:
        case keyPositive:
            return Item::read;
        default:
            return Item::none;
        }
    });
}

// ATOM and POINT both build a PointFeature under the current operator and make it m_currentObject.
// The COORD3D, PROP and MAP items that follow then apply to it, until another item replaces it.
bool ImportQuendra::ParseQueryObjects()
{
    return ParseSection([&](CPDTokenType type) {
        switch (type) {
        case tokenSemicolon:
        case keyHydrophobe:
            return Item::read;
        case keyAtom:
        case keyPoint: {
            if (!Expect(tokenWord))
                return Item::failed;
            auto* point = new PointFeature(m_queryOp);
            SetName(point, m_tokenizer->GetTokenText());
            m_currentObject = point;
            return Item::read;
        }
        // The position is scaled by lengthScale; when the current object is missing or not
        // Geometric, the numbers are read and dropped.
        case keyCoord3D: {
            double xyz[3];
            const bool ok = Expect(tokenOpenParen) && ReadNumbers(3, xyz);
            if (ok && m_currentObject != nullptr && m_currentObject->IsA(Geometric::classType))
                static_cast<Geometric*>(m_currentObject)
                    ->SetXYZ(Point3d(xyz[0] * lengthScale, xyz[1] * lengthScale, xyz[2] * lengthScale));
            return Took(ok);
        }
        case keyCoord2D:
            return Took(ParseCoord2D());
        case keyBond:
            // A bond is checked only for its name and parenthesised list, then skipped.
            return Took(Expect(tokenWord) && Expect(tokenOpenParen) && SkipToCloseParen());
        case keyProp:
            return Took(ParseObjProp());
        case keyMap:
            return Took(ParseObjMap());
        case keyVector:
            return Took(ParseObjVector());
        case keyPlane:
            return Took(ParseObjPlane());
        case keyLeastSqPlane:
            return Took(ParseObjCollection(false));
        case keyCentroid:
            return Took(ParseObjCollection(true));
        default:
            return Item::none;
        }
    });
}

// Reads PROP(name ...); only INDEX_CODE is acted on. Its quoted code picks a feature type and
// colour for the current object. For example, code "14" gives HBAcceptor_Tail with the acceptor
// colour, and code "15" on an object labelled HBA_lipid2 gives HBAcceptor_Lipid. An unknown code
// sets no type property, gives a PointFeature an empty type and leaves unknownCodeColor.
bool ImportQuendra::ParseObjProp()
{
    if (!Expect(tokenOpenParen) || GetToken() != tokenWord)
        return false;
    if (m_tokenizer->GetTokenText() == "INDEX_CODE") {
        std::string code;
        if (!ReadText(tokenQuoted, code))
            return false;
        if (m_currentObject != nullptr) {
            const std::string label = m_currentObject->GetLabel();
            std::string type;
            Color color = unknownCodeColor;
            if (code == "11") {
                type = HydrophobeType(label, color);
            } else if (code == "19" || code == "16") {
                type = code == "19" ? "Ionizable_Negative" : "Charged_Negative";
                color = PointFeature::NegativeColor;
            } else if (code == "15" || code == "14") {
                type = code == "14" ? "HBAcceptor_Tail"
                                    : (label.size() >= 9 && StartsWith(label, "HBA_lipid") ? "HBAcceptor_Lipid" : "HBAcceptor");
                color = AcceptorFeature::AcceptorColor;
            } else if (code == "17" || code == "18") {
                type = code == "17" ? "Charged_Positive" : "Ionizable_Positive";
                color = PointFeature::PositiveColor;
            } else if (code == "13" || code == "12") {
                type = code == "13" ? "HBDonor" : "HBDonor_Tail";
                color = DonorFeature::DonorColor;
            } else if (code == "20" || code == "21") {
                type = code == "20" ? "Ring_Aromatic_Normal" : "Ring_Aromatic_Vector";
                color = PointFeature::HydrophobeAromaticColor;
            }
            if (!type.empty())
                m_currentObject->SetProperty(type, 1, 0);
            if (m_currentObject->IsA(PointFeature::classType))
                static_cast<PointFeature*>(m_currentObject)->SetType(type);
            // After the type, which brings a colour of its own: the code's colour holds.
            m_currentObject->SetColor(color);
        }
    }
    // Whatever the property, exactly one more token is skipped here, of any type except the end of
    // input, and then a semicolon must follow.
    return GetToken() != tokenEnd && Expect(tokenSemicolon);
}

// Joins the names or numbers in the parens, each followed by a space, into the QueryMap text of
// the current object. An empty list, or no current object, stores nothing; any other token fails.
bool ImportQuendra::ParseObjMap()
{
    if (!Expect(tokenOpenParen))
        return false;
    std::string paths;
    for (CPDTokenType item = GetToken(); item != tokenCloseParen; item = GetToken()) {
        if (item != tokenWord && item != tokenNumber)
            return false;
        paths += m_tokenizer->GetTokenText() + " ";
    }
    if (m_currentObject != nullptr && !paths.empty())
        m_currentObject->SetProperty("QueryMap", paths.c_str(), 0);
    return true;
}

// Puts a PointFeature under the given parent, at the atom's position and with its label, in place
// of the atom. Every m_objectMap entry and m_currentObject that pointed at the atom now point at
// the new point, and then the atom is deleted. The caller must use the returned point from here
// on, because its own pointer to the atom is left dangling.
PointFeature* ImportQuendra::ReplaceByPoint(Object* atom, Object* parent)
{
    auto* point = new PointFeature(parent);
    point->SetXYZ(static_cast<Geometric*>(atom)->GetXYZ());
    SetName(point, atom->GetLabel());
    for (auto& entry : m_objectMap)
        if (entry.second == atom)
            entry.second = point;
    if (m_currentObject == atom)
        m_currentObject = point;
    // Features that watched the atom may go with it.
    const uint32_t current = m_currentObject != nullptr ? m_currentObject->GetOID() : 0;
    const uint32_t constraint = m_constraintFeature != nullptr ? m_constraintFeature->GetOID() : 0;
    const uint32_t location = m_locationFeature != nullptr ? m_locationFeature->GetOID() : 0;
    delete atom;
    m_currentObject = Alive(m_currentObject, current);
    m_constraintFeature = Alive(m_constraintFeature, constraint);
    m_locationFeature = static_cast<LocationFeature*>(Alive(m_locationFeature, location));
    return point;
}

// Reads a label followed by any mix of HEAD(name), TAIL(name), HBACCEPTOR and HBDONOR, in any
// order; a repeated HEAD or TAIL replaces the earlier one. The head must be a PointFeature, while
// the tail may also be an Atom. The first other token is put back for the caller.
bool ImportQuendra::ParseObjVector()
{
    std::string label;
    if (!ReadText(tokenWord, label))
        return false;
    Object* head = nullptr;
    Object* tail = nullptr;
    CPDTokenType hint = tokenEnd;
    std::string name;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == keyHead || type == keyTail) {
            if (!Expect(tokenOpenParen) || !ReadName(name) || !Expect(tokenCloseParen))
                return false;
            if (type == keyHead) {
                head = FindByLabel(name, PointFeature::classType);
            } else {
                tail = FindByLabel(name, PointFeature::classType);
                if (tail == nullptr)
                    tail = FindByLabel(name, Atom::classType);
            }
        } else if (type == keyHbacceptor || type == keyHbdonor) {
            hint = type;
        } else {
            UngetToken();
            // The token is put back before the end-of-input check, so the caller sees it whether
            // this returns false or breaks out of the loop.
            if (type == tokenEnd)
                return false;
            break;
        }
    }
    // A vector needs two ends: one point named twice builds nothing.
    if (head == nullptr || tail == nullptr || head == tail)
        return true;
    auto* headPoint = static_cast<PointFeature*>(head);
    const std::string lower = Lower(label);
    Object* feature = nullptr;
    // The hint wins; otherwise the label's case-blind prefix decides, so Donor1 becomes "donor1"
    // and builds a donor. A label matching neither prefix, with no hint, builds a ring-aromatic
    // feature.
    if (hint == keyHbdonor || StartsWith(lower, "donor")) {
        if (!tail->IsA(PointFeature::classType)) {
            tail = ReplaceByPoint(tail, m_query);
            static_cast<PointFeature*>(tail)->SetType("HBDonor_Tail");
        }
        feature = new DonorFeature(m_queryOp, static_cast<PointFeature*>(tail), headPoint);
    } else if (hint == keyHbacceptor || StartsWith(lower, "accept")) {
        if (headPoint->GetType() == "HBAcceptor_Lipid") {
            // On this path the tail is rebuilt as a new point under the query even when it is
            // already a PointFeature, and both ends are then typed as lipid acceptors.
            auto* newTail = ReplaceByPoint(tail, m_query);
            auto* acceptor = new AcceptorFeature(m_queryOp, newTail, headPoint);
            headPoint->SetType("HBAcceptor_Lipid");
            newTail->SetType("HBAcceptor_Lipid");
            acceptor->SetProperty("VectorType", "HBA_Lipid", 0);
            feature = acceptor;
        } else {
            if (!tail->IsA(PointFeature::classType))
                tail = ReplaceByPoint(tail, m_query);
            feature = new AcceptorFeature(m_queryOp, static_cast<PointFeature*>(tail), headPoint);
        }
    } else {
        // A ring-aromatic feature needs a point at each end, so an Atom tail here builds nothing
        // and leaves the current object as it was.
        if (!tail->IsA(PointFeature::classType))
            return true;
        feature = new RingAromaticFeature(m_queryOp, static_cast<PointFeature*>(tail), headPoint);
    }
    SetName(feature, label);
    m_currentObject = feature;
    return true;
}

// Like ParseObjVector, but ORIGIN and NORMAL are looked up only under the current operator, by
// label and of any class. Nothing is built unless both are found and are different objects.
bool ImportQuendra::ParseObjPlane()
{
    std::string label;
    if (!ReadText(tokenWord, label))
        return false;
    Object* origin = nullptr;
    Object* normal = nullptr;
    std::string name;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == keyOrigin || type == keyNormal) {
            if (!Expect(tokenOpenParen) || !ReadName(name) || !Expect(tokenCloseParen))
                return false;
            (type == keyOrigin ? origin : normal) = m_queryOp->FindDescendent(name);
        } else {
            UngetToken();
            if (type == tokenEnd)
                return false;
            break;
        }
    }
    if (origin == nullptr || normal == nullptr || origin == normal)
        return true;
    OrdCollection items;
    items.Add(origin);
    items.Add(normal);
    auto* plane = new PlaneFeature(m_queryOp, items);
    SetName(plane, label);
    m_currentObject = plane;
    return true;
}

// Each name is looked up in m_objectMap, and names that are not in it are skipped without an
// error. A centroid needs at least two found objects, and a least-squares plane needs one. The new
// feature is neither named nor made current.
bool ImportQuendra::ParseObjCollection(bool centroid)
{
    if (!Expect(tokenOpenParen))
        return false;
    OrdCollection items;
    for (CPDTokenType item = GetToken(); item != tokenCloseParen; item = GetToken()) {
        if (item != tokenWord && item != tokenNumber)
            return false;
        if (const auto found = m_objectMap.find(m_tokenizer->GetTokenText()); found != m_objectMap.end())
            items.Add(found->second);
    }
    if (centroid && items.GetSize() > 1)
        new CentroidFeature(m_queryOp, items);
    else if (!centroid && items.GetSize() > 0)
        new PlaneFeature(m_queryOp, items);
    return true;
}

bool ImportQuendra::ParseQueryConstraints()
{
    int mapCounter = 0;
    // Which sphere a TOLERANCE sizes: the latest BLOB's or EXCLUDED_VOLUME's.
    bool blobLast = false;
    ExclusionFeature* exclusion = nullptr;
    // Unlike the other sections, this is read with ParseItems; a keyword not listed below ends the
    // section.
    return ParseItems([&](CPDTokenType type) {
        switch (type) {
        case tokenColon:
        case tokenSemicolon:
            return Item::read;
        case keyDistance:
        case keyAngle:
        case keyTorsion:
            return Took(ParseConstrGeometry(type));
        case keyBetween:
            return Took(ParseConstrBetween());
        case keyTolerance: {
            double radius = 0;
            // The radius is scaled like a length, so TOLERANCE(150 gives a sphere of radius 1.5.
            const bool ok = Expect(tokenOpenParen) && ReadNumbers(1, &radius);
            if (ok && blobLast && m_locationFeature != nullptr)
                m_locationFeature->SetRadius(static_cast<float>(radius * lengthScale));
            else if (ok && !blobLast && exclusion != nullptr)
                exclusion->SetRadius(static_cast<float>(radius * lengthScale));
            return Took(ok);
        }
        case keyExcludedVolume: {
            const bool ok = ParseExcludedVolume();
            // On success ParseExcludedVolume leaves its new ExclusionFeature as m_currentObject,
            // which is what the next TOLERANCE sizes.
            exclusion = ok ? static_cast<ExclusionFeature*>(m_currentObject) : nullptr;
            blobLast = false;
            return Took(ok);
        }
        case keyBlob: {
            const bool ok = ParseBlob();
            blobLast = true;
            return Took(ok);
        }
        case keyMap:
            return Took(ParseConstrMap(mapCounter));
        case keyCoord3D:
            return Took(ParseConstrCoord3D());
        case keyCoord2D:
            return Took(ParseCoord2D());
        case keyRotation:
            return Took(ParseAttrRotation());
        case keyPlaneAngle: {
            bool ok = true;
            // Five tokens of any kind except the end of input are skipped, and then the closing
            // paren is required.
            for (int i = 0; i < 5 && ok; ++i)
                ok = GetToken() != tokenEnd;
            return Took(ok && Expect(tokenCloseParen));
        }
        case keyShapefit:
            return Took(SkipToCloseParen());
        default:
            return Item::none;
        }
    });
}

// Reads DISTANCE, ANGLE or TORSION: a label and then 2, 3 or 4 references. Each reference may be a
// path, of which only the last component is looked up. If any reference is not found, every token
// is still read but nothing is built.
bool ImportQuendra::ParseConstrGeometry(CPDTokenType type)
{
    std::string label;
    if (!ReadText(tokenWord, label))
        return false;
    if (!Expect(tokenOpenParen))
        return false;
    const int count = type == keyDistance ? 2 : type == keyAngle ? 3 : 4;
    Geometric* items[4] = {};
    bool found = true;
    std::string reference;
    for (int i = 0; i < count; ++i) {
        if (!ReadName(reference))
            return false;
        Object* object = FindByLabel(LastComponent(reference), Geometric::classType);
        items[i] = static_cast<Geometric*>(object);
        found = found && object != nullptr;
    }
    if (!SkipToCloseParen())
        return false;
    if (!found)
        return true;
    Object* feature = nullptr;
    if (type == keyDistance) {
        // The bounds start at 5 and 10 until a BETWEEN that follows replaces them. Setting both
        // current and constraint below is what lets that BETWEEN find this feature.
        feature = new DistanceFeature(m_queryOp, items[0], items[1], 5, 10);
    } else if (type == keyAngle) {
        feature = new AngleFeature(m_queryOp, items[0], items[1], items[2], 5, 10);
    } else {
        OrdCollection objects;
        for (Geometric* item : items)
            objects.Add(item);
        feature = new DihedralFeature(m_queryOp, objects, 5, 10);
    }
    SetName(feature, label);
    m_currentObject = feature;
    m_constraintFeature = feature;
    return true;
}

bool ImportQuendra::ParseConstrBetween()
{
    double bounds[2];
    if (!Expect(tokenOpenParen) || !ReadNumbers(2, bounds))
        return false;
    // Bounds apply only while the latest constraint feature is still the current object; an
    // EXCLUDED_VOLUME or a vector read in between takes that role, and the BETWEEN is then
    // dropped.
    if (m_currentObject == nullptr || m_currentObject != m_constraintFeature)
        return true;
    if (m_currentObject->IsA(DistanceFeature::classType)) {
        auto* distance = static_cast<DistanceFeature*>(m_currentObject);
        // For example, BETWEEN(300 500) on a distance gives bounds 3 to 5, while (0.5 1.0) on an
        // angle gives about 28.6 to 57.3.
        distance->SetLower(static_cast<float>(bounds[0] * lengthScale));
        distance->SetUpper(static_cast<float>(bounds[1] * lengthScale));
    } else if (m_currentObject->IsA(AngleFeature::classType)) {
        auto* angle = static_cast<AngleFeature*>(m_currentObject);
        angle->SetLower(static_cast<float>(bounds[0] * radiansToDegrees));
        angle->SetUpper(static_cast<float>(bounds[1] * radiansToDegrees));
    } else if (m_currentObject->IsA(DihedralFeature::classType)) {
        auto* dihedral = static_cast<DihedralFeature*>(m_currentObject);
        dihedral->SetLower(static_cast<float>(bounds[0] * radiansToDegrees));
        dihedral->SetUpper(static_cast<float>(bounds[1] * radiansToDegrees));
    }
    return true;
}

// The name must be followed by COORD2D and then COORD3D, in that order. The exclusion sphere is
// placed at m_lastPoint as it stands after the COORD3D is parsed, and it hangs under the query,
// not under the operator.
bool ImportQuendra::ParseExcludedVolume()
{
    std::string name;
    if (!ReadText(tokenWord, name))
        return false;
    if (!Expect(keyCoord2D) || !ParseCoord2D() || !Expect(keyCoord3D) || !ParseCoord3D())
        return false;
    auto* exclusion = new ExclusionFeature(m_query);
    exclusion->SetXYZ(m_lastPoint);
    SetName(exclusion, name);
    m_currentObject = exclusion;
    return true;
}

bool ImportQuendra::ParseConstrMap(int& counter)
{
    std::string name;
    if (!ReadName(name) || !Expect(tokenOpenParen))
        return false;
    std::string references;
    for (CPDTokenType item = GetToken(); item != tokenCloseParen; item = GetToken()) {
        if (item != tokenWord && item != tokenNumber)
            return false;
        references += m_tokenizer->GetTokenText() + " ";
    }
    // The counter belongs to one constraints section, so the second MAP there writes CMap_2_name
    // and CMap_2_ref, and ConstrMap holds the latest number, 2.
    ++counter;
    m_queryOp->SetProperty("ConstrMap", counter, 0);
    m_queryOp->SetProperty(NumberText::Format("CMap_%d_name", counter), name.c_str(), 0);
    m_queryOp->SetProperty(NumberText::Format("CMap_%d_ref", counter), references.c_str(), 0);
    return true;
}

// Moves the latest BLOB's location, and the object it watches as item 0, to the scaled position.
// Without a BLOB before it, the numbers are read and dropped.
bool ImportQuendra::ParseConstrCoord3D()
{
    double xyz[3];
    if (!Expect(tokenOpenParen) || !ReadNumbers(3, xyz))
        return false;
    if (m_locationFeature != nullptr) {
        const Point3d position(xyz[0] * lengthScale, xyz[1] * lengthScale, xyz[2] * lengthScale);
        m_locationFeature->SetXYZ(position);
        Object* item = m_locationFeature->GetItem(0);
        if (item != nullptr && item->IsA(Geometric::classType))
            static_cast<Geometric*>(item)->SetXYZ(position);
    }
    return true;
}

bool ImportQuendra::ParseBlob()
{
    // Whatever this BLOB builds or not, TOLERANCE and COORD3D no longer reach
    // the one before.
    m_locationFeature = nullptr;
    std::string label;
    if (!ReadText(tokenWord, label))
        return false;
    std::string path;
    if (!Expect(tokenOpenParen) || !ReadName(path) || !Expect(tokenCloseParen))
        return false;

    // The path splits at its last slash. For example, "HYDRO_aliph1/P3_point" gives prefix
    // "HYDRO_aliph1" and point name "P3_point", which becomes "P3" below.
    const size_t slash = path.rfind('/');
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string pointName = slash == std::string::npos ? path : path.substr(slash + 1);
    const bool lipid = StartsWith(prefix, "HBA_lipid");
    // The parent is looked up by the whole prefix first; if that fails and the prefix has its own
    // slash, its last component is dropped and the rest is tried.
    Object* parentObject = prefix.empty() ? nullptr : m_query->FindDescendent(prefix);
    if (parentObject == nullptr && prefix.find('/') != std::string::npos)
        parentObject = m_query->FindDescendent(prefix.substr(0, prefix.rfind('/')));
    if (pointName.size() >= 6 && pointName.compare(pointName.size() - 6, 6, "_point") == 0)
        pointName.resize(pointName.size() - 6);
    Object* point = m_query->FindDescendent(pointName, Geometric::classType);
    if (point != nullptr && point->IsA(Atom::classType)) {
        // A matching atom is replaced by a point under the atom's grandparent, or under the query
        // if it has none, so the point outlives the molecule that ProcessTree deletes.
        TreeNode* holder = point->GetParent() != nullptr ? point->GetParent()->GetParent() : nullptr;
        point = ReplaceByPoint(point, holder != nullptr ? static_cast<Object*>(holder) : m_query);
    }

    // The coordinates are read even when no point was found, so the record is always consumed in
    // full.
    if (!Expect(keyCoord2D) || !ParseCoord2D() || GetToken() != keyCoord3D || !ParseCoord3D())
        return false;
    if (point == nullptr)
        return true;

    auto* location = new LocationFeature(m_queryOp, static_cast<Geometric*>(point), blobRadius, false);
    SetName(location, label);
    const bool isPointFeature = point->IsA(PointFeature::classType);
    const auto setType = [&](const char* type) {
        if (isPointFeature)
            static_cast<PointFeature*>(point)->SetType(type);
    };
    const std::string lower = Lower(label);
    // The label's case-blind prefix chooses the colour, and for a PointFeature also the type.
    // Labels starting "negion" or "posion" are left out here, and a "hydro" label is coloured only
    // when its parent's label says aliph or arom.
    if (StartsWith(lower, "neg") && !StartsWith(lower, "negion")) {
        point->SetColor(PointFeature::NegativeColor);
        setType("Charged_Negative");
    } else if (StartsWith(lower, "pos") && !StartsWith(lower, "posion")) {
        point->SetColor(PointFeature::PositiveColor);
        setType("Charged_Positive");
    } else if (StartsWith(lower, "hydro") && parentObject != nullptr) {
        const std::string parentLabel = parentObject->GetLabel();
        if (parentLabel.find("aliph") != std::string::npos) {
            point->SetColor(PointFeature::HydrophobeAliphaticColor);
            setType("Hydrophobe_Aliphatic");
        } else if (parentLabel.find("arom") != std::string::npos) {
            point->SetColor(PointFeature::HydrophobeAromaticColor);
            setType("Hydrophobe_Aromatic");
        }
    } else if (StartsWith(lower, "hba_lipid")) {
        setType("HBAcceptor_Lipid");
    }
    char* weight = nullptr;
    if (parentObject != nullptr && parentObject->GetProperty("Weight", weight) && weight != nullptr)
        point->SetProperty("Weight", weight, 6);
    // A lipid acceptor path gives the location the acceptor colour; otherwise the location takes
    // the colour its point now has.
    location->SetColor(lipid ? AcceptorFeature::AcceptorColor : point->GetColor());
    m_locationFeature = location;
    // The point moves to the COORD3D just read, and m_locationFeature is set so a later TOLERANCE
    // or constraint COORD3D resizes or moves this blob.
    static_cast<Geometric*>(point)->SetXYZ(m_lastPoint);
    return true;
}

// Reads INCLUDE type label { ... }. The type word and the label are handed to ParseIncludeObjects,
// which uses them to type and name the points and the feature it builds.
bool ImportQuendra::ParseQueryInclude()
{
    std::string type;
    std::string label;
    if (!ReadText(tokenWord, type))
        return false;
    if (!ReadName(label) || !Expect(tokenOpenBrace))
        return false;
    return ParseBlock([&](CPDTokenType token) {
        if (token == keyAttributes)
            return Took(ParseIncludeAttr());
        if (token == keyObjects)
            return Took(ParseIncludeObjects(type, label));
        return Item::none;
    });
}

// Root is read and ignored here. MINIMUM_FIT is stored on the query, as at the operator level.
bool ImportQuendra::ParseIncludeAttr()
{
    return ParseSection([&](CPDTokenType type) {
        switch (type) {
        case tokenSemicolon:
        case keyRoot:
            return Item::read;
        case keyCoord3D:
            return Took(ParseCoord3D());
        case keyCoord2D:
            return Took(ParseCoord2D());
        case keyWeight:
            return Took(ParseWeight());
        case keyMinimumFit: {
            const bool ok = Expect(tokenOpenParen) && GetToken() != tokenEnd;
            if (ok)
                m_query->SetProperty("Minimum Fit", m_tokenizer->GetTokenText().c_str(), 6);
            return Took(ok && Expect(tokenCloseParen));
        }
        default:
            return Item::none;
        }
    });
}

// Reads a name and then any run of COORD3D and COORD2D items. The point is placed at m_lastPoint
// as it stands when the run ends, so a feature without its own COORD3D gets the last position read
// before it. A non-empty label takes the place of the name.
PointFeature* ImportQuendra::ParseIncludeFeature(const std::string& label, const std::string& pointType)
{
    std::string name;
    if (!ReadText(tokenWord, name))
        return nullptr;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == keyCoord3D) {
            if (!ParseCoord3D())
                return nullptr;
        } else if (type == keyCoord2D) {
            if (!ParseCoord2D())
                return nullptr;
        } else {
            UngetToken();
            if (type == tokenEnd)
                return nullptr;
            break;
        }
    }
    auto* point = new PointFeature(m_query);
    point->SetXYZ(m_lastPoint);
    SetName(point, label.empty() ? name : label);
    if (!pointType.empty())
        point->SetType(pointType);
    return point;
}

// After a colon, reads FEATUREHEAD, FEATURETAIL and FEATUREPOINT items, with semicolons between
// them. Each point is built under the query as it is read. A donor, acceptor or ring-aromatic
// feature joining the head and the tail is built only when both were read and the include type is
// one of the four known types.
bool ImportQuendra::ParseIncludeObjects(const std::string& type, const std::string& label)
{
    if (!Expect(tokenColon))
        return false;
    PointFeature* head = nullptr;
    PointFeature* tail = nullptr;
    for (;;) {
        const CPDTokenType token = GetToken();
        if (token == tokenSemicolon)
            continue;
        if (token == keyFeaturehead) {
            if ((head = ParseIncludeFeature({}, "HBAcceptor_Head")) == nullptr)
                return false;
        } else if (token == keyFeaturetail) {
            if ((tail = ParseIncludeFeature({}, "HBAcceptor_Tail")) == nullptr)
                return false;
        } else if (token == keyFeaturepoint) {
            PointFeature* point = ParseIncludeFeature(label, {});
            if (point == nullptr)
                return false;
            Color color;
            std::string pointType;
            bool typed = true;
            if (type == "HYDROPHOBIC") {
                // Only a plain HYDROPHOBIC include looks at the label's prefix, as an INDEX_CODE
                // of 11 does.
                pointType = HydrophobeType(label, color);
            } else if (type == "HYDROPHOBIC_aromatic") {
                pointType = "Hydrophobe_Aromatic";
                color = PointFeature::HydrophobeAromaticColor;
            } else if (type == "HYDROPHOBIC_aliphatic") {
                pointType = "Hydrophobe_Aliphatic";
                color = PointFeature::HydrophobeAliphaticColor;
            } else if (type == "POS_IONIZABLE" || type == "POS_CHARGE") {
                pointType = type == "POS_CHARGE" ? "Charged_Positive" : "Ionizable_Positive";
                color = PointFeature::PositiveColor;
            } else if (type == "NEG_IONIZABLE" || type == "NEG_CHARGE") {
                pointType = type == "NEG_CHARGE" ? "Charged_Negative" : "Ionizable_Negative";
                color = PointFeature::NegativeColor;
            } else if (type == "RING_AROMATIC") {
                // A ring-aromatic point gets the colour, and its type is set to the empty string.
                color = PointFeature::RingAromaticColor;
            } else {
                typed = false;
            }
            if (typed) {
                point->SetType(pointType);
                point->SetColor(color);
            }
        } else {
            UngetToken();
            if (token == tokenEnd)
                return false;
            break;
        }
    }
    // Points read without a partner stay in the query as they are; no vector is built from them.
    if (head == nullptr || tail == nullptr)
        return true;
    Object* feature = nullptr;
    if (type == "HB_DONOR") {
        feature = new DonorFeature(m_query, tail, head);
    } else if (type == "HB_ACCEPTOR") {
        feature = new AcceptorFeature(m_query, tail, head);
    } else if (type == "HB_ACCEPTOR_lipid") {
        feature = new AcceptorFeature(m_query, tail, head);
        tail->SetType("HBAcceptor_Lipid");
        head->SetType("HBAcceptor_Lipid");
    } else if (type == "RING_AROMATIC") {
        feature = new RingAromaticFeature(m_query, tail, head);
    }
    if (feature != nullptr)
        SetName(feature, label);
    return true;
}

// Each word or number in the record relabels the query itself, not the operator that
// ParseQueryBody made for this record.
bool ImportQuendra::ParseShape()
{
    return ParseBlock([this](CPDTokenType type) {
        switch (type) {
        case tokenWord:
        case tokenNumber:
            SetName(m_query, m_tokenizer->GetTokenText());
            return Item::read;
        case tokenOpenParen:
        case tokenCloseParen:
        case tokenOpenBrace:
            return Item::read;
        case keyAttributes:
            return Took(ParseShapeAttr());
        case keyObjects:
            return Took(ParseShapeObjects());
        default:
            return Item::none;
        }
    });
}

bool ImportQuendra::ParseShapeAttr()
{
    return ParseSection([&](CPDTokenType type) {
        switch (type) {
        case tokenSemicolon:
        case keyRoot:
            return Item::read;
        case keyProp: {
            bool ok = true;
            // A PROP here is skipped up to its semicolon, without being read.
            for (CPDTokenType item = GetToken(); item != tokenSemicolon && ok; item = GetToken())
                ok = item != tokenEnd;
            return Took(ok);
        }
        case keyCoord3D:
            return Took(ParseCoord3D());
        case keyCoord2D:
            return Took(ParseCoord2D());
        default:
            return Item::none;
        }
    });
}

// SIMILARITYTOL(tolerance, other) sets the first number on the latest shape read in this section,
// and the second is read and dropped. The extent and grid items are skipped up to their closing
// paren.
bool ImportQuendra::ParseShapeObjects()
{
    ShapeFeature* shape = nullptr;
    return ParseSection([&](CPDTokenType type) {
        switch (type) {
        case tokenSemicolon:
            return Item::read;
        case keyShapeobj:
            return Took(ParseShapeObject(&shape));
        case keySimilaritytol: {
            double tolerance = 0;
            double unused = 0;
            bool ok = Expect(tokenOpenParen) && Expect(tokenNumber);
            tolerance = m_tokenizer->GetTokenNumber();
            ok = ok && Expect(tokenComma) && ReadNumbers(1, &unused);
            // Before any shape of the section it sizes nothing.
            if (ok && shape != nullptr)
                shape->SetSimilarityTolerance(tolerance);
            return Took(ok);
        }
        case keyMinextent:
        case keyMaxextent:
        case keyVolextent:
        case keyGridresolution:
        case keyAddtoradius:
            return Took(SkipToCloseParen());
        default:
            return Item::none;
        }
    });
}

// Without a parenthesised list the shape is still built, with no points. The new shape is written
// through the out parameter so a following SIMILARITYTOL in the section can reach it.
bool ImportQuendra::ParseShapeObject(ShapeFeature** shape)
{
    std::string name;
    if (!ReadName(name))
        return false;
    Point3d::Array points;
    std::vector<float> radii;
    if (GetToken() == tokenOpenParen) {
        if (!ReadShapePoints(points, radii))
            return false;
    } else {
        UngetToken();
    }
    *shape = new ShapeFeature(m_query, points, radii);
    SetName((*shape), name);
    return true;
}

// Collects numbers in groups of four, x y z radius, and ignores commas and parens wherever they
// appear. For example, (100, 200, 300, 150) gives a point at (1, 2, 3) with radius 1.5. The first
// other token ends the list and is put back; only the end of input makes this fail.
bool ImportQuendra::ReadShapePoints(Point3d::Array& points, std::vector<float>& radii)
{
    double group[4];
    int count = 0;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenComma || type == tokenOpenParen || type == tokenCloseParen)
            continue;
        if (type != tokenNumber) {
            // Numbers short of a whole group give no point.
            UngetToken();
            return type != tokenEnd;
        }
        group[count++] = m_tokenizer->GetTokenNumber();
        if (count == 4) {
            points.push_back(Point3d(group[0] * lengthScale, group[1] * lengthScale, group[2] * lengthScale));
            radii.push_back(static_cast<float>(group[3] * lengthScale));
            count = 0;
        }
    }
}

// Finds the first QueryOp flagged as root, in tree order, and looks only at its direct children.
// Under an OR, every descendant that is not a QueryFeature is hidden. Under an EXCLUDE, the direct
// children are hidden, and the descendant named by Present is shown again.
void ImportQuendra::ProcessVisibility()
{
    QueryOp* root = nullptr;
    DescendentIterator operators(m_target, QueryOp::classType, false);
    for (Object* object = operators.GetNext(); object != nullptr && root == nullptr; object = operators.GetNext())
        if (static_cast<QueryOp*>(object)->GetRoot())
            root = static_cast<QueryOp*>(object);
    if (root == nullptr)
        return;
    for (int i = 0; i < root->GetNumChildren(); ++i) {
        auto* child = static_cast<Object*>(root->GetChild(i));
        if (!child->IsA(QueryOp::classType))
            continue;
        auto* op = static_cast<QueryOp*>(child);
        if (op->GetOp() == QueryOp::Or) {
            DescendentIterator below(op, false);
            for (Object* object = below.GetNext(); object != nullptr; object = below.GetNext())
                if (!object->IsA(QueryFeature::classType))
                    object->SetInvisible(true);
        } else if (op->GetOp() == QueryOp::Exclude) {
            for (int j = 0; j < op->GetNumChildren(); ++j)
                static_cast<Object*>(op->GetChild(j))->SetInvisible(true);
            char* present = nullptr;
            if (op->GetProperty("Present", present) && present != nullptr)
                if (Object* shown = op->FindDescendent(std::string(present)))
                    shown->SetVisible(true);
        }
    }
}

// Flattens the first Query among the target's children. Every Molecule under the target is
// deleted, every operator's children are moved up to the query and the operators are deleted, and
// then each hidden QueryFeature is deleted.
void ImportQuendra::ProcessTree()
{
    Object* query = nullptr;
    for (int i = 0; i < m_target->GetNumChildren() && query == nullptr; ++i)
        if (static_cast<Object*>(m_target->GetChild(i))->IsA(Query::classType))
            query = static_cast<Object*>(m_target->GetChild(i));
    if (query == nullptr)
        return;

    // The walk covers the whole target, not only this query, and each pointer is kept with its OID
    // so it can be checked after deletes that may take it along.
    const auto collect = [this](unsigned classType) {
        std::vector<std::pair<Object*, uint32_t>> found;
        DescendentIterator walk(m_target, classType, false);
        for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
            found.emplace_back(object, object->GetOID());
        return found;
    };
    for (const auto& [molecule, oid] : collect(Molecule::classType))
        delete Alive(molecule, oid);
    // Children first moved out, so that no operator is deleted with a deep tree.
    const auto operators = collect(QueryOp::classType);
    for (const auto& [op, oid] : operators) {
        if (Alive(op, oid) == nullptr)
            continue;
        // Always taking child 0 empties the operator even as each move shortens its list of
        // children.
        while (op->GetNumChildren() > 0)
            op->GetChild(0)->SetParent(query);
    }
    // Last moved, first deleted: each leaves from the end of the query's children.
    for (auto entry = operators.rbegin(); entry != operators.rend(); ++entry)
        delete Alive(entry->first, entry->second);
    std::vector<std::pair<Object*, uint32_t>> hidden;
    // Every feature is gathered before any is deleted, and each delete is checked again, because
    // deleting one feature can take others beneath it.
    for (const auto& entry : collect(QueryFeature::classType))
        if (!entry.first->IsVisible())
            hidden.push_back(entry);
    for (const auto& [feature, oid] : hidden)
        delete Alive(feature, oid);
}

} // namespace Orlun_MolecularDataModel
