// The writing side of ImportSMI.

#include "import/formats/ImportSMI.h"

#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeNode.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/LargeStack.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int maxRingNumber = 99;
constexpr int carbon = 6;
constexpr int nitrogen = 7;
constexpr int oxygen = 8;
constexpr int radon = 86;

// Tree events stay off while molecules are written and come back on however
// the writing ends.
class EventsOff {
public:
    EventsOff() : m_was(TreeNode::GetEventNotify()) { TreeNode::SetEventNotify(false); }
    ~EventsOff() { TreeNode::SetEventNotify(m_was); }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool m_was;
};

// The copy's atoms carry their place in the walk state, plus 1, in the scratch word.
void SetIndex(Object* object, int index)
{
    object->SetTempData(reinterpret_cast<void*>(static_cast<intptr_t>(index + 1)), false);
}

int GetFormalChargeUnits(const Atom& atom)
{
    const Rational charge = atom.GetFormalCharge();
    return charge.GetDenominator() != 0 ? charge.GetNumerator() / charge.GetDenominator() : charge.GetNumerator();
}

// An upper-case letter, perhaps followed by a lower-case one.
bool IsElementSymbol(const std::string& symbol)
{
    return (symbol.size() == 1 || symbol.size() == 2) && std::isupper(static_cast<unsigned char>(symbol[0])) &&
           (symbol.size() == 1 || std::islower(static_cast<unsigned char>(symbol[1])));
}

std::string RingNumberText(int number)
{
    return number < 10 ? NumberText::Format("%d", number) : NumberText::Format("%%%d", number);
}

double AngleAt(const Point3d& a, const Point3d& centre, const Point3d& b)
{
    const Point3d u = a - centre;
    const Point3d v = b - centre;
    const double lengths = u.Length() * v.Length();
    if (!(lengths > 0.0))
        return 0.0;
    return std::acos(std::clamp(DotProduct(u, v) / lengths, -1.0, 1.0));
}

bool IsSingle(const Bond* bond)
{
    return bond != nullptr && bond->GetType() == Bond::Single;
}

} // namespace

bool ImportSMI::IsFileType(const std::string& type) const
{
    std::string lower = type;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "smi";
}

bool ImportSMI::Export(CArchive& ar, Object* root)
{
    if (root == nullptr)
        return true;
    if (RefuseAtomsOutside(root, {Molecule::classType}))
        return false;
    EventsOff events;
    std::vector<const Molecule*> molecules;
    // The root too, when it is a molecule itself. A molecule inside another is
    // written with it, not twice.
    DescendentIterator walk(root, Molecule::classType, true);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        if (!object->HasAncestor(Molecule::classType))
            molecules.push_back(static_cast<const Molecule*>(object));

    std::string messages;
    try {
        // On one large stack for the whole export: each copy and its deletion
        // would otherwise start a thread of its own.
        LargeStack::Run([&] {
            for (const Molecule* molecule : molecules) {
                std::string line;
                if (!FormatMolecule(*molecule, line)) {
                    messages += (messages.empty() ? "" : "\n") + GetErrorMessage();
                    continue;
                }
                ar.Write(line.data(), static_cast<unsigned>(line.size()));
            }
        });
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    }
    SetErrorMessage(messages);
    return messages.empty();
}

