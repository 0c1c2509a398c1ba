#include "app/shell/CViewerDoc.h"

#include "app/shell/MessageBox.h"
#include "commands/CmdImport.h"

#include <algorithm>
#include <exception>

CViewerDoc::CViewerDoc(const MoleculeIO& io) : m_io(io) {}

CViewerDoc::~CViewerDoc() = default;

bool CViewerDoc::ExecuteCommand(Command* command, bool merge, bool update)
{
    bool ok = false;
    try {
        ok = m_processor.Execute(command, merge);
    } catch (const std::exception& error) {
        // Escaping into the event loop would end the program.
        ShowMessage(error.what());
        return false;
    }
    if (ok && update) {
        const int hint = command->GetUpdateHint();
        if (hint != noUpdate)
            UpdateDocument(hint);
    }
    return ok;
}

void CViewerDoc::UpdateDocument(int hint)
{
    // Marked even when redrawing is off, so that closing asks to save.
    m_modified = true;
    if (!GetChemDoc().GetUpdateView())
        return;
    for (View* view : std::vector<View*>(m_views))
        view->OnUpdate(hint);
}

bool CViewerDoc::OnOpenDocument(const std::string& path)
{
    CmdImport import(m_io, path.c_str(), CmdImport::loadMolecule);
    if (!ExecuteCommand(&import, false, false)) {
        if (!import.GetErrorMessage().empty())
            ShowMessage(import.GetErrorMessage());
        return false;
    }
    m_processor.Reset();
    m_modified = false;
    for (View* view : std::vector<View*>(m_views))
        view->OnUpdate(0);
    return true;
}

void CViewerDoc::AddView(View* view)
{
    m_views.push_back(view);
}

void CViewerDoc::RemoveView(View* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}
