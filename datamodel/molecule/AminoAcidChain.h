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

#include "core/OIDArray.h"
#include "core/Point3d.h"
#include "core/TriangleMeshPrimitive.h"
#include "datamodel/molecule/Chain.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class AminoAcid;
class Bond;
class Event;
class OrdCollection;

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
    // How a C-alpha trace is drawn.
    enum RepresentationType : int {
        Wire = 0,  // lines and dots
        Stick = 1, // cylinders and spheres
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
    // The full picture. A schematic chain (style 6) draws its cartoon when it
    // is visible and not clipped; any other draws its residues by their styles
    // in runs.
    void NormalDisplay(DisplayList3D& list) override;
    // The light picture: a schematic chain as a C-alpha wire trace; the runs
    // of the others with line ribbons for the ribbons, wire for C-alpha sticks
    // and lines for the tube (by the list's render mode).
    void FastDisplay(DisplayList3D& list) override;
    // The C-alphas of the residues joined in order, residues without one
    // skipped: cylinders and spheres (Stick) or lines and dots (Wire). Then
    // the disulfide bridges of the chain and of its parent whose residues are
    // both of style 4 or both of style 7, visible and not clipped.
    virtual void DisplayCAlpha(DisplayList3D& list, RepresentationType representation, OrdCollection& residues);
    // The ribbons draw what the spline cache holds (GenerateSplines): a solid
    // slab 0.4 thick with open ends, a flat sheet 0.1 thick, or five lines.
    virtual void DisplayTubeRibbon(DisplayList3D& list);
    virtual void DisplayFlatRibbon(DisplayList3D& list);
    virtual void DisplayLineRibbon(DisplayList3D& list);
    // The cartoon of the chain's amino acid children: helix cylinders, strand
    // arrows and coil tubes.
    virtual void DisplaySchematic(DisplayList3D& list);
    // A tube through the residues' C-alphas (lines outside render mode 1),
    // with the bridges between residues of style 5 as cylinders.
    virtual void DisplayTube(DisplayList3D& list, OrdCollection& residues);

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
    // An amino acid has joined the chain: the chain listens to it unless the
    // chain's style is the mixed one, as it does after a copy or a read.
    void AminoAcidJoined(AminoAcid* residue);
    // The cached picture geometry must be rebuilt.
    bool IsGeometryDirty() const { return m_geometryDirty; }

    // The spline cache of the chain's amino acid children, rebuilt only when
    // dirty.
    void GenerateSplines();
    // The five spline rows across a ribbon through the residues, and the
    // residue of each sample. Fewer than two residues with a C-alpha, the next
    // C-alpha and an amide oxygen leave the rows empty. Predicts the chain's
    // secondary structure first when it has none, marking nothing modified.
    void GenerateSplines(const OrdCollection& residues);
    // One normal per spline sample and row.
    void GenerateNormals();
    // The amino acids below, depth first, in runs of one style; runs of three
    // or more are drawn by their style.
    void DisplayAminoAcidsNormally(DisplayList3D& list);
    void DisplayAminoAcidsQuickly(DisplayList3D& list);

protected:
    void ChildAdded(TreeNode* child) override;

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

    // The pictures (AminoAcidChainDisplay.cpp).
    void DisplayRuns(DisplayList3D& list, bool quickly);
    void DisplayRun(DisplayList3D& list, int style, OrdCollection& run, const std::vector<const Bond*>& bridges,
                    bool quickly);
    // The bonds between two atoms labelled "SG" among the children of the
    // chain and of its parent.
    std::vector<const Bond*> FindDisulfideBonds() const;
    void DrawCAlphaTrace(DisplayList3D& list, RepresentationType representation, const OrdCollection& residues,
                         const std::vector<const Bond*>& bridges);
    void DrawTube(DisplayList3D& list, const OrdCollection& residues, const std::vector<const Bond*>& bridges);
    // The colour of each residue that spline samples belong to; false when
    // one of them is gone.
    bool GetSampleColors(std::vector<Color>& colors) const;
    // The ribbon mesh of the spline cache in the scratch arrays: flat, or a
    // solid slab with bevelled normals and edge walls. False when there is
    // nothing to draw.
    bool BuildRibbonMesh(bool solid);

    bool m_hasSecondaryStructure = false;
    float m_displaySize = 1.0f;
    std::string m_colorScheme;
    // The residues carrying the style listener, by identifier, so that it is
    // removed also from those that have left the chain.
    std::vector<uint32_t> m_listenedResidues;

    // The picture geometry: five rows across the ribbon (0 and 4 its edges),
    // as guide points, spline samples and their normals, and the residues the
    // samples belong to, by identifier: the contributing residues, then the
    // last one of the collection. Neither copied nor stored.
    std::array<Point3d::Array, 5> m_guidePoints;
    std::array<Point3d::Array, 5> m_splinePoints;
    std::array<Point3d::Array, 5> m_splineNormals;
    std::vector<uint32_t> m_sampleResidues;
    // Reused by the ribbon meshes from pass to pass.
    TriangleMeshPrimitive::TriangleArray m_triangleScratch;
    TriangleMeshPrimitive::VertexArray m_vertexScratch;
    OIDArray m_idScratch;
};

} // namespace Orlun_MolecularDataModel
