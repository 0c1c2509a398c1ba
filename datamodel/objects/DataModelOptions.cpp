/*
 * Holds the option values as a plain record. The default constructor fills every field through
 * InitializeOptions, and copy construction and assignment go field by field through CopyOptions.
 * GetGraphicsAttributes and SetGraphicsAttributes move the graphics subset to and from a
 * GraphicsAttributes block. The four lights are reached by index, and every index is checked
 * first. The document methods only hand this object to ChemDoc, which does the reading or writing.
 */
#include "datamodel/objects/DataModelOptions.h"

#include "datamodel/objects/ChemDoc.h"

#include "core/GraphicsAttributes.h"

namespace Orlun_MolecularDataModel {

DataModelOptions::DataModelOptions()
{
    // No scalar member has an initialiser in the class, so without this call the floats, ints and
    // bools would start indeterminate.
    InitializeOptions();
}

DataModelOptions::DataModelOptions(const DataModelOptions& other)
{
    // CopyOptions assigns every field, so nothing is left from the default construction of the
    // lights, matrix and colour.
    CopyOptions(other);
}

DataModelOptions& DataModelOptions::operator=(const DataModelOptions& other)
{
    CopyOptions(other);
    return *this;
}

void DataModelOptions::InitializeOptions()
{
    // The lights are set first, then every other field, so after this call no member still holds
    // an unset value.
    SetDefaultLights();
    m_modelMatrix = Matrix4x4(Matrix4x4::IdentityMatrix);
    m_fontScale = 1.6f;
    m_lineWidth = 1.6f;
    m_perspectiveAngle = 45.0f;
    m_stereoAngle = 3.5f;
    m_stereoSeparationFactor = 1.0f;
    m_stereoSkewFactor = 1.0f;
    m_viewSize = 15.0f;
    m_backgroundColor = Color::Black();
    m_graphicsQuality = 1;
    m_projectionMode = 0;
    m_addAndUpdateHydrogens = false;
    m_automaticallyCleanMolecules = false;
    m_cleanSelectedAtoms = true;
    m_depthCue = false;
    m_fastRenderOnMove = true;
    m_hideHydrogens = false;
    m_includeIntermolecularForces = true;
    m_perceiveAndUpdateAromaticity = false;
    m_syncronizeViews = false;
    m_updateViews = true;
    m_useStereo = false;
    // Both Z adjustments start at 0.0f, which is also their minimum, the value
    // SetSpecialDefaultValues gives them.
    m_zFarAdj = 0.0f;
    m_zNearAdj = 0.0f;
}

void DataModelOptions::CopyOptions(const DataModelOptions& other)
{
    // A C array cannot be assigned whole, so the lights are copied one at a time.
    for (int i = 0; i < numLights; ++i)
        m_lights[i] = other.m_lights[i];
    m_modelMatrix = other.m_modelMatrix;
    m_fontScale = other.m_fontScale;
    m_lineWidth = other.m_lineWidth;
    m_perspectiveAngle = other.m_perspectiveAngle;
    m_stereoAngle = other.m_stereoAngle;
    m_stereoSeparationFactor = other.m_stereoSeparationFactor;
    m_stereoSkewFactor = other.m_stereoSkewFactor;
    m_viewSize = other.m_viewSize;
    m_backgroundColor = other.m_backgroundColor;
    m_graphicsQuality = other.m_graphicsQuality;
    m_projectionMode = other.m_projectionMode;
    m_addAndUpdateHydrogens = other.m_addAndUpdateHydrogens;
    m_automaticallyCleanMolecules = other.m_automaticallyCleanMolecules;
    m_cleanSelectedAtoms = other.m_cleanSelectedAtoms;
    m_depthCue = other.m_depthCue;
    m_fastRenderOnMove = other.m_fastRenderOnMove;
    m_hideHydrogens = other.m_hideHydrogens;
    m_includeIntermolecularForces = other.m_includeIntermolecularForces;
    m_perceiveAndUpdateAromaticity = other.m_perceiveAndUpdateAromaticity;
    m_syncronizeViews = other.m_syncronizeViews;
    m_updateViews = other.m_updateViews;
    m_useStereo = other.m_useStereo;
    m_zFarAdj = other.m_zFarAdj;
    m_zNearAdj = other.m_zNearAdj;
}

bool DataModelOptions::GetLightEnabled(int i) const
{
    // The range check short-circuits before the array is indexed: i = 4 answers false without
    // reading past the four lights.
    return IsLightIndex(i) && m_lights[i].GetEnabled();
}

void DataModelOptions::SetLightEnabled(int i, bool enabled)
{
    if (IsLightIndex(i))
        m_lights[i].SetEnabled(enabled);
}

Color DataModelOptions::GetLightingColor(int i) const
{
    // An index out of range gives every channel 0, alpha included.
    return IsLightIndex(i) ? m_lights[i].GetColor() : Color(0, 0, 0, 0);
}

void DataModelOptions::SetLightingColor(int i, const Color& color)
{
    if (IsLightIndex(i))
        m_lights[i].SetColor(color);
}

Point3d DataModelOptions::GetLightingDirection(int i) const
{
    return IsLightIndex(i) ? m_lights[i].GetPosition() : Point3d(0.0, 0.0, 0.0);
}

void DataModelOptions::SetLightingDirection(int i, const Point3d& direction)
{
    if (IsLightIndex(i))
        m_lights[i].SetPosition(direction);
}

void DataModelOptions::SetDefaultLights()
{
    // Each grey is the one before halved with integer division (255/2 = 127, 127/2 = 63, 63/2 =
    // 31), and alpha is 0.
    static constexpr int greys[numLights] = {255, 127, 63, 31};
    for (int i = 0; i < numLights; ++i) {
        m_lights[i].SetPosition(Point3d(0.0, 0.0, 1.0));
        m_lights[i].SetColor(Color(greys[i], greys[i], greys[i], 0));
        // Only light 0 is switched on; the others keep their colour and direction but start
        // disabled.
        m_lights[i].SetEnabled(i == 0);
    }
}

void DataModelOptions::SetSpecialDefaultValues()
{
    // Unlike InitializeOptions, this leaves the chemistry flags, colours, line width, font scale,
    // angles and view-update flags as they are.
    SetDefaultLights();
    m_hideHydrogens = false;
    m_modelMatrix = Matrix4x4(Matrix4x4::IdentityMatrix);
    m_useStereo = false;
    m_viewSize = 15.0f;
    m_zFarAdj = GetMinimumZFarAdj();
    m_zNearAdj = GetMinimumZNearAdj();
}

void DataModelOptions::GetGraphicsAttributes(GraphicsAttributes& attributes) const
{
    attributes.SetBkColor(m_backgroundColor);
    attributes.SetFastRender(m_fastRenderOnMove);
    attributes.SetFog(m_depthCue);
    attributes.SetFontScale(m_fontScale);
    // All four lights are passed across, disabled ones included, so their colour and direction
    // survive a round trip through attributes.
    for (int i = 0; i < numLights; ++i)
        attributes.SetLight(i, m_lights[i]);
    attributes.SetLineWidth(m_lineWidth);
    attributes.SetMatrix(m_modelMatrix);
    attributes.SetProjection(m_projectionMode);
    attributes.SetPerspectiveAngle(m_perspectiveAngle);
    attributes.SetQuality(m_graphicsQuality);
    attributes.SetStereo(m_useStereo);
    attributes.SetStereoAngle(m_stereoAngle);
    attributes.SetStereoSeparationFactor(m_stereoSeparationFactor);
    attributes.SetStereoSkewFactor(m_stereoSkewFactor);
    attributes.SetViewSize(m_viewSize);
    attributes.SetZFarAdj(m_zFarAdj);
    attributes.SetZNearAdj(m_zNearAdj);
}

void DataModelOptions::SetGraphicsAttributes(const GraphicsAttributes& attributes)
{
    m_backgroundColor = attributes.GetBkColor();
    m_fastRenderOnMove = attributes.GetFastRender();
    m_depthCue = attributes.GetFog();
    // The float-valued options go through their setters, which store static_cast<float> of the
    // value and check nothing.
    SetFontScale(attributes.GetFontScale());
    for (int i = 0; i < numLights; ++i)
        m_lights[i] = attributes.GetLight(i);
    SetLineWidth(attributes.GetLineWidth());
    m_modelMatrix = attributes.GetMatrix();
    m_projectionMode = attributes.GetProjection();
    SetPerspectiveAngle(attributes.GetPerspectiveAngle());
    m_graphicsQuality = attributes.GetQuality();
    m_useStereo = attributes.GetStereo();
    SetStereoAngle(attributes.GetStereoAngle());
    SetStereoSeparationFactor(attributes.GetStereoSeparationFactor());
    SetStereoSkewFactor(attributes.GetStereoSkewFactor());
    SetViewSize(attributes.GetViewSize());
    // The Z adjustments are float on both sides, so they are assigned directly.
    m_zFarAdj = attributes.GetZFarAdj();
    m_zNearAdj = attributes.GetZNearAdj();
}

void DataModelOptions::SetupOptions(const ChemDoc& doc)
{
    // Setup reads from the document into this object, and UpdateOptions below writes this object
    // back.
    doc.GetOptions(*this);
}

void DataModelOptions::UpdateOptions(ChemDoc& doc) const
{
    doc.SetOptions(*this);
}

void DataModelOptions::SetupDefaultOptions()
{
    // Static on ChemDoc: the program-wide defaults, not those of one document.
    ChemDoc::GetDefaultOptions(*this);
}

void DataModelOptions::UpdateDefaultOptions() const
{
    ChemDoc::SetDefaultOptions(*this);
}

} // namespace Orlun_MolecularDataModel
