// A document's display-settings stream, as read from a native file: what is
// read passes the options' checks, and a damaged stream changes nothing.

#include "fuzz/FuzzTargets.h"

#include "app/shell/DisplaySettings.h"
#include "core/GraphicsAttributes.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"

#include <cmath>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// Gets the graphics attributes by filling a fresh options object from the document and reading
// them out of it.
GraphicsAttributes SettingsOf(const ChemDoc& doc)
{
    DataModelOptions options;
    doc.GetOptions(options);
    GraphicsAttributes attributes;
    options.GetGraphicsAttributes(attributes);
    return attributes;
}

} // namespace

void ReadDisplaySettingsStream(const uint8_t* data, size_t size)
{
    ChemDoc doc;
    // The defaults of a new document, compared after a refused read.
    const std::vector<uint8_t> before = SettingsOf(doc).GetSettingsBlock();
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        ReadDisplaySettings(ar, doc);
    } catch (const CException&) {
        Require(SettingsOf(doc).GetSettingsBlock() == before, "a failed read changed the settings");
        return;
    }
    const GraphicsAttributes read = SettingsOf(doc);
    using O = DataModelOptions;
    // Each value read must pass the option validator for its field; the font scale is checked here
    // as finite and positive, so a NaN, 0 or -1 scale aborts.
    Require(O::ValidateViewSize(read.GetViewSize()) && std::isfinite(read.GetFontScale()) && read.GetFontScale() > 0 &&
                O::ValidateLineWidth(read.GetLineWidth()) && O::ValidatePerspectiveAngle(read.GetPerspectiveAngle()) &&
                O::ValidateZFarAdj(read.GetZFarAdj()) && O::ValidateZNearAdj(read.GetZNearAdj()),
            "a value the options reject was taken");
}

} // namespace ZylFuzz
