#pragma once
// The user's preferences in one record: the shell's seven program-wide values,
// the data-model options and the import defaults. The option dialogs edit it,
// Set Option changes it by name, and the program loads it from the profile at
// start-up and saves it at exit.

#include "datamodel/objects/DataModelOptions.h"
#include "import/formats/ImportOptions.h"

#include <string>

class ProfileStore;

namespace Orlun_MolecularDataModel {
class ChemDoc;
}

class CViewerOptions {
public:
    CViewerOptions();
    CViewerOptions(const CViewerOptions&) = default;
    CViewerOptions& operator=(const CViewerOptions&) = default;
    virtual ~CViewerOptions() = default;

    // The seven values from the program-wide ones, the import defaults and the
    // program's default data-model options (or the document's).
    void LoadFromDefaults();
    void LoadFromDocument(const Orlun_MolecularDataModel::ChemDoc& doc);
    // The reverse; the program default drops what belongs to one view.
    void ApplyAsDefaults() const;
    void ApplyToDocument(Orlun_MolecularDataModel::ChemDoc& doc) const;
    // The values of a new record, keeping the font scale, model matrix and
    // view size.
    void ResetToDefaults();

    // Sets the option of that name (any case) from value; false, with the
    // record unchanged, for an unknown name or a rejected value.
    bool ParseOption(const std::string& name, const std::string& value);

    // The preferences and both histories from and to section of profile. A
    // stored value that the option would reject keeps the current one.
    void ReadRegistry(const ProfileStore& profile, const std::string& section);
    void WriteRegistry(ProfileStore& profile, const std::string& section);
    // "Disable Acceleration" alone.
    void WriteAccelerationSetting(ProfileStore& profile, const std::string& section);

    int clipboardQuality = 0;
    int defaultSketchStyle = 3;
    int disableAcceleration = 1;
    int pickingTolerance = 2;
    int printQuality = 0;
    int rotateMode = 0;
    int selectMode = 1;
    Orlun_MolecularDataModel::DataModelOptions options;
    Orlun_MolecularDataModel::ImportOptions importOptions;
};
