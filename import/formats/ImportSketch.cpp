/*
 * Reads a binary sketch file, a flat stream of tagged records, into molecules, atoms, bonds, atom
 * and bond queries and geometric features. All of these are built under a scratch tree, which is
 * moved to the caller's target only when something was read. ReadTag fetches one record at a time
 * and fixes the byte order from the first version or config record. ProcessTag then sends each
 * record to the current atom, to the current bond record or, for object records, to StartObject.
 * Open- and close-level records push and pop a per-level object table, which bonds and features
 * address by index, and a bond table whose bonds are made when the level closes; abbreviated
 * groups are noted as placeholder and attachment atoms and joined by DoPostProcess once all
 * records are read.
 */
#include "import/formats/ImportSketch.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/SubUnit.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

namespace {

// Each record is a tag byte, a two-byte size that counts the two size bytes themselves, then size
// − 2 payload bytes; a tag of zero, or no byte at all, ends the data.
enum Tag : unsigned char {
    tagEnd = 0,
    tagVersion = 1,
    tagObject = 3,
    tagOpenLevel = 19,
    tagCloseLevel = 20,
    tagPosition = 22,
    tagElement = 23,
    tagElementList = 24,
    tagLabel = 25,
    tagCharge = 27,
    tagBondObjects = 39,
    tagBondCode = 40,
    tagStereoCode = 41,
    tagItemCount = 67,
    tagItems = 68,
    tagFirstValue = 70,
    tagSecondValue = 71,
    tagOffset = 73,
    tagRadius = 75,
    tagConfig = 122,
};

// The type byte that is the whole payload of an object record; any other value still takes a slot
// in the level's object table but builds nothing.
enum ObjectType : unsigned char {
    typeMolecule = 12,
    typeBond = 32,
    typeAtom = 33,
    typePointOffset = 48,
    typePointOffsetPercent = 49,
    typePointOffsetOther = 50,
    typePlane = 52,
    typeCentroid = 54,
    typeNormal = 55,
    typeDistance = 56,
    typeAngle = 59,
    typeDihedral = 62,
    typeExclusion = 63,
};

// The atomic number that marks an abbreviated group's placeholder.
constexpr unsigned short groupPlaceholder = 272;
// A version record's size: the two size bytes and the version.
constexpr unsigned short versionRecordSize = 3;
// Stored charge bytes are offset by this value: a byte of 17 gives a formal charge of +1, and 15
// gives −1.
constexpr int chargeZero = 16;
// Drawing coordinates are multiplied by this value, so a stored x of 150 becomes 1.5.
constexpr float drawingScale = 0.01f;

// Exchanges the two bytes, so 0x0300 becomes 0x0003; used both to detect and to undo the other
// byte order.
unsigned short Swapped(unsigned short value)
{
    return static_cast<unsigned short>((value >> 8) | (value << 8));
}

// Reads two bytes as a little-endian word; GetWord swaps the result when the file was found to be
// big-endian.
unsigned short LowFirst(const unsigned char* bytes)
{
    return static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
}

// Codes 1, 5 to 8 and any unknown code become single bonds; for codes 5 to 8, MakeBonds adds the
// alternatives as a bond query.
Bond::BondType BondTypeOf(int code)
{
    switch (code) {
    case 0:
        return Bond::Ionic;
    case 2:
        return Bond::Double;
    case 3:
        return Bond::Triple;
    case 4:
        return Bond::Aromatic;
    default:
        return Bond::Single;
    }
}

// Null for plain bond codes, so MakeBonds attaches a query only for codes 5 to 8.
const char* QueryBondList(int code)
{
    switch (code) {
    case 5:
        return "Single double";
    case 6:
        return "Single Aromatic";
    case 7:
        return "double Aromatic";
    case 8:
        return "Single double Aromatic";
    default:
        return nullptr;
    }
}

// Null both for a null slot in an object table and for any object that is not an atom, so callers
// can test a single pointer.
Atom3d* AsAtom(Object* object)
{
    return object != nullptr && object->IsA(Atom3d::classType) ? static_cast<Atom3d*>(object) : nullptr;
}

// Called after each element change, so the atom's color follows its element.
void TakeElementColor(Atom3d* atom)
{
    atom->SetColor(atom->GetElement()->GetColor());
}

// The other end of the atom's first bond, or null.
Atom3d* FirstNeighbor(const Atom3d* atom)
{
    return atom->GetNumBonds() > 0 ? AsAtom(atom->GetAttached(0)) : nullptr;
}

} // namespace

