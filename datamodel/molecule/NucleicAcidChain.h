#pragma once
// The nucleic-acid chain: a chain of nucleotides with a colour scheme of its
// own. Unlike the protein chain it has no per-residue styles: the chain's own
// display style chooses its picture.

#include "datamodel/molecule/Chain.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class NucleicAcidChain : public Chain {
    DECLARE_MODEL_CLASS(NucleicAcidChain)

public:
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

protected:
    // Keeps the scheme name.
    NucleicAcidChain(const NucleicAcidChain& other) = default;

private:
    std::string m_colorScheme;
};

} // namespace Orlun_MolecularDataModel
