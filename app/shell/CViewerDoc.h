#pragma once
// The program's document: one data-model document inside its undo history.
// Every change goes through ExecuteCommand; the views are told of it by
// update hints. Documents live on the heap and delete themselves when closed
// (OnCloseDocument); whoever keeps one beyond a call holds a QPointer.

#include "app/shell/CCmdTarget.h"
#include "app/shell/CommandProcessor.h"
#include "app/shell/SelectionCounts.h"
#include "datamodel/objects/Command.h"
#include "import/formats/MoleculeIO.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CArchive;
class CDocumentSocket;
class IStorage;
class QMimeData;

class CViewerDoc : public QObject, public CCmdTarget {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Command = Orlun_MolecularDataModel::Command;
    using MoleculeIO = Orlun_MolecularDataModel::MoleculeIO;

    // What a view of the document implements.
    class View {
    public:
        virtual ~View() = default;
        // hint is a set of bits; 0 means all.
        virtual void OnUpdate(int hint) = 0;
        // A 3-D view's client size in pixels; false for other views.
        virtual bool GetClientSize(int& /*width*/, int& /*height*/) const { return false; }
    };

    // The window around a view of the document.
    class Frame {
    public:
        virtual ~Frame() = default;
        virtual void ActivateFrame() = 0;
        // Removes the frame and its view at once.
        virtual void DestroyFrame() = 0;
    };

    static constexpr int noUpdate = Command::updateNothing;
    // The idle clean-up's length.
    static constexpr int autoCleanCycles = 100;

    // io is kept by reference: the application owns it.
    explicit CViewerDoc(const MoleculeIO& io);
    ~CViewerDoc() override;
    CViewerDoc(const CViewerDoc&) = delete;
    CViewerDoc& operator=(const CViewerDoc&) = delete;

    ChemDoc& GetChemDoc() { return m_processor.GetChemDoc(); }
    CommandProcessor& GetProcessor() { return m_processor; }
    const MoleculeIO& GetMoleculeIO() const { return m_io; }

    // Runs command and records it; on success with update, the views are told
    // by the command's hint. An exception from the command is shown and taken
    // as a failure. The caller keeps command.
    bool ExecuteCommand(Command* command, bool merge = false, bool update = true);
    // Marks the document modified and, unless hint tells of a move of the
    // view alone, counts the selection; redraws the views unless the
    // document's update-view option is off.
    void UpdateDocument(int hint);
    // Reads the native file, or imports path, into the document and starts
    // its history afresh; on failure the reader's message is shown. The
    // active document, when untouched and empty, closes at the next idle turn.
    bool OnOpenDocument(const std::string& path);
    // The note of the reader that opened the document (a file read only in
    // part, a molecule left flat), for the caller to show once the document
    // is in its window; empty without one, and after it was taken.
    std::string TakeReadNote() { return std::exchange(m_readNote, {}); }
    // What the user is shown of a read of source that left note.
    static std::string ReadNoteText(const std::string& source, const std::string& note);
    // Runs one script line through the history; its result text, empty when
    // the line makes no command.
    std::string RunCommandLine(const char* line);

    // The selected objects per class, kept for the menus' state rules. The
    // tree's events tell the counts that they are old, whatever road the
    // change took: each question below counts again first when they are. A
    // change the tree tells no event of (an element, a bond order) is counted
    // by UpdateDocument.
    void CountSelection();
    bool IsAnySelected();
    bool IsAnySelectedOfClass(unsigned classType);
    // What the status bar shows of the selected objects whose parent is not
    // selected: one object's common name and label, "Multiple objects
    // selected", or nothing. An object without a label is named by its
    // class alone, and stands for the objects selected below it.
    const std::string& GetSelectionText();
    // Rises at each count: what is known of the tree as of a count holds
    // while it stays.
    long GetChangeCount();

    // The application's idle turn for the active document: count is 0 on the
    // first turn after input and rises while the turns return true. Closes
    // the documents waiting to be closed (then false at once when this one
    // was among them), and on the first turn after input runs the clean-up
    // the document's option asks for.
    virtual bool DoIdleWork(long count);
    void ActivateFirstView();

    // Asks whether to save a modified document, as promptMode says, and
    // saves on Yes: false keeps it open.
    bool SaveModified();
    // Removes the document's frames and deletes the document.
    void OnCloseDocument();
    // Asks, then closes.
    void OnFileClose();

    // A controlled document asks no save question once the program is on its
    // way out.
    bool IsModified() const { return m_modified && !(m_controlLink != nullptr && controlledDocsNotModified); }
    static inline bool controlledDocsNotModified = false;

