#pragma once
// The protein chain: a chain of amino acids. It owns the chain's protein
// display style, the size that scales its pictures, the colour scheme it
// passes down to its residues and whether secondary structure has been
// assigned.
//
// Display styles live on the residues. The chain's own style is the one its
// residues share, or 8 when they differ; two listeners keep the two in step:
// one on each residue for its style changes (a residue restyled on its own
// makes the chain mixed) and one tree listener on the chain that marks the
// picture's cached geometry stale when anything below changes.

#include "datamodel/molecule/Chain.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class AminoAcid;
class Event;

class AminoAcidChain : public Chain {
    DECLARE_MODEL_CLASS(AminoAcidChain)

public:
    // The display styles of the chain and of its residues.
    enum ChainDisplayStyle : int {
        NoChainStyle = 0,
        RibbonLine = 1,
        RibbonFlat = 2,
        RibbonTube = 3,
        CAlphaStick = 4,
        Tube = 5,
        Schematic = 6,
        CAlphaWire = 7,
        MixedStyles = 8, // the residues do not share one style
    };

    AminoAcidChain() = default;
    explicit AminoAcidChain(Object* parent);
    // Removes its listeners, from every residue it registered on.
    ~AminoAcidChain() override;

    // The legacy form: the Chain part, then the has-secondary-structure byte,
    // the display size and the scheme name. Object schema 1 stored none of the
    // three, schema 2 no flag.
    void Serialize(CArchive& ar) override;
    // Keys "AminoAcid Has Secondary Structure", "AminoAcid Display Size" and
    // "AminoAcid Color Scheme".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Then listens as a loaded chain does.
    void DeepenShallowCopy() override;
    std::string GetColorScheme() const override;
    // The amino acid's schemes, then "Secondary Type".
    int GetColorSchemes(std::vector<std::string>& schemes) const override;
    // Keeps the name and gives it to every amino acid below.
    void SetColorScheme(const std::string& name) override;
    // The four-argument form restyles the residues only when it targets the
    // chain itself, through this one.
    using Chain::SetDisplayStyle;
    // Nothing when unchanged. Any style but 8 goes to every amino acid below,
    // which the chain then listens to; 8 stops listening to the residues. The
    // chain listens to its subtree unless the style is 0.
    void SetDisplayStyle(int style) override;
    // The chain's colour, then every amino acid's.
    void SetColor(const Color& color) override;
    // "Style" takes the words of the chain styles without regard to case and,
    // unless it is "None", sets the scheme "Secondary Type"; a word it does not
    // know changes nothing. Other names go to Geometric.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // When active: settles the chain's style to its residues' and gives an
    // empty scheme "Secondary Type", marking nothing modified, then draws.
    void Display(DisplayList3D& list) override;

    // After a load (not storing): listens to its residues unless its style is 8,
    // and to its subtree unless its style is 0, without restyling anything.
    virtual void PostProcess(bool storing);

    float GetDisplaySize() const { return m_displaySize; }
    void SetDisplaySize(float size);
    bool HasSecondaryStructure() const { return m_hasSecondaryStructure; }
    void SetHasSecondaryStructure(bool has) { m_hasSecondaryStructure = has; }
    // Assigns helices and strands from the backbone geometry.
    void CalcSecondaryStructure();
    // The style of every amino acid below; 8 when two differ or there are none.
    int GetAminoAcidDisplayStyle() const;
    // The scheme of every amino acid below (compared without regard to case);
    // empty when two differ or there are none.
    std::string GetAminoAcidColorScheme() const;
    // True for a chain without amino acids.
    bool CheckAllAminoAcidsSelected() const;
    bool CheckAnyAminoAcidSelected() const;
    // Registers (on) or removes (off) the style listener on every amino acid
    // below; off also reaches residues that have left the chain since.
    void RegisterAminoAcidDisplayEvent(bool on);
    // Every amino acid below takes the style, then gets the style listener.
    void UpdateAminoAcidDisplayStyles(int style);
    // The cached picture geometry must be rebuilt.
    bool IsGeometryDirty() const { return m_geometryDirty; }

protected:
    // Keeps the flag, size and scheme; listens to nothing until deepened.
    AminoAcidChain(const AminoAcidChain& other);

    // Set by every change below that moves the picture's geometry; cleared when
    // the geometry is rebuilt.
    bool m_geometryDirty = true;

private:
    static void OnResidueStyleChanged(Event& event);
    static void OnChainChanged(Event& event);

    void ListenToChain(bool on);
    // The amino acids below, depth first, by identifier: a listener that a
    // change calls may delete objects.
    std::vector<uint32_t> GetAminoAcidOIDs() const;
    void ListenToResidue(AminoAcid* residue);

    bool m_hasSecondaryStructure = false;
    float m_displaySize = 1.0f;
    std::string m_colorScheme;
    // The residues carrying the style listener, by identifier, so that it is
    // removed also from those that have left the chain.
    std::vector<uint32_t> m_listenedResidues;
};

} // namespace Orlun_MolecularDataModel