bool ImportSMI::FormatMolecule(const Molecule& original, std::string& text)
{
    // Everything the writing needs to change happens on the copy.
    std::unique_ptr<Object> copy(original.TreeCopy());
    auto* molecule = static_cast<Molecule*>(copy.get());
    {
        RingPerception rings;
        rings.SetApplyTo(molecule);
        rings.SetApplyPerception(true);
        rings.SetApplyAromaticity(false);
        rings.Perceive();
    }
    std::vector<Atom*> atoms;
    DescendentIterator atomWalk(molecule, Atom::classType, false);
    for (Object* object = atomWalk.GetNext(); object != nullptr; object = atomWalk.GetNext())
        atoms.push_back(static_cast<Atom*>(object));
    // Tetrahedral carbons drawn without their hydrogen show their configuration.
    for (Atom* atom : atoms)
        if (atom->GetAtomicNumber() == carbon && atom->GetNumAttached() == 3 && atom->IsA(Atom3d::classType) &&
            static_cast<Atom3d*>(atom)->GetNumHydrogensToSprout() > 0)
            atom->UpdateHydrogens(Atom::AllAtoms, true);
    atoms.clear();
    atomWalk.Reset();
    for (Object* object = atomWalk.GetNext(); object != nullptr; object = atomWalk.GetNext())
        atoms.push_back(static_cast<Atom*>(object));

    molecule->SetTempData(nullptr, true);
    m_walked.assign(atoms.size(), Walked());
    m_closures.clear();
    m_nextId = 0;
    for (size_t i = 0; i < atoms.size(); ++i) {
        SetIndex(atoms[i], static_cast<int>(i));
        m_walked[i].atom = atoms[i];
        if (atoms[i]->IsA(Atom3d::classType))
            m_walked[i].lackingHydrogens = static_cast<Atom3d*>(atoms[i])->GetNumHydrogensToSprout();
    }
    for (Walked& walked : m_walked)
        walked.stereoCentre = walked.atom->GetNumAttached() == 4 &&
                              walked.atom->GetChirality(true) != Atom::NotStereocentre;

    text.clear();
    // The first terminal atom not written yet starts a fragment, else the
    // first atom not written yet; both searches only move forward.
    size_t terminal = 0;
    size_t any = 0;
    bool first = true;
    for (;;) {
        while (terminal < atoms.size() && (m_walked[terminal].id != 0 || atoms[terminal]->GetNumBonds() != 1))
            ++terminal;
        while (any < atoms.size() && m_walked[any].id != 0)
            ++any;
        const size_t start = terminal < atoms.size() ? terminal : any;
        if (start >= atoms.size())
            break;
        if (!first)
            text += '.';
        first = false;
        if (!WriteFragment(static_cast<int>(start), text)) {
            const std::string label = original.GetLabel();
            SetErrorMessage("\"" + (label.empty() ? std::string("Molecule") : label) +
                            "\" left out: more than 99 ring closures open at once.");
            m_walked.clear();
            return false;
        }
    }
    std::string label = original.GetLabel();
    std::replace_if(label.begin(), label.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (!label.empty())
        text += " " + label;
    text += '\n';
    m_walked.clear();
    m_closures.clear();
    return true;
}

int ImportSMI::IndexOf(const Atom* atom) const
{
    if (atom == nullptr)
        return -1;
    const auto index = static_cast<int>(reinterpret_cast<intptr_t>(atom->GetTempData())) - 1;
    return index >= 0 && static_cast<size_t>(index) < m_walked.size() && m_walked[index].atom == atom ? index : -1;
}

bool ImportSMI::WriteFragment(int start, std::string& text)
{
    // Depth first: each atom pushes its unwalked neighbours in bonding order,
    // so the one bonded last is walked first; the last pusher is the parent.
    std::vector<int> order;
    std::vector<int> stack{start};
    m_walked[start].pushedBy = -1;
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        Walked& walked = m_walked[index];
        if (walked.id != 0)
            continue;
        walked.id = ++m_nextId;
        walked.parent = walked.pushedBy;
        order.push_back(index);
        for (int i = 0; i < walked.atom->GetNumAttached(); ++i) {
            const int next = IndexOf(dynamic_cast<Atom*>(walked.atom->GetAttached(i)));
            if (next >= 0 && m_walked[next].id == 0) {
                m_walked[next].pushedBy = index;
                stack.push_back(next);
            }
        }
    }

    // Ring closures: every bond to an atom walked earlier, other than the
    // parent's, listed on the earlier atom and then on this one.
    for (const int index : order) {
        Atom* atom = m_walked[index].atom;
        Atom* parent = m_walked[index].parent >= 0 ? m_walked[m_walked[index].parent].atom : nullptr;
        for (int n = 0;; ++n) {
            Atom* earlier = GetExploredAtt(atom, parent, n);
            if (earlier == nullptr)
                break;
            const int opener = IndexOf(earlier);
            m_closures.push_back({opener, index, atom->FindBond(earlier), 0});
            m_walked[opener].closures.push_back(static_cast<int>(m_closures.size()) - 1);
            m_walked[index].closures.push_back(static_cast<int>(m_closures.size()) - 1);
        }
    }
    // Numbers: the lowest free where the closure opens; one closed at an atom
    // is free again after it.
    bool used[maxRingNumber + 1] = {};
    for (const int index : order) {
        std::vector<int> closed;
        for (const int c : m_walked[index].closures) {
            Closure& closure = m_closures[c];
            if (closure.closer == index) {
                closed.push_back(closure.number);
                continue;
            }
            int number = 1;
            while (number <= maxRingNumber && used[number])
                ++number;
            if (number > maxRingNumber)
                return false;
            used[number] = true;
            closure.number = number;
        }
        for (const int number : closed)
            used[number] = false;
    }

    // Branches: every child but the last in parentheses, each ")" after the
    // last atom of its branch.
    for (const int index : order) {
        Walked& walked = m_walked[index];
        if (walked.parent >= 0) {
            Walked& parent = m_walked[walked.parent];
            if (parent.unexplored < 1) {
                walked.closeBranch = parent.closeBranch;
                parent.closeBranch = 0;
            } else {
                walked.openBranch = 1;
                walked.closeBranch = 1;
                --parent.unexplored;
            }
        }
        const int children = CountUnexploredAtt(walked.atom);
        if (children >= 2)
            walked.unexplored = children - 1;
    }

    MarkDoubleBonds(order);
    int stereo = 0;
    for (const int index : order)
        if (m_walked[index].stereoCentre || PassesRingStereoTest(index))
            ++stereo;
    m_proStereo = stereo >= 2;

    for (const int index : order) {
        const Walked& walked = m_walked[index];
        if (walked.openBranch != 0)
            text += '(';
        if (walked.parent >= 0) {
            const Bond* bond = walked.atom->FindBond(m_walked[walked.parent].atom);
            const std::string symbol = BondSymbol(bond);
            // A mark stands for the single bond it sits on.
            if (walked.cisTrans == 0 || symbol != "-")
                text += symbol;
        }
        if (walked.cisTrans == 1)
            text += '/';
        else if (walked.cisTrans == 2)
            text += '\\';
        FormatSMIAtom(walked.atom, text);
        for (const int c : walked.closures)
            text += BondSymbol(m_closures[c].bond) + RingNumberText(m_closures[c].number);
        text.append(static_cast<size_t>(walked.closeBranch), ')');
    }
    return true;
}