ImportSketch::ImportSketch()
{
    ClearData();
}

// Copies only the importer base; the reading state starts cleared, as in a new importer.
ImportSketch::ImportSketch(const ImportSketch& other) : Importer(other)
{
    ClearData();
}

// A byte order of −1 means not yet decided; CheckSize sets it from the first version or config
// record.
void ImportSketch::ClearData()
{
    m_target = nullptr;
    m_molecule = nullptr;
    m_query = nullptr;
    m_group = nullptr;
    m_atom = nullptr;
    m_objectTables.clear();
    m_bondTables.clear();
    m_placeholders.clear();
    m_attachments.clear();
    m_archive = nullptr;
    m_carbon = nullptr;
    m_tag = tagEnd;
    m_payload.assign(1, 0);
    m_position = 0;
    m_pushBack = false;
    m_objectType = 0;
    m_byteOrder = -1;
    m_recordOffset = 0;
    m_offset = 0;
    m_ended = false;
    m_damaged = false;
}

// Accepts when the size field reads 3 in either byte order and the record is a config record or a
// version 3 or 4 record; for example 01 03 00 04 passes, and so does 01 00 03 04.
bool ImportSketch::Test(CArchive& ar)
{
    unsigned char head[4] = {};
    const unsigned read = ar.Read(head, sizeof head);
    if (read < 3)
        return false;
    const unsigned short size = LowFirst(head + 1);
    if (size != versionRecordSize && Swapped(size) != versionRecordSize)
        return false;
    if (head[0] == tagConfig)
        return true;
    return head[0] == tagVersion && read == 4 && (head[3] == 3 || head[3] == 4);
}

// Reports success only if the scratch tree got at least one child, so a file that ends early still
// returns the objects read before the damage.
bool ImportSketch::Import(CArchive& ar, Object* target)
{
    ClearData();
    SetErrorMessage("");
    TreeRoot scratch;
    m_target = &scratch;
    m_archive = &ar;
    // Looked up once: the element table is searched in order.
    m_carbon = ElementFactory::GetElementFactory()->FindElementByType(ElementType(6));
    bool read = false;
    try {
        // Processed as though an open-level record came first, so objects before any level record
        // still get tables.
        m_tag = tagOpenLevel;
        ProcessTag();
        while (ReadTag())
            ProcessTag();
        // The bond records of levels that the data left open were read too.
        while (!m_objectTables.empty())
            CloseLevel();
        // Checked before post-processing, because DoPostProcess only deletes or joins objects that
        // already exist.
        read = scratch.GetNumChildren() > 0;
        if (read) {
            DoPostProcess();
            PostProcess(&scratch);
        }
    } catch (const CException&) {
        read = false;
        // Any exception counts as damage; the objects built so far die with the scratch tree.
        Stop();
    } catch (const std::exception&) {
        read = false;
        Stop();
    }
    const std::string offset = std::to_string(m_recordOffset);
    // What post-processing noted (a molecule left flat) stays beside the damage.
    const std::string processingNote = read ? GetErrorMessage() : std::string();
    if (!m_damaged)
        SetErrorMessage(read ? processingNote : "The sketch file holds no objects.");
    else if (read)
        SetErrorMessage("Sketch file damaged at offset " + offset + ": the objects before it were read." +
                        (processingNote.empty() ? "" : "\n" + processingNote));
    else
        SetErrorMessage("Sketch file not read properly (offset " + offset + ").");
    // The reading state points into the scratch tree.
    ClearData();
    if (!read)
        return false;
    scratch.MoveChildren(target);
    return true;
}

// Marks the data damaged and stops further reads; both the import message and ReadFeature test the
// flag.
void ImportSketch::Stop()
{
    m_damaged = true;
    m_ended = true;
}

