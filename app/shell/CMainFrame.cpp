/*
 * Builds the main window from static tables: menuRows becomes the menu bar and toolbarRows the
 * standard toolbars, and every item or button carries its command number in its data. Choosing an
 * item or button calls RunCommand, which sends the number along OnCmdMsg's route: toolbar toggles,
 * the plug-in range, the active child frame, this frame's own handlers, then the application.
 * Whenever a menu opens, the enabled, checked and text states of its items are asked along the
 * same route with a CCmdUI. The frame also lays out and numbers the document windows, enters and
 * leaves full screen by saving and restoring every placement, and stores the toolbars' layout and
 * contents in QSettings.
 */
#include "app/shell/CMainFrame.h"

#include "app/shell/CChildFrame.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CClientDC.h"
#include "app/shell/CCustomizeDlg.h"
#include "app/shell/CPlugInManager.h"
#include "app/shell/CPlugInToolbarButton.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CTorsionTool.h"
#include "app/shell/CTranslateTool.h"
#include "app/shell/CZoomTool.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIcons.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/ToolbarStates.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/MessageBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <map>
#include <span>

namespace {

// The menus as data: a row without a command is a separator.
struct MenuRow {
    // Menu path, with '>' between levels; rows with equal paths go into one menu, however far
    // apart they stand in the table.
    const char* menu;
    // Command number stored as the action's data; 0 makes a separator, and CommandIds::toolbarMenu
    // makes a submenu that is filled each time it opens.
    unsigned id;
    // Shown text: '&' marks the mnemonic, and the part after a tab only displays the key;
    // ButtonText strips both for buttons.
    const char* text;
    // The key sequence actually bound; an empty string binds no key.
    const char* shortcut;
};

// Each menu's items appear in table order, so the document rows further down land after the same
// menu's earlier rows; the recent-file rows get their text and visibility from their update
// handlers.
const MenuRow menuRows[] = {
    {"&File", CommandIds::fileNew, "&New\tCtrl+N", "Ctrl+N"},
    {"&File", CommandIds::fileOpen, "&Open...\tCtrl+O", "Ctrl+O"},
    {"&File", CommandIds::openLocation, "Open &Location...", ""},
    {"&File", CommandIds::fileClose, "&Close", ""},
    {"&File", CommandIds::closeAll, "Close A&ll", ""},
    {"&File", 0, "", ""},
    {"&File", CommandIds::fileSave, "&Save\tCtrl+S", "Ctrl+S"},
    {"&File", CommandIds::fileSaveAs, "Save &As...", ""},
    {"&File", CommandIds::fileSendMail, "Sen&d...", ""},
    {"&File", 0, "", ""},
    {"&File", CViewerView::idPrint, "&Print...\tCtrl+P", "Ctrl+P"},
    {"&File", CommandIds::printSetup, "P&rint Setup...", ""},
    {"&File", 0, "", ""},
    {"&File", CommandIds::firstRecentFile, "Recent File", ""},
    {"&File", CommandIds::firstRecentFile + 1, "", ""},
    {"&File", CommandIds::firstRecentFile + 2, "", ""},
    {"&File", CommandIds::lastRecentFile, "", ""},
    {"&File", 0, "", ""},
    {"&File", CommandIds::appExit, "E&xit", ""},
    {"&Edit", CommandIds::editUndo, "&Undo\tCtrl+Z", "Ctrl+Z"},
    {"&Edit", CommandIds::editRedo, "&Redo\tCtrl+Y", "Ctrl+Y"},
    {"&Edit", CommandIds::editCopy, "&Copy\tCtrl+C", "Ctrl+C"},
    {"&Edit", CommandIds::editPaste, "&Paste\tCtrl+V", "Ctrl+V"},
    {"&Edit", CommandIds::pasteFrom, "Paste &From...", ""},
    {"&Edit", CommandIds::enterCommand, "E&nter Command...", ""},
    {"&View", CommandIds::toolbarMenu, "&Toolbars", ""},
    {"&View", CommandIds::fullScreen, "F&ull Screen", ""},
    // The 3-D view's commands.
    {"&View", 0, "", ""},
    {"&View", CViewerView::idFitToScreen, "&Fit to Screen\tCtrl+F", "Ctrl+F"},
    {"&View", CViewerView::idCenter, "C&enter", ""},
    {"&View", CViewerView::idSpin, "S&pin", ""},
    {"&View", CViewerView::idSplitScreenStereo, "Split Scree&n Stereo", ""},
    {"&View>Ani&mation", CViewerView::idAnimate, "&Animate", ""},
    {"&View>Ani&mation", 0, "", ""},
    {"&View>Ani&mation", CViewerView::idStart, "&Start", ""},
    {"&View>Ani&mation", CViewerView::idStop, "S&top", ""},
    {"&View>Ani&mation", CViewerView::idPause, "&Pause", ""},
    {"&View>Ani&mation", 0, "", ""},
    {"&View>Ani&mation", CViewerView::idRewind, "&Rewind", ""},
    {"&View>Ani&mation", CViewerView::idStepBack, "Step &back", ""},
    {"&View>Ani&mation", CViewerView::idStepForward, "Step &forward", ""},
    {"&View>Ani&mation", CViewerView::idFastForward, "Fast f&orward", ""},
    {"&View>Ani&mation", 0, "", ""},
    {"&View>Ani&mation", CViewerView::idSlowDown, "Slo&w Down", ""},
    {"&View>Ani&mation", CViewerView::idSpeedUp, "Speed &Up", ""},
    // The hierarchy view's.
    {"&View>Hierarch&y", CDMTreeView::idSelectMode, "&Select Mode", ""},
    {"&View>Hierarch&y", CDMTreeView::idVisibilityMode, "&Visibility Mode", ""},
    {"&View>Hierarch&y", CDMTreeView::idDisplayBonds, "Display &Bonds", ""},
    {"&Window", CommandIds::windowNew, "&New Window", ""},
    {"&Window", CommandIds::newHierarchyWindow, "New &Hierarchy Window", ""},
    {"&Window", CommandIds::newStereoWindow, "New &Stereo 3D Window", ""},
    {"&Window", 0, "", ""},
    {"&Window", CommandIds::windowCascade, "&Cascade", ""},
    {"&Window", CommandIds::windowTileHorz, "Tile H&orizontally", ""},
    {"&Window", CommandIds::windowTileVert, "Tile &Vertically", ""},
    // The mouse tools of the 3-D views.
    {"&Tools>Mo&use Tools", CSelectTool::toolId, "&Select", ""},
    {"&Tools>Mo&use Tools", CRotateTool::toolId, "&Rotate", ""},
    {"&Tools>Mo&use Tools", CTranslateTool::toolId, "&Translate", ""},
    {"&Tools>Mo&use Tools", CZoomTool::toolId, "&Zoom", ""},
    {"&Tools>Mo&use Tools", CTorsionTool::toolId, "T&orsion", ""},
    // The application's commands.
    {"&Tools", CommandIds::options, "&Options...", ""},
    {"&Help", CommandIds::helpTopics, "&Help Topics", ""},
    {"&Help", CommandIds::gettingStarted, "&Getting Started...", ""},
    {"&Help", CommandIds::tipOfTheDay, "&Tip of the Day...", ""},
    {"&Help", CommandIds::makerHomePage, "Norvane on the &Web", ""},
    {"&Help", CommandIds::productHomePage, "Calyxor on the W&eb", ""},
    {"&Help", CommandIds::appAbout, "&About Calyxor...", ""},
    // The document's commands; a menu named "Menu>Submenu" is a popup of
    // that menu.
    {"&Edit", 0, "", ""},
    {"&Edit", DocumentMenuIds::editCut, "Cu&t\tCtrl+X", "Ctrl+X"},
    {"&Edit", DocumentMenuIds::editDelete, "&Delete", ""},
    {"&Edit", DocumentMenuIds::pasteFromLocation, "Paste From &Location...", ""},
    {"&Edit", 0, "", ""},
    {"&Edit", DocumentMenuIds::selectAll, "Select &All", ""},
    {"&Edit", DocumentMenuIds::unselectAll, "U&n-select All\tCtrl+Shift+A", "Ctrl+Shift+A"},
    {"&Edit", DocumentMenuIds::selectFilter, "&Select...", ""},
    {"&Edit>Se&lect", DocumentMenuIds::selectParent, "&Parent", ""},
    {"&Edit>Se&lect", DocumentMenuIds::selectInvert, "&Invert Set", ""},
    {"&Edit", DocumentMenuIds::group, "&Group...", ""},
    {"&Edit", DocumentMenuIds::properties, "P&roperties...", ""},
    {"&View", 0, "", ""},
    {"&View", DocumentMenuIds::displayStyle, "&Display Style...", ""},
    {"&View", DocumentMenuIds::color, "&Color...", ""},
    {"&View", DocumentMenuIds::resetRotation, "&Reset Rotation", ""},
    {"&View", DocumentMenuIds::displayAll, "Display &All", ""},
    {"&View", DocumentMenuIds::displayFilter, "D&isplay...", ""},
    {"&View", DocumentMenuIds::showAll, "Show A&ll", ""},
    {"&View", DocumentMenuIds::show, "&Show", ""},
    {"&View", DocumentMenuIds::hide, "&Hide", ""},
    {"&View", DocumentMenuIds::showOnly, "Show &Only", ""},
    {"&View>&Visibility", DocumentMenuIds::visibilityParent, "&Parent", ""},
    {"&View>&Visibility", DocumentMenuIds::visibilityInvert, "&Invert Set", ""},
    {"&Tools>&Hydrogens", DocumentMenuIds::hydrogensAdd, "&Add", ""},
    {"&Tools>&Hydrogens", DocumentMenuIds::hydrogensRemove, "&Remove", ""},
    {"&Tools>&Hydrogens", DocumentMenuIds::hydrogensShow, "&Show", ""},
    {"&Tools>&Hydrogens", DocumentMenuIds::hydrogensHide, "&Hide", ""},
    {"&Tools>&Hydrogens", DocumentMenuIds::hydrogensAddPolar, "Add &Polar Hs", ""},
    {"&Tools>&Labels", DocumentMenuIds::labelsAdd, "&Add...", ""},
    {"&Tools>&Labels", DocumentMenuIds::labelsRemove, "&Remove", ""},
    {"&Tools>&Monitors", DocumentMenuIds::measure, "&Measure", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorDistance, "&Distance", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorAngle, "&Angle", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorTorsion, "&Torsion", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorChirality, "&Chirality", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorHBond, "&HBond", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorBump, "&Bump", ""},
    {"&Tools>&Monitors", DocumentMenuIds::monitorsRemove, "&Remove", ""},
    {"&Tools>&Surfaces", DocumentMenuIds::surfaceAdd, "&Add", ""},
    {"&Tools>&Surfaces", DocumentMenuIds::surfaceRemove, "&Remove", ""},
    {"&Tools>&Features", DocumentMenuIds::featuresAdd, "&Add...", ""},
    {"&Tools>&Features", 0, "", ""},
    {"&Tools>&Features", DocumentMenuIds::featureAcceptor, "&Acceptor", ""},
    {"&Tools>&Features", DocumentMenuIds::featureDonor, "&Donor", ""},
    {"&Tools>&Features", DocumentMenuIds::featurePoint, "&Point", ""},
    {"&Tools>&Features", DocumentMenuIds::featureCentroid, "&Centroid", ""},
    {"&Tools>&Features", DocumentMenuIds::featureNormal, "&Normal", ""},
    {"&Tools>&Features", DocumentMenuIds::featurePointOffset, "Point &Offset", ""},
    {"&Tools>&Features", DocumentMenuIds::featureRingAromatic, "&Ring Aromatic", ""},
    {"&Tools>&Features", DocumentMenuIds::featureLocation, "&Location", ""},
    {"&Tools>&Features", DocumentMenuIds::featureDistance, "D&istance", ""},
    {"&Tools>&Features", DocumentMenuIds::featureAngle, "An&gle", ""},
    {"&Tools>&Features", DocumentMenuIds::featureDihedral, "Di&hedral", ""},
    {"&Tools>&Features", DocumentMenuIds::featureLine, "Lin&e", ""},
    {"&Tools>&Features", DocumentMenuIds::featurePlane, "Plan&e", ""},
    {"&Tools>&Features", DocumentMenuIds::featureExclusion, "E&xclusion Sphere", ""},
    {"&Tools>&Features", DocumentMenuIds::featureShape, "&Shape", ""},
    {"&Tools>&Features", DocumentMenuIds::featureQueryAtom, "Query A&tom", ""},
    {"&Tools>&Features", DocumentMenuIds::featureQueryBond, "Query &Bond", ""},
    {"&Tools>&Features", 0, "", ""},
    {"&Tools>&Features", DocumentMenuIds::featuresRemove, "&Remove", ""},
    {"&Tools>Mar&kers", DocumentMenuIds::markerRGroup, "&RGroup", ""},
    {"&Tools>Mar&kers", DocumentMenuIds::markerHead, "&Head", ""},
    {"&Tools>Mar&kers", DocumentMenuIds::markerTail, "&Tail", ""},
    {"&Tools>Mar&kers", DocumentMenuIds::markersRemove, "Re&move", ""},
    {"&Tools>&Tethers", DocumentMenuIds::showHideTethers, "Show or Hide Tethers", ""},
    {"&Tools>&Tethers", DocumentMenuIds::toggleTetherLines, "Show or hide Tether lines", ""},
    {"&Tools>&Tethers", DocumentMenuIds::createTether, "Create Tether", ""},
    {"&Tools", DocumentMenuIds::align, "&Align", ""},
    {"&Tools>&Cell", DocumentMenuIds::crystalBuilder, "&Crystal...", ""},
    {"&Tools", DocumentMenuIds::elementProperties, "&Element Properties...", ""},
    // Clean Structure heads its menu: the plug-ins' submenu follows it.
    {"&Tools>M&odify", DocumentMenuIds::cleanStructure, "&Clean Structure", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement, "&C", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 1, "&H", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 2, "&O", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 3, "&N", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 4, "&S", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 5, "&P", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 6, "&F", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::firstElement + 7, "C&l", ""},
    {"&Tools>M&odify>&Element", DocumentMenuIds::elementTable, "&Table...", ""},
    {"&Tools>M&odify>C&harge", DocumentMenuIds::firstCharge, "+&1", ""},
    {"&Tools>M&odify>C&harge", DocumentMenuIds::firstCharge + 1, "&0", ""},
    {"&Tools>M&odify>C&harge", DocumentMenuIds::firstCharge + 2, "-&1", ""},
    {"&Tools>M&odify>H&ybridization", DocumentMenuIds::firstHybridization, "sp&3", ""},
    {"&Tools>M&odify>H&ybridization", DocumentMenuIds::firstHybridization + 1, "sp&2", ""},
    {"&Tools>M&odify>H&ybridization", DocumentMenuIds::firstHybridization + 2, "s&p", ""},
    {"&Tools>M&odify>&Bond", DocumentMenuIds::bondSingle, "&Single", ""},
    {"&Tools>M&odify>&Bond", DocumentMenuIds::bondDouble, "&Double", ""},
    {"&Tools>M&odify>&Bond", DocumentMenuIds::bondTriple, "&Triple", ""},
    {"&Tools>M&odify>&Bond", DocumentMenuIds::bondAromatic, "&Aromatic", ""},
    {"&Tools>M&odify>&Bond", DocumentMenuIds::bondPartialDouble, "&Partial Double", ""},
    {"&Tools>M&odify", DocumentMenuIds::insertAtom, "&Insert Atom", ""},
    {"&Tools>M&odify", DocumentMenuIds::contractBond, "C&ontract Bond", ""},
    {"&Tools>M&odify>&Stereochemistry", DocumentMenuIds::firstStereo, "&S", ""},
    {"&Tools>M&odify>&Stereochemistry", DocumentMenuIds::firstStereo + 1, "&R", ""},
    {"&Tools>M&odify>&Stereochemistry", DocumentMenuIds::firstStereo + 2, "R&elative", ""},
    {"&Tools>M&odify>&Stereochemistry", DocumentMenuIds::firstStereo + 3, "&Unknown", ""},
    {"&Tools>M&odify", DocumentMenuIds::invertCenter, "In&vert Center", ""},
    {"&Tools>M&odify", DocumentMenuIds::fuse, "&Fuse", ""},
    {"&Window", 0, "", ""},
    {"&Window", DocumentMenuIds::tileMolecules, "&Tile Molecules in Window", ""},
};

// The commands outside the menu table that the toolbar menu offers.
const MenuRow toolbarMenuRows[] = {
    {"", CommandIds::statusBar, "Status Bar", ""},
    {"", CommandIds::customize, "Customize...", ""},
};

// The program's named toolbars in their order of creation, and their buttons.
struct ToolbarRow {
    // Name the toolbar is created with.
    const char* name;
    // The command number that shows or hides the toolbar through OnToolbarCommand; a stored state
    // finds its toolbar again by this number.
    unsigned number;
    Qt::ToolBarArea area;
    // Button commands, left to right.
    std::vector<unsigned> commands;
};

// Must stay in the order of the members array in CreateToolbars, which gives the toolbar made from
// row i to its i-th pointer.
const ToolbarRow toolbarRows[] = {
    {"Window Tools", ToolbarStates::firstStandard, Qt::LeftToolBarArea,
     {CommandIds::windowNew, CommandIds::fullScreen}},
    {"Full Screen Tools", ToolbarStates::firstStandard + 1, Qt::BottomToolBarArea, {CommandIds::fullScreen}},
    {"Tree Tools", ToolbarStates::firstStandard + 2, Qt::LeftToolBarArea,
     {CDMTreeView::idSelectMode, CDMTreeView::idVisibilityMode, CDMTreeView::idDisplayBonds}},
    {"Main Tools", ToolbarStates::firstStandard + 3, Qt::TopToolBarArea,
     {CommandIds::fileNew, CommandIds::fileOpen, CommandIds::fileSave, CommandIds::fileClose, CViewerView::idPrint,
      DocumentMenuIds::editCut, CommandIds::editCopy, CommandIds::editPaste, CommandIds::editUndo,
      CommandIds::editRedo}},
    {"Tool Palette", ToolbarStates::firstStandard + 4, Qt::LeftToolBarArea,
     {CSelectTool::toolId, CRotateTool::toolId, CTranslateTool::toolId, CZoomTool::toolId, CTorsionTool::toolId,
      CViewerView::idFitToScreen, CViewerView::idCenter, CViewerView::idSpin}},
    {"Animation Tools", ToolbarStates::animationToolbar, Qt::BottomToolBarArea,
     {CViewerView::idStart, CViewerView::idPause, CViewerView::idStop, CViewerView::idRewind,
      CViewerView::idStepBack, CViewerView::idStepForward, CViewerView::idFastForward, CViewerView::idSlowDown,
      CViewerView::idSpeedUp}},
};

// The status-bar hints of the mouse tools' items.
const std::pair<unsigned, const char*> toolPrompts[] = {
    {CSelectTool::toolId, CSelectTool::prompt},       {CRotateTool::toolId, CRotateTool::prompt},
    {CTranslateTool::toolId, CTranslateTool::prompt}, {CZoomTool::toolId, CZoomTool::prompt},
    {CTorsionTool::toolId, CTorsionTool::prompt},
};

// Left off the toolbars at a first start.
const unsigned firstStartRemovals[] = {57643, 57644, 32835, 57612, 32821, 32918, 32917, 32916,
                                       32897, 32898, 32852, 33031, 32994, 57667, 57664, 107};

// Holds QMainWindow::saveState's docking layout, while toolbarListKey holds the encoded toolbars
// and their commands.
constexpr const char* layoutKey = "ToolBars/Layout";
constexpr const char* toolbarListKey = "Toolbars/List";

// A menu item's text without its shortcut and mnemonic.
QString ButtonText(const MenuRow& row)
{
    // Example: the text "&Fit to Screen", a tab and "Ctrl+F" give "Fit to Screen"; every '&' is
    // removed, not only the first one.
    return QString(row.text).section('\t', 0, 0).remove('&');
}

unsigned CommandOf(const QAction* action)
{
    // Actions without data, such as separators and window-list items, give 0, which
    // UpdateCommandUI skips.
    return action->data().toUInt();
}

// The third newline-separated part of a tool's description; an empty part
// ends the search.
std::string ThirdPart(const std::string& description)
{
    // Example: for a, b, c and d joined by newlines, the loop leaves start on c and "c" is
    // returned; with no third newline, the rest of the text is returned; with fewer than two
    // newlines, or an empty first or second part, the result is empty.
    size_t start = 0;
    for (int part = 0; part < 2; ++part) {
        const size_t end = description.find('\n', start);
        if (end == std::string::npos || end == start)
            return {};
        start = end + 1;
    }
    return description.substr(start, description.find('\n', start) - start);
}

// The picture and hint of a command's item or button.
void DecorateAction(QAction& action, unsigned id)
{
    // Every item and button gets its icon by command number; only the mouse tools listed in
    // toolPrompts also get a status-bar hint.
    action.setIcon(CommandIcon(id));
    for (const auto& [tool, prompt] : toolPrompts) {
        if (tool == id)
            action.setStatusTip(QString::fromStdString(ThirdPart(prompt)));
    }
}

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    // Remote URLs are ignored, so a drag that carries only those is refused and a drop of them
    // opens nothing.
    std::vector<std::string> paths;
    if (data == nullptr)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

// Asked once: a context of the stereo views' format that keeps its stereo
// buffers.
bool DisplayHasStereo()
{
    // Probed once per run and kept in the static, so a later change of display is not seen. Both
    // stereo and double buffering must be granted, or stereo windows stay disabled.
    static const bool stereo = [] {
        QOffscreenSurface surface;
        surface.setFormat(CClientDC::RequestedFormat(true));
        surface.create();
        QOpenGLContext context;
        context.setFormat(surface.format());
        return context.create() && context.format().stereo() &&
               context.format().swapBehavior() == QSurfaceFormat::DoubleBuffer;
    }();
    return stereo;
}

} // namespace

