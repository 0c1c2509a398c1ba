/*
 * Reads a text compound or query description with a CPDTokenizer over a CTextArchiveParser. Its
 * keyword, word, number and punctuation tokens are consumed by recursive-descent Parse methods
 * built on ParseItems, ParseSection and ParseBlock. A COMPOUND record makes one Molecule under the
 * target for each FRAG record, with its atoms and bonds; ATTRIBUTES and FLAT records are only
 * checked for their shape, and each CONF record fills a Conformation of the fragment molecule it
 * names by label. A QUERY record goes to ParseQuery, followed by visibility and tree processing
 * when m_fit is set. Cleanup clears the parse state after every Import, and a failed Import
 * deletes every child it added to the target.
 */
#include "import/formats/ImportQuendra.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "import/formats/CPDTokenizer.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace Orlun_MolecularDataModel {

namespace {

// Lengths in the file are hundredths of an Angstrom.
constexpr double lengthScale = 0.01;

// Maps keyword text to its token type and is built once, on first use. Lookup is exact and
// case-sensitive. "CONSTRAINTS:" is listed too, so a word that came with its colon still opens the
// constraints section.
const std::unordered_map<std::string, ImportQuendra::CPDTokenType>& KeywordTable()
{
    static const std::unordered_map<std::string, ImportQuendra::CPDTokenType> table = {
        {"COMPOUND", ImportQuendra::keyCompound},
        {"ATTRIBUTES", ImportQuendra::keyAttributes},
        {"FRAG", ImportQuendra::keyFrag},
        {"FLAT", ImportQuendra::keyFlat},
        {"CONF", ImportQuendra::keyConf},
        {"ORIGIN", ImportQuendra::keyOrigin},
        {"ROTATION", ImportQuendra::keyRotation},
        {"TOPOLOGY", ImportQuendra::keyTopology},
        {"OBJECTS", ImportQuendra::keyObjects},
        {"CONSTRAINTS", ImportQuendra::keyConstraints},
        {"CONSTRAINTS:", ImportQuendra::keyConstraints},
        {"TRANSLATION", ImportQuendra::keyTranslation},
        {"PROP", ImportQuendra::keyProp},
        {"ATOM", ImportQuendra::keyAtom},
        {"BOND", ImportQuendra::keyBond},
        {"COORD3D", ImportQuendra::keyCoord3D},
        {"COORD2D", ImportQuendra::keyCoord2D},
        {"ELEMENTS", ImportQuendra::keyElements},
        {"MASS", ImportQuendra::keyMass},
        {"CHARGE", ImportQuendra::keyCharge},
        {"STEREO", ImportQuendra::keyStereo},
        {"NOSTEREO", ImportQuendra::keyNostereo},
        {"RELATIVE", ImportQuendra::keyRelative},
        {"HCOUNT", ImportQuendra::keyHcount},
        {"LPCOUNT", ImportQuendra::keyLpcount},
        {"COORDINATION", ImportQuendra::keyCoordination},
        {"VALENCE", ImportQuendra::keyValence},
        {"AROMATIC", ImportQuendra::keyAromatic},
        {"ALIPHATIC", ImportQuendra::keyAliphatic},
        {"BRIDGEHEAD", ImportQuendra::keyBridgehead},
        {"ENDOCYCLIC", ImportQuendra::keyEndocyclic},
        {"EXOCYCLIC", ImportQuendra::keyExocyclic},
        {"SINGLE", ImportQuendra::keySingle},
        {"DOUBLE", ImportQuendra::keyDouble},
        {"TRIPLE", ImportQuendra::keyTriple},
        {"COORDS", ImportQuendra::keyCoords},
        {"PROPS", ImportQuendra::keyProps},
        {"STYLE", ImportQuendra::keyStyle},
        {"BOND_ORIENTATION", ImportQuendra::keyBondOrientation},
        {"LEFT", ImportQuendra::keyLeft},
        {"CENTER", ImportQuendra::keyCenter},
        {"RIGHT", ImportQuendra::keyRight},
        {"ENERGY", ImportQuendra::keyEnergy},
        {"SOURCE", ImportQuendra::keySource},
        {"QUERY", ImportQuendra::keyQuery},
        {"ROOT", ImportQuendra::keyRoot},
        {"FIT", ImportQuendra::keyFit},
        {"INCLUDE", ImportQuendra::keyInclude},
        {"FEATUREHEAD", ImportQuendra::keyFeaturehead},
        {"FEATURETAIL", ImportQuendra::keyFeaturetail},
        {"FEATUREPOINT", ImportQuendra::keyFeaturepoint},
        {"AND", ImportQuendra::keyAnd},
        {"OR", ImportQuendra::keyOr},
        {"EXCLUDE", ImportQuendra::keyExclude},
        {"PRESENT", ImportQuendra::keyPresent},
        {"ABSENT", ImportQuendra::keyAbsent},
        {"MAP", ImportQuendra::keyMap},
        {"VECTOR", ImportQuendra::keyVector},
        {"HEAD", ImportQuendra::keyHead},
        {"TAIL", ImportQuendra::keyTail},
        {"BETWEEN", ImportQuendra::keyBetween},
        {"TORSION", ImportQuendra::keyTorsion},
        {"ANGLE", ImportQuendra::keyAngle},
        {"DISTANCE", ImportQuendra::keyDistance},
        {"PLANE_ANGLE", ImportQuendra::keyPlaneAngle},
        {"POINT", ImportQuendra::keyPoint},
        {"CENTROID", ImportQuendra::keyCentroid},
        {"BLOB", ImportQuendra::keyBlob},
        {"PLANE", ImportQuendra::keyPlane},
        {"HYDROPHOBE", ImportQuendra::keyHydrophobe},
        {"TOLERANCE", ImportQuendra::keyTolerance},
        {"WEIGHT", ImportQuendra::keyWeight},
        {"MINIMUM_FIT", ImportQuendra::keyMinimumFit},
        {"INTERCEPT", ImportQuendra::keyIntercept},
        {"NORMAL", ImportQuendra::keyNormal},
        {"LEAST_SQ_PLANE", ImportQuendra::keyLeastSqPlane},
        {"EXCLUDED_VOLUME", ImportQuendra::keyExcludedVolume},
        {"HBACCEPTOR", ImportQuendra::keyHbacceptor},
        {"HBDONOR", ImportQuendra::keyHbdonor},
        {"NEGATIVE", ImportQuendra::keyNegative},
        {"POSITIVE", ImportQuendra::keyPositive},
        {"SHAPE", ImportQuendra::keyShape},
        {"SHAPEOBJ", ImportQuendra::keyShapeobj},
        {"MINEXTENT", ImportQuendra::keyMinextent},
        {"MAXEXTENT", ImportQuendra::keyMaxextent},
        {"VOLEXTENT", ImportQuendra::keyVolextent},
        {"SIMILARITYTOL", ImportQuendra::keySimilaritytol},
        {"GRIDRESOLUTION", ImportQuendra::keyGridresolution},
        {"ADDTORADIUS", ImportQuendra::keyAddtoradius},
        {"SHAPEFIT", ImportQuendra::keyShapefit},
    };
    return table;
}

} // namespace