Atom* ImportSMI::GetExploredAtt(Atom* atom, Atom* parent, int n) const
{
    const int self = IndexOf(atom);
    if (self < 0)
        return nullptr;
    for (int i = 0; i < atom->GetNumAttached(); ++i) {
        auto* neighbour = dynamic_cast<Atom*>(atom->GetAttached(i));
        if (neighbour == nullptr || neighbour == parent)
            continue;
        const int other = IndexOf(neighbour);
        if (other < 0 || m_walked[other].id == 0 || m_walked[other].id >= m_walked[self].id)
            continue;
        if (n-- == 0)
            return neighbour;
    }
    return nullptr;
}

int ImportSMI::CountUnexploredAtt(Atom* atom) const
{
    const int self = IndexOf(atom);
    int count = 0;
    for (int i = 0; self >= 0 && i < atom->GetNumAttached(); ++i) {
        const int other = IndexOf(dynamic_cast<Atom*>(atom->GetAttached(i)));
        if (other >= 0 && m_walked[other].parent == self && m_walked[other].id > m_walked[self].id)
            ++count;
    }
    return count;
}

void ImportSMI::MarkDoubleBonds(const std::vector<int>& order)
{
    // A double bond A=B written X-A=B-Y in one run of the text: the marks go
    // before A and before Y, "/" "/" for trans, "/" "\" for cis, or follow a
    // mark set already by a neighbouring double bond.
    for (size_t k = 1; k + 2 < order.size(); ++k) {
        Walked& a = m_walked[order[k]];
        Walked& y = m_walked[order[k + 2]];
        const Walked& x = m_walked[order[k - 1]];
        const Walked& b = m_walked[order[k + 1]];
        if (a.parent != order[k - 1] || b.parent != order[k] || y.parent != order[k + 1])
            continue;
        const Bond* ab = a.atom->FindBond(b.atom);
        const Bond* xa = x.atom->FindBond(a.atom);
        const Bond* by = b.atom->FindBond(y.atom);
        if (ab == nullptr || ab->GetType() != Bond::Double || !IsSingle(xa) || !IsSingle(by))
            continue;
        if (xa->IsInRing() && ab->IsInRing() && by->IsInRing())
            continue;
        const Point3d centre = a.atom->GetXYZ();
        const bool trans = AngleAt(x.atom->GetXYZ(), centre, y.atom->GetXYZ()) >=
                           AngleAt(x.atom->GetXYZ(), centre, b.atom->GetXYZ());
        if (a.cisTrans == 0 && y.cisTrans == 0) {
            a.cisTrans = 1;
            y.cisTrans = trans ? 1 : 2;
        } else if (a.cisTrans == 0) {
            a.cisTrans = trans ? y.cisTrans : 3 - y.cisTrans;
        } else if (y.cisTrans == 0) {
            y.cisTrans = trans ? a.cisTrans : 3 - a.cisTrans;
        }
    }
}

