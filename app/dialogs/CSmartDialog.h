#pragma once
// Base of the program's dialogs: each reopens where the user last left it,
// also in later runs. Placements are kept by key in one process-wide map
// that the application loads from and saves to "Dialog Positions".

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QSettings;

class CSmartDialog : public QDialog {
public:
    // Screen coordinates; all zero means no position is remembered.
    struct PlacementRect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
        bool operator==(const PlacementRect&) const = default;
    };
    struct Placement {
        std::string key;
        PlacementRect rect;
    };

    // Entries read from "Dialog Positions", whatever its count says.
    static constexpr int maxStoredPlacements = 1000;

    CSmartDialog(unsigned templateId, QWidget* parent);
    // A dialog without a template: key "0", not registered.
    explicit CSmartDialog(QWidget* parent);

    const std::string& GetKey() const { return m_key; }

    // String id's text with id appended, cut before its first blank.
    static std::string MakeKey(unsigned id);
    // Enters key with an all-zero rectangle unless it is known.
    static void RegisterKey(const std::string& key);
    static void StorePlacement(const std::string& key, const PlacementRect& rect);
    // Appends every entry in the map's order; returns their count.
    static int GetAllPlacements(std::vector<Placement>& list);
    // The whole entries of "Dialog Positions", in stored order.
    static std::vector<Placement> ReadDialogPositions(QSettings& settings);
    // Stores each entry read.
    static void LoadDialogPositions(QSettings& settings);
    static void SaveDialogPositions(QSettings& settings);
    // "key  left top right bottom"; false unless the text is exactly that.
    static bool ParsePlacement(const std::string& text, Placement& placement);

    // Moves window to key's stored corner, kept on the nearest screen.
    static void RestorePlacement(QWidget& window, const std::string& key);
    static void RememberPlacement(const QWidget& window, const std::string& key);

    // stringId's text in the main window's status bar; 0 the idle text.
    virtual void ShowStatusMessage(unsigned stringId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::string m_key;
};

// The status-bar message of dialogs and pages.
void ShowStatusBarMessage(unsigned stringId);