ImportQuendra::ImportQuendra() = default;

// Copies only the Importer part. The parse state, which holds unique_ptr members, is not copied
// and starts as in a new importer; Cleanup clears it after each Import anyway.
ImportQuendra::ImportQuendra(const ImportQuendra& other) : Importer(other) {}

ImportQuendra::~ImportQuendra() = default;

// Any text not in the table, including lower-case spellings, gives tokenNotKeyword.
ImportQuendra::CPDTokenType ImportQuendra::FindKeyword(const std::string& text)
{
    const auto& table = KeywordTable();
    const auto found = table.find(text);
    return found != table.end() ? found->second : tokenNotKeyword;
}

bool ImportQuendra::Test(CArchive& ar)
{
    CTextArchiveParser parser(ar);
    std::string line;
    try {
        if (!parser.ReadString(line, 1024))
            return false;
    } catch (const CException&) {
        return false;
    }
    // Only the first four characters of headerText are compared with the first line, so any line
    // that starts with them passes. An empty input or a read error gives false.
    return line.compare(0, 4, headerText, 4) == 0;
}

bool ImportQuendra::Import(CArchive& ar, Object* target)
{
    if (target == nullptr)
        return false;
    // Children from this index on are the ones this read added. A failed read deletes them from
    // the last one back, relying on each deletion taking the child out of target, and leaves the
    // earlier children alone.
    const int firstNew = target->GetNumChildren();
    m_target = target;
    m_molecule = nullptr;
    m_conformation = nullptr;
    m_fragmentCount = 0;
    // The tokenizer is built on this reader, so the reader is made first; Cleanup drops the
    // tokenizer before the reader.
    m_reader = std::make_unique<CTextArchiveParser>(ar);
    m_tokenizer = std::make_unique<CPDTokenizer>(*m_reader);

    bool ok = false;
    try {
        // The first token picks the record kind; anything else fails with the line it was found
        // on.
        const CPDTokenType first = GetToken();
        if (first == keyCompound) {
            ok = ParseCompound();
        } else if (first == keyQuery) {
            ok = ParseQuery();
            if (ok && m_fit) {
                ProcessVisibility();
                ProcessTree();
            }
        } else {
            SetErrorMessage(NumberText::Format("No COMPOUND or QUERY record in line #%d",
                                               m_tokenizer->GetLineNumber()));
        }
    } catch (const CException& e) {
        // Errors thrown while reading become the message and fail the read, so they get the same
        // rollback as a parse failure.
        SetErrorMessage(e.GetMessage());
        ok = false;
    }

    if (ok) {
        // Each record named itself in the message in case it failed.
        SetErrorMessage("");
        // m_molecule is then the molecule of the only fragment. It takes the bare compound name in
        // place of "compound-fragment".
        if (m_fragmentCount == 1 && m_molecule != nullptr)
            m_molecule->SetLabel(m_compoundName);
        PostProcess(target);
    } else {
        // A failed read keeps nothing.
        while (target->GetNumChildren() > firstNew)
            delete target->GetChild(target->GetNumChildren() - 1);
    }
    // State is cleared after success and failure alike, so the next Import starts from nothing.
    Cleanup();
    return ok;
}

