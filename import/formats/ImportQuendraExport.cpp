// The writer of the pharmacophore text format: compounds (ImportQuendra) and
// queries (ImportQuendraChm). Serial numbers and the names the format gives
// objects live in the writer; the document is left as it was.
#include "import/formats/ImportQuendra.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/QueryOp.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/monitors/VectorMonitor.h"
#include "datamodel/objects/DescendentIterator.h"
#include "import/formats/CPDTokenizer.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <limits>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

namespace {

// Null means the system clock. SetClock installs a fixed one, which ExportHeader reads once per
// header.
long long (*g_clock)() = nullptr;

// Lengths are written in hundredths of an Angstrom, angles in radians.
constexpr double lengthScale = 100.0;
// pi/180 to nine digits. ExportRange multiplies angle bounds by it, so 90 is written as 1.5707963.
constexpr double degreesToRadians = 0.017453292;

void Write(CArchive& ar, const std::string& text)
{
    // The bytes go out without a terminator. The length is narrowed to unsigned.
    ar.Write(text.data(), static_cast<unsigned>(text.size()));
}

// One word of the format: blanks and punctuation that would split the name
// or end a group become "_", and a name that would read as a number or a
// keyword (also with a serial number after it) starts with "_".
std::string Word(const std::string& text)
{
    // The word starts as a copy. An empty label stays empty, so callers can detect it and
    // substitute "NoName", "Atom" or a numbered default.
    std::string word = text;
    for (char& c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '+')
            c = '_';
    double number = 0;
    // The ".1" probe catches words that parse as a number only once the reader sees a serial
    // appended. A word that is already numeric, such as "12", becomes "_12".
    if (!word.empty() && (CPDTokenizer::ToNumber(word, number) || CPDTokenizer::ToNumber(word + ".1", number) ||
                          ImportQuendra::FindKeyword(word) != ImportQuendra::tokenNotKeyword))
        word.insert(0, "_");
    return word;
}

// A position in the file's hundredths, scaled in double: scaled as floats, a
// coordinate near the largest float would become infinite, which no reader
// takes back.
std::array<double, 3> InFileUnits(const Point3d& p)
{
    // Hundredths of an Angstrom: a coordinate of 1.234 becomes 123.4.
    return {p.GetX() * lengthScale, p.GetY() * lengthScale, p.GetZ() * lengthScale};
}

// "      x , y , z ;" in the file's units with one decimal each, as "%.1f"
// writes them, without the cost of a formatted print per number.
void AppendCoordinateLine(std::string& text, const Point3d& position)
{
    // Room for the widest finite numbers: a coordinate near the largest float
    // has 41 digits before its point once scaled.
    constexpr int widestNumber = std::numeric_limits<double>::max_exponent10 + 4;
    // Six blanks of indent, then three numbers each with their separator, plus one spare byte.
    // max_exponent10 is 308 for IEEE double, so each number has room for 312 characters.
    char line[6 + 3 * (widestNumber + 3) + 1] = "      ";
    char* at = line + 6;
    char* const end = line + sizeof(line);
    const std::array<double, 3> values = InFileUnits(position);
    for (int i = 0; i < 3; ++i) {
        // to_chars writes no terminator and returns the end pointer, which the separator copy
        // continues from. append then takes the range up to at.
        at = std::to_chars(at, end, values[i], std::chars_format::fixed, 1).ptr;
        // Only the third number closes the line with " ;" and a newline.
        const char* separator = i < 2 ? " , " : " ;\n";
        for (const char* c = separator; *c != '\0'; ++c)
            *at++ = *c;
    }
    text.append(line, at);
}

// Any type other than double, triple or aromatic, including an unknown one, is written as SINGLE.
const char* BondTypeWord(Bond::BondType type)
{
    switch (type) {
    case Bond::Double:
        return "DOUBLE";
    case Bond::Triple:
        return "TRIPLE";
    case Bond::Aromatic:
        return "AROMATIC";
    default:
        return "SINGLE";
    }
}

// A query bond's list as the reader takes it: the words it knows, upper-cased
// and each once. When the list names the bond's own type, that word goes in
// front as well, and the reader takes the first word that the list repeats
// for the type; a list without it reads back single, as the molecule readers
// draw query bonds. A list of no known word leaves the bond's own type.
std::string QueryBondWords(const std::string& list, const std::string& typeWord)
{
    // Example: list "double, single" with typeWord "SINGLE" gives words DOUBLE, SINGLE. SINGLE is
    // in the list, so the text is "SINGLE DOUBLE SINGLE". The list "any" with "DOUBLE" gives
    // "ANY", and "foo" gives "DOUBLE".
    static const char* const known[] = {"SINGLE", "DOUBLE", "TRIPLE", "AROMATIC", "ANY"};
    std::vector<std::string> words;
    size_t start = 0;
    while (start < list.size()) {
        // find_first_of returns npos past the last separator, and min turns that into the end of
        // the list. Two separators in a row yield an empty word, which is not known and is
        // skipped.
        const size_t end = std::min(list.find_first_of(" ,", start), list.size());
        std::string word = list.substr(start, end - start);
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (std::find(std::begin(known), std::end(known), word) != std::end(known) &&
            std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(word);
        // start steps past the separator. After the last word it exceeds the size and ends the
        // loop.
        start = end + 1;
    }
    if (words.empty())
        return typeWord;
    std::string text = std::find(words.begin(), words.end(), typeWord) != words.end() ? typeWord : "";
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

template <typename Visit>
void ForEach(const Object* start, unsigned classType, Visit visit)
{
    // Calls visit for each object of classType that the iterator yields under start. Unlike
    // ForEachChild, this is not limited to the direct children.
    DescendentIterator walk(start, classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        visit(object);
}

template <typename Visit>
void ForEachChild(const Object* parent, unsigned classType, Visit visit)
{
    // Direct children only, in index order.
    for (int i = 0; i < parent->GetNumChildren(); ++i) {
        // Null for a bare tree node, which holds nothing of the format.
        Object* child = parent->GetChild(i);
        if (child != nullptr && child->IsA(classType))
            visit(child);
    }
}

} // namespace

void ImportQuendra::SetClock(long long (*clock)())
{
    g_clock = clock;
}

// One writer serves one export. The numbers and names it gives objects live only in its maps. Text
// is buffered and the destructor flushes it. The caller writes the header straight to the archive
// before creating the writer, so the header lands first.
class ImportQuendra::Writer {
public:
    explicit Writer(CArchive& ar) : m_ar(ar) {}
    ~Writer() { Flush(); }

    bool ExportMol(Object* object);
    bool ExportQuery(Object* object, std::string& message);

private:
    // Unnumbered objects, and a null pointer, get 0. ExportBlob relies on this for a missing item
    // or parent.
    int Number(const Object* object) const
    {
        const auto found = m_numbers.find(object);
        return found != m_numbers.end() ? found->second : 0;
    }
    // The label the format gives an object: the writer's own name for it
    // when it has one, else its label as one word.
    std::string Label(const Object* object) const
    {
        // The writer's own names, such as "point", "normal" or a record name like
        // "topology.root1", take precedence over the object's label.
        const auto found = m_names.find(object);
        return found != m_names.end() ? found->second : Word(object->GetLabel());
    }
    std::string AtomName(const Object* atom) const
    {
        // An unlabelled atom falls back to its element symbol as one word, then to "Atom" if that
        // is empty too.
        std::string label = Label(atom);
        if (label.empty())
            if (atom->IsA(Atom::classType))
            label = Word(static_cast<const Atom*>(atom)->GetElementSymbol());
        return label.empty() ? std::string("Atom") : label;
    }
    void NumberAtoms(const Object* object);
    bool ExportTopology(Object* object, bool queryForm);
    void ExportConf(const Object* object, bool isConformation, int fragment, int index);
    void ExportObjects(Object* object);
    bool ExportStructureQuery(Object* object);
    void ExportAcceptorDonor(Object* feature, bool root);
    void ExportRingAromatic(RingAromaticFeature* feature, bool root);
    void ExportPoint(PointFeature* point);
    void ExportExclusion(ExclusionFeature* exclusion);
    void ExportBlob(LocationFeature* location);
    void ExportRange(Object* feature, int index);
    void ExportCoord(const Geometric* object, bool semicolon, bool zeroStyle)
    {
        ExportCoordAsPoint(object->GetXYZ(), semicolon, zeroStyle);
    }
    void ExportCoordAsPoint(const Point3d& position, bool semicolon, bool zeroStyle);
    std::string GetObjRefString(const Object* object) const;
    static bool HasObjects(const Object* object);

    // Text goes to the archive in large pieces.
    void Put(const std::string& text)
    {
        // Text is appended to the buffer and written to the archive once the buffer holds at least
        // 64 KiB. The rest waits for Flush in the destructor.
        m_out += text;
        if (m_out.size() >= flushSize)
            Flush();
    }
    void Flush()
    {
        Write(m_ar, m_out);
        m_out.clear();
    }
    static constexpr size_t flushSize = 1 << 16;

    CArchive& m_ar;
    std::string m_out;
    // Serials: atoms from NumberAtoms, molecules by fragment, and OBJECTS items and query features
    // from m_objectCounter.
    std::unordered_map<const Object*, int> m_numbers;
    std::unordered_map<const Object*, std::string> m_names;
    // Serial for OBJECTS items, features and excluded volumes within one query. It is reset before
    // the query's records.
    int m_objectCounter = 0;
    // These two lists run in parallel. Each record name lists the record as a child of the
    // Parent-1 and FIT records, and the object at the same index supplies that record's FIT
    // weight.
    std::vector<std::string> m_recordNames;
    std::vector<Object*> m_recordObjects;
};

void ImportQuendra::ExportHeader(CArchive& ar)
{
    // Fixed English names, so the header does not depend on the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = g_clock != nullptr ? static_cast<std::time_t>(g_clock()) : std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form, filling local rather than a shared buffer.
    localtime_r(&now, &local);
    // The modulo keeps both indices inside the tables. The line begins with headerText, which is
    // what the content tests compare.
    Write(ar, NumberText::Format("!Zelmar CHM format, all rights reserved, Tessalyne: %s %s %02d %02d:%02d:%02d %d\n",
                                 days[local.tm_wday % 7], months[local.tm_mon % 12], local.tm_mday, local.tm_hour,
                                 local.tm_min, local.tm_sec, local.tm_year + 1900));
    Write(ar, "!VERSION 1.1\n");
}

// Only a direct Molecule child of root counts. A null root or a root without one fails with a
// message before any header is written.
bool ImportQuendra::Export(CArchive& ar, Object* root)
{
    bool hasMolecule = false;
    if (root != nullptr)
        ForEachChild(root, Molecule::classType, [&](Object*) { hasMolecule = true; });
    if (!hasMolecule) {
        SetErrorMessage("There is no molecule to save.");
        return false;
    }
    ExportHeader(ar);
    // The writer is created after the header, so its buffered text follows the header in the
    // archive.
    Writer writer(ar);
    return writer.ExportMol(root);
}

// Only direct children are checked. A Query or Molecule deeper in the tree does not make the
// object writable.
bool ImportQuendra::HasQueryContent(const Object* object)
{
    bool any = false;
    if (object != nullptr) {
        ForEachChild(object, Query::classType, [&](Object*) { any = true; });
        ForEachChild(object, Molecule::classType, [&](Object*) { any = true; });
    }
    return any;
}

// The check is repeated here, so a direct call without content fails with the same message and
// writes nothing.
bool ImportQuendra::ExportQuery(CArchive& ar, Object* object)
{
    if (!HasQueryContent(object)) {
        SetErrorMessage(noQueryMessage);
        return false;
    }
    std::string message;
    Writer writer(ar);
    if (!writer.ExportQuery(object, message)) {
        SetErrorMessage(message);
        return false;
    }
    return true;
}

// Serials run from 1 across every atom under object, not per molecule, so BOND lines can refer to
// atoms of any fragment unambiguously. A later call restarts at 1 and overwrites.
void ImportQuendra::Writer::NumberAtoms(const Object* object)
{
    int number = 0;
    ForEach(object, Atom::classType, [&](Object* atom) { m_numbers[atom] = ++number; });
}

// The compound takes the first molecule's label, but every direct Molecule child becomes one FRAG.
bool ImportQuendra::Writer::ExportMol(Object* object)
{
    Object* first = nullptr;
    ForEachChild(object, Molecule::classType, [&](Object* molecule) {
        if (first == nullptr)
            first = molecule;
    });
    if (first == nullptr)
        return false;
    const std::string name = Word(first->GetLabel());
    Put("COMPOUND " + (name.empty() ? std::string("NoName") : name) + "\n{\n");
    // Atoms are numbered before any fragment is written, so the ATOM, BOND and CENTROID references
    // all use the same serials.
    NumberAtoms(object);
    int fragment = 0;
    ForEachChild(object, Molecule::classType, [&](Object* molecule) {
        // The fragment number is stored, so ExportTopology reads it back through Number. A
        // molecule without atoms writes nothing but still uses up its number.
        m_numbers[molecule] = ++fragment;
        ExportTopology(molecule, false);
    });
    Put("}\n");
    return true;
}

// In query form the topology has no FRAG wrapper or CONF records. Element lists come from query
// atoms, each atom gets COORD lines, bond atoms have no comma between them, and an OBJECTS section
// may follow. The method returns false only when object has no atoms.
bool ImportQuendra::Writer::ExportTopology(Object* object, bool queryForm)
{
    std::vector<Object*> atoms;
    ForEach(object, Atom::classType, [&](Object* atom) { atoms.push_back(atom); });
    if (atoms.empty())
        return false;
    const int fragment = Number(object);
    if (!queryForm)
        Put(NumberText::Format("  FRAG fragment.%d\n  {\n", fragment));
    Put("    TOPOLOGY :\n");
    for (Object* object_ : atoms) {
        auto* atom = static_cast<Atom*>(object_);
        std::string elements = atom->GetElementSymbol();
        if (queryForm) {
            // The first QueryAtom under the atom replaces the element symbol. Trailing blanks are
            // trimmed, and an empty list or "?" is written as ANY.
            DescendentIterator queries(atom, QueryAtom::classType, false);
            if (Object* query = queries.GetNext())
                elements = static_cast<QueryAtom*>(query)->GetList();
            while (!elements.empty() && elements.back() == ' ')
                elements.pop_back();
            if (elements.empty() || elements == "?")
                elements = "ANY";
        }
        std::string text = NumberText::Format("      ATOM %s.%d\n      ELEMENTS ( %s )", AtomName(atom).c_str(),
                                              Number(atom), elements.c_str());
        // HCOUNT is written only for a positive count. CHARGE carries the numerator of the formal
        // charge and is left out when that is zero.
        if (atom->GetNumHydrogens() > 0)
            text += NumberText::Format("\n      HCOUNT ( %d )", atom->GetNumHydrogens());
        if (const int charge = atom->GetFormalCharge().GetNumerator(); charge != 0)
            text += NumberText::Format("\n      CHARGE ( %d )", charge);
        // In query form the atom line has no ";", because the COORD3D line that ExportCoord writes
        // next carries it.
        Put(text + (queryForm ? "\n" : " ;\n"));
        if (queryForm)
            ExportCoord(atom, true, false);
    }
    ForEach(object, Bond::classType, [&](Object* object_) {
        auto* bond = static_cast<Bond*>(object_);
        Bondable* a = nullptr;
        Bondable* b = nullptr;
        bond->GetAtoms(a, b);
        // The format bonds atoms only.
        if (a == nullptr || b == nullptr || !a->IsA(Atom::classType) || !b->IsA(Atom::classType))
            return;
        std::string type = BondTypeWord(bond->GetType());
        if (queryForm) {
            DescendentIterator queries(bond, QueryBond::classType, false);
            if (Object* query = queries.GetNext())
                type = QueryBondWords(static_cast<QueryBond*>(query)->GetList(), type);
        }
        const std::string nameA = AtomName(a);
        const std::string nameB = AtomName(b);
        const int i = Number(a);
        const int j = Number(b);
        // Example: a double bond between atom C serial 1 and atom O serial 2 is written "BOND
        // C1.O2 ( C.1 , O.2 ) DOUBLE ;".
        Put(NumberText::Format(queryForm ? "      BOND %s%d.%s%d ( %s.%d %s.%d ) %s ;\n"
                                                 : "      BOND %s%d.%s%d ( %s.%d , %s.%d ) %s ;\n",
                                       nameA.c_str(), i, nameB.c_str(), j, nameA.c_str(), i, nameB.c_str(), j,
                                       type.c_str()));
    });
    if (queryForm) {
        // The OBJECTS section appears only when a direct child is one of the HasObjects kinds.
        if (HasObjects(object))
            ExportObjects(object);
        return true;
    }
    Put("  }\n");
    // conf0 holds the atoms' own positions. Each Conformation child follows, indexed from 1 for
    // its default name.
    ExportConf(object, false, fragment, 0);
    int index = 0;
    ForEachChild(object, Conformation::classType, [&](Object* conformation) {
        ExportConf(conformation, true, fragment, ++index);
    });
    return true;
}

void ImportQuendra::Writer::ExportConf(const Object* object, bool isConformation, int fragment, int index)
{
    std::string text;
    if (!isConformation) {
        text = NumberText::Format("  CONF conf0 ( fragment.%d )\n  {\n    ATTRIBUTES :\n"
                                  "      PROP ( SOURCE \"EDIT\" ) ;\n    COORDS :\n",
                                  fragment);
        // Positions are written in the same ForEach order as the TOPOLOGY atoms above.
        ForEach(object, Atom::classType, [&](Object* atom) {
            AppendCoordinateLine(text, static_cast<Atom*>(atom)->GetXYZ());
        });
    } else {
        auto* conformation = static_cast<const Conformation*>(object);
        // An unlabelled conformation becomes conf<index>, for example conf2 for the second.
        std::string name = Word(conformation->GetLabel());
        if (name.empty())
            name = NumberText::Format("conf%d", index);
        text = NumberText::Format("  CONF %s ( fragment.%d )\n  {\n    COORDS :\n", name.c_str(), fragment);
        for (int i = 0; i < conformation->GetNumAtoms(); ++i) {
            AppendCoordinateLine(text, conformation->GetXYZ(i));
        }
    }
    Put(text + "  }\n");
}

void ImportQuendra::Writer::ExportCoordAsPoint(const Point3d& position, bool semicolon, bool zeroStyle)
{
    const char* suffix = semicolon ? " ;" : " ";
    // An exact origin is written with integer zeros. zeroStyle decides whether the COORD2D line
    // also takes the suffix there.
    if (position.GetX() == 0 && position.GetY() == 0 && position.GetZ() == 0) {
        Put(NumberText::Format("      COORD2D ( 0 0 )%s\n      COORD3D ( 0 0 0 )%s\n", zeroStyle ? suffix : " ",
                                       suffix));
        return;
    }
    const auto [x, y, z] = InFileUnits(position);
    // COORD2D repeats the x and y of the 3D position, and only the COORD3D line carries the
    // suffix.
    Put(NumberText::Format("      COORD2D ( %.1f %.1f ) \n      COORD3D ( %.1f %.1f %.1f )%s\n", x, y, x, y, z,
                           suffix));
}

// Only direct children are tested. One child of any listed kind is enough.
bool ImportQuendra::Writer::HasObjects(const Object* object)
{
    static const unsigned kinds[] = {PointFeature::classType, CentroidFeature::classType, VectorMonitor::classType,
                                     PlaneMonitor::classType};
    for (int i = 0; i < object->GetNumChildren(); ++i)
        for (unsigned kind : kinds)
            if (const Object* child = object->GetChild(i); child != nullptr && child->IsA(kind))
                return true;
    return false;
}

// Centroids come first, then planes. Each item takes the next m_objectCounter value k, and its
// name and number are recorded, so later references name it as point.k, normal.k or plane.k.
void ImportQuendra::Writer::ExportObjects(Object* object)
{
    Put("      OBJECTS :\n");
    ForEachChild(object, CentroidFeature::classType, [&](Object* object_) {
        auto* centroid = static_cast<CentroidFeature*>(object_);
        // Example: k = 3 writes "POINT point.3", its coordinates, then "CENTROID ( C.1 C.2 ) ;"
        // built from the monitored atoms' names and serials.
        const int k = ++m_objectCounter;
        m_names[centroid] = "point";
        m_numbers[centroid] = k;
        Put(NumberText::Format("         POINT point.%d\n", k));
        ExportCoord(centroid, false, false);
        std::string items;
        for (int i = 0; i < centroid->GetNumItemsMonitoring(); ++i)
            if (const Object* item = centroid->GetItem(i))
                items += NumberText::Format("%s.%d ", AtomName(item).c_str(), Number(item));
        Put("      CENTROID ( " + items + ") ;\n");
    });
    ForEachChild(object, PlaneMonitor::classType, [&](Object* object_) {
        auto* plane = static_cast<PlaneMonitor*>(object_);
        // The normal and origin points both take k, so the VECTOR and PLANE lines can name them as
        // normal.k and origin.k.
        const int k = ++m_objectCounter;
        Put(NumberText::Format("        POINT normal.%d\n", k));
        DescendentIterator normals(plane, NormalFeature::classType, false);
        if (Object* normal = normals.GetNext()) {
            m_names[normal] = "normal";
            m_numbers[normal] = k;
            ExportCoord(static_cast<Geometric*>(normal), true, false);
        }
        Put(NumberText::Format("        POINT origin.%d\n", k));
        DescendentIterator origins(plane, CentroidMonitor::classType, false);
        if (Object* origin = origins.GetNext()) {
            m_names[origin] = "origin";
            m_numbers[origin] = k;
            ExportCoord(static_cast<Geometric*>(origin), false, false);
        }
        m_names[plane] = "plane";
        m_numbers[plane] = k;
        std::string items;
        for (int i = 0; i < plane->GetNumItemsMonitoring(); ++i)
            if (const Object* item = plane->GetItem(i))
                items += NumberText::Format("%s.%d ", AtomName(item).c_str(), Number(item));
        // Example: k = 2 writes "VECTOR vector.2 HEAD ( normal.2 ) TAIL ( origin.2 ) ;", then a
        // PLANE plane.2 record with the least-squares atoms.
        Put(NumberText::Format("        VECTOR vector.%d HEAD ( normal.%d ) TAIL ( origin.%d ) ;\n"
                                       "        PLANE plane.%d ORIGIN ( origin.%d ) NORMAL ( normal.%d )\n",
                                       k, k, k, k, k, k) +
                        "          LEAST_SQ_PLANE ( " + items + ") ;\n");
    });
}

// The query is named after the first direct Molecule child. Its single topology record,
// topology.root1, is marked ROOT.
bool ImportQuendra::Writer::ExportStructureQuery(Object* object)
{
    Object* molecule = nullptr;
    ForEachChild(object, Molecule::classType, [&](Object* child) {
        if (molecule == nullptr)
            molecule = child;
    });
    if (molecule == nullptr)
        return false;
    const std::string name = Word(molecule->GetLabel());
    Put("QUERY " + (name.empty() ? std::string("NoName") : name) +
                    "\n{\n  AND topology.root1 ( ) \n  {\n    ATTRIBUTES : \n      ROOT ; \n");
    ExportTopology(object, true);
    Put("  }\n}\n");
    return true;
}

// Records are written in this order: one SHAPE, an AND topology per molecule with atoms, one
// INCLUDE per feature, an AND Parent-1 holding constraints, and a FIT holding spheres and shapes.
// ROOT goes to the last of these, which no later record wraps.
bool ImportQuendra::Writer::ExportQuery(Object* object, std::string& message)
{
    // Atoms are numbered over the whole object, so query atoms, bonds and constraint references
    // share one set of serials.
    NumberAtoms(object);
    Object* query = nullptr;
    ForEachChild(object, Query::classType, [&](Object* child) {
        if (query == nullptr)
            query = child;
    });
    if (query == nullptr)
        return ExportStructureQuery(object);

    int operators = 0;
    int atomsAndShapes = 0;
    ForEach(query, QueryOp::classType, [&](Object*) { ++operators; });
    ForEach(query, QueryAtom::classType, [&](Object*) { ++atomsAndShapes; });
    ForEach(query, ShapeFeature::classType, [&](Object*) { ++atomsAndShapes; });
    // Example: 3 query operators against 2 query atoms and no shapes is refused with a message,
    // and nothing of the query has been buffered yet.
    if (operators > atomsAndShapes) {
        message = "Cannot export this type of file.";
        return false;
    }

    const std::string name = Word(query->GetLabel());
    Put("QUERY " + (name.empty() ? std::string("NoName") : name) + "\n{\n");
    std::vector<Object*> constraints;
    // Constraints are collected as distances, then angles, then torsions. ExportRange numbers them
    // from 1 in that order.
    for (unsigned kind : {DistanceFeature::classType, AngleFeature::classType, DihedralFeature::classType})
        ForEach(query, kind, [&](Object* feature) { constraints.push_back(feature); });
    std::vector<LocationFeature*> locations;
    std::vector<ExclusionFeature*> exclusions;
    ForEach(query, LocationFeature::classType,
            [&](Object* feature) { locations.push_back(static_cast<LocationFeature*>(feature)); });
    ForEach(query, ExclusionFeature::classType,
            [&](Object* feature) { exclusions.push_back(static_cast<ExclusionFeature*>(feature)); });
    const bool hasSpheres = !locations.empty() || !exclusions.empty();
    std::vector<ShapeFeature*> shapes;
    ForEach(query, ShapeFeature::classType, [&](Object* shape) { shapes.push_back(static_cast<ShapeFeature*>(shape)); });
    std::vector<Object*> topologies;
    bool hasAtoms = false;
    // Only molecules that yield at least one atom become topology records.
    ForEach(query, Molecule::classType, [&](Object* molecule) {
        DescendentIterator atoms(molecule, Atom::classType, false);
        if (atoms.GetNext() != nullptr)
            topologies.push_back(molecule);
    });
    hasAtoms = !topologies.empty();
    // Reset here, so OBJECTS items, features and excluded volumes count from 0 within this query.
    m_objectCounter = 0;

    // Only the first shape gets a SHAPE record. Its own ROOT holds only when no constraint, sphere
    // or topology record follows.
    if (!shapes.empty()) {
        ShapeFeature* shape = shapes.front();
        std::string text = "  SHAPE shape1.root ( ) \n  {\n    ATTRIBUTES : \n";
        if (constraints.empty() && !hasSpheres && !hasAtoms)
            text += "      ROOT ; \n";
        text += "      COORD2D ( 0 0 ) ; \n      COORD3D ( 0 0 0 ) ;\n      PROP ( SOURCE \"UNASSIGNED\" ) ; \n"
                "    OBJECTS : \n      SHAPEOBJ shape-1 \n";
        const Point3d::Array& points = shape->GetPositions();
        const std::vector<float>& radii = shape->GetRadii();
        for (size_t i = 0; i < points.size() && i < radii.size(); ++i) {
            const auto [x, y, z] = InFileUnits(points[i]);
            // Centres and radii are both in hundredths. For example, a radius of 1.5 is written as
            // 150.0.
            text += NumberText::Format("      ( %5.1f , %5.1f , %5.1f , %5.1f ) \n", x, y, z, radii[i] * lengthScale);
        }
        // The extents, grid resolution and radius padding are fixed. Only the similarity tolerance
        // comes from the shape.
        text += NumberText::Format("      MINEXTENT ( 0.7 , 0.7 , 0.7 ) \n      MAXEXTENT ( 1.3 , 1.3 , 1.3 ) \n"
                                   "      VOLEXTENT ( 0.7 , 1.3 ) \n      SIMILARITYTOL ( %.1f , 1 ) \n"
                                   "      GRIDRESOLUTION ( 1 ) \n      ADDTORADIUS ( 2 ) ; \n  } \n",
                                   shape->GetSimilarityTolerance());
        Put(text);
        m_recordNames.push_back("shape1.root");
        m_recordObjects.push_back(shape);
    }

    for (size_t n = 1; n <= topologies.size(); ++n) {
        Object* molecule = topologies[n - 1];
        // Example: with two molecules and no constraints or spheres, topology.root2 is ROOT and,
        // when a shape exists, lists shape1.root as its child.
        const bool root = constraints.empty() && !hasSpheres && n == topologies.size();
        const std::string record = NumberText::Format("topology.root%d", static_cast<int>(n));
        Put(NumberText::Format("  AND %s ( %s) \n  {\n    ATTRIBUTES : \n%s", record.c_str(),
                                       root && !shapes.empty() ? "shape1.root " : "", root ? "      ROOT ; \n" : ""));
        // The record name becomes the molecule's label, so an object whose parent is this molecule
        // is referred to as "topology.root1/<label>.<n>".
        m_names[molecule] = record;
        ExportTopology(molecule, true);
        Put("  }\n");
        m_recordNames.push_back(record);
        m_recordObjects.push_back(molecule);
    }

    int written = 0;
    ForEachChild(query, QueryFeature::classType, [&](Object* feature) {
        // ROOT holds only when no Parent-1 or FIT record follows and written + 1 equals the
        // query's child count. With three children that are all written features, the third is
        // ROOT.
        const bool root = constraints.empty() && !hasSpheres && written + 1 == query->GetNumChildren();
        // The number is the counter before this feature. m_objectCounter has already moved past
        // any OBJECTS items the topologies wrote, so feature serials continue from there. A
        // skipped feature does not advance it.
        m_numbers[feature] = m_objectCounter;
        if (feature->IsA(AcceptorFeature::classType) || feature->IsA(DonorFeature::classType))
            ExportAcceptorDonor(feature, root);
        else if (feature->IsA(RingAromaticFeature::classType))
            ExportRingAromatic(static_cast<RingAromaticFeature*>(feature), root);
        else if (feature->IsA(PointFeature::classType))
            ExportPoint(static_cast<PointFeature*>(feature));
        else
            return;
        ++written;
        ++m_objectCounter;
    });

    if (!constraints.empty()) {
        // Parent-1 lists every record collected so far as a child. It is ROOT unless a FIT record
        // follows.
        std::string text = "  AND Parent-1 ( ";
        for (const std::string& record : m_recordNames)
            text += record + " ";
        text += ")\n  {\n    ATTRIBUTES :\n";
        if (!hasSpheres)
            text += "      ROOT;\n";
        Put(text + "    CONSTRAINTS :\n");
        for (size_t i = 0; i < constraints.size(); ++i)
            ExportRange(constraints[i], static_cast<int>(i + 1));
        Put("  }\n");
    }

    if (hasSpheres) {
        std::string text = "  FIT Fit.1 ( ";
        for (const std::string& record : m_recordNames)
            text += record + " ";
        text += " )\n  {\n    ATTRIBUTES :\n      ROOT ;\n";
        for (size_t i = 0; i < m_recordNames.size(); ++i) {
            // A Weight property counts only when ToNumber parses it. Any other value, or none,
            // writes 1.00 for that record.
            char* weight = nullptr;
            double value = 0;
            // Only a number reads back as a weight.
            const bool hasWeight = m_recordObjects[i]->GetProperty("Weight", weight) && weight != nullptr &&
                                   CPDTokenizer::ToNumber(weight, value);
            text += "      WEIGHT ( " + m_recordNames[i] + " " + (hasWeight ? std::string(weight) : "1.00") + " ) ;\n";
        }
        char* minimumFit = nullptr;
        double value = 0;
        // The Minimum Fit property is handled the same way and defaults to 0.00.
        const bool hasMinimumFit = query->GetProperty("Minimum Fit", minimumFit) && minimumFit != nullptr &&
                                   CPDTokenizer::ToNumber(minimumFit, value);
        text += "      MINIMUM_FIT ( " + (hasMinimumFit ? std::string(minimumFit) : "0.00") + " ) ;\n";
        Put(text + "    CONSTRAINTS :\n");
        // Excluded volumes come first and advance the counter as they go. The blobs then use the
        // counter value it ends at.
        for (ExclusionFeature* exclusion : exclusions)
            ExportExclusion(exclusion);
        for (LocationFeature* location : locations)
            ExportBlob(location);
        // Each shape i is referenced as "shapei.root/shape-i".
        for (size_t i = 1; i <= shapes.size(); ++i)
            Put(NumberText::Format("    SHAPEFIT fitshape%d ( shape%d.root/shape-%d ) ; \n", static_cast<int>(i),
                                           static_cast<int>(i), static_cast<int>(i)));
        Put("  }\n");
    }
    Put("}\n");
    return true;
}

void ImportQuendra::Writer::ExportAcceptorDonor(Object* feature, bool root)
{
    // The type decides which class the head and tail come from. A non-donor is treated as an
    // acceptor.
    const bool donor = feature->IsA(DonorFeature::classType);
    PointFeature* head = donor ? static_cast<DonorFeature*>(feature)->GetHeadPoint()
                               : static_cast<AcceptorFeature*>(feature)->GetHeadPoint();
    PointFeature* tail = donor ? static_cast<DonorFeature*>(feature)->GetTailPoint()
                               : static_cast<AcceptorFeature*>(feature)->GetTailPoint();
    std::string label = Label(feature);
    if (label.empty())
        label = donor ? "Donor" : "Acceptor";
    // Example: an unlabelled acceptor with counter 3 becomes record "Acceptor3", with its points
    // written as head.3 and tail.3.
    const std::string name = label + std::to_string(m_objectCounter);
    // Only acceptor and donor features join the record lists that Parent-1 and FIT refer to.
    m_recordNames.push_back(name);
    m_recordObjects.push_back(feature);
    std::string type = "HB_DONOR";
    // A head point of type HBAcceptor_Lipid marks the lipid acceptor kind.
    if (!donor)
        type = head != nullptr && head->GetType() == "HBAcceptor_Lipid" ? "HB_ACCEPTOR_lipid" : "HB_ACCEPTOR";
    Put("  INCLUDE " + type + " " + name + "\n  {\n    ATTRIBUTES : \n" + (root ? "        ROOT ;\n" : "") +
                    "    OBJECTS : \n");
    const auto writePoint = [&](const char* keyword, PointFeature* point, const char* fallback) {
        std::string pointLabel = Label(point);
        Put(std::string("      ") + keyword + " " + (pointLabel.empty() ? fallback : pointLabel) + "." +
                        std::to_string(m_objectCounter) + "\n");
        ExportCoord(point, true, false);
    };
    // A missing head or tail writes no line for it.
    if (head != nullptr)
        writePoint("FEATUREHEAD", head, "head");
    if (tail != nullptr)
        writePoint("FEATURETAIL", tail, "tail");
    Put("  }\n");
}

void ImportQuendra::Writer::ExportRingAromatic(RingAromaticFeature* feature, bool root)
{
    std::string label = Label(feature);
    const std::string name = (label.empty() ? std::string("RingAromatic") : label) + std::to_string(m_objectCounter);
    Put("  INCLUDE RING_AROMATIC " + name + "\n  {\n    ATTRIBUTES : \n" + (root ? "        ROOT ;\n" : "") +
                    "    OBJECTS : \n");
    const auto writePoint = [&](const char* keyword, PointFeature* point, const char* fallback) {
        if (point == nullptr)
            return;
        std::string pointLabel = Label(point);
        Put(std::string("      ") + keyword + " " + (pointLabel.empty() ? fallback : pointLabel) + "." +
                        std::to_string(m_objectCounter) + "\n");
        ExportCoord(point, true, false);
    };
    // The centroid point is written as the tail and the normal as the head. A null point is left
    // out.
    writePoint("FEATURETAIL", feature->GetCentroidPoint(), "centroid");
    writePoint("FEATUREHEAD", feature->GetNormalPoint(), "normal");
    Put("  }\n");
}

void ImportQuendra::Writer::ExportPoint(PointFeature* point)
{
    std::string label = Label(point);
    const std::string name = (label.empty() ? std::string("Point") : label) + std::to_string(m_objectCounter);
    std::string type = point->GetType();
    // The type is lower-cased before the table lookup, so "Hydrophobe" matches "hydrophobe" and is
    // written as HYDROPHOBIC. A type not in the table is written as UNKNOWN.
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, const char*> includeTypes[] = {
        {"hydrophobe", "HYDROPHOBIC"},
        {"hydrophobe_aromatic", "HYDROPHOBIC_aromatic"},
        {"hydrophobe_aliphatic", "HYDROPHOBIC_aliphatic"},
        {"ionizable_negative", "NEG_IONIZABLE"},
        {"ionizable_positive", "POS_IONIZABLE"},
        {"charged_negative", "NEG_CHARGE"},
        {"charged_positive", "POS_CHARGE"},
    };
    if (type == "centroid") {
        Put("  Centroid not Implemented Yet\n");
        return;
    }
    std::string include = "UNKNOWN";
    for (const auto& [pointType, includeType] : includeTypes)
        if (type == pointType)
            include = includeType;
    // The point is named after the record with "_point" appended, for example "Point2_point".
    Put("  INCLUDE " + include + " " + name + "\n  {\n    ATTRIBUTES : \n    OBJECTS : \n      FEATUREPOINT " +
                    name + "_point\n");
    ExportCoord(point, true, false);
    Put("  }\n");
}

void ImportQuendra::Writer::ExportExclusion(ExclusionFeature* exclusion)
{
    // The counter is used, then advanced. A radius of 1.5 gives "TOLERANCE ( 150.0000 )".
    Put(NumberText::Format("        EXCLUDED_VOLUME %s_%d\n", Label(exclusion).c_str(), m_objectCounter++));
    ExportCoord(exclusion, false, false);
    Put(NumberText::Format("      TOLERANCE ( %.4f ) ;\n", exclusion->GetRadius() * lengthScale));
}

// The blob's reference path depends on what its first monitored item is. The base name is the
// item's label plus its serial, or NoName<n>.
void ImportQuendra::Writer::ExportBlob(LocationFeature* location)
{
    Object* watched = location->GetItem(0);
    std::string base = watched != nullptr ? Label(watched) : std::string();
    const int number = Number(watched);
    base = base.empty() ? NumberText::Format("NoName%d", number) : base + std::to_string(number);
    const std::string label = Label(location);
    // An unlabelled blob takes the base name. For example, an atom C with serial 4 and counter 1
    // gives "C4.1".
    const std::string name = (label.empty() ? base : label) + "." + std::to_string(m_objectCounter);
    std::string path;
    const Object* parent = watched != nullptr ? static_cast<const Object*>(watched->GetParent()) : nullptr;
    const std::string parentLabel = parent != nullptr ? Label(parent) : std::string();
    const int parentNumber = Number(parent);
    // With no item, Number(nullptr) is 0, so base is "NoName0" and the path is "NoName0_point".
    if (watched == nullptr) {
        path = base + "_point";
    } else if (watched->IsA(AcceptorFeature::classType) || watched->IsA(DonorFeature::classType)) {
        path = base + "/" + base + "_head";
    } else if (watched->IsA(CentroidFeature::classType)) {
        path = NumberText::Format("%s/%s.%d", parentLabel.c_str(), Label(watched).c_str(), number);
    } else if (watched->IsA(PointFeature::classType)) {
        static const char* const partTypes[] = {"HBAcceptor_Head", "HBDonor_Head",         "HBAcceptor_Tail",
                                                "HBDonor_Tail",    "HBAcceptor_Lipid",     "Ring_Aromatic_Normal",
                                                "Ring_Aromatic_Centroid"};
        const std::string type = static_cast<PointFeature*>(watched)->GetType();
        // Points that are parts of acceptor, donor or ring features are addressed through their
        // parent record as "<parent><n>/<label>.<n>".
        if (std::find(std::begin(partTypes), std::end(partTypes), type) != std::end(partTypes))
            path = NumberText::Format("%s%d/%s.%d", parentLabel.c_str(), parentNumber, Label(watched).c_str(),
                                      parentNumber);
        else
            path = base + "/" + base + "_point";
    } else if (watched->IsA(Atom::classType)) {
        char* vectorType = nullptr;
        // Only the presence of a VectorType property is checked. Without it the atom is addressed
        // in topology.root1, for example "topology.root1/C.4".
        if (watched->GetProperty("VectorType", vectorType))
            path = NumberText::Format("%s%d/%s.%d", parentLabel.c_str(), parentNumber, Label(watched).c_str(),
                                      parentNumber);
        else
            path = NumberText::Format("topology.root1/%s.%d", AtomName(watched).c_str(), number);
    } else {
        path = base + "/" + base + "_point";
    }
    Put("        BLOB " + name + " ( " + path + " )\n");
    ExportCoord(location, false, false);
    Put(NumberText::Format("      TOLERANCE ( %.4f ) ;\n", location->GetRadius() * lengthScale));
}

std::string ImportQuendra::Writer::GetObjRefString(const Object* object) const
{
    // Example: a PointFeature labelled "Point" with number 2 gives "Point2/Point2_point". An atom
    // C serial 1 under topology.root1 gives "topology.root1/C.1".
    const std::string label = object->IsA(Atom::classType) ? AtomName(object) : Label(object);
    const int number = Number(object);
    if (object->IsA(PointFeature::classType))
        return NumberText::Format("%s%d/%s%d_point", label.c_str(), number, label.c_str(), number);
    if (object->IsA(AcceptorFeature::classType) || object->IsA(DonorFeature::classType))
        return NumberText::Format("%s%d/%s%d_head", label.c_str(), number, label.c_str(), number);
    const Object* parent = static_cast<const Object*>(object->GetParent());
    return NumberText::Format("%s/%s.%d", parent != nullptr ? Label(parent).c_str() : "", label.c_str(), number);
}

void ImportQuendra::Writer::ExportRange(Object* feature, int index)
{
    // Every constraint passed here is a distance, angle or dihedral feature, and the last branch
    // treats anything that is neither of the first two as a torsion.
    auto* monitor = static_cast<GeometryMonitor*>(feature);
    std::string references;
    for (int i = 0; i < monitor->GetNumItemsMonitoring(); ++i)
        if (const Object* item = monitor->GetItem(i))
            references += GetObjRefString(item) + " ";
    std::string label = Label(feature);
    std::string text;
    // Distances are scaled to hundredths: bounds 2.5 and 4 give "BETWEEN ( 250.0000 400.0000 )".
    // Angle bounds go through degreesToRadians instead.
    if (feature->IsA(DistanceFeature::classType)) {
        auto* distance = static_cast<DistanceFeature*>(feature);
        text = NumberText::Format("      DISTANCE %s-%d ( %s)\n         BETWEEN ( %.4f %.4f ) ;\n",
                                  label.empty() ? "Distance" : label.c_str(), index, references.c_str(),
                                  distance->GetLower() * lengthScale, distance->GetUpper() * lengthScale);
    } else if (feature->IsA(AngleFeature::classType)) {
        auto* angle = static_cast<AngleFeature*>(feature);
        text = NumberText::Format("      ANGLE %s-%d ( %s)\n         BETWEEN ( %.4f %.4f ) ;\n",
                                  label.empty() ? "Angle" : label.c_str(), index, references.c_str(),
                                  angle->GetLower() * degreesToRadians, angle->GetUpper() * degreesToRadians);
    } else {
        auto* dihedral = static_cast<DihedralFeature*>(feature);
        text = NumberText::Format("      TORSION %s-%d ( %s)\n         BETWEEN ( %.4f %.4f ) ;\n",
                                  label.empty() ? "Torsion" : label.c_str(), index, references.c_str(),
                                  dihedral->GetLower() * degreesToRadians, dihedral->GetUpper() * degreesToRadians);
    }
    Put(text);
}

} // namespace Orlun_MolecularDataModel
