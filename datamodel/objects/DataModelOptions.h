#pragma once
// Every user-settable option of a document and of the program: chemistry
// behaviour after edits, the view, stereo, line width and font scale, the four
// lights and the view-update flags. A plain value record: no events, no tree,
// no stored form of its own (the shell keeps the graphics fields as a
// GraphicsAttributes block).
//
// Setters store what they are given: no setter validates or clamps. Callers
// check a value first with the static Validate functions, which accept the
// closed range [GetMinimum..., GetMaximum...].

#include "core/Color.h"
#include "core/LightSource.h"
#include "core/Matrix4x4.h"
#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class ChemDoc;
class GraphicsAttributes;

class DataModelOptions {
public:
    // The default of every option (InitializeOptions).
    DataModelOptions();
    DataModelOptions(const DataModelOptions& other);
    DataModelOptions& operator=(const DataModelOptions& other);
    virtual ~DataModelOptions() = default;

    // Lights 0 .. 3. An index outside that range reads as off, colour 0 and
    // direction (0, 0, 0), and setting it changes nothing.
    bool GetLightEnabled(int i) const;
    void SetLightEnabled(int i, bool enabled);
    Color GetLightingColor(int i) const;
    void SetLightingColor(int i, const Color& color);
    Point3d GetLightingDirection(int i) const;
    void SetLightingDirection(int i, const Point3d& direction);
    // Every light along +z, grey 255, 127, 63, 31 for lights 0 .. 3; only
    // light 0 on.
    void SetDefaultLights();

    Matrix4x4 GetModelMatrix() const { return m_modelMatrix; }
    void SetModelMatrix(const Matrix4x4& m) { m_modelMatrix = m; }