void ImportQuendra::Cleanup()
{
    m_objectMap.clear();
    m_names.clear();
    m_fragmentIds.clear();
    m_tokenizer.reset();
    m_reader.reset();
    m_target = nullptr;
    m_molecule = nullptr;
    m_conformation = nullptr;
    m_query = nullptr;
    m_queryOp = nullptr;
    m_currentObject = nullptr;
    m_constraintFeature = nullptr;
    m_locationFeature = nullptr;
    m_lastPoint = Point3d();
    m_compoundName.clear();
    m_fragmentCount = 0;
    m_fit = false;
}

ImportQuendra::CPDTokenType ImportQuendra::GetToken()
{
    return m_tokenizer->GetToken();
}

void ImportQuendra::UngetToken()
{
    m_tokenizer->UngetToken();
}

// Names may be words or numbers, so a compound or fragment called 12 is accepted.
bool ImportQuendra::ReadName(std::string& name)
{
    const CPDTokenType type = GetToken();
    if (type != tokenWord && type != tokenNumber)
        return false;
    name = m_tokenizer->GetTokenText();
    return true;
}

bool ImportQuendra::ReadText(CPDTokenType type, std::string& text)
{
    if (!Expect(type))
        return false;
    text = m_tokenizer->GetTokenText();
    return true;
}

bool ImportQuendra::TokenNumber(double& value) const
{
    return CPDTokenizer::ToNumber(m_tokenizer->GetTokenText(), value);
}

// The caller has already taken the "(". The numbers stand without commas, and the ")" must follow
// the last one, as in COORD3D (150 -20 0).
bool ImportQuendra::ReadNumbers(int count, double* values)
{
    for (int i = 0; i < count; ++i) {
        if (GetToken() != tokenNumber)
            return false;
        values[i] = m_tokenizer->GetTokenNumber();
    }
    return Expect(tokenCloseParen);
}

// Parentheses are not counted: the first ")" ends the skip. Returns false when the data end first.
bool ImportQuendra::SkipToCloseParen()
{
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenCloseParen)
            return true;
        if (type == tokenEnd)
            return false;
    }
}