    // The document's remote-control link, replacing the old one; throws
    // CFileException when it cannot connect.
    void AttachControlLink(const std::string& host, int port, const std::string& identifier);
    // Closes the link; link, when given, only when it is still the
    // document's.
    void CloseControlLink(CDocumentSocket* link = nullptr);
    CDocumentSocket* GetControlLink() const { return m_controlLink; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);

    // Called after each change that the windows show (an update of the
    // document, a new title), whatever road it took: the windowed program
    // then has its windows follow, input or none.
    static void SetChangeNotice(std::function<void()> notice);

    const std::vector<View*>& GetViews() const { return m_views; }
    void AddView(View* view);
    void RemoveView(View* view);
    void AddFrame(Frame* frame);
    void RemoveFrame(Frame* frame);
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }

    // The document active before this one was made.
    CViewerDoc* GetPreviousDocument() const { return m_previous; }
    // Set by the main window as its windows are activated.
    static void SetActiveDocument(CViewerDoc* doc);
    static CViewerDoc* GetActiveDocument();
    // Closed at the next idle turn after the first.
    static void AddPendingClose(CViewerDoc* doc);
    // The document reading a file in OnOpenDocument, else null.
    static CViewerDoc* GetDocumentBeingImported();

    // Document files (DocumentFiles.cpp).
    // A local ".qrv" file (any case) in the compound layout; a URL or a
    // short flat file is imported as a molecule file instead.
    static bool IsNativeDocument(const std::string& path);
    // A URL sets only the title, its file part: the document keeps no path.
    void SetPathName(const std::string& path);
    const std::string& GetPathName() const { return m_pathName; }
    // Writes the native file beside path and renames it over path only when
    // the whole file was written: a failure keeps the old file.
    bool OnSaveDocument(const std::string& path);
    // The native file's contents on root: the data-model document, then the
    // display settings. False when the document could not be read or written.
    bool Serialize(IStorage* root, bool storing);
    // The same with doc in place of the document's own; the display settings
    // stay this document's.
    bool SerializeWithChemDoc(IStorage* root, bool storing, ChemDoc& doc);
    // The schema and the view settings. A value read that the options would
    // reject keeps the document's own; a damaged stream throws and changes
    // nothing.
    void SerializeDisplaySettings(CArchive& ar);
    // Writes the document in the format ext to path, a picture at the size
    // the Save Image dialog gives. False when cancelled or failed; the old
    // file then stays as it was.
    bool ExportToFile(const std::string& path, const std::string& ext);
    // Save: to the native file, else Save As. Save As: false when cancelled
    // or failed.
    bool OnFileSave();
    bool OnFileSaveAs();
    // Hands a native copy of the document, written to a temporary file, to
    // the desktop's mail program (xdg-email); a message when none answers.
    // The document itself is left as it was.
    void OnFileSendMail();

    // The extension of the filter's entry index (from 1): its first pattern
    // without "*.", empty when there is no such entry.
    static std::string GetFilterExtension(const std::string& filter, int index);
    // The Save As filter: the registry's export entries, then the pictures
    // the image library writes.
    std::string GetSaveAsFilter() const;

    // Set once the document is read from or saved to its native file.
    bool nativeFile = false;
    // The application's: 1 asks each document alone, 0 with the Save Changes
    // dialog's answers for all, 2 saves all, 3 discards all unasked.
    static inline int promptMode = 1;
    // Remembered across the program's documents.
    static inline int saveAsFilterIndex = 1;

    // The dialogs, which the windowed program provides. The save dialog
    // gives the chosen path, or none on Cancel, and updates filterIndex.
    using SaveDialog =
        std::function<std::optional<std::string>(const std::string& defaultName, const std::string& filter, int& filterIndex)>;
    // The Save Image dialog: width and height in and out; false on Cancel.
    using PictureSizeDialog = std::function<bool(CViewerDoc& doc, int& width, int& height)>;
    // The Save Changes dialog's answer.
    enum class SaveChangesAnswer { yes, yesToAll, no, noToAll, cancel };
    using SaveChangesDialog = std::function<SaveChangesAnswer(const std::string& prompt)>;
    static void SetSaveDialog(SaveDialog dialog);
    static void SetPictureSizeDialog(PictureSizeDialog dialog);
    static void SetSaveChangesDialog(SaveChangesDialog dialog);

    // The clipboard (DocumentClipboard.cpp).
    // Copies the selected objects, or the whole document when none is,
    // unselected, to the clipboard; true when the clipboard took them.
    bool OnEditCopy();
    // Pastes the clipboard's first format that the program reads.
    void OnEditPaste();
    bool CanPaste() const;
    // Pastes data's first format in the order native, molfile, sketch,
    // molfile text; false, with a message and the document unchanged, when
    // the data cannot be read or none is offered.
    bool PasteMimeData(const QMimeData& data);
    // Pastes each file chosen; a file that fails shows its message and the
    // others still go in.
    void OnPasteFrom();
    static inline int pasteFromFilterIndex = 1;

    // The clipboard: put takes ownership of the data; get gives the data or
    // null.
    using ClipboardPut = std::function<void(QMimeData* data)>;
    using ClipboardGet = std::function<const QMimeData*()>;
    static void SetClipboard(ClipboardPut put, ClipboardGet get);
    // The Paste From dialog: the chosen paths, none on Cancel.
    using OpenFilesDialog = std::function<std::vector<std::string>(const std::string& filter, int& filterIndex)>;
    static void SetPasteFromDialog(OpenFilesDialog dialog);

    // The document menu's commands (DocumentMenuCommands.cpp).
    // The tree holds an object of the class.
    bool HasObjectOfClass(unsigned classType);
    // Copies, then deletes the selection only when the clipboard took it.
    void OnEditCut();
    // Adds the first monitor the selection allows: torsion, angle, distance.
    bool RunMeasure();
    // Tiles by the first 3-D view's aspect; none while it has no height.
    void OnTileMolecules();
    // The colour dialog: the chosen colour as red, green, blue, or none on
    // Cancel.
    using ColorDialog = std::function<std::optional<std::array<int, 3>>()>;
    static void SetColorDialog(ColorDialog dialog);

