#include "datamodel/molecule/PriorityTree.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bondable.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

namespace {

// Far beyond the 255 nodes at which the ranking gives up; bounds the growth
// of a single layer around atoms with very many bonds.
constexpr size_t maxNodes = 1u << 16;

int AtomicNumber(const Bondable* object)
{
    return object->IsA(Atom::classType) ? static_cast<const Atom*>(object)->GetAtomicNumber() : 0;
}

// How many more times the other end of a bond is met.
int ExtraCopies(Bond::BondType type)
{
    switch (type) {
    case Bond::PartialDouble:
    case Bond::Aromatic:
    case Bond::Double:
        return 1;
    case Bond::Triple:
        return 2;
    default:
        return 0;
    }
}

} // namespace

PriorityTree::PriorityTree(const Bondable* centre, const Bondable* substituent)
{
    Add(centre, 0);
    Add(substituent, 0);
}

void PriorityTree::Add(const Bondable* atom, int parent)
{
    if (m_nodes.size() >= maxNodes) {
        m_overflowed = true;
        return;
    }
    bool duplicate = false;
    if (!m_nodes.empty() && parent != 0) {
        const Node& above = m_nodes[static_cast<size_t>(parent)];
        if (above.terminal)
            return;
        const int grandparent = above.parent;
        if (atom == m_nodes[static_cast<size_t>(grandparent)].atom)
            return;
        if (grandparent != 0) {
            // Parents precede their children, so the walk ends at the root.
            int seen = 0;
            for (size_t i = static_cast<size_t>(m_nodes[static_cast<size_t>(grandparent)].parent);;
                 i = static_cast<size_t>(m_nodes[i].parent)) {
                if (m_nodes[i].atom == atom)
                    ++seen;
                if (i == 0)
                    break;
            }
            if (seen > 1)
                return;
            duplicate = seen == 1;
        }
    }
    const int key = AtomicNumber(atom);
    const int depth = m_nodes.empty() ? 0 : m_nodes[static_cast<size_t>(parent)].depth + 1;
    m_nodes.push_back({atom, parent, key, depth, key, duplicate || key == 1});
    if (m_nodes.size() > 1)
        m_nodes[static_cast<size_t>(parent)].weight += key;
}

bool PriorityTree::Expand(int level)
{
    const size_t count = m_nodes.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_nodes[i].depth != level || m_nodes[i].terminal)
            continue;
        const Bondable* atom = m_nodes[i].atom;
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            const Bondable* neighbour = atom->GetAttached(b);
            const int copies = 1 + ExtraCopies(atom->GetBond(b)->GetType());
            for (int copy = 0; copy < copies; ++copy)
                Add(neighbour, static_cast<int>(i));
        }
    }
    if (m_nodes.size() == count)
        return false;
    Sort();
    return true;
}

void PriorityTree::Sort()
{
    const size_t count = m_nodes.size();
    // The children of each node, in array order: node 0 is the root, and node
    // 1 its only child.
    std::vector<int> first(count + 1, 0);
    for (size_t i = 1; i < count; ++i)
        ++first[static_cast<size_t>(m_nodes[i].parent) + 1];
    for (size_t i = 1; i <= count; ++i)
        first[i] += first[i - 1];
    std::vector<int> children(count > 0 ? count - 1 : 0);
    std::vector<int> filled(first.begin(), first.end() - 1);
    for (size_t i = 1; i < count; ++i)
        children[static_cast<size_t>(filled[static_cast<size_t>(m_nodes[i].parent)]++)] = static_cast<int>(i);

    std::vector<int> order{0};
    order.reserve(count);
    for (size_t k = 0; k < order.size(); ++k) {
        const auto node = static_cast<size_t>(order[k]);
        const auto begin = order.size();
        order.insert(order.end(), children.begin() + first[node], children.begin() + first[node + 1]);
        // The heavier atom first, whatever lies beyond it: ordered by weight
        // alone, a carbon with heavy neighbours would come before an oxygen
        // and decide the rank at the next sphere.
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(begin), order.end(), [this](int a, int b) {
            const Node& first = m_nodes[static_cast<size_t>(a)];
            const Node& second = m_nodes[static_cast<size_t>(b)];
            return first.key != second.key ? first.key > second.key : first.weight > second.weight;
        });
    }

    std::vector<int> place(count);
    for (size_t k = 0; k < count; ++k)
        place[static_cast<size_t>(order[k])] = static_cast<int>(k);
    std::vector<Node> sorted;
    sorted.reserve(count);
    for (int old : order) {
        Node node = m_nodes[static_cast<size_t>(old)];
        node.parent = place[static_cast<size_t>(node.parent)];
        sorted.push_back(node);
    }
    m_nodes.swap(sorted);
}

bool PriorityTree::IsIdentical(const PriorityTree& other) const
{
    return std::equal(m_nodes.begin(), m_nodes.end(), other.m_nodes.begin(), other.m_nodes.end(),
                      [](const Node& a, const Node& b) { return a.key == b.key && a.parent == b.parent; });
}

bool PriorityTree::RanksAbove(const PriorityTree& other) const
{
    return std::lexicographical_compare(other.m_nodes.begin(), other.m_nodes.end(), m_nodes.begin(), m_nodes.end(),
                                        [](const Node& a, const Node& b) { return a.key < b.key; });
}

} // namespace Orlun_MolecularDataModel