// Each token goes to item. On read the loop goes on; on failed it stops with false. On none the
// token is handed back to the caller and the list ends, which counts as success unless that token
// was the end of data.
bool ImportQuendra::ParseItems(const std::function<Item(CPDTokenType)>& item)
{
    for (;;) {
        const CPDTokenType type = GetToken();
        const Item result = item(type);
        if (result == Item::failed)
            return false;
        if (result == Item::none) {
            UngetToken();
            return type != tokenEnd;
        }
    }
}

// A section is its keyword, then a colon, then items until one that item does not take; the
// keyword itself has already been read.
bool ImportQuendra::ParseSection(const std::function<Item(CPDTokenType)>& item)
{
    return Expect(tokenColon) && ParseItems(item);
}

// A block runs from after its "{" up to its "}". Every token in between must start an item that
// reads, so a token item() does not know (none) fails the whole block, unlike in a section.
bool ImportQuendra::ParseBlock(const std::function<Item(CPDTokenType)>& item)
{
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenCloseBrace)
            return true;
        if (item(type) != Item::read)
            return false;
    }
}

// Compound records.

bool ImportQuendra::ParseCompound()
{
    // The compound name prefixes every fragment label as "name-fragment", and ParseConf finds its
    // molecule by that label.
    if (!ReadName(m_compoundName)) {
        SetErrorMessage(NumberText::Format("Could not get Compound record in line #%d", m_tokenizer->GetLineNumber()));
        return false;
    }
    if (!Expect(tokenOpenBrace) || !ParseCpdBody()) {
        SetErrorMessage("Could not get Compound record.");
        return false;
    }
    return true;
}

bool ImportQuendra::ParseCpdBody()
{
    // Only ATTRIBUTES, FRAG, FLAT and CONF records may appear in a compound; any other token
    // before the "}" fails it.
    return ParseBlock([this](CPDTokenType type) {
        bool ok = false;
        switch (type) {
        case keyAttributes:
            ok = ParseMainAttr();
            SetErrorMessage("Could not parse main attributes.");
            break;
        case keyFrag:
            ok = ParseFrag();
            SetErrorMessage("Could not parse fragment record.");
            break;
        case keyFlat:
            ok = ParseFlat();
            SetErrorMessage("Could not parse flat record.");
            break;
        case keyConf:
            ok = ParseConf();
            SetErrorMessage("Could not parse conformation record.");
            break;
        default:
            return Item::none;
        }
        return Took(ok);
    });
}

// Reads numbers separated by commas, without parentheses: ParseNumList(3) reads "1.5, 0, -2" and
// stops before whatever follows.
bool ImportQuendra::ParseNumList(int count, double* values)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !Expect(tokenComma))
            return false;
        if (GetToken() != tokenNumber)
            return false;
        values[i] = m_tokenizer->GetTokenNumber();
    }
    return true;
}

// ORIGIN (x, y, z); is checked and its numbers dropped. Fragment attributes read TRANSLATION the
// same way.
bool ImportQuendra::ParseAttrOrigin()
{
    double values[3];
    return Expect(tokenOpenParen) && ParseNumList(3, values) && Expect(tokenCloseParen) && Expect(tokenSemicolon);
}

// ROTATION takes nine comma-separated numbers, which are checked but not kept.
bool ImportQuendra::ParseAttrRotation()
{
    double values[9];
    return Expect(tokenOpenParen) && ParseNumList(9, values) && Expect(tokenCloseParen) && Expect(tokenSemicolon);
}

bool ImportQuendra::ParseMainAttr()
{
    return ParseSection([this](CPDTokenType type) {
        if (type == keyOrigin)
            return Took(ParseAttrOrigin());
        if (type == keyRotation)
            return Took(ParseAttrRotation());
        return Item::none;
    });
}

bool ImportQuendra::ParseFrag()
{
    // The molecule is made under target before the name is read, so a failed fragment is left for
    // Import's rollback. m_molecule stays the latest fragment's molecule.
    m_molecule = new Molecule(m_target);
    ++m_fragmentCount;
    std::string name;
    if (!ReadName(name))
        return false;
    m_molecule->SetLabel(m_compoundName + "-" + name);
    // Atom names are local to a fragment: bonds can only join atoms listed in the same FRAG
    // record.
    m_objectMap.clear();
    return Expect(tokenOpenBrace) && ParseFragBody();
}

