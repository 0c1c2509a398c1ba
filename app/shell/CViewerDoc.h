#pragma once
// The program's document: one data-model document inside its undo history.
// Every change goes through ExecuteCommand; the views are told of it by
// update hints. Documents live on the heap and delete themselves when closed
// (OnCloseDocument); whoever keeps one beyond a call holds a QPointer.

#include "app/shell/CCmdTarget.h"
#include "app/shell/CommandProcessor.h"
#include "datamodel/objects/Command.h"
#include "import/formats/MoleculeIO.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {
class Base;
}

class CDocumentSocket;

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
    };

    // The window around a view of the document.
    class Frame {
    public:
        virtual ~Frame() = default;
        virtual void ActivateFrame() = 0;
        // Removes the frame and its view at once.
        virtual void DestroyFrame() = 0;
    };

    // The idle clean-up: a new command, or null while there is none.
    using CleanMaker = std::function<std::unique_ptr<Command>()>;

    static constexpr int noUpdate = Command::updateNothing;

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
    // Imports path into the document and starts its history afresh; on
    // failure the reader's message is shown.
    bool OnOpenDocument(const std::string& path);
    // Runs one script line through the history; its result text, empty when
    // the line makes no command.
    std::string RunCommandLine(const char* line);

    // The selected objects per class, kept for the menus' state rules.
    void CountSelection();
    bool IsAnySelected() const;
    bool IsAnySelectedOfClass(unsigned classType) const;
    // What the status bar shows of the selected objects whose parent is not
    // selected, as of the last count: one object's common name and label,
    // "Multiple objects selected", or nothing.
    const std::string& GetSelectionText() const { return m_selectionText; }

    // The application's idle turn for the active document: count is 0 on the
    // first turn after input and rises while the turns return true. Closes
    // the documents waiting to be closed (then false at once when this one
    // was among them), and after a change of structure runs the clean-up the
    // document's option asks for, once.
    virtual bool DoIdleWork(long count);
    void ActivateFirstView();

    // Asks whether to save a modified document: false keeps it open.
    bool SaveModified();
    // Removes the document's frames and deletes the document.
    void OnCloseDocument();
    // Asks, then closes.
    void OnFileClose();

    // A controlled document asks no save question once the program is told
    // to exit by its controller.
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
    void SetTitle(const std::string& title) { m_title = title; }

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
    // Until the clean-up command is built the program runs none.
    static void SetCleanMaker(CleanMaker maker);

private:
    void UndoOrRedo(bool undo);

    const MoleculeIO& m_io;
    CommandProcessor m_processor;
    std::vector<View*> m_views;
    std::vector<Frame*> m_frames;
    // Selected objects per class prototype.
    std::unordered_map<const Orlun_MolecularDataModel::Base*, long> m_selectionCounts;
    std::string m_selectionText;
    QPointer<CViewerDoc> m_previous;
    std::string m_title;
    bool m_modified = false;
    // Owned; deleted by the event loop, as it may be inside its own work.
    CDocumentSocket* m_controlLink = nullptr;
    // A change the idle clean-up has not seen yet.
    bool m_structureChanged = false;
};
