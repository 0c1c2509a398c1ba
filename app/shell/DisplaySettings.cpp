/*
 * Writes and reads a document's view settings as a schema number followed by the serialized
 * graphics attributes. Reading sets the archive's schema from the stream and deserializes into a
 * copy of the current attributes. The result then passes through SoundDisplaySettings, which keeps
 * each read value only when it passes its check. The document's options change only after the
 * whole stream has been read.
 */
#include "app/shell/DisplaySettings.h"

#include "core/GraphicsAttributes.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "platform/CArchive.h"

#include <cmath>
#include <cstdint>

using namespace Orlun_MolecularDataModel;

namespace {

bool IsFinite(const Point3d& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

bool IsFinite(const Matrix4x4& m)
{
    // All sixteen entries must be finite; otherwise the whole matrix is refused.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(m.Get(i, j)))
                return false;
    return true;
}

// Sets the value of read when check accepts it.
template <typename Value, typename Check, typename Set>
void Take(Value value, Check check, Set set)
{
    // set runs only when the check succeeds; a refused value leaves sound with current's value.
    if (check(value))
        set(value);
}

} // namespace

GraphicsAttributes SoundDisplaySettings(const GraphicsAttributes& read, const GraphicsAttributes& current)
{
    using O = DataModelOptions;
    GraphicsAttributes sound(current);
    // A light is taken whole or not at all, and the choice rests only on whether its position is
    // finite.
    for (int i = 0; i < GraphicsAttributes::numLights; ++i)
        if (IsFinite(read.GetLight(i).GetPosition()))
            sound.SetLight(i, read.GetLight(i));
    if (IsFinite(read.GetMatrix()))
        sound.SetMatrix(read.GetMatrix());
    // Background colour, fog, stereo and fast rendering are taken without any check.
    sound.SetBkColor(read.GetBkColor());
    sound.SetFog(read.GetFog());
    sound.SetStereo(read.GetStereo());
    sound.SetFastRender(read.GetFastRender());
    Take(read.GetViewSize(), O::ValidateViewSize, [&](double v) { sound.SetViewSize(v); });
    // For example, a read quality of 5 fails the 0 to 3 range, so sound keeps current's quality.
    Take(read.GetQuality(), [](int v) { return 0 <= v && v <= 3; }, [&](int v) { sound.SetQuality(v); });
    Take(read.GetProjection(), [](int v) { return 0 <= v && v <= 1; }, [&](int v) { sound.SetProjection(v); });
    Take(read.GetStereoAngle(), O::ValidateStereoAngle, [&](double v) { sound.SetStereoAngle(v); });
    Take(read.GetStereoSeparationFactor(), O::ValidateStereoSeparationFactor,
         [&](double v) { sound.SetStereoSeparationFactor(v); });
    Take(read.GetStereoSkewFactor(), O::ValidateStereoSkewFactor, [&](double v) { sound.SetStereoSkewFactor(v); });
    Take(read.GetPerspectiveAngle(), O::ValidatePerspectiveAngle, [&](double v) { sound.SetPerspectiveAngle(v); });
    Take(read.GetLineWidth(), O::ValidateLineWidth, [&](double v) { sound.SetLineWidth(v); });
    // isfinite rejects NaN and infinity; zero and negative values fail v > 0.
    Take(read.GetFontScale(), [](double v) { return std::isfinite(v) && v > 0; },
         [&](double v) { sound.SetFontScale(v); });
    Take(read.GetZFarAdj(), O::ValidateZFarAdj, [&](float v) { sound.SetZFarAdj(v); });
    Take(read.GetZNearAdj(), O::ValidateZNearAdj, [&](float v) { sound.SetZNearAdj(v); });
    return sound;
}

void WriteDisplaySettings(CArchive& ar, const ChemDoc& doc)
{
    ar << static_cast<int32_t>(displaySettingsSchema);
    ar.SetObjectSchema(displaySettingsSchema);
    DataModelOptions options;
    doc.GetOptions(options);
    GraphicsAttributes attributes;
    options.GetGraphicsAttributes(attributes);
    attributes.Serialize(ar);
}

void ReadDisplaySettings(CArchive& ar, ChemDoc& doc)
{
    int32_t schema = 0;
    ar >> schema;
    ar.SetObjectSchema(static_cast<uint32_t>(schema));
    DataModelOptions options;
    doc.GetOptions(options);
    GraphicsAttributes current;
    options.GetGraphicsAttributes(current);
    // Because read starts as a copy of current, any field that Serialize leaves untouched keeps
    // its current value.
    GraphicsAttributes read(current);
    read.Serialize(ar);
    // Nothing reaches the document until Serialize has returned, so a throw inside it leaves the
    // options unchanged.
    options.SetGraphicsAttributes(SoundDisplaySettings(read, current));
    doc.SetOptions(options);
}