CMainFrame::CMainFrame(CCmdTarget* application)
    : m_mdiArea(new QMdiArea(this)), m_application(application), m_plugInMenu(new QMenu("Plug-ins", this)),
      m_plugIns(std::make_unique<CPlugInManager>(*this))
{
    setCentralWidget(m_mdiArea);
    setWindowTitle("Calyxor");
    setAcceptDrops(true);
    resize(800, 600);
    CreateMenus();
    CreateToolbars();
    m_statusBar = new CViewerStatusBar(this);
    setStatusBar(m_statusBar);
    // Enabled in full screen even without a frame, so full screen can always be left.
    OnCommand(CommandIds::fullScreen, [this](unsigned) { ToggleFullScreen(); },
              [this](CCmdUI& ui) {
                  ui.Enable(m_fullScreen || GetActiveFrame() != nullptr);
                  ui.SetCheck(m_fullScreen ? 1 : 0);
              });
    // Flips the bar: it is shown when hidden; in full screen ShowStatusBar ignores the request.
    OnCommand(CommandIds::statusBar, [this](unsigned) { ShowStatusBar(m_statusBar->isHidden()); },
              [this](CCmdUI& ui) { ui.SetCheck(m_statusBar->isHidden() ? 0 : 1); });
    OnCommand(CommandIds::windowNew, [this](unsigned) { OnWindowNew(); },
              [this](CCmdUI& ui) {
                  const CChildFrame* frame = GetActiveFrame();
                  // A new window needs an active frame whose template can make another view.
                  ui.Enable(frame != nullptr && frame->GetDocTemplate().CanCreateView());
              });
    // Mode 0 tiles with stacked lines, 1 with side-by-side lines and 2 cascades; ArrangeWindows
    // reads these numbers.
    for (const auto& arrangement : {std::pair(CommandIds::windowTileHorz, 0), std::pair(CommandIds::windowTileVert, 1),
                                    std::pair(CommandIds::windowCascade, 2)}) {
        // A plain copy: clang 14 captures no structured binding.
        const int mode = arrangement.second;
        OnCommand(arrangement.first, [this, mode](unsigned) { ArrangeWindows(mode); },
                  [this](CCmdUI& ui) { ui.Enable(GetActiveFrame() != nullptr); });
    }
    OnCommand(CommandIds::newHierarchyWindow, [this](unsigned) { OnNewHierarchyWindow(); },
              [this](CCmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); });
    OnCommand(CommandIds::customize, [this](unsigned) { OnCustomize(); });
    OnCommand(CommandIds::newStereoWindow, [this](unsigned) { OnNewStereoWindow(); },
              [this](CCmdUI& ui) {
                  CViewerDoc* doc = GetActiveDocument();
                  // Needs a document with a tree root and stereo output; m_hardwareStereo, when
                  // set, answers in place of probing the display.
                  ui.Enable(doc != nullptr && doc->GetChemDoc().GetTreeRoot() != nullptr &&
                            (m_hardwareStereo ? m_hardwareStereo() : DisplayHasStereo()));
              });
    // Kept so the destructor can cut this link before the child windows go; the active document is
    // set before the views hear of activation.
    m_activation = QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, m_mdiArea,
                                    [this](QMdiSubWindow* child) {
                                        CViewerDoc::SetActiveDocument(GetActiveDocument());
                                        OnChildActivated(child);
                                    });
}

