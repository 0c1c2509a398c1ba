#pragma once
// Assigns the secondary structure of a protein chain from its backbone
// geometry: helices from runs of hydrogen bonds from residue i to i+3 with
// helical torsions, strands from the bridge patterns of hydrogen bonds between
// distant residues, and lone assignments removed at the end. A hydrogen bond
// is a carbonyl oxygen within 3.6 Angstrom of an amide hydrogen, the hydrogen
// placed from the backbone when the file has none.
//
// The work is done by the constructor; the result lives in the residues.

namespace Orlun_MolecularDataModel {

class AminoAcidChain;
class Atom3d;
class Point3d;

class SecondaryPredict {
public:
    // Assigns at once.
    explicit SecondaryPredict(AminoAcidChain* chain);
    virtual ~SecondaryPredict();
    SecondaryPredict(const SecondaryPredict&) = delete;
    SecondaryPredict& operator=(const SecondaryPredict&) = delete;

protected:
    // Every amino acid child starts as Coil and gets Helix or Sheet from the
    // geometry (never Turn); the chain is marked as having secondary structure.
    // False, changing nothing, for a chain of 3 amino acids or fewer.
    virtual bool Predict();
    // The oxygen exists and lies closer than 3.6 Angstrom to the hydrogen.
    virtual bool AreHBonded(Atom3d* oxygen, Point3d& hydrogen);

private:
    AminoAcidChain* m_chain;
};

} // namespace Orlun_MolecularDataModel
