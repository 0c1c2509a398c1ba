#pragma once
// The dialogs of the document's menu, which the windowed program provides:
// the dialogs library links the shell, not the reverse. An item whose dialog
// is not set stays disabled.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
class Object;
}

class CViewerDoc;

struct DocumentDialogs {
    using ForDocument = std::function<void(CViewerDoc& doc)>;
    // Each runs its dialog on doc; the dialog runs its own commands.
    static inline ForDocument displayStyle;
    static inline ForDocument selectFilter;
    static inline ForDocument visibleFilter;
    static inline ForDocument group;
    static inline ForDocument label;
    static inline ForDocument pasteFromLocation;
    static inline ForDocument options;
    static inline ForDocument crystalBuilder;
    // The element table; the document's atoms take changed colours after it.
    static inline ForDocument elementProperties;
    // The properties of the one object selected.
    static inline std::function<void(CViewerDoc& doc, Orlun_MolecularDataModel::Object& object)> properties;
    // The element picker: the chosen element's symbol, none on Cancel.
    static inline std::function<std::optional<std::string>()> elementPicker;
    // Features > Add...: a popup of (command, text) items; the command chosen,
    // 0 when none was.
    using Items = std::vector<std::pair<unsigned, std::string>>;
    static inline std::function<unsigned(const Items& items)> featurePopup;
};