CMainFrame::~CMainFrame()
{
    // Its toolbars go while the window is still whole.
    m_plugIns.reset();
    // The area still activates windows while the base class closes them.
    QObject::disconnect(m_activation);
    // The documents' windows go while this one is whole: their views tell it
    // when they go.
    qDeleteAll(m_mdiArea->subWindowList());
}

// Every menu, submenus included, refreshes its items through OnShowPopupMenu when it opens, so
// states are asked only for items about to be seen.
void CMainFrame::CreateMenus()
{
    // Rows of one menu may be apart in the table; "Menu>Submenu" names a
    // popup, made where its first row stands.
    std::map<QString, QMenu*> menus;
    // A lambda cannot name itself, so it takes itself as self and builds parent menus first.
    // Example: "&View>Ani&mation" splits at its last '>', finds or makes "&View" on the menu bar,
    // then adds "Ani&mation" under it.
    const auto menuOf = [this, &menus](const QString& path, const auto& self) -> QMenu* {
        // A new path default-inserts null here; the reference is then filled in below and stays in
        // the map.
        QMenu*& menu = menus[path];
        if (menu == nullptr) {
            const qsizetype split = path.lastIndexOf('>');
            menu = split < 0 ? menuBar()->addMenu(path) : self(path.left(split), self)->addMenu(path.mid(split + 1));
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { OnShowPopupMenu(*menu); });
        }
        return menu;
    };
    for (const MenuRow& row : menuRows) {
        QMenu* menu = menuOf(row.menu, menuOf);
        if (row.id == 0) {
            menu->addSeparator();
            continue;
        }
        // Added directly rather than through menuOf, so on showing it runs FillToolbarMenu instead
        // of OnShowPopupMenu.
        if (row.id == CommandIds::toolbarMenu) {
            QMenu* toolbars = menu->addMenu(row.text);
            QObject::connect(toolbars, &QMenu::aboutToShow, toolbars, [this, toolbars] { FillToolbarMenu(*toolbars); });
            continue;
        }
        QAction* action = menu->addAction(row.text);
        action->setData(row.id);
        DecorateAction(*action, row.id);
        if (*row.shortcut != '\0')
            action->setShortcut(QKeySequence(row.shortcut));
        const unsigned id = row.id;
        // Items go through RunCommand, so an exception from a handler becomes a message.
        QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    // Found by its path; OnShowPopupMenu and FillWindowList compare menus with it.
    m_windowMenu = menus["&Window"];
}