bool ImportQuendra::ParseFragBody()
{
    return ParseBlock([this](CPDTokenType type) {
        switch (type) {
        case keyAttributes:
            return Took(ParseFragAttr());
        case keyTopology:
            return Took(ParseFragTopo());
        case keyObjects:
        case keyConstraints:
            // OBJECTS and CONSTRAINTS sections are read over, not kept.
            return Took(ParseFragIgnoreRest());
        default:
            return Item::none;
        }
    });
}

bool ImportQuendra::ParseFragIgnoreRest()
{
    // Tokens are dropped until a "}" or the next fragment section keyword, which is handed back so
    // ParseFragBody sees it. Data that end first fail the section.
    if (!Expect(tokenColon))
        return false;
    for (;;) {
        switch (GetToken()) {
        case tokenEnd:
            return false;
        case tokenCloseBrace:
        case keyAttributes:
        case keyTopology:
        case keyObjects:
        case keyConstraints:
            UngetToken();
            return true;
        default:
            break;
        }
    }
}

bool ImportQuendra::ParseFragAttrProp()
{
    // PROP (word "text"); is checked and dropped.
    return Expect(tokenOpenParen) && Expect(tokenWord) && Expect(tokenQuoted) && Expect(tokenCloseParen) &&
           Expect(tokenSemicolon);
}

bool ImportQuendra::ParseFragAttr()
{
    return ParseSection([this](CPDTokenType type) {
        if (type == keyOrigin || type == keyTranslation)
            return Took(ParseAttrOrigin());
        if (type == keyRotation)
            return Took(ParseAttrRotation());
        if (type == keyProp)
            return Took(ParseFragAttrProp());
        return Item::none;
    });
}

bool ImportQuendra::ParseFragTopo()
{
    return ParseSection([this](CPDTokenType type) {
        if (type == keyAtom)
            return Took(ParseFragAtom());
        if (type == keyBond)
            return Took(ParseFragBond(false));
        return Item::none;
    });
}

bool ImportQuendra::ParseFragPropIgnore()
{
    // A keyword may carry a parenthesized value or stand alone as a flag. Without a "(", the token
    // just read is handed back.
    if (GetToken() == tokenOpenParen)
        return SkipToCloseParen();
    UngetToken();
    return true;
}

// Only the first number is kept, cut toward zero, so (-1.7 0) gives -1. Later numbers are only
// checked, and an empty () fails.
bool ImportQuendra::ParseTopoCharge(double& charge)
{
    if (!Expect(tokenOpenParen))
        return false;
    bool first = true;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenCloseParen)
            return !first;
        if (type != tokenNumber)
            return false;
        if (first) {
            charge = std::trunc(m_tokenizer->GetTokenNumber());
            // A charge is an int: anything beyond fails the record.
            if (charge < INT_MIN || charge > INT_MAX)
                return false;
        }
        first = false;
    }
}

bool ImportQuendra::ParseTopoCount(std::string& text)
{
    if (!Expect(tokenOpenParen))
        return false;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenCloseParen)
            return true;
        if (type != tokenNumber)
            return false;
        // Each number is written rounded, with no decimals and a trailing space, so (1 2.6) adds
        // "1 3 ". A second keyword of the same kind appends to the same text.
        text += NumberText::Format("%.0f ", m_tokenizer->GetTokenNumber());
    }
}

bool ImportQuendra::ParseCoord3D()
{
    double xyz[3];
    if (!Expect(tokenOpenParen) || !ReadNumbers(3, xyz))
        return false;
    // COORD3D (150 -20 0) becomes (1.5, -0.2, 0). The point waits in m_lastPoint for the atom
    // being read.
    m_lastPoint = Point3d(xyz[0] * lengthScale, xyz[1] * lengthScale, xyz[2] * lengthScale);
    return true;
}

bool ImportQuendra::ParseCoord2D()
{
    double xy[2];
    // 2D coordinates are checked and dropped.
    return Expect(tokenOpenParen) && ReadNumbers(2, xy);
}

