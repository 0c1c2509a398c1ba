/*
 * Keeps each dialog's last frame rectangle in one map shared by the whole process, keyed by a
 * string made from the dialog's template id. Showing a dialog moves it to its stored corner, and
 * hiding it stores the frame again. LoadDialogPositions fills the map from settings, and
 * SaveDialogPositions writes the whole map back. Each entry is stored as one text line of a key
 * and four integers, and any line not exactly in that shape is skipped on reading.
 */
#include "app/dialogs/CSmartDialog.h"

#include "app/dialogs/DialogStrings.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerStatusBar.h"
#include "platform/CMapStringTo.h"
#include "platform/NumberText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>

#include <algorithm>
#include <charconv>
#include <climits>
#include <sstream>

namespace {

CMapStringTo<CSmartDialog::PlacementRect>& Placements()
{
    // A function-local static is built on first use, so every dialog and the static helpers share
    // one map without depending on the order in which globals are initialized.
    static CMapStringTo<CSmartDialog::PlacementRect> placements;
    return placements;
}

// Accepts only a whole word that is an int32 in range: an empty word, overflow or trailing
// characters such as "12px" give false.
bool ParseInt(const std::string& word, int32_t& value)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && stop == end;
}

// Squared distance from point to the rectangle; 0 inside.
long long DistanceSquared(const QRect& rect, const QPoint& point)
{
    // Each axis takes the larger gap past either edge, or 0 between them; for a rect from 0 with
    // width 100, right() is 99, so x = 120 gives dx 21.
    const long long dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const long long dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

CSmartDialog::CSmartDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_key(MakeKey(templateId))
{
    RegisterKey(m_key);
}

CSmartDialog::CSmartDialog(QWidget* parent) : QDialog(parent), m_key("0") {}

std::string CSmartDialog::MakeKey(unsigned id)
{
    // The resource text comes first, then the id's digits, and the cut at the first blank drops
    // the rest: "Save Image" with id 172 becomes "Save Image172" and then "Save", while a text
    // without a blank keeps its id appended.
    const std::string text = LoadResourceString(id) + std::to_string(id);
    return text.substr(0, text.find(' '));
}

void CSmartDialog::RegisterKey(const std::string& key)
{
    // Known keys keep their rectangle, so constructing a dialog after LoadDialogPositions does not
    // wipe its stored position.
    if (Placements().Find(key) == nullptr)
        Placements().SetAt(key, PlacementRect());
}

void CSmartDialog::StorePlacement(const std::string& key, const PlacementRect& rect)
{
    Placements().SetAt(key, rect);
}

int CSmartDialog::GetAllPlacements(std::vector<Placement>& list)
{
    int count = 0;
    // Entries come in whatever order ForEach walks, and SaveDialogPositions numbers them in that
    // order.
    Placements().ForEach([&](const std::string& key, const PlacementRect& rect) {
        list.push_back({key, rect});
        ++count;
    });
    return count;
}

bool CSmartDialog::ParsePlacement(const std::string& text, Placement& placement)
{
    std::istringstream words(text);
    std::string key, left, top, right, bottom, extra;
    // Exactly five whitespace-separated words are required: fewer fail the first read, and a sixth
    // word makes the trailing read succeed and the text is rejected, so a key with a blank never
    // parses.
    if (!(words >> key >> left >> top >> right >> bottom) || words >> extra)
        return false;
    PlacementRect rect;
    // The numbers go into a local rect, and placement is assigned only after all four parse, so a
    // failure leaves the caller's placement untouched.
    if (!ParseInt(left, rect.left) || !ParseInt(top, rect.top) || !ParseInt(right, rect.right) ||
        !ParseInt(bottom, rect.bottom))
        return false;
    placement = {key, rect};
    return true;
}

std::vector<CSmartDialog::Placement> CSmartDialog::ReadDialogPositions(QSettings& settings)
{
    std::vector<Placement> placements;
    settings.beginGroup("Dialog Positions");
    int32_t count = 0;
    // A missing or malformed count reads as 0, giving no entries.
    if (!ParseInt(settings.value("Dialog Count").toString().toStdString(), count))
        count = 0;
    // The count is the file's word: read what is there, up to a bound.
    count = std::clamp(count, 0, maxStoredPlacements);
    // Entries are numbered from 1, as SaveDialogPositions writes them; a missing or unparsable
    // entry is skipped without stopping the loop, so count 3 with a bad #2 yields two placements.
    for (int i = 1; i <= count; ++i) {
        const std::string text = settings.value(QString("Dialog #%1").arg(i)).toString().toStdString();
        Placement placement;
        if (!text.empty() && ParsePlacement(text, placement))
            placements.push_back(placement);
    }
    settings.endGroup();
    return placements;
}

void CSmartDialog::LoadDialogPositions(QSettings& settings)
{
    // Each entry read goes through StorePlacement under its own key, so keys that no dialog has
    // registered yet enter the map as well.
    for (const Placement& placement : ReadDialogPositions(settings))
        StorePlacement(placement.key, placement.rect);
}

void CSmartDialog::SaveDialogPositions(QSettings& settings)
{
    std::vector<Placement> placements;
    GetAllPlacements(placements);
    // Removing the group first drops entries numbered beyond the new count that an earlier, longer
    // save left behind.
    settings.remove("Dialog Positions");
    settings.beginGroup("Dialog Positions");
    settings.setValue("Dialog Count", static_cast<int>(placements.size()));
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& entry = placements[i];
        // Numbering from 1 matches ReadDialogPositions, and the line holds the key then four
        // integers, the shape ParsePlacement demands.
        settings.setValue(QString("Dialog #%1").arg(i + 1),
                          QString::fromStdString(NumberText::Format("%s  %d %d %d %d", entry.key.c_str(),
                                                                    entry.rect.left, entry.rect.top,
                                                                    entry.rect.right, entry.rect.bottom)));
    }
    settings.endGroup();
}