    double GetFontScale() const { return m_fontScale; }
    void SetFontScale(double v) { m_fontScale = static_cast<float>(v); }
    double GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(double v) { m_lineWidth = static_cast<float>(v); }
    double GetPerspectiveAngle() const { return m_perspectiveAngle; }
    void SetPerspectiveAngle(double v) { m_perspectiveAngle = static_cast<float>(v); }
    double GetStereoAngle() const { return m_stereoAngle; }
    void SetStereoAngle(double v) { m_stereoAngle = static_cast<float>(v); }
    double GetStereoSeparationFactor() const { return m_stereoSeparationFactor; }
    void SetStereoSeparationFactor(double v) { m_stereoSeparationFactor = static_cast<float>(v); }
    double GetStereoSkewFactor() const { return m_stereoSkewFactor; }
    void SetStereoSkewFactor(double v) { m_stereoSkewFactor = static_cast<float>(v); }
    double GetViewSize() const { return m_viewSize; }
    void SetViewSize(double v) { m_viewSize = static_cast<float>(v); }
    Color GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }
    int GetGraphicsQuality() const { return m_graphicsQuality; }
    void SetGraphicsQuality(int v) { m_graphicsQuality = v; }
    int GetProjectionMode() const { return m_projectionMode; }
    void SetProjectionMode(int v) { m_projectionMode = v; }

    bool GetAddAndUpdateHydrogens() const { return m_addAndUpdateHydrogens; }
    void SetAddAndUpdateHydrogens(bool v) { m_addAndUpdateHydrogens = v; }
    bool GetAutomaticallyCleanMolecules() const { return m_automaticallyCleanMolecules; }
    void SetAutomaticallyCleanMolecules(bool v) { m_automaticallyCleanMolecules = v; }
    bool GetCleanSelectedAtoms() const { return m_cleanSelectedAtoms; }
    void SetCleanSelectedAtoms(bool v) { m_cleanSelectedAtoms = v; }
    bool GetDepthCue() const { return m_depthCue; }
    void SetDepthCue(bool v) { m_depthCue = v; }
    bool GetFastRenderOnMove() const { return m_fastRenderOnMove; }
    void SetFastRenderOnMove(bool v) { m_fastRenderOnMove = v; }
    bool GetHideHydrogens() const { return m_hideHydrogens; }
    void SetHideHydrogens(bool v) { m_hideHydrogens = v; }
    bool GetIncludeIntermolecularForces() const { return m_includeIntermolecularForces; }
    void SetIncludeIntermolecularForces(bool v) { m_includeIntermolecularForces = v; }
    bool GetPerceiveAndUpdateAromaticity() const { return m_perceiveAndUpdateAromaticity; }
    void SetPerceiveAndUpdateAromaticity(bool v) { m_perceiveAndUpdateAromaticity = v; }
    bool GetSyncronizeViews() const { return m_syncronizeViews; }
    void SetSyncronizeViews(bool v) { m_syncronizeViews = v; }
    bool GetUpdateViews() const { return m_updateViews; }
    void SetUpdateViews(bool v) { m_updateViews = v; }
    bool GetUseStereo() const { return m_useStereo; }
    void SetUseStereo(bool v) { m_useStereo = v; }

    float GetZFarAdj() const { return m_zFarAdj; }
    void SetZFarAdj(float v) { m_zFarAdj = v; }
    float GetZNearAdj() const { return m_zNearAdj; }
    void SetZNearAdj(float v) { m_zNearAdj = v; }

    // Resets what belongs to one view and must not become a program-wide
    // default: the lights, hide hydrogens, the model matrix (identity), stereo,
    // the view size and both Z adjustments (their minimum).
    void SetSpecialDefaultValues();

    // The graphics fields into attributes; its other fields are untouched.
    void GetGraphicsAttributes(GraphicsAttributes& attributes) const;
    // The reverse; the chemistry, hide-hydrogens and view-update flags are
    // untouched.
    void SetGraphicsAttributes(const GraphicsAttributes& attributes);

    // Through the document: ChemDoc::GetOptions, SetOptions, GetDefaultOptions
    // and SetDefaultOptions.
    void SetupOptions(const ChemDoc& doc);
    void UpdateOptions(ChemDoc& doc) const;
    void SetupDefaultOptions();
    void UpdateDefaultOptions() const;

    static constexpr int GetMaximumNumberOfLights() { return numLights; }

    static constexpr double GetMinimumLineWidth() { return 1.0; }
    static constexpr double GetMaximumLineWidth() { return 99.0; }
    static constexpr bool ValidateLineWidth(double v)
    {
        return GetMinimumLineWidth() <= v && v <= GetMaximumLineWidth();
    }
    static constexpr double GetMinimumPerspectiveAngle() { return 15.0; }
    static constexpr double GetMaximumPerspectiveAngle() { return 120.0; }
    static constexpr bool ValidatePerspectiveAngle(double v)
    {
        return GetMinimumPerspectiveAngle() <= v && v <= GetMaximumPerspectiveAngle();
    }
    // The value itself is the shell's; only its bounds live here.
    static constexpr int GetMinimumPickingTolerance() { return 1; }
    static constexpr int GetMaximumPickingTolerance() { return 20; }
    static constexpr bool ValidatePickingTolerance(int v)
    {
        return GetMinimumPickingTolerance() <= v && v <= GetMaximumPickingTolerance();
    }
    static constexpr double GetMinimumStereoAngle() { return -30.0; }
    static constexpr double GetMaximumStereoAngle() { return 30.0; }
    static constexpr bool ValidateStereoAngle(double v)
    {
        return GetMinimumStereoAngle() <= v && v <= GetMaximumStereoAngle();
    }
    static constexpr double GetMinimumStereoSeparationFactor() { return 0.0; }
    static constexpr double GetMaximumStereoSeparationFactor() { return 1e11; }
    static constexpr bool ValidateStereoSeparationFactor(double v)
    {
        return GetMinimumStereoSeparationFactor() <= v && v <= GetMaximumStereoSeparationFactor();
    }
    static constexpr double GetMinimumStereoSkewFactor() { return 0.0; }
    static constexpr double GetMaximumStereoSkewFactor() { return 1e11; }
    static constexpr bool ValidateStereoSkewFactor(double v)
    {
        return GetMinimumStereoSkewFactor() <= v && v <= GetMaximumStereoSkewFactor();
    }
    static constexpr double GetMinimumViewSize() { return 0.001; }
    static constexpr double GetMaximumViewSize() { return 1000.0; }
    static constexpr bool ValidateViewSize(double v) { return GetMinimumViewSize() <= v && v <= GetMaximumViewSize(); }
    static constexpr float GetMinimumZFarAdj() { return 0.0f; }
    static constexpr float GetMaximumZFarAdj() { return 100.0f; }
    static constexpr bool ValidateZFarAdj(float v) { return GetMinimumZFarAdj() <= v && v <= GetMaximumZFarAdj(); }
    static constexpr float GetMinimumZNearAdj() { return 0.0f; }
    static constexpr float GetMaximumZNearAdj() { return 100.0f; }
    static constexpr bool ValidateZNearAdj(float v) { return GetMinimumZNearAdj() <= v && v <= GetMaximumZNearAdj(); }

private:
    static constexpr int numLights = 4;

    void InitializeOptions();
    void CopyOptions(const DataModelOptions& other);
    static bool IsLightIndex(int i) { return 0 <= i && i < numLights; }

    LightSource m_lights[numLights];
    Matrix4x4 m_modelMatrix;
    float m_fontScale;
    float m_lineWidth;
    float m_perspectiveAngle;
    float m_stereoAngle;
    float m_stereoSeparationFactor;
    float m_stereoSkewFactor;
    float m_viewSize;
    Color m_backgroundColor;
    int m_graphicsQuality;
    int m_projectionMode;
    bool m_addAndUpdateHydrogens;
    bool m_automaticallyCleanMolecules;
    bool m_cleanSelectedAtoms;
    bool m_depthCue;
    bool m_fastRenderOnMove;
    bool m_hideHydrogens;
    bool m_includeIntermolecularForces;
    bool m_perceiveAndUpdateAromaticity;
    bool m_syncronizeViews;
    bool m_updateViews;
    bool m_useStereo;
    float m_zFarAdj;
    float m_zNearAdj;
};

} // namespace Orlun_MolecularDataModel