// An atom record is its name followed by keywords up to ";". Values are gathered first and the
// atom is made only once the whole record has read, so a failed record adds no atom.
bool ImportQuendra::ParseFragAtom()
{
    std::string name;
    if (!ReadText(tokenWord, name))
        return false;
    std::string symbol;
    std::string elementList;
    int symbolCount = 0;
    // -1000 marks that no CHARGE was read; only a charge above it is set on the atom.
    double charge = -1000;
    bool hasPosition = false;
    std::string hCount;
    std::string lpCount;
    std::vector<const char*> flags;
    for (;;) {
        const CPDTokenType type = GetToken();
        bool ok = true;
        switch (type) {
        case tokenSemicolon:
            break;
        case keyCoord3D:
            ok = ParseCoord3D();
            hasPosition = true;
            break;
        case keyElements:
            if (!Expect(tokenOpenParen))
                return false;
            for (CPDTokenType item = GetToken(); item != tokenCloseParen; item = GetToken()) {
                if (item != tokenWord)
                    return false;
                // The first element word becomes the atom's symbol and every word goes into the
                // list. ELEMENTS (C N) gives a C atom with the list "C N "; an empty list leaves
                // the symbol empty.
                if (symbolCount++ == 0)
                    symbol = m_tokenizer->GetTokenText();
                elementList += m_tokenizer->GetTokenText() + " ";
            }
            break;
        case keyMass: {
            double mass;
            ok = Expect(tokenOpenParen) && ReadNumbers(1, &mass);
            break;
        }
        case keyCharge:
            ok = ParseTopoCharge(charge);
            break;
        case keyHcount:
            ok = ParseTopoCount(hCount);
            break;
        case keyLpcount:
            ok = ParseTopoCount(lpCount);
            break;
        case keyAromatic:
            flags.push_back("Aromatic");
            break;
        case keyAliphatic:
            flags.push_back("Aliphatic");
            break;
        case keyNegative:
            flags.push_back("Negative");
            break;
        case keyPositive:
            flags.push_back("Positive");
            break;
        case keyStereo:
        case keyNostereo:
        case keyRelative:
            break;
        case keyProp:
        case keyCoord2D:
        case keyCoordination:
        case keyValence:
        case keyBridgehead:
        case keyEndocyclic:
        case keyExocyclic:
            ok = ParseFragPropIgnore();
            break;
        default:
            // Any other token, including the end of data, fails the record.
            return false;
        }
        if (!ok)
            return false;
        if (type == tokenSemicolon)
            break;
    }

    // Compound atoms go into the open fragment's molecule; otherwise the atom goes under
    // m_queryOp.
    Object* parent = m_molecule != nullptr ? static_cast<Object*>(m_molecule) : static_cast<Object*>(m_queryOp);
    auto* atom = new Atom3d(parent, symbol.c_str());
    // Only query records look objects up by label.
    if (m_query != nullptr)
        SetName(atom, name);
    else
        atom->SetLabel(name);
    if (charge > -1000)
        atom->SetFormalCharge(static_cast<int>(charge), 1);
    if (hasPosition)
        atom->SetXYZ(m_lastPoint);
    for (const char* flag : flags)
        atom->SetProperty(flag, 1, 0);
    if (!hCount.empty())
        atom->SetProperty("HCount", hCount.c_str(), 0);
    if (!lpCount.empty())
        atom->SetProperty("LPCount", lpCount.c_str(), 0);
    // A later atom with the same name replaces the earlier one in the map, so bonds read after it
    // join the later atom.
    m_objectMap[name] = atom;
    m_currentObject = atom;
    // Two or more element words make the atom an OR query over the whole list.
    if (symbolCount > 1) {
        auto* query = new QueryAtom(atom, QueryOp::Or);
        query->SetList(elementList);
    }
    return true;
}