// Returns false at the end tag, at the end of the data or on damage; only the damage cases call
// Stop.
bool ImportSketch::ReadTag()
{
    // Replays the record ReadFeature stopped at, rereading its payload from the start.
    if (m_pushBack) {
        m_pushBack = false;
        m_position = 0;
        return true;
    }
    if (m_ended)
        return false;
    m_payload.assign(1, 0);
    m_position = 0;
    // Kept so that the error message names the start of the record being read, not the bytes
    // already consumed.
    m_recordOffset = m_offset;
    unsigned char head[3];
    const unsigned read = m_archive->Read(head, sizeof head);
    m_offset += read;
    m_tag = read > 0 ? head[0] : static_cast<unsigned char>(tagEnd);
    if (m_tag == tagEnd) {
        m_ended = true;
        return false;
    }
    // A tag byte without a complete size field means the data was cut short.
    if (read < sizeof head) {
        Stop();
        return false;
    }
    const unsigned short size = CheckSize(m_tag, LowFirst(head + 1));
    // A size below 2 cannot even cover its own size bytes.
    if (size < 2) {
        Stop();
        return false;
    }
    // The buffer holds one zero byte beyond the payload that is read.
    m_payload.assign(size - 2u + 1u, 0);
    const unsigned payloadRead = m_archive->Read(m_payload.data(), size - 2u);
    m_offset += payloadRead;
    if (payloadRead != size - 2u) {
        Stop();
        return false;
    }
    return true;
}

unsigned short ImportSketch::CheckSize(unsigned char tag, unsigned short size)
{
    if (m_byteOrder < 0 && (tag == tagVersion || tag == tagConfig)) {
        if (size == versionRecordSize)
            m_byteOrder = 0;
        else if (Swapped(size) == versionRecordSize)
            m_byteOrder = 1;
    }
    // Before the order is known, sizes are taken low byte first.
    return m_byteOrder == 1 ? Swapped(size) : size;
}

// Reading past the payload gives 0 instead of failing, and GetWord and GetFloat do the same, so
// short payloads yield zeros.
unsigned char ImportSketch::GetByte()
{
    if (PayloadSize() - m_position < 1)
        return 0;
    return m_payload[m_position++];
}

unsigned short ImportSketch::GetWord()
{
    if (PayloadSize() - m_position < 2)
        return 0;
    const unsigned short value = LowFirst(&m_payload[m_position]);
    m_position += 2;
    return m_byteOrder == 1 ? Swapped(value) : value;
}

float ImportSketch::GetFloat()
{
    if (PayloadSize() - m_position < 4)
        return 0.0f;
    unsigned char bytes[4];
    std::memcpy(bytes, &m_payload[m_position], 4);
    m_position += 4;
    if (m_byteOrder == 1)
        std::reverse(bytes, bytes + 4);
    float value = 0.0f;
    std::memcpy(&value, bytes, 4);
    // A NaN or infinite coordinate or value marks the file damaged; the callers then drop the
    // value.
    if (!std::isfinite(value)) {
        Stop();
        return 0.0f;
    }
    return value;
}

