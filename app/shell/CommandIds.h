#pragma once
// The program's command numbers and the texts their items show.

namespace CommandIds {

constexpr unsigned fileOpen = 57601;
constexpr unsigned fileClose = 57602;
constexpr unsigned appExit = 57665;
constexpr unsigned editUndo = 57643;
constexpr unsigned editRedo = 57644;
constexpr unsigned windowNew = 57648;
// The usual arrangements of the document windows.
constexpr unsigned windowCascade = 57650;
constexpr unsigned windowTileHorz = 57651;
constexpr unsigned windowTileVert = 57652;
constexpr unsigned newHierarchyWindow = 32771;
constexpr unsigned options = 32797;
constexpr unsigned enterCommand = 32950;
constexpr unsigned fullScreen = 32945;
constexpr unsigned statusBar = 59393;
// The menu item replaced by the toolbar list.
constexpr unsigned toolbarMenu = 32996;
// The menu that shows the plug-ins' submenu.
constexpr unsigned cleanStructure = 32859;
constexpr unsigned newStereoWindow = 33074;
constexpr unsigned customize = 32982;
// Document files and the clipboard.
constexpr unsigned fileSave = 57603;
constexpr unsigned fileSaveAs = 57604;
constexpr unsigned fileSendMail = 57612;
constexpr unsigned editCopy = 57634;
constexpr unsigned editPaste = 57637;
constexpr unsigned pasteFrom = 32816;
// The application's commands.
constexpr unsigned fileNew = 57600;
constexpr unsigned openLocation = 32835;
constexpr unsigned closeAll = 32940;
constexpr unsigned appAbout = 57664;
constexpr unsigned tipOfTheDay = 107;
constexpr unsigned gettingStarted = 32981;
constexpr unsigned makerHomePage = 33079;
constexpr unsigned productHomePage = 33080;
constexpr unsigned helpTopics = 57667;
constexpr unsigned printSetup = 57606;
constexpr unsigned firstRecentFile = 57616;
constexpr unsigned lastRecentFile = 57619;

// The mouse tools, and the plug-in and toolbar commands.
constexpr unsigned firstTool = 11000;
constexpr unsigned lastTool = 11998;
constexpr unsigned firstPlugIn = 60001;
constexpr unsigned lastToolbar = 60299;

// Formatted with the document's title.
constexpr const char* saveQuestion = "%s has been modified. Save the changes?";

// The title of a script's document whose script played into another one: it
// is closed at the next idle turn.
constexpr const char* scriptTargetMarker = "{007F6995-D8BC-45A8-855F-1378DCC3D149}";

} // namespace CommandIds
