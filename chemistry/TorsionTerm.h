#pragma once
// A torsion term of the clean-up force field: the chain 1-2-3-4 by the atoms'
// indices in the working set, or for an out-of-plane term a trigonal centre
// and its three neighbours. Barrier is the periodicity n of the cosine term
// (its sign selects the phase; 0 marks the harmonic out-of-plane term) and
// Constant the barrier height V (or the harmonic constant).

namespace Orlun_MolecularDataModel {

class Atom3d;

class TorsionTerm {
public:
    int GetId1() const { return m_id1; }
    int GetId2() const { return m_id2; }
    int GetId3() const { return m_id3; }
    int GetId4() const { return m_id4; }
    void SetId1(int id) { m_id1 = id; }
    void SetId2(int id) { m_id2 = id; }
    void SetId3(int id) { m_id3 = id; }
    void SetId4(int id) { m_id4 = id; }
    float GetBarrier() const { return m_barrier; }
    void SetBarrier(float barrier) { m_barrier = barrier; }
    float GetConstant() const { return m_constant; }
    void SetConstant(float constant) { m_constant = constant; }

    // The out-of-plane term: n 0, constant 40. A torsion: n and V by the
    // hybridizations of the central atoms a2 and a3, plus a share for the
    // hydrogens that central carbons stand for. An H-X-Y-H torsion keeps its
    // periodicity and divides its height by the central atoms' hydrogen
    // counts multiplied, as each of those torsions is one of that many.
    void SetConstants(Atom3d* a1, Atom3d* a2, Atom3d* a3, Atom3d* a4, bool outOfPlane);

    bool operator==(const TorsionTerm&) const = default;

private:
    int m_id1 = 0;
    int m_id2 = 0;
    int m_id3 = 0;
    int m_id4 = 0;
    float m_barrier = 0.0f;
    float m_constant = 0.0f;
};

} // namespace Orlun_MolecularDataModel