// Records are matched on both tag and exact payload size; a size that does not match drops the
// record silently.
void ImportSketch::ProcessTag()
{
    const size_t size = PayloadSize();
    switch (m_tag) {
    case tagObject:
        if (size == 1)
            StartObject();
        return;
    case tagOpenLevel:
        if (size == 0) {
            m_objectTables.emplace_back();
            m_bondTables.emplace_back();
        }
        return;
    case tagCloseLevel:
        if (size == 0)
            CloseLevel();
        return;
    case tagConfig:
        ReadConfig();
        return;
    default:
        break;
    }

    // Atom records go to the last atom created, which stays current until a group's level closes.
    if (m_atom != nullptr) {
        switch (m_tag) {
        case tagPosition:
            if (size == 8) {
                const float x = GetFloat();
                const float y = GetFloat();
                // The y axis is negated: a stored (150, 200) becomes (1.5, −2.0, 0).
                if (!m_damaged)
                    m_atom->SetXYZ(Point3d(x * drawingScale, -y * drawingScale, 0.0f));
            }
            return;
        case tagElement:
            if (size == 2) {
                const unsigned short number = GetWord();
                // Outside a molecule, a placeholder number changes nothing, so the atom stays
                // carbon.
                if (number != groupPlaceholder) {
                    m_atom->SetElement(static_cast<ElementType>(number));
                    TakeElementColor(m_atom);
                } else if (m_molecule != nullptr) {
                    // Atoms created from now on go into this group until its level closes, and the
                    // placeholder is kept for DoPostProcess.
                    m_group = new SubUnit(m_molecule);
                    m_placeholders.push_back(m_atom);
                    m_atom->SetElement(UnknownElement);
                    TakeElementColor(m_atom);
                }
            }
            return;
        case tagElementList:
            // The count byte must match the size exactly: a list of two elements needs a payload
            // of 1 + 2 × 2 = 5 bytes.
            if (size >= 1 && m_payload[0] >= 1 && size == 1 + 2u * m_payload[0]) {
                const int count = GetByte();
                CreateQuery();
                const ElementFactory* elements = ElementFactory::GetElementFactory();
                std::string list;
                for (int i = 0; i < count; ++i) {
                    const Element* element = elements->FindElementByAtomicNumber(GetWord());
                    if (i == 0) {
                        m_atom->SetElement(element->GetType());
                        TakeElementColor(m_atom);
                    }
                    // Gives a space-separated list of symbols, trailing space included, for the Or
                    // query.
                    list += element->GetSymbol() + " ";
                }
                auto* query = new QueryAtom(m_atom, QueryOp::Or);
                query->SetList(list);
            }
            return;
        case tagLabel:
            if (size >= 1) {
                // The first payload byte is skipped, and strnlen stops the text at the payload's
                // end even with no terminator.
                const char* text = reinterpret_cast<const char*>(m_payload.data() + 1);
                const std::string label(text, strnlen(text, size - 1));
                // A label read while a group is open names the group, not the placeholder atom.
                if (m_group != nullptr)
                    m_group->SetLabel(label);
                else
                    m_atom->SetLabel(label);
            }
            return;
        case tagCharge:
            if (size == 1)
                m_atom->SetFormalCharge(GetByte() - chargeZero, 1);
            return;
        default:
            break;
        }
    }

    // Bond records fill the newest bond entry of the current level; its fields are the two object
    // indices, the bond code and the stereo code.
    if (!m_bondTables.empty() && !m_bondTables.back().empty()) {
        BondRecord& bond = m_bondTables.back().back();
        switch (m_tag) {
        case tagBondObjects:
            if (size == 4) {
                bond[0] = GetWord();
                bond[1] = GetWord();
            }
            return;
        case tagBondCode:
            if (size == 1)
                bond[2] = GetByte();
            return;
        case tagStereoCode:
            if (size == 1)
                bond[3] = GetByte();
            return;
        default:
            break;
        }
    }
}

// Each object record adds one slot to the level's table, null when nothing is built, so indices in
// bond and feature records count every object record of the level.
void ImportSketch::StartObject()
{
    // An object outside every level could be named by no bond or feature.
    if (m_objectTables.empty())
        return;
    m_objectType = GetByte();
    std::vector<Object*>& objects = m_objectTables.back();
    objects.push_back(nullptr);
    switch (m_objectType) {
    case typeMolecule:
        // Molecules are made lazily and reused until CloseLevel clears the pointer, so a level's
        // atoms share one molecule.
        if (m_molecule == nullptr)
            m_molecule = new Molecule(m_target);
        return;
    case typeBond:
        // The defaults are indices 0 and 0, a single bond and no stereo mark, until the bond
        // records fill them in.
        m_bondTables.back().push_back({0, 0, 1, 0});
        return;
    case typeAtom:
        if (m_molecule == nullptr)
            m_molecule = new Molecule(m_target);
        // New atoms start as carbon until an element record arrives, and go into the open group
        // when there is one.
        m_atom = new Atom3d(m_group != nullptr ? static_cast<Object*>(m_group) : m_molecule, m_carbon);
        objects.back() = m_atom;
        return;
    case typePointOffset:
    case typePointOffsetPercent:
    case typePointOffsetOther:
    case typePlane:
    case typeCentroid:
    case typeNormal:
    case typeDistance:
    case typeAngle:
    case typeDihedral:
    case typeExclusion:
        ReadFeature();
        return;
    default:
        return;
    }
}