bool ImportSMI::PassesRingStereoTest(int index)
{
    Walked& walked = m_walked[index];
    if (walked.ringStereo >= 0)
        return walked.ringStereo == 1;
    walked.ringStereo = 0;
    Atom* atom = walked.atom;
    if (atom->GetAtomicNumber() != carbon || atom->GetNumAttached() != 4 || !atom->IsInRing())
        return false;
    std::vector<Atom*> ring;
    std::vector<Atom*> others;
    for (int i = 0; i < 4; ++i) {
        auto* neighbour = dynamic_cast<Atom*>(atom->GetAttached(i));
        if (neighbour == nullptr)
            return false;
        (atom->GetBond(i)->IsInRing() ? ring : others).push_back(neighbour);
    }
    if (others.size() == 2 && others[0]->IsTerminal() && others[1]->IsTerminal() &&
        others[0]->GetAtomicNumber() == others[1]->GetAtomicNumber())
        return false;
    if (ring.size() == 2 && ring[0]->GetAtomicNumber() != ring[1]->GetAtomicNumber())
        return false;

    // Telling the ring's two ways round apart makes the atom a centre. The
    // elements change on the copy being written and are put back at once.
    std::vector<std::pair<Atom*, int>> changed;
    const auto change = [&changed](Atom* neighbour, int element) {
        changed.emplace_back(neighbour, neighbour->GetAtomicNumber());
        neighbour->SetElement(static_cast<ElementType>(element));
    };
    bool passes = false;
    if (ring.size() == 2) {
        change(ring[0], ring[0]->GetAtomicNumber() == carbon ? nitrogen : carbon);
        passes = atom->GetChirality(true) != Atom::NotStereocentre;
    } else if ((ring.size() == 4 && others.empty()) || (ring.size() == 3 && others.size() <= 1)) {
        for (Atom* neighbour : ring) {
            change(neighbour, radon);
            if (atom->GetChirality(true) != Atom::NotStereocentre) {
                passes = true;
                break;
            }
        }
    }
    for (auto it = changed.rbegin(); it != changed.rend(); ++it)
        it->first->SetElement(static_cast<ElementType>(it->second));
    atom->GetChirality(true);
    walked.ringStereo = passes ? 1 : 0;
    return passes;
}

bool ImportSMI::WantsStereoMark(int index)
{
    const Walked& walked = m_walked[index];
    if (walked.stereoCentre)
        return true;
    return m_proStereo && walked.atom->GetAtomicNumber() == carbon && walked.atom->GetNumAttached() == 4 &&
           PassesRingStereoTest(index);
}

bool ImportSMI::IsAromatic(const Atom* atom)
{
    for (int i = 0; i < atom->GetNumBonds(); ++i)
        if (atom->GetBond(i)->GetType() == Bond::Aromatic)
            return true;
    return false;
}

bool ImportSMI::WrittenLowerCase(const Atom* atom) const
{
    if (!IsAromatic(atom))
        return false;
    switch (atom->GetAtomicNumber()) {
    case 5:  // b
    case 6:  // c
    case 7:  // n
    case 8:  // o
    case 15: // p
    case 16: // s
    case 34: // se
        return true;
    default:
        return false;
    }
}

std::string ImportSMI::BondSymbol(const Bond* bond) const
{
    if (bond == nullptr)
        return {};
    switch (bond->GetType()) {
    case Bond::Double:
        return "=";
    case Bond::Triple:
        return "#";
    default:
        break;
    }
    // An unwritten bond reads as aromatic exactly between two lower-case
    // atoms; an aromatic atom that has no lower-case symbol (arsenic) is
    // written upper-case with its aromatic bonds marked.
    const auto* a = dynamic_cast<const Atom*>(bond->GetAtom1());
    const auto* b = dynamic_cast<const Atom*>(bond->GetAtom2());
    const bool bothLowerCase = a != nullptr && b != nullptr && WrittenLowerCase(a) && WrittenLowerCase(b);
    if (bond->GetType() == Bond::Aromatic)
        return bothLowerCase ? "" : ":";
    return bothLowerCase ? "-" : "";
}

