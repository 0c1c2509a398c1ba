#pragma once
// A bond-stretch term of the clean-up force field: the two atoms by their
// index in the working set, the equilibrium length r0 (angstroms) and the
// force constant k of the energy k (r - r0)^2.

namespace Orlun_MolecularDataModel {

class Atom3d;
class Bond;

class BondTerm {
public:
    int GetId1() const { return m_id1; }
    int GetId2() const { return m_id2; }
    void SetId1(int id) { m_id1 = id; }
    void SetId2(int id) { m_id2 = id; }
    float GetDistance() const { return m_distance; }
    void SetDistance(float distance) { m_distance = distance; }
    float GetConstant() const { return m_constant; }
    void SetConstant(float constant) { m_constant = constant; }

    // r0 from the two atoms' bond radii, their hybridizations and the bond's
    // type; k from the type. The ids are left as they are.
    void SetConstants(Atom3d* a, Bond* bond, Atom3d* b);

private:
    int m_id1 = 0;
    int m_id2 = 0;
    float m_distance = 0.0f;
    float m_constant = 0.0f;
};

} // namespace Orlun_MolecularDataModel
