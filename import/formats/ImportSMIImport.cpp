// The reading side of ImportSMI: SMILES lines into cleaned 3-D molecules
// whose stereo centres match the text.

#include "import/formats/ImportSMI.h"

#include "chemistry/CleanAtoms.h"
#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/SmilesParser.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <cmath>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

namespace {

// Skipped lines named one by one in the message; the rest are counted.
constexpr int namedLines = 10;
// The local clean-up around a turned centre holds atoms further away fixed.
constexpr int localDepth = 8;

// The atoms of one molecule being built and their record numbers.
class BuiltAtoms {
public:
    void Add(Atom3d* atom)
    {
        m_index.emplace(atom, static_cast<int>(m_atoms.size()));
        m_atoms.push_back(atom);
    }
    Atom3d* operator[](int index) const { return m_atoms[static_cast<size_t>(index)]; }
    int IndexOf(const Bondable* atom) const
    {
        const auto found = m_index.find(atom);
        return found == m_index.end() ? -1 : found->second;
    }
    size_t Size() const { return m_atoms.size(); }

    // The atoms reached from start without passing stop.
    std::vector<int> Fragment(int start, int stop) const
    {
        std::vector<char> seen(m_atoms.size(), 0);
        std::vector<int> found{start};
        seen[static_cast<size_t>(start)] = 1;
        if (stop >= 0)
            seen[static_cast<size_t>(stop)] = 1;
        for (size_t k = 0; k < found.size(); ++k) {
            const Atom3d* atom = m_atoms[static_cast<size_t>(found[k])];
            for (int i = 0; i < atom->GetNumAttached(); ++i) {
                const int next = IndexOf(atom->GetAttached(i));
                if (next >= 0 && !seen[static_cast<size_t>(next)]) {
                    seen[static_cast<size_t>(next)] = 1;
                    found.push_back(next);
                }
            }
        }
        return found;
    }

private:
    std::vector<Atom3d*> m_atoms;
    std::unordered_map<const Bondable*, int> m_index;
};

Point3d Unit(const Point3d& v)
{
    const double length = v.Length();
    return length > 0.0 ? v * (1.0 / length) : Point3d();
}

// Turns the atoms by 180 degrees about the axis through centre.
void HalfTurn(const BuiltAtoms& atoms, const std::vector<int>& set, const Point3d& centre, const Point3d& axis)
{
    const Point3d a = Unit(axis);
    if (!(a.Length() > 0.0))
        return;
    for (const int index : set) {
        const Point3d p = atoms[index]->GetXYZ() - centre;
        atoms[index]->SetXYZ(centre + a * (2.0 * DotProduct(a, p)) - p);
    }
}

void CleanWhole(Molecule* molecule)
{
    CleanAtoms clean;
    clean.SetKeepStereogenicCenters(true);
    clean.SetApplyTo(molecule);
    clean.Clean();
}

// Atoms up to 8 bonds from the centre move, the centre and the rest stay.
void CleanAround(const BuiltAtoms& atoms, int centre)
{
    std::vector<int> depth(atoms.Size(), -1);
    std::vector<int> queue{centre};
    depth[static_cast<size_t>(centre)] = 0;
    for (size_t k = 0; k < queue.size(); ++k) {
        const Atom3d* atom = atoms[queue[k]];
        for (int i = 0; i < atom->GetNumAttached(); ++i) {
            const int next = atoms.IndexOf(atom->GetAttached(i));
            if (next >= 0 && depth[static_cast<size_t>(next)] < 0) {
                depth[static_cast<size_t>(next)] = depth[static_cast<size_t>(queue[k])] + 1;
                queue.push_back(next);
            }
        }
    }
    OrdCollection moving;
    OrdCollection fixed;
    for (const int index : queue)
        (index != centre && depth[static_cast<size_t>(index)] <= localDepth ? moving : fixed).Add(atoms[index]);
    CleanAtoms clean;
    clean.SetKeepStereogenicCenters(true);
    clean.SetApplyTo(&moving, &fixed);
    clean.SetDoNonbondEnergy(false);
    for (int pass = 0; pass < 3; ++pass) {
        clean.SetNumCycles(100);
        clean.Clean();
    }
    clean.SetDoNonbondEnergy(true);
    clean.SetNumCycles(500);
    clean.Clean();
}

// Turns the centre into its mirror configuration, moving as few atoms as it can.
void InvertCentre(const BuiltAtoms& atoms, int index)
{
    Atom3d* atom = atoms[index];
    const int count = atom->GetNumAttached();
    if (count < 3)
        return;
    std::vector<int> neighbours;
    int ringBonds = 0;
    int outsideRing = -1;
    for (int i = 0; i < count; ++i) {
        const int other = atoms.IndexOf(atom->GetAttached(i));
        if (other < 0)
            return;
        neighbours.push_back(other);
        if (atom->GetBond(i)->IsInRing())
            ++ringBonds;
        else
            outsideRing = other;
    }
    const Point3d centre = atom->GetXYZ();
    const auto direction = [&](int other) { return Unit(atoms[other]->GetXYZ() - centre); };

    if (atom->GetHybridization() == Atom::Sp3 && ringBonds == 3) {
        // A ring-fusion centre: its outside neighbour goes through to the
        // ring's other face, and the rings settle around it.
        if (count != 4 || outsideRing < 0)
            return;
        const std::vector<int> side = atoms.Fragment(outsideRing, index);
        const Point3d shift = Unit(centre - atoms[outsideRing]->GetXYZ());
        for (const int member : side) {
            Atom3d* moved = atoms[member];
            moved->SetXYZ(centre * 2.0 - moved->GetXYZ() + shift);
        }
        CleanAround(atoms, index);
        return;
    }

    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (atom->GetBond(i)->IsInRing() || atom->GetBond(i)->GetType() == Bond::Double)
            first = i;
    std::vector<int> set;
    Point3d axis;
    if (first >= 0 && atom->GetBond(first)->IsInRing()) {
        // Through a ring: the two ring neighbours swap when the others turn
        // about their bisector (or the ring side turns, when it is smaller).
        const int q = neighbours[static_cast<size_t>(first)];
        const std::vector<int> qSide = atoms.Fragment(q, index);
        std::vector<char> inQSide(atoms.Size(), 0);
        for (const int member : qSide)
            inQSide[static_cast<size_t>(member)] = 1;
        int p = -1;
        int inside = 0;
        for (const int other : neighbours) {
            if (other == q)
                continue;
            if (inQSide[static_cast<size_t>(other)]) {
                p = other;
                ++inside;
            } else {
                const std::vector<int> part = atoms.Fragment(other, index);
                set.insert(set.end(), part.begin(), part.end());
            }
        }
        if (inside != 1)
            return;
        axis = direction(q) + direction(p);
        if (qSide.size() < set.size())
            set = qSide;
    } else {
        // Two neighbours swap places by a half turn about the bisector of
        // the other two. A double-bonded neighbour stays on the axis: a turn
        // of three neighbours about its bond alone keeps the configuration.
        std::vector<int> axisAtoms;
        if (first >= 0)
            axisAtoms.push_back(neighbours[static_cast<size_t>(first)]);
        for (const int other : neighbours)
            if (axisAtoms.size() < 2 && (axisAtoms.empty() || other != axisAtoms[0]))
                axisAtoms.push_back(other);
        axis = direction(axisAtoms[0]) + direction(axisAtoms[1]);
        for (const int other : neighbours) {
            if (other == axisAtoms[0] || other == axisAtoms[1])
                continue;
            const std::vector<int> part = atoms.Fragment(other, index);
            set.insert(set.end(), part.begin(), part.end());
        }
    }
    HalfTurn(atoms, set, centre, axis);
}

// A centre with a terminal neighbour (its hydrogen) turns by mirroring the
// two through the plane of the other three: nothing else moves. False when
// it has none, or the three span no plane.
bool MirrorThroughNeighbours(const BuiltAtoms& atoms, int index)
{
    Atom3d* atom = atoms[index];
    if (atom->GetNumAttached() != 4)
        return false;
    Atom3d* terminal = nullptr;
    std::vector<Point3d> plane;
    for (int i = 0; i < 4; ++i) {
        const int other = atoms.IndexOf(atom->GetAttached(i));
        if (other < 0)
            return false;
        if (terminal == nullptr && atoms[other]->GetNumAttached() == 1)
            terminal = atoms[other];
        else
            plane.push_back(atoms[other]->GetXYZ());
    }
    if (terminal == nullptr)
        return false;
    const Point3d normal = Unit(CrossProduct(plane[1] - plane[0], plane[2] - plane[0]));
    if (!(normal.Length() > 0.0))
        return false;
    for (Atom3d* moved : {atom, terminal}) {
        const Point3d p = moved->GetXYZ();
        moved->SetXYZ(p - normal * (2.0 * DotProduct(p - plane[0], normal)));
    }
    return true;
}

// The mark the positions give the record's atom, its neighbours taken in the
// order the text names them; empty unless there are four of them, all bonded.
std::string MarkOf(const SmilesAtom& record, const BuiltAtoms& atoms)
{
    const Atom3d* atom = atoms[record.number - 1];
    Point3d vectors[4];
    int count = 0;
    for (const SmilesBond* bond : record.textOrder) {
        const SmilesAtom* other = bond->Other(&record);
        if (other == nullptr)
            continue;
        if (count == 4 || !atom->IsBonded(atoms[other->number - 1]))
            return {};
        vectors[count++] = atoms[other->number - 1]->GetXYZ() - atom->GetXYZ();
    }
    return count == 4 ? ImportSMI::StereoMark(vectors) : std::string();
}

// The records whose marks the correction sets: "@" or "@@" on a stereo
// centre of four neighbours.
bool IsMarkedCentre(const SmilesAtom& record, Atom3d* atom)
{
    return (record.chiralityOrder == 1 || record.chiralityOrder == 2) &&
           (record.chiralityClass == SmilesAtom::Default || record.chiralityClass == SmilesAtom::Tetrahedral) &&
           atom->GetNumAttached() == 4 && atom->GetChirality(true) != Atom::NotStereocentre;
}

bool MarkMatches(const SmilesAtom& record, const std::string& mark)
{
    return mark.empty() || (record.chiralityOrder == 1) == (mark == "@");
}

// A double bond whose configuration the text gives: its ends, one marked
// neighbour of each, and whether those lie on opposite sides.
struct MarkedDoubleBond {
    int a, b, x, y;
    bool trans;
};

// The "/" or "\" of a chain bond at the end atom of a double bond, as seen
// from the double bond written left to right: a bond before the left atom
// or after the right one reads as written, the others flipped. 0 for none.
int SideAt(const SmilesAtom& end, const SmilesBond& doubleBond, bool left, const SmilesAtom*& neighbour)
{
    for (const SmilesBond* bond : end.bonds) {
        if (bond == &doubleBond || bond->ringClosure > 0 || bond->second == nullptr ||
            (bond->type != SmilesBond::Up && bond->type != SmilesBond::Down))
            continue;
        neighbour = bond->Other(&end);
        const bool asWritten = left ? bond->second == &end : bond->first == &end;
        return asWritten ? bond->type : SmilesBond::Up + SmilesBond::Down - bond->type;
    }
    return 0;
}

std::vector<MarkedDoubleBond> MarkedDoubleBonds(const SmilesGraph& graph)
{
    std::vector<MarkedDoubleBond> found;
    for (const auto& bond : graph.bonds) {
        if (bond->type != SmilesBond::DoubleBond || bond->ringClosure > 0 || bond->second == nullptr)
            continue;
        const SmilesAtom* x = nullptr;
        const SmilesAtom* y = nullptr;
        const int left = SideAt(*bond->first, *bond, true, x);
        const int right = SideAt(*bond->second, *bond, false, y);
        if (left != 0 && right != 0)
            found.push_back({bond->first->number - 1, bond->second->number - 1, x->number - 1, y->number - 1,
                             left == right});
    }
    return found;
}

// The marked neighbours lie on opposite sides of the double bond.
bool LiesTrans(const BuiltAtoms& atoms, const MarkedDoubleBond& bond)
{
    const Point3d a = atoms[bond.a]->GetXYZ();
    const Point3d axis = atoms[bond.b]->GetXYZ() - a;
    const double length2 = DotProduct(axis, axis);
    if (!(length2 > 0.0))
        return bond.trans;
    const Point3d u = atoms[bond.x]->GetXYZ() - a;
    const Point3d v = atoms[bond.y]->GetXYZ() - atoms[bond.b]->GetXYZ();
    const Point3d uAcross = u - axis * (DotProduct(u, axis) / length2);
    const Point3d vAcross = v - axis * (DotProduct(v, axis) / length2);
    return DotProduct(uAcross, vAcross) < 0.0;
}

} // namespace

