#pragma once
// The tree of one substituent of a stereocentre, by which the substituents are
// ranked: the centre at the root, the substituent's first atom below it, then
// layer by layer each atom's neighbours (no step back along the bond just
// walked; an atom met again on the way to the root is a terminal duplicate;
// the other end of a double bond is met twice, of a triple bond three times).
// Each node keeps its atomic number as key and, as weight, the key plus the
// keys of its children; siblings are ordered by descending key, then by
// descending weight.

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class Bondable;

class PriorityTree {
public:
    PriorityTree(const Bondable* centre, const Bondable* substituent);

    const Bondable* GetSubstituent() const { return m_nodes[1].atom; }
    int GetNumNodes() const { return static_cast<int>(m_nodes.size()); }
    // True once the tree has grown past the most nodes it may hold: the
    // structure is too large to rank.
    bool IsOverflowed() const { return m_overflowed; }

    // Adds the neighbours of the nodes at depth level that are not terminal,
    // then orders the tree; false when it gained no node.
    bool Expand(int level);
    // The same nodes with the same keys and parents.
    bool IsIdentical(const PriorityTree& other) const;
    // The keys, in node order, form the greater sequence (a sequence ranks
    // below any longer one that it begins).
    bool RanksAbove(const PriorityTree& other) const;

private:
    struct Node {
        const Bondable* atom;
        int parent;
        int key;
        int depth;
        int weight;
        bool terminal;
    };

    void Add(const Bondable* atom, int parent);
    // Breadth first from the root, each node's children by descending key,
    // then weight, and otherwise in the order they had.
    void Sort();

    std::vector<Node> m_nodes;
    bool m_overflowed = false;
};

} // namespace Orlun_MolecularDataModel