void CMainFrame::CreateToolbars()
{
    CQRTToolBar** members[] = {&m_windowTools, &m_fullScreenTools, &m_treeTools,
                               &m_mainTools,   &m_toolPalette,     &m_animationTools};
    for (size_t i = 0; i < std::size(toolbarRows); ++i) {
        auto* toolbar = new CQRTToolBar(toolbarRows[i].name, toolbarRows[i].number, this);
        AttachToolbar(*toolbar, toolbarRows[i].area);
        SetToolbarCommands(*toolbar, toolbarRows[i].commands);
        *members[i] = toolbar;
    }
    // Only the full-screen bar may float; it and the window tools start hidden, and
    // EnterFullScreen shows the full-screen bar.
    m_fullScreenTools->setFloatable(true);
    m_windowTools->hide();
    m_fullScreenTools->hide();
}

void CMainFrame::OnShowPopupMenu(QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    // Only the Modify menu starts with Clean Structure, so this test finds that menu.
    if (!actions.isEmpty() && CommandOf(actions.front()) == CommandIds::cleanStructure) {
        // Appended afresh, so that it goes once the plug-in menu is emptied.
        QAction* plugIns = m_plugInMenu->menuAction();
        // A previous opening left the plug-in submenu with a separator just before it; both go,
        // and deleting the separator's action also takes it out of the menu.
        if (const qsizetype at = actions.indexOf(plugIns); at > 0) {
            menu.removeAction(plugIns);
            delete actions[at - 1];
        }
        // Added back at the end only while it has plug-in items, so an empty plug-in menu leaves
        // nothing behind.
        if (!m_plugInMenu->isEmpty()) {
            menu.addSeparator();
            menu.addAction(plugIns);
        }
    }
    if (&menu == m_windowMenu)
        FillWindowList();
    // The list is read again after the changes above, so added items are updated and removed ones
    // are not touched.
    for (QAction* action : menu.actions())
        UpdateCommandUI(action);
}