void ImportSMI::BuildMolecule(const SmilesGraph& graph, Object* parent, std::vector<std::string>& wrong)
{
    auto* molecule = new Molecule(parent);
    if (!graph.name.empty())
        molecule->SetLabel(graph.name);
    BuiltAtoms atoms;
    for (const auto& record : graph.atoms) {
        auto* atom = new Atom3d(molecule, static_cast<ElementType>(record->element));
        atom->SetXYZ(record->position);
        if (record->charge != 0)
            atom->SetFormalCharge(record->charge, 1);
        atoms.Add(atom);
    }
    for (const auto& record : graph.bonds) {
        if (record->type == SmilesBond::NoBond || record->first == nullptr || record->second == nullptr)
            continue;
        Bond* bond = atoms[record->first->number - 1]->MakeBond(atoms[record->second->number - 1], Bond::Single);
        // An atom at its bond limit takes no more.
        if (bond == nullptr)
            continue;
        if (record->ringClosure > 0)
            bond->SetProperty("BondClosure", record->ringClosure, 2);
        switch (record->type) {
        case SmilesBond::DoubleBond:
            bond->SetType(Bond::Double);
            break;
        case SmilesBond::TripleBond:
            bond->SetType(Bond::Triple);
            break;
        case SmilesBond::Aromatic:
            bond->SetType(Bond::Aromatic);
            break;
        default:
            break;
        }
    }

    // Aromatic bonds only within rings that are aromatic all round.
    {
        RingPerception rings;
        rings.SetApplyTo(molecule);
        rings.SetApplyPerception(true);
        rings.SetFindSmallestSetOfRings(true);
        rings.SetApplyAromaticity(false);
        rings.Perceive();
        SetCollection aromaticRings;
        for (unsigned ring = 0; ring < rings.GetNumRings(); ++ring) {
            const SetCollection& bonds = rings.GetRingBonds(static_cast<int>(ring));
            bool aromatic = true;
            for (POSITION pos = bonds.GetStartPosition(); pos != nullptr && aromatic;) {
                const Object* bond = bonds.GetNext(pos);
                aromatic = bond != nullptr && static_cast<const Bond*>(bond)->GetType() == Bond::Aromatic;
            }
            if (aromatic)
                aromaticRings |= bonds;
        }
        for (const auto& record : graph.bonds) {
            if (record->type != SmilesBond::Aromatic || record->first == nullptr || record->second == nullptr)
                continue;
            Bond* bond = atoms[record->first->number - 1]->FindBond(atoms[record->second->number - 1]);
            if (bond != nullptr && bond->GetType() == Bond::Aromatic && !aromaticRings.IsMember(bond))
                bond->SetType(Bond::Single);
        }
    }
    if (atoms.Size() == 0)
        return;

    const auto wrongCentres = [&graph, &atoms] {
        std::vector<int> found;
        for (const auto& record : graph.atoms)
            if (IsMarkedCentre(*record, atoms[record->number - 1]) && !MarkMatches(*record, MarkOf(*record, atoms)))
                found.push_back(record->number - 1);
        return found;
    };
    CleanWhole(molecule);
    CleanWhole(molecule);
    // The smallest turn first: a half turn of a large fragment tangles it
    // with the rest, and the clean-up then turns other centres.
    for (const int index : wrongCentres())
        if (!MirrorThroughNeighbours(atoms, index))
            InvertCentre(atoms, index);
    // A double bond the wrong way round: its right side turns about it,
    // unless a ring holds both sides.
    const std::vector<MarkedDoubleBond> doubleBonds = MarkedDoubleBonds(graph);
    for (const MarkedDoubleBond& bond : doubleBonds) {
        if (LiesTrans(atoms, bond) == bond.trans)
            continue;
        const std::vector<int> side = atoms.Fragment(bond.b, bond.a);
        const Bond* link = atoms[bond.a]->FindBond(atoms[bond.b]);
        if (link != nullptr && !link->IsInRing())
            HalfTurn(atoms, side, atoms[bond.a]->GetXYZ(), atoms[bond.b]->GetXYZ() - atoms[bond.a]->GetXYZ());
    }
    CleanWhole(molecule);
    CleanWhole(molecule);
    // A centre that the clean-up turned back gets one more turn: a mirrored
    // pair keeps its bond lengths and needs no settling, which would move its
    // neighbours' centres too.
    for (const int index : wrongCentres()) {
        if (!MirrorThroughNeighbours(atoms, index)) {
            InvertCentre(atoms, index);
            CleanAround(atoms, index);
        }
    }
    for (const int index : wrongCentres())
        wrong.push_back(NumberText::Format("%s%d", atoms[index]->GetElementSymbol().c_str(), index + 1));
    for (const MarkedDoubleBond& bond : doubleBonds)
        if (LiesTrans(atoms, bond) != bond.trans)
            wrong.push_back(NumberText::Format("%s%d=%s%d", atoms[bond.a]->GetElementSymbol().c_str(), bond.a + 1,
                                               atoms[bond.b]->GetElementSymbol().c_str(), bond.b + 1));
}

