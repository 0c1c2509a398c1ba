#pragma once
// A document's display-settings stream: the object schema, then the view
// settings. Read from files and the clipboard, so every value read must pass
// the options' checks before it reaches the renderer.

class CArchive;

namespace Orlun_MolecularDataModel {
class ChemDoc;
class GraphicsAttributes;
} // namespace Orlun_MolecularDataModel

// The schema written, and the one the settings are written for.
constexpr int displaySettingsSchema = 8;

void WriteDisplaySettings(CArchive& ar, const Orlun_MolecularDataModel::ChemDoc& doc);
// Sets the archive's object schema from the stream and the document's view
// settings from the values that pass the checks; a damaged stream throws and
// leaves the document as it was.
void ReadDisplaySettings(CArchive& ar, Orlun_MolecularDataModel::ChemDoc& doc);
// read's values where the options accept them, current's elsewhere.
Orlun_MolecularDataModel::GraphicsAttributes SoundDisplaySettings(
    const Orlun_MolecularDataModel::GraphicsAttributes& read,
    const Orlun_MolecularDataModel::GraphicsAttributes& current);