void CMainFrame::UpdateFrameTitles()
{
    // Creation order fixes the numbers: a document with three windows gets title:1, title:2 and
    // title:3 in the order they were opened, and a document with one window shows the plain title.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    const auto documentOf = [](QMdiSubWindow* window) {
        const auto* frame = dynamic_cast<CChildFrame*>(window);
        return frame != nullptr ? frame->GetDocument() : nullptr;
    };
    for (QMdiSubWindow* window : windows) {
        const CViewerDoc* doc = documentOf(window);
        if (doc == nullptr)
            continue;
        int number = 0;
        int count = 0;
        for (QMdiSubWindow* other : windows) {
            if (documentOf(other) == doc) {
                ++count;
                if (other == window)
                    number = count;
            }
        }
        QString title = QString::fromStdString(doc->GetTitle());
        if (count > 1)
            title += QString(":%1").arg(number);
        window->setWindowTitle(title);
    }
}

void CMainFrame::FillWindowList()
{
    constexpr const char* listed = "window list";
    // Items from the last opening carry the property, their separator included, and are removed
    // before the list is built again.
    for (QAction* action : m_windowMenu->actions()) {
        if (action->property(listed).toBool()) {
            m_windowMenu->removeAction(action);
            delete action;
        }
    }
    // Titles are renumbered first, so the list shows the current names.
    UpdateFrameTitles();
    int number = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        // A window not shown yet, or closing.
        if (window->isHidden())
            continue;
        // The separator goes in only before the first listed window, so an area without shown
        // windows adds nothing.
        if (number++ == 0)
            m_windowMenu->addSeparator()->setProperty(listed, true);
        // A '&' in a title is doubled, so it shows as itself instead of becoming a mnemonic.
        const QString title = window->windowTitle().replace('&', "&&");
        // Windows 1 to 9 get a digit mnemonic, as in "&3 title"; the tenth and later show the bare
        // title.
        QAction* action = m_windowMenu->addAction(number < 10 ? QString("&%1 %2").arg(number).arg(title) : title);
        action->setProperty(listed, true);
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->currentSubWindow());
        // The window may close before the item is chosen; the QPointer then reads null and the
        // item does nothing.
        const QPointer<QMdiSubWindow> target(window);
        QObject::connect(action, &QAction::triggered, this, [this, target] {
            if (target != nullptr)
                m_mdiArea->setActiveSubWindow(target);
        });
    }
}

void CMainFrame::OnChildActivated(QMdiSubWindow* child)
{
    // Activating the same window again sends no deactivate and activate pair.
    if (m_activeChild == child)
        return;
    // A window being destroyed is no child frame any more; a closing frame
    // lets go of its view first.
    const auto viewOf = [](QMdiSubWindow* window) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        return frame != nullptr ? dynamic_cast<CViewerView*>(frame->widget()) : nullptr;
    };
    // The old view hears of deactivation before the new one hears of activation; viewOf returns
    // null for null windows and for windows that are not child frames.
    if (CViewerView* view = viewOf(m_activeChild))
        view->OnActivateView(false);
    m_activeChild = child;
    if (CViewerView* view = viewOf(child))
        view->OnActivateView(true);
}

void CMainFrame::FillToolbarMenu(QMenu& menu)
{
    // Rebuilt at every opening, so toolbars made, renamed or removed since then show at once.
    menu.clear();
    UpdateToolbarNames();
    for (const CQRTToolBar* toolbar : GetToolbars()) {
        QAction* action = menu.addAction(QString::fromStdString(toolbar->GetToolbarName()));
        // The toolbar's own number: choosing the item reaches OnToolbarCommand and flips the
        // toolbar, and the update below checks the item while the toolbar is visible.
        action->setData(toolbar->GetCommandNumber());
    }
    menu.addAction(toolbarMenuRows[0].text)->setData(toolbarMenuRows[0].id);
    menu.addSeparator();
    menu.addAction(toolbarMenuRows[1].text)->setData(toolbarMenuRows[1].id);
    // Separators carry 0, which UpdateCommandUI skips.
    for (QAction* action : menu.actions()) {
        const unsigned id = CommandOf(action);
        UpdateCommandUI(action);
        QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
}

void CMainFrame::AttachToolbar(CQRTToolBar& toolbar, Qt::ToolBarArea area)
{
    addToolBar(area, &toolbar);
    // Every button on the toolbar, plug-in buttons included, runs the command number in its data.
    QObject::connect(&toolbar, &QToolBar::actionTriggered, this,
                     [this](QAction* action) { RunCommand(CommandOf(action)); });
}

void CMainFrame::SetToolbarCommands(CQRTToolBar& toolbar, const std::vector<unsigned>& commands)
{
    toolbar.SetCommands(commands);
    // Buttons take the menu tables' text without shortcut or mnemonic; a number that neither table
    // lists keeps the text SetCommands gave it.
    const std::vector<MenuCommand> known = GetMenuCommands();
    for (QAction* action : toolbar.actions()) {
        const unsigned id = CommandOf(action);
        for (const MenuCommand& command : known) {
            if (command.id == id)
                action->setText(QString::fromStdString(command.text));
        }
        DecorateAction(*action, id);
    }
}

std::vector<CMainFrame::MenuCommand> CMainFrame::GetMenuCommands() const
{
    std::vector<MenuCommand> commands;
    // Both tables count, so Status Bar and Customize can sit on toolbars and pass
    // LoadToolbarStates' check. Separators and the toolbar submenu are left out, and the
    // recent-file rows after the first come with empty text.
    for (const auto& rows : {std::span<const MenuRow>(menuRows), std::span<const MenuRow>(toolbarMenuRows)}) {
        for (const MenuRow& row : rows) {
            if (row.id != 0 && row.id != CommandIds::toolbarMenu)
                commands.push_back({row.id, ButtonText(row).toStdString()});
        }
    }
    return commands;
}

void CMainFrame::AddPlugInButtons(CQRTToolBar& toolbar, const std::map<unsigned, std::string>& classes)
{
    for (QAction* action : toolbar.actions()) {
        // toolbar.actions() returns a copy, so replacing buttons inside the loop does not disturb
        // it.
        const auto plugIn = classes.find(CommandOf(action));
        if (plugIn == classes.end())
            continue;
        const CPlugInManager::Record* record = m_plugIns->FindRecord(plugIn->first);
        // A record held for another class under that number gives way to a new one for the stored
        // class.
        if (record == nullptr || record->clsid != plugIn->second)
            record = m_plugIns->AddPlugIn(plugIn->second, plugIn->first);
        // The plug-in button takes the plain button's place, and the plain one is deleted.
        toolbar.insertAction(action, new CPlugInToolbarButton(*record, &toolbar));
        toolbar.removeAction(action);
        delete action;
    }
}

CQRTToolBar& CMainFrame::AddPlugInToolbar(const std::string& name)
{
    CQRTToolBar& toolbar = m_plugIns->AddPlugInToolbar(name, this);
    // Attached like the standard toolbars, so its buttons reach RunCommand.
    AttachToolbar(toolbar, Qt::TopToolBarArea);
    return toolbar;
}

QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    FillToolbarMenu(*menu);
    return menu;
}