// A bond record is its name, then the two atom names in parentheses (comma-separated except in
// query form), then type words up to ";". Other keywords are read over together with their values.
bool ImportQuendra::ParseFragBond(bool queryForm)
{
    std::string name;
    std::string first;
    std::string second;
    if (!ReadText(tokenWord, name))
        return false;
    if (!Expect(tokenOpenParen) || !ReadText(tokenWord, first))
        return false;
    if (!queryForm && !Expect(tokenComma))
        return false;
    if (!ReadText(tokenWord, second))
        return false;
    if (!Expect(tokenCloseParen))
        return false;
    // The type words in order: a plain bond takes the last one, a query bond
    // (several words, or any type) keeps them as its list.
    std::vector<std::string> typeWords;
    std::vector<Bond::BondType> wordTypes;
    bool anyType = false;
    for (;;) {
        const CPDTokenType type = GetToken();
        if (type == tokenSemicolon)
            break;
        if (type == tokenEnd)
            return false;
        // ANY counts as a type word only in query form, and it is drawn single.
        const bool any = queryForm && type == tokenWord && m_tokenizer->GetTokenText() == "ANY";
        if (type == keySingle || type == keyAromatic || type == keyDouble || type == keyTriple || any) {
            typeWords.push_back(m_tokenizer->GetTokenText());
            wordTypes.push_back(type == keyAromatic ? Bond::Aromatic
                                : type == keyDouble ? Bond::Double
                                : type == keyTriple ? Bond::Triple
                                                    : Bond::Single);
            anyType = anyType || any;
        } else if (!ParseFragPropIgnore()) {
            return false;
        }
    }
    const auto a = m_objectMap.find(first);
    const auto b = m_objectMap.find(second);
    // Both names must be in the map and name different objects; otherwise the record fails.
    if (a == m_objectMap.end() || b == m_objectMap.end() || a->second == b->second)
        return false;
    // A name may stand for a point that replaced its atom: no bond to it.
    if (!a->second->IsA(Bondable::classType) || !b->second->IsA(Bondable::classType))
        return false;
    const bool query = queryForm && (typeWords.size() > 1 || anyType);
    // A plain bond takes the last type word, or single when there is none: SINGLE DOUBLE outside
    // query form makes a double bond.
    Bond::BondType bondType = wordTypes.empty() ? Bond::Single : wordTypes.back();
    size_t listStart = 0;
    if (query) {
        // The writer puts the type a query bond is drawn with in front of its
        // list when the list names it; any other list is drawn single, as the
        // molecule readers make query bonds.
        const bool typeInFront =
            std::find(typeWords.begin() + 1, typeWords.end(), typeWords.front()) != typeWords.end();
        // DOUBLE SINGLE DOUBLE repeats its first word, so the bond is double with the list "SINGLE
        // DOUBLE ". SINGLE DOUBLE does not, so that bond is single with the list "SINGLE DOUBLE ".
        // ANY alone gives a single bond with the list "ANY ".
        bondType = typeInFront ? wordTypes.front() : Bond::Single;
        listStart = typeInFront ? 1 : 0;
    }
    Bond* bond = static_cast<Bondable*>(a->second)->MakeBond(static_cast<Bondable*>(b->second), bondType);
    if (bond == nullptr)
        return false;
    bond->SetLabel(name);
    if (query) {
        std::string list;
        for (size_t i = listStart; i < typeWords.size(); ++i)
            list += typeWords[i] + " ";
        (new QueryBond(bond))->SetList(list);
    }
    return true;
}

bool ImportQuendra::ParseFlat()
{
    // FLAT name (word) {: the flat record is checked for its shape only, and nothing in it is
    // kept.
    if (!Expect(tokenWord) || !Expect(tokenOpenParen) || !Expect(tokenWord) || !Expect(tokenCloseParen) ||
        !Expect(tokenOpenBrace))
        return false;
    return ParseBlock([this](CPDTokenType type) {
        if (type == keyCoords)
            return Took(ParseFlatCoords());
        if (type == keyProps)
            return Took(ParseFlatProps());
        return Item::none;
    });
}

bool ImportQuendra::ParseFlatCoords()
{
    return ParseSection([this](CPDTokenType type) {
        if (type != tokenNumber)
            return Item::none;
        // Each coordinate pair is "x, y;". Its first number is the token that chose the item.
        return Took(Expect(tokenComma) && Expect(tokenNumber) && Expect(tokenSemicolon));
    });
}

