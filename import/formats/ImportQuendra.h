#pragma once
// The handler of pharmacophore compound files ("cpd"): a text file with one
// top-level record, a COMPOUND (molecule fragments with atoms, bonds, flat
// drawings and conformations) or a QUERY (a pharmacophore hypothesis of query
// operators, features, constraints, spheres and shapes). The same class reads
// both and writes compounds; ImportQuendraChm writes queries.
//
// Lengths in the file are hundredths of an Angstrom, BETWEEN angles radians.
// A failed read keeps nothing: what it built is removed and the message names
// the line. A query holding a FIT record is flattened after the read: its
// features go directly under the query, operators and molecules go.

#include "core/Point3d.h"
#include "import/formats/Importer.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

class Conformation;
class CPDTokenizer;
class CTextArchiveParser;
class Geometric;
class LocationFeature;
class Molecule;
class PointFeature;
class Query;
class QueryOp;
class ShapeFeature;

class ImportQuendra : public Importer {
public:
    enum CPDTokenType : int {
        tokenEnd = 0,
        tokenNotKeyword = 1,
        tokenWord = 2,
        tokenNumber = 3,
        tokenQuoted = 4,
        tokenComma = 5,
        tokenColon = 6,
        tokenSemicolon = 7,
        tokenOpenBrace = 8,
        tokenCloseBrace = 9,
        tokenOpenParen = 10,
        tokenCloseParen = 11,
        keyCompound = 12,
        keyAttributes = 13,
        keyFrag = 14,
        keyFlat = 15,
        keyConf = 16,
        keyOrigin = 17,
        keyRotation = 18,
        keyTopology = 19,
        keyObjects = 20,
        keyConstraints = 21,
        keyTranslation = 22,
        keyProp = 23,
        keyAtom = 24,
        keyBond = 25,
        keyCoord3D = 26,
        keyCoord2D = 27,
        keyElements = 28,
        keyMass = 29,
        keyCharge = 30,
        keyStereo = 31,
        keyNostereo = 32,
        keyRelative = 33,
        keyHcount = 34,
        keyLpcount = 35,
        keyCoordination = 36,
        keyValence = 37,
        keyAromatic = 38,
        keyAliphatic = 39,
        keyBridgehead = 40,
        keyEndocyclic = 41,
        keyExocyclic = 42,
        keySingle = 43,
        keyDouble = 44,
        keyTriple = 45,
        keyCoords = 46,
        keyProps = 47,
        keyStyle = 48,
        keyBondOrientation = 49,
        keyLeft = 50,
        keyCenter = 51,
        keyRight = 52,
        keyEnergy = 53,
        keySource = 54,
        keyQuery = 55,
        keyRoot = 56,
        keyFit = 57,
        keyInclude = 58,
        keyFeaturehead = 59,
        keyFeaturetail = 60,
        keyFeaturepoint = 61,
        keyAnd = 62,
        keyOr = 63,
        keyExclude = 64,
        keyPresent = 65,
        keyAbsent = 66,
        keyMap = 67,
        keyVector = 68,
        keyHead = 69,
        keyTail = 70,
        keyBetween = 71,
        keyTorsion = 72,
        keyAngle = 73,
        keyDistance = 74,
        keyPlaneAngle = 75,
        keyPoint = 76,
        keyCentroid = 77,
        keyBlob = 78,
        keyPlane = 79,
        keyHydrophobe = 80,
        keyTolerance = 81,
        keyWeight = 82,
        keyMinimumFit = 83,
        keyIntercept = 84,
        keyNormal = 85,
        keyLeastSqPlane = 86,
        keyExcludedVolume = 87,
        keyHbacceptor = 88,
        keyHbdonor = 89,
        keyNegative = 90,
        keyPositive = 91,
        keyShape = 92,
        keyShapeobj = 93,
        keyMinextent = 94,
        keyMaxextent = 95,
        keyVolextent = 96,
        keySimilaritytol = 97,
        keyGridresolution = 98,
        keyAddtoradius = 99,
        keyShapefit = 100,
    };

    // The first line of every file; the content tests compare its first four
    // characters.
    static constexpr const char* headerText = "!Zelmar CHM format,";

    ImportQuendra();
    // Copies the message only; the reader state starts empty.
    ImportQuendra(const ImportQuendra& other);
    ~ImportQuendra() override;

    Importer* Copy() const override { return new ImportQuendra(*this); }
    bool IsFileType(const std::string& type) const override { return type == "cpd"; }
    std::string GetFileType() const override { return "cpd"; }
    std::string GetFilterString() const override { return "Quendra Files (*.cpd) |*.cpd|"; }
    bool IsExporter() const override { return true; }
    // The first line begins with the header text.
    bool Test(CArchive& ar) override;
    // One COMPOUND or QUERY record under target, then the post-processing.
    bool Import(CArchive& ar, Object* target) override;
    // The header, then the molecules under root as a compound.
    bool Export(CArchive& ar, Object* root) override;

    // The keyword's token type, or tokenNotKeyword (exact, case-sensitive).
    static CPDTokenType FindKeyword(const std::string& text);

    // The header's clock: seconds since the epoch, read once per header.
    // Tests set a fixed one; null restores the system clock.
    static void SetClock(long long (*clock)());

protected:
    // The header lines: the header text with the local time (C-locale day and
    // month names) and the version.
    void ExportHeader(CArchive& ar);
    // The writer of queries: the first Query child of object, or a structure
    // query of its first molecule. False, with a message, when there is
    // nothing to write.
    bool ExportQuery(CArchive& ar, Object* object);
    // Whether object has a Query or a Molecule child to write as a query.
    static bool HasQueryContent(const Object* object);
    static constexpr const char* noQueryMessage = "There is no query or molecule to save.";

private:
    class Writer;
    friend class Writer;