bool CMainFrame::OnToolbarCommand(unsigned id, CCmdUI* ui)
{
    // Standard and user toolbars share one range; numbers above lastUser + 1, up to lastToolbar,
    // form a second range, and lastUser + 1 itself is never taken as a toolbar here.
    const bool inRange = (id >= ToolbarStates::firstStandard && id <= ToolbarStates::lastUser) ||
                         (id > ToolbarStates::lastUser + 1 && id <= CommandIds::lastToolbar);
    CQRTToolBar* toolbar = inRange ? FindToolbar(id) : nullptr;
    // An unknown number returns false, so OnCmdMsg goes on along its route.
    if (toolbar == nullptr)
        return false;
    // With a CCmdUI this is an update query, answered enabled and checked while the toolbar is
    // visible; without one it is the command, which flips visibility.
    if (ui != nullptr) {
        ui->Enable(true);
        ui->SetCheck(toolbar->isVisible() ? 1 : 0);
    } else {
        toolbar->setVisible(!toolbar->isVisible());
    }
    return true;
}

CQRTToolBar* CMainFrame::CreateNewToolbar(const std::string& name)
{
    // Restored toolbars may hold any of the numbers.
    for (unsigned number = ToolbarStates::firstUser; number <= ToolbarStates::lastUser; ++number) {
        // The lowest free user number is taken; the result is null when every number from
        // firstUser to lastUser is in use.
        if (FindToolbar(number) == nullptr) {
            // The name is cut to maxNameBytes bytes.
            auto* toolbar = new CQRTToolBar(name.substr(0, ToolbarStates::maxNameBytes), number, this);
            AttachToolbar(*toolbar, Qt::TopToolBarArea);
            return toolbar;
        }
    }
    return nullptr;
}

bool CMainFrame::LoadToolbarStates(QSettings& settings)
{
    const QByteArray stored = settings.value(toolbarListKey).toByteArray();
    const std::vector<MenuCommand> known = GetMenuCommands();
    const std::vector<ToolbarState> states =
        ToolbarStates::Decode(std::string_view(stored.data(), stored.size()), [&known](unsigned command) {
            return std::any_of(known.begin(), known.end(),
                               [command](const MenuCommand& row) { return row.id == command; });
        });
    // Nothing stored, or nothing that decodes: false makes LoadLayout treat this as a first start.
    if (states.empty())
        return false;
    for (const ToolbarState& state : states) {
        // A stored number that already has a toolbar reuses it under the stored name; any other
        // number gets a new toolbar at the top.
        CQRTToolBar* toolbar = FindToolbar(state.number);
        if (toolbar == nullptr) {
            toolbar = new CQRTToolBar(state.name, state.number, this);
            AttachToolbar(*toolbar, Qt::TopToolBarArea);
        } else {
            RegisterToolbar(*toolbar, state.name, state.number);
        }
        SetToolbarCommands(*toolbar, state.commands);
        // Comes after SetToolbarCommands, because it replaces buttons made by that call.
        AddPlugInButtons(*toolbar, state.plugInClasses);
    }
    return true;
}

void CMainFrame::SaveToolbarStates(QSettings& settings) const
{
    std::vector<ToolbarState> states;
    for (const CQRTToolBar* toolbar : GetToolbars()) {
        if (toolbar->GetCommandNumber() == 0 || toolbar->window() != this)
            continue;
        ToolbarState state{toolbar->GetCommandNumber(), toolbar->GetToolbarName(), toolbar->GetCommands(), {}};
        for (const QAction* action : toolbar->actions()) {
            // Plug-in buttons record their class under their command number, for AddPlugInButtons
            // to build them again.
            if (const auto* button = dynamic_cast<const CPlugInToolbarButton*>(action))
                state.plugInClasses[button->GetCommandNumber()] = button->GetClsid();
        }
        states.push_back(std::move(state));
    }
    settings.setValue(toolbarListKey, QByteArray::fromStdString(ToolbarStates::Encode(states)));
}

void CMainFrame::LoadLayout(QSettings& settings)
{
    // Without a stored list, every toolbar drops the commands in firstStartRemovals.
    if (!LoadToolbarStates(settings)) {
        for (CQRTToolBar* toolbar : GetToolbars()) {
            for (unsigned command : firstStartRemovals)
                toolbar->RemoveCommand(command);
        }
    }
    // Hidden before restoreState, so it shows only if the stored layout shows it or a hierarchy
    // view opens.
    m_treeTools->hide();
    restoreState(settings.value(layoutKey).toByteArray());
}

void CMainFrame::SaveLayout(QSettings& settings) const
{
    // The dock layout, the toolbar list and the plug-in toolbar names are written in turn;
    // LoadLayout reads back the first two.
    settings.setValue(layoutKey, saveState());
    SaveToolbarStates(settings);
    m_plugIns->SavePlugInToolbarNames(settings);
}

bool CMainFrame::IsSuitable(Orlun_MolecularDataModel::Command* command)
{
    CViewerDoc* doc = GetActiveDocument();
    // False without an active document; otherwise the command judges the document's data model.
    return doc != nullptr && command->IsSuitable(&doc->GetChemDoc());
}

bool CMainFrame::Execute(Orlun_MolecularDataModel::Command* command)
{
    CViewerDoc* doc = GetActiveDocument();
    return doc != nullptr && doc->ExecuteCommand(command);
}

void CMainFrame::UpdateSelectionPane()
{
    CViewerDoc* doc = GetActiveDocument();
    // Pane 1 holds the selection: it is cleared without a document and left as it is while the
    // document's GetUpdateView is false.
    if (doc == nullptr)
        m_statusBar->SetPaneText(1, {});
    else if (doc->GetChemDoc().GetUpdateView())
        m_statusBar->SetPaneText(1, doc->GetSelectionText());
}

void CMainFrame::ShowStatusBar(bool show)
{
    if (!m_fullScreen)
        m_statusBar->setVisible(show);
}

void CMainFrame::ShowMainToolbar(bool show)
{
    if (m_fullScreen)
        AddToFullScreenList(*m_mainTools);
    else
        m_mainTools->setVisible(show);
}

void CMainFrame::ShowToolPalette(bool show)
{
    if (m_fullScreen)
        AddToFullScreenList(*m_toolPalette);
    else
        m_toolPalette->setVisible(show);
}

void CMainFrame::SetHelpText(const std::string& text)
{
    m_statusBar->SetHelpText(text);
}

void CMainFrame::SetStatusText(const std::string& text)
{
    m_statusBar->SetPaneText(0, text);
}

void CMainFrame::ShowToolHelp(const std::string& description)
{
    // Only the third part is shown; a description without one leaves the current help text in
    // place.
    const std::string hint = ThirdPart(description);
    if (!hint.empty())
        SetHelpText(hint);
}

void CMainFrame::OnHierarchyViewCreated()
{
    // Counts hierarchy views, so Tree Tools stays up while any of them is open.
    ++m_hierarchyViews;
    m_treeTools->show();
}