// Consumes the feature's own records right away; the next object or close-level record is pushed
// back for the main loop.
void ImportSketch::ReadFeature()
{
    // The slot StartObject just added, filled only when the feature is built.
    const size_t entry = m_objectTables.back().size() - 1;
    std::vector<Object*> items;
    size_t count = 0;
    float first = 0.0f;
    float second = 0.0f;
    float offset = 0.0f;
    float radius = 0.0f;
    while (ReadTag()) {
        if (m_tag == tagObject || m_tag == tagCloseLevel) {
            m_pushBack = true;
            break;
        }
        const size_t size = PayloadSize();
        switch (m_tag) {
        case tagItemCount:
            if (size == 2)
                count = GetWord();
            break;
        case tagItems: {
            // Never more than the payload holds.
            const std::vector<Object*>& objects = m_objectTables.back();
            items.clear();
            // An items record read before any count record gives no items, so the feature is not
            // built.
            for (size_t i = 0; i < count && i < size / 2; ++i) {
                const size_t index = GetWord();
                // Indices address the current level's table; an index past its end becomes null
                // and the feature is then rejected.
                items.push_back(index < objects.size() ? objects[index] : nullptr);
            }
            break;
        }
        case tagFirstValue:
            if (size == 4)
                first = GetFloat();
            break;
        case tagSecondValue:
            if (size == 4)
                second = GetFloat();
            break;
        case tagOffset:
            if (size == 4)
                offset = GetFloat();
            break;
        case tagRadius:
            if (size == 4)
                radius = GetFloat();
            break;
        default:
            break;
        }
    }
    // After a non-finite value the slot stays null.
    if (m_damaged)
        return;
    m_objectTables.back()[entry] = BuildFeature(items, first, second, offset, radius);
}

Object* ImportSketch::BuildFeature(const std::vector<Object*>& items, float first, float second, float offset,
                                   float radius)
{
    // Every item must name a built object; a single null rejects the whole feature.
    if (items.empty() || std::find(items.begin(), items.end(), nullptr) != items.end())
        return nullptr;
    OrdCollection selection;
    for (Object* item : items)
        selection.Add(item);
    // Features sit in the current molecule, or at the scratch root when no molecule is open.
    Object* parent = m_molecule != nullptr ? static_cast<Object*>(m_molecule) : m_target;
    switch (m_objectType) {
    case typePointOffset:
    case typePointOffsetPercent:
    case typePointOffsetOther:
        if (!PointOffsetFeature::CanCreate(selection))
            return nullptr;
        // The three point-offset types differ only in whether the offset is a percentage.
        return new PointOffsetFeature(parent, selection, offset, m_objectType == typePointOffsetPercent);
    case typePlane:
        return PlaneMonitor::CanCreate(selection) ? new PlaneMonitor(parent, selection) : nullptr;
    case typeCentroid:
        return CentroidMonitor::CanCreate(selection) ? new CentroidMonitor(parent, selection) : nullptr;
    case typeNormal:
        return NormalMonitor::CanCreate(selection) ? new NormalMonitor(parent, selection) : nullptr;
    case typeDistance:
        return DistanceFeature::CanCreate(selection) ? new DistanceFeature(parent, selection, first, second)
                                                     : nullptr;
    case typeAngle:
        return AngleFeature::CanCreate(selection) ? new AngleFeature(parent, selection, first, second) : nullptr;
    case typeDihedral:
        return DihedralMonitor::CanCreate(selection) ? new DihedralMonitor(parent, selection) : nullptr;
    case typeExclusion:
        // The sphere sits on the first object: it must be the atom.
        if (!ExclusionFeature::CanCreate(selection) || AsAtom(items.front()) == nullptr)
            return nullptr;
        return new ExclusionFeature(parent, selection, radius);
    default:
        return nullptr;
    }
}

// Skips records up to and including the next close-level record, which therefore closes no level.
void ImportSketch::ReadConfig()
{
    while (ReadTag()) {
        if (m_tag == tagCloseLevel)
            return;
    }
}