bool ImportQuendra::ParseFlatProps()
{
    return ParseSection([this](CPDTokenType type) {
        if (type == keyProp) {
            // PROP (word BOND_ORIENTATION LEFT|CENTER|RIGHT); a missing token stops the check
            // early.
            bool ok = Expect(tokenOpenParen) && Expect(tokenWord) && Expect(keyBondOrientation);
            const CPDTokenType side = ok ? GetToken() : tokenEnd;
            ok = ok && (side == keyLeft || side == keyCenter || side == keyRight) && Expect(tokenCloseParen) &&
                 Expect(tokenSemicolon);
            return Took(ok);
        }
        if (type == keyStyle)
            return Took(Expect(tokenOpenParen) && Expect(tokenWord) && Expect(tokenComma) && Expect(tokenWord) &&
                        Expect(tokenCloseParen) && Expect(tokenSemicolon));
        return Item::none;
    });
}

bool ImportQuendra::ParseConf()
{
    std::string name;
    std::string fragment;
    if (!ReadText(tokenWord, name))
        return false;
    if (!Expect(tokenOpenParen) || !ReadText(tokenWord, fragment))
        return false;
    if (!Expect(tokenCloseParen) || !Expect(tokenOpenBrace))
        return false;
    // The fragment's molecule is the first direct child of target with the label
    // "compound-fragment", so its FRAG record must come before this CONF.
    const std::string moleculeLabel = m_compoundName + "-" + fragment;
    Object* molecule = nullptr;
    for (int i = 0; i < m_target->GetNumChildren() && molecule == nullptr; ++i) {
        auto* child = static_cast<Object*>(m_target->GetChild(i));
        if (child->GetLabel() == moleculeLabel)
            molecule = child;
    }
    if (molecule == nullptr)
        return false;
    // The conformation is made under that molecule before its block is read, and it takes the CONF
    // name as its label.
    m_conformation = new Conformation(molecule);
    m_conformation->SetLabel(name);
    const bool read = ParseBlock([this](CPDTokenType type) {
        if (type == keyAttributes)
            return Took(ParseConfAttr());
        if (type == keyCoords)
            return Took(ParseConfCoords());
        return Item::none;
    });
    if (!read)
        return false;
    // The first CONF of a fragment becomes that molecule's own coordinates and is then deleted;
    // later ones stay as labelled conformations.
    if (FirstFragId(fragment)) {
        m_conformation->ApplyConformationToReference();
        delete m_conformation;
    }
    m_conformation = nullptr;
    return true;
}

bool ImportQuendra::FirstFragId(const std::string& fragment)
{
    // True only the first time a fragment name is seen during this read; Cleanup empties the set.
    return m_fragmentIds.insert(fragment).second;
}

bool ImportQuendra::ParseConfAttr()
{
    return ParseSection([this](CPDTokenType type) {
        if (type == keyProp)
            return Took(Expect(tokenOpenParen) && Expect(keySource) && Expect(tokenQuoted) &&
                        Expect(tokenCloseParen) && Expect(tokenSemicolon));
        if (type == keyEnergy) {
            bool ok = Expect(tokenOpenParen) && Expect(tokenNumber);
            // ENERGY is kept as the float property "Confirm Energy"; the SOURCE text is checked
            // and dropped.
            if (ok)
                m_conformation->SetProperty("Confirm Energy", static_cast<float>(m_tokenizer->GetTokenNumber()), 2);
            return Took(ok && Expect(tokenCloseParen) && Expect(tokenSemicolon));
        }
        return Item::none;
    });
}

bool ImportQuendra::ParseConfCoords()
{
    // Positions go to the conformation's atoms in order, one "x, y, z;" each: 250, 0, -100 sets
    // (2.5, 0, -1.0). Fewer positions than atoms set only the first ones.
    const int atoms = m_conformation->GetNumAtoms();
    int index = 0;
    return ParseSection([this, atoms, &index](CPDTokenType type) {
        if (type != tokenNumber)
            return Item::none;
        double xyz[3];
        xyz[0] = m_tokenizer->GetTokenNumber();
        for (int i = 1; i < 3; ++i) {
            if (!Expect(tokenComma) || !Expect(tokenNumber))
                return Item::failed;
            xyz[i] = m_tokenizer->GetTokenNumber();
        }
        // More positions than the fragment has atoms: the record is damaged.
        if (!Expect(tokenSemicolon) || index >= atoms)
            return Item::failed;
        m_conformation->SetXYZ(index++, Point3d(xyz[0] * lengthScale, xyz[1] * lengthScale, xyz[2] * lengthScale));
        return Item::read;
    });
}

} // namespace Orlun_MolecularDataModel