void CMainFrame::OnHierarchyViewDestroyed()
{
    // Clamped at 0, so more destroy calls than create calls still leave a count that the next
    // create raises above zero.
    if (--m_hierarchyViews <= 0) {
        m_hierarchyViews = 0;
        m_treeTools->hide();
    }
}

bool CMainFrame::IsFullScreen(const QWidget& window, QPoint& point) const
{
    if (m_fullScreen) {
        // Example: on a 1920 x 1080 screen, point becomes the global point (1920, 1080) in
        // window's coordinates; outside full screen, point is left as it was.
        const QSize size = screen()->geometry().size();
        point = window.mapFromGlobal(QPoint(size.width(), size.height()));
    }
    return m_fullScreen;
}

std::string CMainFrame::GetMessageString(unsigned id) const
{
    // Only plug-in command numbers have messages here; any other number gives an empty string.
    if (id >= CPlugInManager::firstCommand && id <= CPlugInManager::lastCommand)
        return m_plugIns->GetMessageString(id);
    return {};
}

void CMainFrame::ToggleFullScreen()
{
    if (m_fullScreen)
        LeaveFullScreen();
    else
        EnterFullScreen();
}

void CMainFrame::EnterFullScreen()
{
    // Remembered so that LeaveFullScreen can make it active again when no window is current by
    // then.
    m_fullScreenChild = m_mdiArea->currentSubWindow();
    // normalGeometry keeps the unmaximised size even while maximised; m_wasMaximized brings the
    // maximised state back afterwards.
    m_normalGeometry = normalGeometry();
    m_wasMaximized = isMaximized();
    menuBar()->hide();
    HideToolbarsForFullScreen();
    m_fullScreenTools->show();
    // Every placement before any window changes: maximising one window
    // restores another.
    m_childPlacements.clear();
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
        m_childPlacements.push_back({child, child->geometry(), child->windowState()});
    for (QMdiSubWindow* child : m_mdiArea->subWindowList())
        child->showMaximized();
    // Set before showFullScreen, so from here ShowStatusBar, ShowMainToolbar and ShowToolPalette
    // take their full-screen path.
    m_fullScreen = true;
    showFullScreen();
}

void CMainFrame::LeaveFullScreen()
{
    // A call outside full screen, such as the one closeEvent always makes, does nothing.
    if (!m_fullScreen)
        return;
    // Cleared first: from here ShowStatusBar, ShowMainToolbar and ShowToolPalette act on the bars
    // themselves.
    m_fullScreen = false;
    menuBar()->show();
    m_fullScreenTools->hide();
    RestoreToolbarsAfterFullScreen();
    // The main window first, so that the maximised windows take the area's
    // normal size. Its geometry itself: restoring a saved one moves a window
    // that has no frame from the window manager.
    showNormal();
    setGeometry(m_normalGeometry);
    if (m_wasMaximized)
        showMaximized();
    // The window current now, else the one current on entering full screen, is made active before
    // the placements are restored.
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    if (active == nullptr)
        active = m_fullScreenChild;
    if (active != nullptr)
        m_mdiArea->setActiveSubWindow(active);
    // Restoring one window of the area may maximise another: the normal ones
    // first.
    const std::vector<ChildPlacement> placements = std::exchange(m_childPlacements, {});
    for (const bool maximizedPass : {false, true}) {
        for (const ChildPlacement& placement : placements) {
            const bool maximized = placement.state.testFlag(Qt::WindowMaximized);
            if (placement.child == nullptr || maximized != maximizedPass)
                continue;
            if (maximized) {
                placement.child->showMaximized();
            } else if (placement.state.testFlag(Qt::WindowMinimized)) {
                placement.child->showMinimized();
            } else {
                placement.child->showNormal();
                placement.child->setGeometry(placement.geometry);
            }
        }
    }
    m_fullScreenChild = nullptr;
}

CChildFrame* CMainFrame::GetActiveFrame() const
{
    // The current window stays current while the main window is inactive. A
    // window being destroyed is current until its base class is done, and is
    // no child frame any more.
    return dynamic_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
}

CViewerDoc* CMainFrame::GetActiveDocument() const
{
    const CChildFrame* frame = GetActiveFrame();
    return frame != nullptr ? frame->GetDocument() : nullptr;
}

// ui null runs the command, and ui set fills in its state; the first step that returns true ends
// the route.
bool CMainFrame::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    if (OnToolbarCommand(id, ui))
        return true;
    // In the plug-in range an update query always ends here, so plug-in items never fall through
    // to disabled; a command goes on only when no plug-in takes it.
    if (id >= CPlugInManager::firstCommand && id <= CPlugInManager::lastCommand) {
        // A number without a plug-in goes on along the route.
        if (ui == nullptr && m_plugIns->OnCommand(id, GetActiveDocument() != nullptr))
            return true;
        if (ui != nullptr) {
            m_plugIns->OnUpdate(*ui, GetActiveDocument() != nullptr);
            return true;
        }
    }
    if (CChildFrame* frame = GetActiveFrame(); frame != nullptr && frame->OnCmdMsg(id, ui))
        return true;
    if (CCmdTarget::OnCmdMsg(id, ui))
        return true;
    // With no application target, a number nobody handled returns false.
    return m_application != nullptr && m_application->OnCmdMsg(id, ui);
}

bool CMainFrame::RunCommand(unsigned id)
{
    try {
        return OnCmdMsg(id, nullptr);
    } catch (const std::exception& error) {
        // Escaping into the event loop would end the program.
        ShowMessage(error.what());
        // True: the command counts as handled once its error has been shown.
        return true;
    }
}

void CMainFrame::UpdateCommandUI(QAction* action)
{
    const unsigned id = CommandOf(action);
    // Separators, submenus and window-list items carry 0 and are left alone.
    if (id == 0)
        return;
    CCmdUI ui(id);
    // A number that nobody answers is disabled.
    if (!OnCmdMsg(id, &ui))
        ui.Enable(false);
    // Only the states the handler set are applied, so an item whose handler never calls SetCheck
    // keeps its checkable state.
    if (ui.m_enabled)
        action->setEnabled(*ui.m_enabled);
    if (ui.m_checked) {
        action->setCheckable(true);
        action->setChecked(*ui.m_checked);
    }
    if (ui.m_text) {
        action->setText(QString::fromStdString(*ui.m_text));
        // A recent-file item without a file.
        action->setVisible(!ui.m_text->empty());
    }
}

void CMainFrame::UpdateAllCommandUI()
{
    // findChildren searches the whole tree below the frame, so items in menus and buttons on
    // toolbars are all updated.
    for (QAction* action : findChildren<QAction*>())
        UpdateCommandUI(action);
    UpdateSelectionPane();
    UpdateFrameTitles();
}

QAction* CMainFrame::FindAction(unsigned id) const
{
    for (QAction* action : findChildren<QAction*>()) {
        // The first action with that number wins, though a menu item and a toolbar button may
        // share one.
        if (CommandOf(action) == id)
            return action;
    }
    return nullptr;
}

void CMainFrame::OnWindowNew()
{
    CChildFrame* frame = GetActiveFrame();
    // Another view of the active document, made by the template that made its frame.
    if (frame != nullptr && frame->GetDocument() != nullptr)
        frame->GetDocTemplate().CreateNewFrame(*frame->GetDocument(), *m_mdiArea);
}