// Makes the level's bonds before its tables are popped, since bond records address that level's
// object table.
void ImportSketch::CloseLevel()
{
    if (m_objectTables.empty())
        return;
    MakeBonds(m_objectTables.back(), m_bondTables.back());
    // The last atom created becomes the attachment paired with the placeholder at the same
    // position in the list, or null when it is not inside the group.
    if (m_group != nullptr && m_atom != nullptr) {
        // An atom of another level (the placeholder itself, when the group's
        // level held none) is no attachment.
        m_attachments.push_back(m_atom->HasAncestor(m_group) ? m_atom : nullptr);
        m_atom = nullptr;
    }
    m_objectTables.pop_back();
    m_bondTables.pop_back();
    // Closing a level ends the open group if there is one, and otherwise the current molecule, so
    // the next atom starts a new one.
    if (m_group != nullptr)
        m_group = nullptr;
    else
        m_molecule = nullptr;
}

void ImportSketch::MakeBonds(const std::vector<Object*>& objects, const std::vector<BondRecord>& bonds)
{
    for (const BondRecord& record : bonds) {
        // Each record is the first and second object index, the bond code and the stereo code.
        const auto [first, second, code, stereo] = record;
        // Indices come from two-byte words, so only the upper bound needs checking.
        if (first >= static_cast<int>(objects.size()) || second >= static_cast<int>(objects.size()))
            continue;
        Atom3d* atom1 = AsAtom(objects[static_cast<size_t>(first)]);
        Atom3d* atom2 = AsAtom(objects[static_cast<size_t>(second)]);
        // Non-atoms, empty slots and bonds from an atom to itself are skipped.
        if (atom1 == nullptr || atom2 == nullptr || atom1 == atom2)
            continue;
        Bond* bond = atom1->MakeBond(atom2, BondTypeOf(code));
        if (bond == nullptr)
            continue;
        // Stereo 1 gives a solid wedge and 6 a hashed wedge; any other code leaves the wedge
        // unchanged.
        if (stereo == 1)
            bond->SetWedge(Bond::SolidWedge);
        else if (stereo == 6)
            bond->SetWedge(Bond::HashedWedge);
        if (const char* list = QueryBondList(code)) {
            CreateQuery();
            // A bond given twice gets one query.
            if (bond->GetNumChildren(QueryBond::classType) == 0)
                (new QueryBond(bond))->SetList(list);
        }
    }
}

// At most one query is made per import; the molecule that is current when it is made is moved
// under it.
void ImportSketch::CreateQuery()
{
    if (m_query != nullptr)
        return;
    m_query = new Query(m_target);
    if (m_molecule != nullptr)
        m_molecule->SetParent(m_query);
}

void ImportSketch::DoPostProcess()
{
    // Placeholders and attachments are paired by position, so when their counts differ no group is
    // joined.
    if (m_placeholders.empty() || m_placeholders.size() != m_attachments.size())
        return;
    std::unordered_set<const Atom3d*> joined;
    for (size_t i = 0; i < m_placeholders.size(); ++i) {
        Atom3d* placeholder = m_placeholders[i];
        Atom3d* attachment = m_attachments[i];
        // The set keeps an atom that shows up in two pairs from being joined or deleted twice.
        if (attachment == nullptr || placeholder == attachment || joined.count(placeholder) != 0 ||
            joined.count(attachment) != 0)
            continue;
        // Each group is joined through first bonds only: the placeholder's first neighbor outside
        // and the attachment's first neighbor inside.
        Atom3d* outer = FirstNeighbor(placeholder);
        Atom3d* inner = FirstNeighbor(attachment);
        if (outer == nullptr || inner == nullptr)
            continue;
        // The new bond copies the type, order and wedge of the placeholder's first bond: for
        // C1–placeholder and attachment–C2, C1 and C2 are bonded like C1 was to the placeholder.
        const Bond* model = placeholder->GetBond(0);
        if (Bond* bond = outer->MakeBond(inner, model->GetType())) {
            bond->SetOrder(model->GetOrder());
            bond->SetWedge(model->GetWedge());
        }
        joined.insert(placeholder);
        joined.insert(attachment);
        delete placeholder;
        delete attachment;
    }
}

} // namespace Orlun_MolecularDataModel
