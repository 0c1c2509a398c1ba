// A settings file made from the input, read as the program reads its
// preferences at start-up: every value that reaches the program lies within
// what the options accept.

#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/dialogs/CSmartDialog.h"
#include "app/dialogs/CTipDlg.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/SettingsProfile.h"
#include "core/GraphicsAttributes.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "fuzz/FuzzTargets.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace ZylFuzz {

void ReadProfile(const uint8_t* data, size_t size)
{
    using Orlun_MolecularDataModel::DataModelOptions;
    using Orlun_MolecularDataModel::GraphicsAttributes;
    // Built once per process; the process id in the name keeps concurrent fuzzing processes from
    // sharing one file.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("zyl-fuzz-profile-" + std::to_string(getpid()) + ".ini")).string();
    // The input is written raw and the file truncated first, so no bytes from an earlier run
    // remain.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    // The defaults as they stand before this input is read, put back at the end so each run starts
    // from the same defaults.
    CViewerOptions saved;
    saved.LoadFromDefaults();
    {
        QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
        // A throwaway options object reads the Settings section; the checks further down see the
        // result only through a later LoadFromDefaults.
        CViewerOptions().ReadRegistry(SettingsProfile(settings), "Settings");
        // The dialogs' sections of the same file.
        const auto placements = CSmartDialog::ReadDialogPositions(settings);
        Require(placements.size() <= CSmartDialog::maxStoredPlacements, "placements bounded");
        for (const CSmartDialog::Placement& placement : placements)
            Require(!placement.key.empty() && placement.key.find(' ') == std::string::npos, "placement key one word");
        CTipDlg::StoredShowAtStartup(settings);
        // With empty input the bound is 1, so the stored position must be 0.
        Require(CTipDlg::StoredPosition(settings, size) < std::max<size_t>(size, 1), "tip position within the text");
        // The element table's section: radii stay finite and within 0 to 100.
        CPeriodicTableDlg::LoadElementData(settings);
        auto* factory = Orlun_MolecularDataModel::ElementFactory::GetElementFactory();
        // Element types are checked from 1 up to GetNumElements inclusive.
        for (int type = 1; type <= factory->GetNumElements(); ++type) {
            const auto* element = factory->FindElementByType(static_cast<Orlun_MolecularDataModel::ElementType>(type));
            for (const float radius : {element->GetCovalentRadius(), element->GetVDWRadius()})
                Require(0.0f <= radius && radius <= 100.0f, "element radius in range");
        }
        // Restores the stock element data so one input's radii do not carry into the next run.
        factory->ResetElementData();
    }
    std::filesystem::remove(path);

    // A new object loaded from defaults shows what reading this profile left in them.
    CViewerOptions read;
    read.LoadFromDefaults();
    Require(0 <= read.clipboardQuality && read.clipboardQuality <= 2, "clipboard quality in range");
    Require(1 <= read.defaultSketchStyle && read.defaultSketchStyle <= 3, "sketch style in range");
    Require(DataModelOptions::ValidatePickingTolerance(read.pickingTolerance), "picking tolerance in range");
    Require(0 <= read.printQuality && read.printQuality <= 2, "print quality in range");
    Require(read.rotateMode == 0 || read.rotateMode == 1, "rotate mode 0 or 1");
    Require(read.selectMode == 0 || read.selectMode == 1, "select mode 0 or 1");
    const int atomStyle = read.importOptions.GetAtomDisplayStyle();
    Require(0 <= atomStyle && atomStyle <= 10, "atom style in range");
    const DataModelOptions& o = read.options;
    Require(std::isfinite(o.GetFontScale()) && o.GetFontScale() > 0, "font scale finite and positive");
    Require(DataModelOptions::ValidateLineWidth(o.GetLineWidth()), "line width in range");
    Require(DataModelOptions::ValidatePerspectiveAngle(o.GetPerspectiveAngle()), "perspective angle in range");
    saved.ApplyAsDefaults();
}

} // namespace ZylFuzz