private:
    void UndoOrRedo(bool undo);
    // The idle turn's clean-up of the document's structure.
    void AutoClean();
    void RegisterDocumentMenuCommands();
    // A command whose state rule is answered once per counted change.
    void OnDocumentCommand(unsigned id, Handler handler, UpdateRule rule);
    struct MenuState {
        UpdateRule rule;
        long change = -1;
        bool enabled = false;
        std::optional<std::string> text;
    };
    // The item's state as of the tree now.
    const MenuState& GetMenuState(unsigned id);
    void UpdateMenuState(unsigned id, MenuState& state, long change);
    bool HasChildren();
    // Another item's state as the document answers it now.
    bool IsEnabled(unsigned id);
    // An object of the class is selected, or none is and the tree holds one.
    bool RemovableByClass(unsigned classType);
    void RemoveMarkers();
    // Something is selected, and every selected object is a bond.
    bool OnlyBondsSelected();
    // Shows the parents of the visible objects alone.
    void ShowParentsOfVisible();
    // The items that open a dialog on the document (DocumentDialogCommands.cpp).
    void RegisterDocumentDialogCommands();
    // One of the Display Style sheet's pages applies.
    bool HasDisplayStylePage();
    // The Properties dialog when one object is selected.
    void OnProperties();
    // The element picker, then the chosen element on the selected atoms.
    void OnElementTable();
    // The counts, counted again when the tree changed since.
    const SelectionCounts& Counts();
    bool OpenNativeDocument(const std::string& path);
    // The native file at path, written beside it and renamed over it; false
    // when it could not be written. The document keeps its path and state.
    bool WriteNativeFile(const std::string& path);
    bool ImportFile(const std::string& path);
    static bool IsUntouchedEmpty(const CViewerDoc* doc);

    const MoleculeIO& m_io;
    CommandProcessor m_processor;
    std::vector<View*> m_views;
    std::vector<Frame*> m_frames;
    SelectionCounts m_selectionCounts;
    std::string m_selectionText;
    QPointer<CViewerDoc> m_previous;
    std::string m_title;
    bool m_modified = false;
    // Owned; deleted by the event loop, as it may be inside its own work.
    CDocumentSocket* m_controlLink = nullptr;
    // A structure the idle clean-up has not seen yet (a new document's, whose
    // tree may come unmarked), or a clean-up that stopped short of relaxing it.
    bool m_structureChanged = true;
    std::string m_pathName;
    std::string m_readNote;
    // Counted selections since the document was made: the menu states' age.
    long m_changeCount = 0;
    std::unordered_map<unsigned, MenuState> m_menuStates;
    // The change the states were last answered for.
    long m_menuStatesChange = -1;
    // Cut keeps its state while the views are not updated.
    bool m_cutEnabled = false;
};
