#pragma once
// Every view setting of a document, as handed to the renderer and kept in the
// program's settings and a document's display-settings stream.

#include "core/Color.h"
#include "core/LightSource.h"
#include "core/Matrix4x4.h"

#include <cstdint>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class GraphicsAttributes {
public:
    static constexpr int numLights = 4;
    // Length of the settings block.
    static constexpr size_t settingsBlockSize = 296;

    GraphicsAttributes();
    GraphicsAttributes(const GraphicsAttributes&) = default;
    GraphicsAttributes& operator=(const GraphicsAttributes&) = default;
    virtual ~GraphicsAttributes() = default;

    double GetViewSize() const { return m_viewSize; }
    void SetViewSize(double v) { m_viewSize = static_cast<float>(v); }
    int GetQuality() const { return m_quality; }
    void SetQuality(int v) { m_quality = v; }
    int GetProjection() const { return m_projection; }
    void SetProjection(int v) { m_projection = v; }

    // A default light when i is outside 0 .. 3.
    LightSource GetLight(int i) const;
    // An index outside 0 .. 3 changes nothing.
    void SetLight(int i, const LightSource& light);

    bool GetFog() const { return m_fog != 0; }
    void SetFog(bool v) { m_fog = v ? 1 : 0; }
    bool GetStereo() const { return m_stereo != 0; }
    void SetStereo(bool v) { m_stereo = v ? 1 : 0; }
    double GetStereoAngle() const { return m_stereoAngle; }
    void SetStereoAngle(double v) { m_stereoAngle = static_cast<float>(v); }
    double GetStereoSeparationFactor() const { return m_stereoSeparationFactor; }
    void SetStereoSeparationFactor(double v) { m_stereoSeparationFactor = static_cast<float>(v); }
    double GetStereoSkewFactor() const { return m_stereoSkewFactor; }
    void SetStereoSkewFactor(double v) { m_stereoSkewFactor = static_cast<float>(v); }
    double GetPerspectiveAngle() const { return m_perspectiveAngle; }
    void SetPerspectiveAngle(double v) { m_perspectiveAngle = static_cast<float>(v); }
    Color GetBkColor() const { return m_bkColor; }
    void SetBkColor(const Color& c) { m_bkColor = c; }
    double GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(double v) { m_lineWidth = static_cast<float>(v); }
    double GetFontScale() const { return m_fontScale; }
    void SetFontScale(double v) { m_fontScale = static_cast<float>(v); }
    bool GetFastRender() const { return m_fastRender != 0; }
    void SetFastRender(bool v) { m_fastRender = v ? 1 : 0; }
    float GetZFarAdj() const { return m_zFarAdj; }
    void SetZFarAdj(float v) { m_zFarAdj = v; }
    float GetZNearAdj() const { return m_zNearAdj; }
    void SetZNearAdj(float v) { m_zNearAdj = v; }
    const Matrix4x4& GetMatrix() const { return m_matrix; }
    void SetMatrix(const Matrix4x4& m) { m_matrix = m; }

    // The background colour, then, from object schema 7 on, the lights and
    // the other fields. An unset schema counts as the current one, as in
    // LightSource, so that a form written with it unset reads back with it
    // unset. A failed read throws and leaves the attributes as they were.
    void Serialize(CArchive& ar);

    // The settings block: settingsBlockSize little-endian bytes, written field
    // by field at fixed offsets; the words that carry nothing are 0.
    std::vector<uint8_t> GetSettingsBlock() const;
    // Takes every field from the block; false, with nothing changed, when the
    // block is not settingsBlockSize bytes long.
    bool SetSettingsBlock(const std::vector<uint8_t>& block);

private:
    float m_viewSize;
    int32_t m_quality;
    int32_t m_projection;
    LightSource m_lights[numLights];
    // The flags are 0 or 1, 32 bits wide as in their stored forms.
    int32_t m_fog;
    int32_t m_stereo;
    float m_stereoAngle;
    float m_stereoSeparationFactor;
    float m_stereoSkewFactor;
    float m_perspectiveAngle;
    Color m_bkColor;
    float m_lineWidth;
    float m_fontScale;
    int32_t m_fastRender;
    float m_zFarAdj;
    float m_zNearAdj;
    Matrix4x4 m_matrix;
};

} // namespace Orlun_MolecularDataModel
