#pragma once
// The residue of a protein chain: it carries its secondary structure (from the
// file, the predictor or the user), finds its backbone atoms by their PDB
// names, places the amide hydrogen when the file has none, and colours itself
// by the schemes of the protein pictures.

#include "core/UniqueString.h"
#include "datamodel/molecule/Residue.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;

class AminoAcid : public Residue {
    DECLARE_MODEL_CLASS(AminoAcid)

public:
    enum SecondaryStructure : int {
        Coil = 0,
        Helix = 1,
        Sheet = 2,
        Turn = 3,
    };

    AminoAcid() = default;
    explicit AminoAcid(Object* parent);

    // The legacy form: the Residue part, the secondary structure as int32 and
    // the scheme name (read from object schema 2 on).
    void Serialize(CArchive& ar) override;
    // Keys "AminoAcid Secondary Structure" and "AminoAcid Color Scheme". A load
    // sets both without an event and without applying the scheme.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // The name of the last scheme applied.
    std::string GetColorScheme() const override;
    // "Residue", "Hydrophobicity", "pKa", "CAlpha", then the parents' schemes.
    int GetColorSchemes(std::vector<std::string>& schemes) const override;
    // Keeps the name and colours by it (names compared without regard to case):
    // "Secondary Type" (predicting the chain's structure first when it has none),
    // "Hydrophobicity", "Residue", "pKa", "CAlpha", "Custom" (keeps the colour),
    // any other through Object.
    void SetColorScheme(const std::string& name) override;
    // The Residue properties, then "Secondary".
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Secondary" takes "Coil", "Helix", "Sheet" or "Turn" without regard to
    // case and marks the chain as having secondary structure; any other word
    // changes nothing.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // When it would be drawn: two dots of size 0 that pick the residue, at the
    // corners of its descendants' box, so that fitting and picking see a residue
    // whose atoms are drawn as part of its chain.
    void DisplayExtents(DisplayList3D& list) override;
    // Beside the C-alpha (or the first child).
    Point3d GetAnnotationXYZ() const override;

    SecondaryStructure GetEnvironment() const { return m_secondaryStructure; }
    // Raises Object event 16 without a property name.
    void SetEnvironment(SecondaryStructure structure);

    // The first atom child of that PDB name, or null.
    Atom3d* GetCAlpha() const;
    Atom3d* GetCBeta() const;
    Atom3d* GetAmideNitrogen() const;
    Atom3d* GetAmideCarbon() const;
    Atom3d* GetAmideOxygen() const;
    // "HN", else "H".
    Atom3d* GetAmideHydrogen() const;
    // The amide hydrogen's position; without one, 1 Angstrom from the nitrogen
    // opposite the bisector of its first two bonds. False when neither is there.
    bool GetAmideHydrogenPosition(Point3d& position) const;
    // The same rule for a residue whose amide hydrogen and nitrogen (either may
    // be null) have been found already.
    static bool GetAmideHydrogenPosition(const Atom3d* hydrogen, const Atom3d* nitrogen, Point3d& position);
    // 1 Angstrom from the nitrogen, opposite the bisector of its bonds to a and b.
    static Point3d PlaceAmideHydrogen(const Point3d& nitrogen, const Point3d& a, const Point3d& b);

protected:
    // Keeps the template, ribbon size, secondary structure and scheme name.
    AminoAcid(const AminoAcid& other) = default;

private:
    SecondaryStructure m_secondaryStructure = Coil;
    UniqueString m_colorScheme{""};
};

} // namespace Orlun_MolecularDataModel
