#pragma once
// An angle-bend term of the clean-up force field: the atoms a, centre, c by
// their index in the working set, the equilibrium angle theta0 (radians) and
// the force constant k of the energy k (theta - theta0)^2.

namespace Orlun_MolecularDataModel {

class Atom3d;

class AngleTerm {
public:
    int GetId1() const { return m_id1; }
    int GetId2() const { return m_id2; }
    int GetId3() const { return m_id3; }
    void SetId1(int id) { m_id1 = id; }
    void SetId2(int id) { m_id2 = id; }
    void SetId3(int id) { m_id3 = id; }
    float GetAngle() const { return m_angle; }
    void SetAngle(float angle) { m_angle = angle; }
    float GetConstant() const { return m_constant; }
    void SetConstant(float constant) { m_constant = constant; }

    // theta0 and k from the centre's hybridization (an amide nitrogen counts
    // as sp2), small rings, silicon around an oxygen and, at metal-like
    // centres, the positions of a and c in the centre's bond list.
    void SetConstants(Atom3d* a, Atom3d* centre, Atom3d* c);

    // 3 when a and c are bonded, 4 when they share a neighbour other than
    // the centre, else 0; the first finding of a scan over a's neighbours,
    // then c's, in bond order. 0 when a or c has fewer than two bonds.
    static int IsAngleInRing3or4(Atom3d* a, Atom3d* centre, Atom3d* c);

private:
    int m_id1 = 0;
    int m_id2 = 0;
    int m_id3 = 0;
    float m_angle = 0.0f;
    float m_constant = 0.0f;
};

} // namespace Orlun_MolecularDataModel
