// CViewerDoc's clipboard: Copy, Paste and Paste From.

#include "app/shell/CViewerDoc.h"

#include "app/shell/CViewerSrvrItem.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "commands/CmdCopy.h"
#include "commands/CmdImport.h"
#include "commands/CmdPaste.h"
#include "commands/CmdSelect.h"
#include "import/formats/ClipboardMOL.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportSketch.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <QByteArray>
#include <QMimeData>

#include <exception>
#include <optional>
#include <span>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// The hooks through which documents reach the system clipboard. Both stay empty until SetClipboard
// is called, and every use checks them first.
struct Clipboard {
    CViewerDoc::ClipboardPut put;
    CViewerDoc::ClipboardGet get;
};

Clipboard& TheClipboard()
{
    static Clipboard clipboard;
    return clipboard;
}

// The Paste From file dialog, which stays empty until SetPasteFromDialog is called; OnPasteFrom
// does nothing while it is empty.
CViewerDoc::OpenFilesDialog& PasteFromHook()
{
    static CViewerDoc::OpenFilesDialog dialog;
    return dialog;
}

// In the order Paste prefers them.
const char* const pasteFormats[] = {CViewerSrvrItem::nativeFormat, CViewerSrvrItem::molfileFormat,
                                    CViewerSrvrItem::sketchFormat, CViewerSrvrItem::molfileText};

} // namespace

bool CViewerDoc::OnEditCopy()
{
    // What the copy command writes, arranged as a paste of it would arrange
    // it, without writing and reading the objects again.
    auto clip = std::make_unique<ChemDoc>();
    // The wait cursor lasts only while the copy is built. A throw from the copy or the paste is
    // shown, and nothing reaches the clipboard.
    try {
        CWaitCursor wait;
        CmdPaste paste(CmdCopy::CopyOf(GetChemDoc()));
        if (!paste.Execute(clip.get()))
            return false;
        // The copy is left with nothing selected.
        CmdUnSelectAll unselect;
        unselect.Execute(clip.get());
    } catch (const std::exception& error) {
        ShowMessage(error.what());
        return false;
    }
    // Without a put hook, the copy is simply freed along with clip.
    if (!TheClipboard().put)
        return false;
    // The clipboard owns the data, and may drop it at once.
    const QPointer<QMimeData> item(new CViewerSrvrItem(std::move(clip)));
    TheClipboard().put(item.data());
    // True only when the item still exists after put and the clipboard hands back that very
    // object. The QPointer turns null if the clipboard has already deleted the item.
    return item != nullptr && TheClipboard().get && TheClipboard().get() == item.data();
}

bool CViewerDoc::CanPaste() const
{
    const QMimeData* data = TheClipboard().get ? TheClipboard().get() : nullptr;
    if (data == nullptr)
        return false;
    // Any one of the four formats that Paste reads is enough.
    for (const char* format : pasteFormats)
        if (data->hasFormat(format))
            return true;
    return false;
}

void CViewerDoc::OnEditPaste()
{
    if (const QMimeData* data = TheClipboard().get ? TheClipboard().get() : nullptr)
        PasteMimeData(*data);
}

bool CViewerDoc::PasteMimeData(const QMimeData& data)
{
    // The first format present decides the outcome: a failure in it returns false without trying
    // any later format.
    for (const char* format : pasteFormats) {
        if (!data.hasFormat(format))
            continue;
        const std::string name = format;
        // This program's own copy is pasted from its objects, unwritten.
        const auto* own = dynamic_cast<const CViewerSrvrItem*>(&data);
        if (own != nullptr && name == CViewerSrvrItem::nativeFormat) {
            // A new document built from the item's document; it is owned here and then moved into
            // the paste command.
            std::unique_ptr<ChemDoc> copy(own->GetChemDoc().CreateCheckpoint());
            if (copy == nullptr) {
                ShowMessage("Error with clipboard format");
                return false;
            }
            CmdPaste paste(std::move(copy));
            return ExecuteCommand(&paste, false, true);
        }
        // Data from another source, or native data not held in a CViewerSrvrItem, is read from its
        // bytes.
        const QByteArray bytes = data.data(format);
        if (bytes.isEmpty()) {
            ShowMessage("Error with clipboard format");
            return false;
        }
        // Native data is read in place; the molecule readers read a file.
        std::optional<CMemFile> file;
        // ar is declared after file and before command, so it is destroyed after the command that
        // reads it and before the file it reads.
        std::optional<CArchive> ar;
        std::unique_ptr<Command> command;
        if (name == CViewerSrvrItem::nativeFormat) {
            // The span points into bytes, which lives until the end of this pass of the loop.
            ar.emplace(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 static_cast<size_t>(bytes.size())));
            command = std::make_unique<CmdPaste>(&*ar);
        } else {
            file.emplace(bytes.constData(), static_cast<size_t>(bytes.size()));
            ar.emplace(&*file, CArchive::load);
            if (name == CViewerSrvrItem::molfileFormat)
                command = std::make_unique<CmdImport>(m_io, ClipboardMOL(), &*ar, CmdImport::pasteFrom);
            else if (name == CViewerSrvrItem::sketchFormat)
                command = std::make_unique<CmdImport>(m_io, ImportSketch(), &*ar, CmdImport::pasteFrom);
            else
                command = std::make_unique<CmdImport>(m_io, ImportMOL(), &*ar, CmdImport::pasteFrom);
        }
        // A command that succeeded may still carry a message; that message is shown as a note on
        // what was read from the clipboard.
        if (ExecuteCommand(command.get(), false, true)) {
            if (const std::string note = command->GetErrorMessage(); !note.empty())
                ShowMessage(ReadNoteText("the clipboard", note));
            return true;
        }
        const std::string reason = command->GetErrorMessage();
        // A failure that has no message of its own is reported as a format error.
        ShowMessage(reason.empty() ? "Error with clipboard format" : reason);
        return false;
    }
    return false;
}

void CViewerDoc::OnPasteFrom()
{
    if (!PasteFromHook())
        return;
    MoleculeIO io(m_io);
    const std::string filter = io.GetMoleculeFilesFilter() + io.GetImportFilter() + "All Files (*.*)|*.*|";
    // The dialog may change index. The new value is kept only when files were chosen, so Cancel
    // leaves the remembered filter as it was.
    int index = pasteFromFilterIndex;
    const std::vector<std::string> paths = PasteFromHook()(filter, index);
    if (paths.empty())
        return;
    pasteFromFilterIndex = index;
    for (const std::string& path : paths) {
        CmdImport import(m_io, path.c_str(), CmdImport::pasteFrom);
        // A failed import must not leave the document marked modified, so the flag is restored.
        // The remaining paths are still imported.
        const bool wasModified = m_modified;
        if (!ExecuteCommand(&import, false, true)) {
            m_modified = wasModified;
            ShowMessage("Could not read file: " + path + "\r\n" + import.GetErrorMessage());
        } else if (const std::string note = import.GetErrorMessage(); !note.empty()) {
            ShowMessage(ReadNoteText(path, note));
        }
    }
}

void CViewerDoc::SetClipboard(ClipboardPut put, ClipboardGet get)
{
    TheClipboard() = {std::move(put), std::move(get)};
}

void CViewerDoc::SetPasteFromDialog(OpenFilesDialog dialog)
{
    PasteFromHook() = std::move(dialog);
}
