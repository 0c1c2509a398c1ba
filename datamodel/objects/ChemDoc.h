#pragma once
// The document of the data model: it owns the tree root under which every model
// object hangs, the view matrix and the document's options. It reads and writes
// the native document stream, makes and restores the whole-document checkpoints
// of undo, fills display lists from the tree, fits and centres the view, and
// installs selection callbacks.
//
// The stream: the header text, the version, the object schema, the tree in the
// keyed form, the view settings and the view matrix. Versions below 0x40000 hold
// the tree in the class library's object form, which is read and never written.
//
// A document always holds a root and a matrix, and holds its root alone. A read
// builds everything it reads aside and replaces the document's root, matrix and
// view settings only once the whole stream has been read: a failed read of any
// version leaves the document as it was.

#include "core/Color.h"
#include "core/LightSource.h"
#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "datamodel/objects/DataModelOptions.h"
#include "datamodel/objects/Event.h"
#include "platform/CObject.h"

#include <cstdint>
#include <memory>

class CArchive;

namespace Orlun_MolecularDataModel {

class DisplayList3D;
class ExtentBox;
class GraphicsAttributes;
class TreeRoot;

class ChemDoc : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(ChemDoc)

public:
    // A new empty root, the identity matrix and a copy of the default options.
    ChemDoc();
    ~ChemDoc() override;
    // Copying a document is CreateCheckpoint; assigning one would share its tree.
    ChemDoc& operator=(const ChemDoc&) = delete;

    // Never null.
    TreeRoot* GetTreeRoot() const { return m_root.get(); }
    // The document takes root (detached from any parent it has; a new empty root
    // when null) and hands the previous root back to the caller.
    std::unique_ptr<TreeRoot> SetTreeRoot(std::unique_ptr<TreeRoot> root);
    // The view matrix, changeable in place.
    Matrix4x4* GetMatrix() { return &m_matrix; }
    const Matrix4x4* GetMatrix() const { return &m_matrix; }
    void SetMatrix(const Matrix4x4& matrix) { m_matrix = matrix; }

    // "Orlun Viewer Version: "
    static const char* GetHeader();
    // 0x40001, the version this build writes and the newest it reads.
    static int32_t GetVersion();
    // Reads byte by byte until the header text has been read; returns the number
    // of bytes before it (the text's own length byte among them), or -1 when the
    // stream ends first.
    static int64_t FindAndReadHeader(CArchive& ar);

    // Writes the stream, or reads it and, on success only, takes its tree, view
    // settings and matrix. Throws CArchiveException (badSchema without a header,
    // badClass when the stored root is no tree root or the document is itself an
    // object of another read, any cause for damage) and CSchemaException for a
    // newer version; the document is then unchanged, and every object the read
    // made has been deleted.
    void Serialize(CArchive& ar) override;

    // Undo. A full copy (tree, matrix, options), owned by the caller; null when
    // memory runs out.
    ChemDoc* CreateCheckpoint() const;
    // This document becomes a copy of checkpoint (unchanged, still the caller's);
    // nothing happens for null or this document. True.
    bool RestoreCheckpoint(const ChemDoc* checkpoint);
    // The tree and matrix become copies of other's, the options those that
    // other's GetOptions gives. Nothing happens for null or this document.
    void ReplaceChemDoc(const ChemDoc* other);
    // The root becomes a tree copy of root. Nothing happens for null or the
    // current root.
    void ReplaceTreeRoot(const TreeRoot* root);

    // Drawing and view.
    void Display(DisplayList3D& list, bool selectedOnly) const;
    void DisplayExtents(DisplayList3D& list, bool selectedOnly) const;
    // The box of the pick points of DisplayExtents in view coordinates (through
    // the view matrix); returns their mean. Points at no finite place are left
    // out. All three are the origin without points.
    Point3d GetBoundingBox(Point3d& min, Point3d& max, bool selectedOnly) const;
    // Widens box by the pick points of DisplayExtents: with3d the 3-D ones in
    // view coordinates, with2d the screen-space ones as they are. Atoms and
    // bonds give theirs from their coordinates: a large model is not drawn to
    // be measured.
    void WidenByExtents(ExtentBox& box, bool with3d, bool with2d, bool selectedOnly) const;
    // The mean of all pick points in view coordinates; the origin without any.
    Point3d GetCenterOfGeometry() const;
    // Moves the centre of the bounding box to the origin of the view.
    void Center(bool selectedOnly);
    // Moves the middle of the bounding box to the origin of the view; the view
    // size becomes the box's largest side plus 5, or 10 when that side is below 1.
    void FitToScreen(bool selectedOnly);
    // Moves every Geometric below the root by the view matrix (raising the moved
    // events), then makes the view matrix the identity.
    void ApplyMatrix();

    // Registers (install) or unregisters the callback, with data, for the
    // selection event of every descendant of the class type that exists now.
    void SetSelectCallBack(unsigned classType, bool install, Event::Callback callback, void* data);