bool ImportSMI::Import(CArchive& ar, Object* parent)
{
    if (parent == nullptr)
        return false;
    TreeRoot scratch;
    std::vector<std::string> skipped;
    int skippedCount = 0;
    std::string firstError;
    std::string stereoNotes;
    int made = 0;
    try {
        CTextArchiveParser parser(ar);
        std::string line;
        for (int number = 1; parser.ReadString(line); ++number) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            const std::unique_ptr<SmilesGraph> graph = parseSmiles(line, 100);
            if (graph == nullptr) {
                const SmilesError& error = GetLastSmilesError();
                const std::string text = NumberText::Format("Line %d: %s at position %d.", number,
                                                            error.message.c_str(), error.position + 1);
                if (firstError.empty())
                    firstError = text;
                if (++skippedCount <= namedLines)
                    skipped.push_back(text);
                continue;
            }
            BuildSmilesCoordinates(*graph);
            std::vector<std::string> wrong;
            BuildMolecule(*graph, &scratch, wrong);
            ++made;
            if (!wrong.empty()) {
                std::string names;
                for (const std::string& name : wrong)
                    names += (names.empty() ? "" : ", ") + name;
                stereoNotes += NumberText::Format("\nLine %d: stereo centres and double bonds not as written: ", number) + names + ".";
            }
        }
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }
    if (made == 0) {
        SetErrorMessage(firstError.empty() ? std::string("No SMILES line found.") : firstError);
        return false;
    }
    std::string message;
    for (const std::string& text : skipped)
        message += (message.empty() ? "" : "\n") + text;
    if (skippedCount > namedLines)
        message += NumberText::Format("\n%d more lines skipped.", skippedCount - namedLines);
    message += stereoNotes;
    if (!message.empty() && message.front() == '\n')
        message.erase(0, 1);
    SetErrorMessage(message);
    PostProcess(&scratch);
    scratch.MoveChildren(parent);
    return true;
}

} // namespace Orlun_MolecularDataModel