    CPDTokenType GetToken();
    void UngetToken();
    bool Expect(CPDTokenType type) { return GetToken() == type; }
    // A word or a number, into name.
    bool ReadName(std::string& name);
    // The next token, which must be of type, into text.
    bool ReadText(CPDTokenType type, std::string& text);
    // count numbers (no commas) and the closing ")"; the "(" is read before.
    bool ReadNumbers(int count, double* values);
    // Tokens up to and with the next ")".
    bool SkipToCloseParen();
    // What an item of a section made of the token that starts it.
    enum class Item { read, failed, none };
    static Item Took(bool ok) { return ok ? Item::read : Item::failed; }
    // The items of a section, each read by item from its first token, up to a
    // token that starts none: it is put back, and the section is complete
    // unless the file ended there.
    bool ParseItems(const std::function<Item(CPDTokenType)>& item);
    // A section's ":", then its items.
    bool ParseSection(const std::function<Item(CPDTokenType)>& item);
    // The items of a block up to its "}", each read by item from its first
    // token; a token that starts none fails the block.
    bool ParseBlock(const std::function<Item(CPDTokenType)>& item);
    // The token's text as a decimal number; false for any other token.
    bool TokenNumber(double& value) const;

    // Compound records.
    bool ParseCompound();
    bool ParseCpdBody();
    bool ParseMainAttr();
    bool ParseAttrOrigin();
    bool ParseAttrRotation();
    bool ParseNumList(int count, double* values);
    bool ParseFrag();
    bool ParseFragBody();
    bool ParseFragAttr();
    bool ParseFragAttrProp();
    bool ParseFragTopo();
    bool ParseFragIgnoreRest();
    bool ParseFragAtom();
    bool ParseFragBond(bool queryForm);
    bool ParseFragPropIgnore();
    bool ParseTopoCharge(double& charge);
    bool ParseTopoCount(std::string& text);
    bool ParseCoord3D();
    bool ParseCoord2D();
    bool ParseFlat();
    bool ParseFlatCoords();
    bool ParseFlatProps();
    bool ParseConf();
    bool ParseConfAttr();
    bool ParseConfCoords();
    bool FirstFragId(const std::string& fragment);

    // Query records.
    bool ParseQuery();
    bool ParseQueryBody();
    // Reads the next tokens, which must be these words.
    bool SkipWords(std::initializer_list<std::string_view> words);
    bool ParseQueryOp();
    bool ParseQueryAttr();
    bool ParseWeight();
    bool ParseQueryTopology();
    bool ParseQueryObjects();
    bool ParseObjProp();
    bool ParseObjMap();
    bool ParseObjVector();
    bool ParseObjPlane();
    bool ParseObjCollection(bool centroid);
    bool ParseQueryConstraints();
    bool ParseConstrCoord3D();
    bool ParseConstrMap(int& counter);
    bool ParseConstrGeometry(CPDTokenType type);
    bool ParseConstrBetween();
    bool ParseExcludedVolume();
    bool ParseBlob();
    bool ParseQueryInclude();
    bool ParseIncludeAttr();
    bool ParseIncludeObjects(const std::string& type, const std::string& label);
    PointFeature* ParseIncludeFeature(const std::string& label, const std::string& pointType);
    bool ParseShape();
    bool ParseShapeAttr();
    bool ParseShapeObjects();
    bool ParseShapeObject(ShapeFeature** shape);
    bool ReadShapePoints(Point3d::Array& points, std::vector<float>& radii);
    void ProcessVisibility();
    void ProcessTree();

    // The point that takes an atom's place (same position and label) under
    // parent; the atom is deleted and every reference the reader keeps to it,
    // or to what went with it, follows the point or is dropped.
    PointFeature* ReplaceByPoint(Object* atom, Object* parent);
    // Drops the reader's references to objects no longer under the target.
    void ForgetDeleted();
    // Labels an object and notes it under that label.
    void SetName(Object* object, const std::string& name);
    // The first object in tree order under the target labelled label, of the
    // class: through the noted labels when one object of the class answers,
    // else by a walk of the tree.
    Object* FindByLabel(const std::string& label, unsigned classType) const;
    // Resets everything one import used.
    void Cleanup();

    std::unique_ptr<CTextArchiveParser> m_reader;
    std::unique_ptr<CPDTokenizer> m_tokenizer;
    Object* m_target = nullptr;
    Molecule* m_molecule = nullptr;
    Conformation* m_conformation = nullptr;
    Query* m_query = nullptr;
    QueryOp* m_queryOp = nullptr;
    Point3d m_lastPoint;
    Object* m_currentObject = nullptr;
    Object* m_constraintFeature = nullptr;
    LocationFeature* m_locationFeature = nullptr;
    std::string m_compoundName;
    int m_fragmentCount = 0;
    bool m_fit = false;
    // Atoms and points by name; cleared by each FRAG.
    std::unordered_map<std::string, Object*> m_objectMap;
    // What this read labelled, by label, with the identifiers that tell
    // whether each still exists.
    std::unordered_map<std::string, std::vector<std::pair<Object*, uint32_t>>> m_names;
    // Fragments whose first conformation was applied.
    std::unordered_set<std::string> m_fragmentIds;
};

} // namespace Orlun_MolecularDataModel