    // Options. GetOptions gives the view matrix as model matrix and the
    // program-wide synchronise flag; SetOptions takes the model matrix as view
    // matrix and the synchronise flag program-wide.
    void GetOptions(DataModelOptions& options) const;
    void SetOptions(const DataModelOptions& options);
    // The program-wide options that new documents copy.
    static void GetDefaultOptions(DataModelOptions& options);
    static void SetDefaultOptions(const DataModelOptions& options);
    static bool GetSyncronizedViews();
    static void SetSyncronizedViews(bool on);
    // The graphics fields of the options, with the view matrix.
    void GetGraphAttr(GraphicsAttributes& attributes) const;
    static void GetDefGraphAttr(GraphicsAttributes& attributes);
    static void SetDefGraphAttr(const GraphicsAttributes& attributes);

    Color GetBkColor() const { return m_options.GetBackgroundColor(); }
    void SetBkColor(const Color& color) { m_options.SetBackgroundColor(color); }
    bool GetAutoClean() const { return m_options.GetAutomaticallyCleanMolecules(); }
    void SetAutoClean(bool on) { m_options.SetAutomaticallyCleanMolecules(on); }
    bool GetPerceiveAromaticity() const { return m_options.GetPerceiveAndUpdateAromaticity(); }
    void SetPerceiveAromaticity(bool on) { m_options.SetPerceiveAndUpdateAromaticity(on); }
    bool GetUpdateHydrogens() const { return m_options.GetAddAndUpdateHydrogens(); }
    void SetUpdateHydrogens(bool on) { m_options.SetAddAndUpdateHydrogens(on); }
    bool GetStereo() const { return m_options.GetUseStereo(); }
    void SetStereo(bool on) { m_options.SetUseStereo(on); }
    bool GetHideHydrogens() const { return m_options.GetHideHydrogens(); }
    void SetHideHydrogens(bool on) { m_options.SetHideHydrogens(on); }
    bool GetIncludeIntermolecularForces() const { return m_options.GetIncludeIntermolecularForces(); }
    void SetIncludeIntermolecularForces(bool on) { m_options.SetIncludeIntermolecularForces(on); }
    bool GetDepthCue() const { return m_options.GetDepthCue(); }
    void SetDepthCue(bool on) { m_options.SetDepthCue(on); }
    int GetGraphQuality() const { return m_options.GetGraphicsQuality(); }
    void SetGraphQuality(int quality) { m_options.SetGraphicsQuality(quality); }
    int GetProjection() const { return m_options.GetProjectionMode(); }
    void SetProjection(int mode) { m_options.SetProjectionMode(mode); }
    bool GetUpdateView() const { return m_options.GetUpdateViews(); }
    void SetUpdateView(bool on) { m_options.SetUpdateViews(on); }
    bool GetFastRender() const { return m_options.GetFastRenderOnMove(); }
    void SetFastRender(bool on) { m_options.SetFastRenderOnMove(on); }
    bool GetCleanSelectedAtoms() const { return m_options.GetCleanSelectedAtoms(); }
    void SetCleanSelectedAtoms(bool on) { m_options.SetCleanSelectedAtoms(on); }

    // The numbers are kept as floats; the setters store what they are given.
    float GetViewSize() const { return static_cast<float>(m_options.GetViewSize()); }
    void SetViewSize(double size) { m_options.SetViewSize(size); }
    float GetZFarAdj() const { return m_options.GetZFarAdj(); }
    void SetZFarAdj(float adjustment) { m_options.SetZFarAdj(adjustment); }
    float GetZNearAdj() const { return m_options.GetZNearAdj(); }
    void SetZNearAdj(float adjustment) { m_options.SetZNearAdj(adjustment); }
    float GetStereoAngle() const { return static_cast<float>(m_options.GetStereoAngle()); }
    void SetStereoAngle(double degrees) { m_options.SetStereoAngle(degrees); }
    float GetStereoSeparationFactor() const { return static_cast<float>(m_options.GetStereoSeparationFactor()); }
    void SetStereoSeparationFactor(double factor) { m_options.SetStereoSeparationFactor(factor); }
    float GetStereoSkewFactor() const { return static_cast<float>(m_options.GetStereoSkewFactor()); }
    void SetStereoSkewFactor(double factor) { m_options.SetStereoSkewFactor(factor); }
    float GetLineWidth() const { return static_cast<float>(m_options.GetLineWidth()); }
    void SetLineWidth(double width) { m_options.SetLineWidth(width); }
    float GetFontScale() const { return static_cast<float>(m_options.GetFontScale()); }
    void SetFontScale(double scale) { m_options.SetFontScale(scale); }
    float GetPerspectiveAngle() const { return static_cast<float>(m_options.GetPerspectiveAngle()); }
    void SetPerspectiveAngle(double degrees) { m_options.SetPerspectiveAngle(degrees); }

    // Light n's direction, colour and on flag; an index outside 0 .. 3 gives an
    // off light and sets nothing.
    LightSource GetLightSource(int n) const;
    void SetLightSource(int n, const LightSource& light);

protected:
    // A tree copy of other's root, its matrix and options.
    ChemDoc(const ChemDoc& other);

private:
    void Write(CArchive& ar);
    void Read(CArchive& ar);

    std::unique_ptr<TreeRoot> m_root;
    Matrix4x4 m_matrix;
    DataModelOptions m_options;

    static DataModelOptions m_defaultOptions;
};

} // namespace Orlun_MolecularDataModel