void CSmartDialog::RestorePlacement(QWidget& window, const std::string& key)
{
    const PlacementRect* rect = Placements().Find(key);
    // An unknown key or the all-zero rectangle means nothing is remembered, so the window keeps
    // the position Qt gives it.
    if (rect == nullptr || *rect == PlacementRect())
        return;
    QPoint corner(rect->left, rect->top);
    // A corner off every screen would hide the window: bring it onto the
    // nearest one.
    const QScreen* nearest = nullptr;
    long long nearestDistance = LLONG_MAX;
    // Picks the screen whose full geometry lies closest to the stored top-left corner; a corner
    // inside a screen gives distance 0, and on a tie the earlier screen wins.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const long long distance = DistanceSquared(screen->geometry(), corner);
        if (distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    // Only a corner outside every screen is moved; a corner on a screen stays even when the frame
    // runs past that screen's edge.
    if (nearest != nullptr && nearestDistance > 0) {
        const QRect area = nearest->availableGeometry();
        const QSize size = window.frameGeometry().size();
        // The clamp keeps the frame inside the available area where it fits: with area x 0..1919
        // and width 500, x lands in 0..1420; a frame wider than the area gets the area's left edge
        // through max.
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    window.move(corner);
    window.raise();
}

void CSmartDialog::RememberPlacement(const QWidget& window, const std::string& key)
{
    const QRect frame = window.frameGeometry();
    // Right and bottom are stored one past QRect's right() and bottom(), and RestorePlacement
    // reads only left and top.
    StorePlacement(key, {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()});
}

void CSmartDialog::ShowStatusMessage(unsigned stringId)
{
    ShowStatusBarMessage(stringId);
}

void CSmartDialog::showEvent(QShowEvent* event)
{
    // Only shows the program asks for move the dialog; spontaneous ones come from the window
    // system and leave it where it is.
    if (!event->spontaneous())
        RestorePlacement(*this, m_key);
    QDialog::showEvent(event);
}

void CSmartDialog::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        // The frame is stored on a program-driven hide, and the status bar goes back to its idle
        // text through the virtual ShowStatusMessage.
        RememberPlacement(*this, m_key);
        ShowStatusMessage(0);
    }
    QDialog::hideEvent(event);
}

void ShowStatusBarMessage(unsigned stringId)
{
    CMainFrame* mainFrame = GetMainWindow();
    if (mainFrame == nullptr || mainFrame->GetStatusBar() == nullptr)
        return;
    CViewerStatusBar& statusBar = *mainFrame->GetStatusBar();
    // repaint() paints at once rather than on a later event turn, so the new text shows
    // immediately.
    statusBar.SetPaneText(0, stringId == 0 ? CViewerStatusBar::idleText : LoadResourceString(stringId));
    statusBar.repaint();
}
