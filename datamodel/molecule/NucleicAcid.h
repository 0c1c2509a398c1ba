#pragma once
// The residue of a nucleic-acid chain: it tells purines from pyrimidines and
// finds its sugar, base and phosphate atoms by their PDB names for the
// nucleic-acid pictures.

#include "core/UniqueString.h"
#include "datamodel/molecule/Residue.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;

class NucleicAcid : public Residue {
    DECLARE_MODEL_CLASS(NucleicAcid)

public:
    NucleicAcid() = default;
    explicit NucleicAcid(Object* parent);

    // The legacy form: the Residue part, then the scheme name (read from object
    // schema 2 on).
    void Serialize(CArchive& ar) override;
    // Key "NucleicAcid Color Scheme".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    std::string GetColorScheme() const override;
    // The parents' schemes only.
    int GetColorSchemes(std::vector<std::string>& schemes) const override;
    // Keeps the name; a named scheme colours through Object.
    void SetColorScheme(const std::string& name) override;
    // Beside the phosphorus (or the first child).
    Point3d GetAnnotationXYZ() const override;

    // Adenosine or guanosine; the modified nucleotides are neither purine nor
    // pyrimidine.
    bool IsPurine() const;
    // Thymidine, cytosine or uridine.
    bool IsPyrimidine() const;

    // Sugar atoms: the first atom child named X', else X*, else XP.
    Atom3d* GetC1Prime() const;
    Atom3d* GetC2Prime() const;
    Atom3d* GetC3Prime() const;
    Atom3d* GetC4Prime() const;
    Atom3d* GetO4Prime() const;
    Atom3d* GetC5Prime() const;
    // Base and phosphate atoms: the first atom child of that name, or null.
    Atom3d* GetC1() const;
    Atom3d* GetC2() const;
    Atom3d* GetC3() const;
    Atom3d* GetC4() const;
    Atom3d* GetC5() const;
    Atom3d* GetC6() const;
    Atom3d* GetC8() const;
    Atom3d* GetN1() const;
    Atom3d* GetN3() const;
    Atom3d* GetN7() const;
    Atom3d* GetN9() const;
    Atom3d* GetP() const;

protected:
    // Keeps the template, ribbon size and scheme name.
    NucleicAcid(const NucleicAcid& other) = default;

private:
    // The first atom child named prefix + "'", "*" or "P", tried in that order.
    Atom3d* FindSugarAtom(const char* prefix) const;

    UniqueString m_colorScheme{""};
};

} // namespace Orlun_MolecularDataModel