namespace {

// The first frame of doc whose view is a View.
template <typename View>
QMdiSubWindow* FindViewFrame(QMdiArea& area, const CViewerDoc& doc)
{
    // Walks the area's windows in creation order.
    for (QMdiSubWindow* window : area.subWindowList()) {
        const auto* frame = dynamic_cast<CChildFrame*>(window);
        if (frame != nullptr && frame->GetDocument() == &doc && dynamic_cast<View*>(frame->widget()) != nullptr)
            return window;
    }
    return nullptr;
}

} // namespace

void CMainFrame::OnNewHierarchyWindow()
{
    CViewerDoc* doc = GetActiveDocument();
    if (doc == nullptr)
        return;
    // An existing hierarchy window is reused and only its toolbar is shown; otherwise a new window
    // is made, and a failure ends here with a message.
    if (FindViewFrame<CDMTreeView>(*m_mdiArea, *doc) != nullptr) {
        m_treeTools->show();
    } else if (m_hierarchyTemplate == nullptr || m_hierarchyTemplate->CreateNewFrame(*doc, *m_mdiArea) == nullptr) {
        ShowMessage("Unable to create a DataModel Frame!");
        return;
    }
    // Looked up again, since CreateNewFrame's result is only checked for null.
    QMdiSubWindow* tree = FindViewFrame<CDMTreeView>(*m_mdiArea, *doc);
    if (tree == nullptr) {
        ShowMessage("Unable to locate the Hierarchy View!");
        return;
    }
    tree->showNormal();
    tree->raise();
    // The area is the client less the dock bars, status bar and menu bar.
    const int width = m_mdiArea->viewport()->width();
    // Example: a 1000 x 700 viewport puts the tree from x 0 to 200 and the first 3-D view from x
    // 200 to 996, both from y 0 to 696, since a QRect built from two points includes both corners.
    const int height = m_mdiArea->viewport()->height();
    if (QMdiSubWindow* view = FindViewFrame<CViewerView>(*m_mdiArea, *doc)) {
        view->showNormal();
        view->setGeometry(QRect(QPoint(200, 0), QPoint(width - 4, height - 4)));
    }
    tree->setGeometry(QRect(QPoint(0, 0), QPoint(200, height - 4)));
}

namespace {

// The shown windows that are not minimised, in order.
std::vector<QMdiSubWindow*> ArrangeableWindows(const QMdiArea& area, QMdiArea::WindowOrder order)
{
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(order)) {
        // Hidden and minimised windows keep their place.
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    }
    return windows;
}

// Lines of windows across the area: with stacked, each line is a column of
// windows one above the other, else a row of windows side by side. A line
// holds as many windows as keep a usable length.
void TileWindows(const std::vector<QMdiSubWindow*>& windows, const QRect& area, bool stacked)
{
    // Example, with a usable width of 300: five windows side by side in a 1000 x 600 area give
    // perLine = 3 and lines = 2; the first row holds three windows at x 0, 333 and 666, the second
    // holds two at x 0 and 500, and each row is 300 high.
    const int count = static_cast<int>(windows.size());
    const int length = stacked ? area.height() : area.width();
    const int breadth = stacked ? area.width() : area.height();
    const int usable = stacked ? CChildFrame::usableSize.height() : CChildFrame::usableSize.width();
    // At least one window per line, even when the area is shorter than one usable size, and never
    // more than the number of windows.
    const int perLine = std::clamp(length / usable, 1, count);
    const int lines = (count + perLine - 1) / perLine;
    for (int i = 0; i < count; ++i) {
        const int line = i / perLine;
        // The last line may hold fewer windows, which then share its whole length.
        const int inLine = std::min(perLine, count - line * perLine);
        const int place = i % perLine;
        const int along = length * place / inLine;
        const int alongEnd = length * (place + 1) / inLine;
        const int across = breadth * line / lines;
        const int acrossEnd = breadth * (line + 1) / lines;
        windows[i]->showNormal();
        windows[i]->setGeometry(stacked ? QRect(across, along, acrossEnd - across, alongEnd - along)
                                        : QRect(along, across, alongEnd - along, acrossEnd - across));
    }
}

// Each window a title bar below and right of the one before, all of one
// size; a run starts again at the top left when the next would leave less
// than a usable size.
void CascadeWindows(const std::vector<QMdiSubWindow*>& windows, const QRect& area)
{
    // The step is the first window's top margin, which holds its title bar, and is at least 1
    // pixel.
    const int step = std::max(windows.front()->contentsMargins().top(), 1);
    const QSize room = area.size() - CChildFrame::usableSize;
    // Example, with a usable size of 300 x 200: a 1000 x 700 area and a 30-pixel step leave room
    // of 700 x 500, so a run holds up to 500 / 30 + 1 = 17 windows; ten windows then make one run,
    // each 730 x 430, at offsets 0 to 270.
    const int run = std::clamp(std::min(room.width(), room.height()) / step + 1, 1, static_cast<int>(windows.size()));
    const QSize size = (area.size() - QSize(step, step) * (run - 1)).expandedTo(CChildFrame::usableSize);
    for (size_t i = 0; i < windows.size(); ++i) {
        const int offset = static_cast<int>(i % run) * step;
        windows[i]->showNormal();
        windows[i]->setGeometry(QRect(QPoint(offset, offset), size));
        // Raised in list order, so the window last in the stacking order ends up on top.
        windows[i]->raise();
    }
}

} // namespace

void CMainFrame::ArrangeWindows(int mode)
{
    // Tiles go in the order the windows were opened; a cascade keeps the top
    // window in front.
    const std::vector<QMdiSubWindow*> windows =
        ArrangeableWindows(*m_mdiArea, mode == 0 || mode == 1 ? QMdiArea::CreationOrder : QMdiArea::StackingOrder);
    if (windows.empty())
        return;
    // Current also while the main window is not the active one.
    QMdiSubWindow* active = m_mdiArea->currentSubWindow();
    // The viewport's own rectangle, so windows are placed in area coordinates from (0, 0).
    const QRect area = m_mdiArea->viewport()->rect();
    if (mode == 0 || mode == 1)
        TileWindows(windows, area, mode == 0);
    else
        CascadeWindows(windows, area);
    // Showing and resizing windows may change the active one, so the window that was current
    // before is made active again.
    if (active != nullptr)
        m_mdiArea->setActiveSubWindow(active);
}

void CMainFrame::OnCustomize()
{
    CCustomizeDlg dialog(*this, this);
    // Modal, so all toolbar edits are finished before the names are marked as possibly changed.
    dialog.exec();
    SetToolbarNamesMayHaveChanged();
}

void CMainFrame::OnNewStereoWindow()
{
    CViewerDoc* doc = GetActiveDocument();
    // Does nothing without an active document or a stereo template.
    if (doc != nullptr && m_stereoTemplate != nullptr)
        m_stereoTemplate->CreateNewFrame(*doc, *m_mdiArea);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The stored placement is the normal one.
    LeaveFullScreen();
    // The placement is kept before the close check, so it is stored even when the close is then
    // refused.
    if (isVisible() && m_keepPlacement)
        m_keepPlacement(saveGeometry());
    // A refusing check stops the close and skips saving the layout.
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    if (m_saveLayout)
        m_saveLayout();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepted only when at least one local file is being dragged.
    if (!LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = LocalFiles(event->mimeData());
    // Without an opener the drop is not accepted; otherwise each local file is passed on in the
    // order given.
    if (paths.empty() || !m_fileOpener)
        return;
    event->acceptProposedAction();
    for (const std::string& path : paths)
        m_fileOpener(path);
}
