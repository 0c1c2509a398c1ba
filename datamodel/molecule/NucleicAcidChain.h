#pragma once
// The nucleic-acid chain: a chain of nucleotides with a colour scheme of its
// own. Unlike the protein chain it has no per-residue styles: the chain's own
// display style chooses its picture, always an arrow along the backbone's C3'
// atoms, with style 1 a ladder of rungs out to the bases and with style 2 the
// rings of the sugars and bases as slabs.

#include "datamodel/molecule/Chain.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class NucleicAcidChain : public Chain {
    DECLARE_MODEL_CLASS(NucleicAcidChain)

public:
    // How the ladder is drawn; the arrow and the rings do not depend on it.
    enum RepresentationType : int {
        Solid = 0, // cylinders and spheres
        Lines = 1,
    };

    NucleicAcidChain() = default;
    explicit NucleicAcidChain(Object* parent);

    // The legacy form: the Chain part, then the scheme name (read from object
    // schema 2 on).
    void Serialize(CArchive& ar) override;
    // Key "NucleicAcid Color Scheme".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    std::string GetColorScheme() const override;
    // "Residue", "Base Type", then the nucleotide's schemes.
    int GetColorSchemes(std::vector<std::string>& schemes) const override;
    // Keeps the name and recolours every nucleotide child: "Residue" by its
    // template, "Base Type" red for purines, blue for pyrimidines and white
    // otherwise (both compared without regard to case); any other scheme colours
    // the chain through Object and gives its colour to the nucleotides.
    void SetColorScheme(const std::string& name) override;
    void NormalDisplay(DisplayList3D& list) override;
    // As NormalDisplay, with the ladder's rungs as lines.
    void FastDisplay(DisplayList3D& list) override;

    // A rung from each C3' atom to its base's N1 (purines) or N3 (any other).
    void DisplayLadderTube(DisplayList3D& list, RepresentationType representation);
    // Each nucleotide's six-ring, sugar, five-ring (purines) and glycosidic
    // link, as far as each has all its atoms.
    void DisplayNARings(DisplayList3D& list, RepresentationType representation);
    // An arrow through the C3' atoms, pointing at the last one.
    void DisplayDNAArrows(DisplayList3D& list, RepresentationType representation);

protected:
    // Keeps the scheme name.
    NucleicAcidChain(const NucleicAcidChain& other) = default;

private:
    // The arrow, then the ladder or the rings by the chain's style.
    void DrawPicture(DisplayList3D& list, RepresentationType ladder);

    std::string m_colorScheme;
};

} // namespace Orlun_MolecularDataModel