void ImportSMI::WriteSMIBond(CArchive& ar, Bond* bond)
{
    const std::string symbol = BondSymbol(bond);
    ar.Write(symbol.data(), static_cast<unsigned>(symbol.size()));
}

std::vector<int> ImportSMI::TextOrder(int index) const
{
    // The parent, the ring-closure partners by digit, then the children in
    // the order they are written (branches, then the next atom).
    const Walked& walked = m_walked[index];
    std::vector<int> order;
    if (walked.parent >= 0)
        order.push_back(walked.parent);
    for (const int c : walked.closures)
        order.push_back(m_closures[c].opener == index ? m_closures[c].closer : m_closures[c].opener);
    std::vector<int> children;
    for (int i = 0; i < walked.atom->GetNumAttached(); ++i) {
        const int other = IndexOf(dynamic_cast<Atom*>(walked.atom->GetAttached(i)));
        if (other >= 0 && m_walked[other].parent == index && m_walked[other].id > walked.id)
            children.push_back(other);
    }
    std::sort(children.begin(), children.end(), [this](int a, int b) { return m_walked[a].id < m_walked[b].id; });
    order.insert(order.end(), children.begin(), children.end());
    return order;
}

std::string ImportSMI::StereoMark(const Point3d* v)
{
    // Seen from the first neighbour, the others turn anticlockwise exactly
    // when their triple product is negative; a flat set counts as "@".
    const double volume = v[1].GetX() * (v[2].GetY() * v[3].GetZ() - v[2].GetZ() * v[3].GetY()) +
                          v[1].GetY() * (v[2].GetZ() * v[3].GetX() - v[2].GetX() * v[3].GetZ()) +
                          v[1].GetZ() * (v[2].GetX() * v[3].GetY() - v[2].GetY() * v[3].GetX());
    return volume <= 0.0 ? "@" : "@@";
}

std::string ImportSMI::GetStereoParity(Atom* atom) const
{
    const int index = IndexOf(atom);
    if (index < 0 || atom->GetNumAttached() != 4)
        return {};
    const std::vector<int> order = TextOrder(index);
    if (order.size() != 4)
        return {};
    Point3d vectors[4];
    for (size_t i = 0; i < 4; ++i)
        vectors[i] = m_walked[order[i]].atom->GetXYZ() - atom->GetXYZ();
    return StereoMark(vectors);
}

void ImportSMI::FormatSMIAtom(Atom* atom, std::string& text)
{
    const int index = IndexOf(atom);
    const int element = atom->GetAtomicNumber();
    const int charge = GetFormalChargeUnits(*atom);
    const int hydrogens = index >= 0 ? m_walked[index].lackingHydrogens : 0;
    const bool lower = WrittenLowerCase(atom);
    const std::string mark = index >= 0 && WantsStereoMark(index) ? GetStereoParity(atom) : std::string();
    bool bracket = !((element == carbon || element == nitrogen || element == oxygen) && charge == 0);
    // An aromatic nitrogen that holds a hydrogen says so: "n" alone has none.
    if (!mark.empty() || (lower && element == nitrogen && hydrogens > 0))
        bracket = true;

    // The unknown element and markers (R groups, heads, tails, whose symbols
    // are labels) are written as "*".
    std::string symbol = atom->GetElementSymbol();
    if (!IsElementSymbol(symbol))
        symbol = "*";
    if (lower)
        std::transform(symbol.begin(), symbol.end(), symbol.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!bracket) {
        text += symbol;
        return;
    }
    text += '[';
    text += symbol;
    text += mark;
    if (hydrogens > 0)
        text += hydrogens == 1 ? std::string("H") : NumberText::Format("H%d", hydrogens);
    // One sign per unit up to two; beyond, the sign and the number, as
    // other readers take them.
    const char sign = charge > 0 ? '+' : '-';
    const long long units = std::llabs(static_cast<long long>(charge));
    if (units <= 2)
        text.append(static_cast<size_t>(units), sign);
    else
        text += sign + std::to_string(units);
    text += ']';
}

void ImportSMI::WriteSMIAtom(CArchive& ar, Atom* atom)
{
    std::string text;
    FormatSMIAtom(atom, text);
    ar.Write(text.data(), static_cast<unsigned>(text.size()));
}

} // namespace Orlun_MolecularDataModel
