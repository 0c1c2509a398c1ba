/*
 * Each template pairs a document string with a view maker, and Create chooses the maker by
 * resource number. Opening a file or a new document creates a CViewerDoc, records it with a path
 * key, and asks CreateNewFrame for a frame that the maker fills. The records hold QPointers, so a
 * document deleted elsewhere reads as null, and FindDocument and GetDocuments skip it.
 */
#include "app/shell/DocTemplate.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CViewerStereoView.h"
#include "app/shell/CViewerView.h"

#include <QFileInfo>
#include <QMdiArea>

#include <utility>

namespace {

const char* const moleculeString = "\nMolecule\nMolecule\nTessalyne Files (*.qrv)\n.qrv\nOrlunTessalyne.Molecule\n"
                                   "Orlun Tessalyne Molecule\nQRTV\nTessalyne File";
const char* const treeString = "\nTreeView\nTreeView\nTessalyne Files (*.qrv)\n.qrv\nOrlunTessalyne.Molecule\n"
                               "Orlun Tessalyne Molecule\nQRTV\nTessalyne File";

// Two spellings of one file ("./x.pdb", a symbolic link) give the same key.
std::string SameFileKey(const std::string& path)
{
    // canonicalFilePath resolves links and "..", but it is empty when the file does not exist. In
    // that case the absolute path is used, so "./x.pdb" run from /data gives "/data/x.pdb".
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toStdString();
}

} // namespace

DocTemplate::DocTemplate(int resource, std::string documentString, ViewMaker viewMaker)
    : m_resource(resource), m_documentString(std::move(documentString)), m_viewMaker(std::move(viewMaker))
{
}

DocTemplate::~DocTemplate()
{
    CloseAllDocuments();
}

std::unique_ptr<DocTemplate> DocTemplate::Create(int resource)
{
    switch (resource) {
    case 129:
        // Each view maker returns one widget that serves as both the view and its command target.
        return std::make_unique<DocTemplate>(resource, moleculeString, [](CViewerDoc& doc) {
            auto* view = new CViewerView(doc);
            return View{view, view};
        });
    case 200:
        return std::make_unique<DocTemplate>(resource, treeString, [](CViewerDoc& doc) {
            auto* view = new CDMTreeView(doc, GetMainWindow());
            return View{view, view};
        });
    case 126:
        return std::make_unique<DocTemplate>(resource, moleculeString, [](CViewerDoc& doc) {
            auto* view = new CViewerStereoView(doc);
            return View{view, view};
        });
    default:
        return nullptr;
    }
}

CChildFrame* DocTemplate::CreateNewFrame(CViewerDoc& doc, QMdiArea& area)
{
    // A null result here does not undo the caller's work: OpenDocumentFile and OpenNewDocument
    // keep the document even without a frame.
    if (!m_viewMaker)
        return nullptr;
    const View view = m_viewMaker(doc);
    auto* frame = new CChildFrame(doc, *this, view.widget, view.target);
    area.addSubWindow(frame);
    // Also while the main window is not the active one.
    frame->ActivateFrame();
    return frame;
}

CViewerDoc* DocTemplate::OpenDocumentFile(const std::string& path, const CViewerDoc::MoleculeIO& io, QMdiArea& area)
{
    auto* doc = new CViewerDoc(io);
    // A URL gives only the title: Save then asks for a name.
    doc->SetPathName(path);
    // On a failed read the document is deleted before it is recorded, so the template never lists
    // it.
    if (!doc->OnOpenDocument(path)) {
        delete doc;
        return nullptr;
    }
    // The key is canonical, so a later FindDocument with another spelling of the same file still
    // matches it.
    m_documents.push_back({doc, SameFileKey(path)});
    CreateNewFrame(*doc, area);
    return doc;
}

CViewerDoc* DocTemplate::OpenNewDocument(const CViewerDoc::MoleculeIO& io, QMdiArea& area)
{
    auto* doc = new CViewerDoc(io);
    // Named by the document string's document name and a number, as
    // "Molecule1"; no path, so found by none.
    doc->SetTitle(DocumentName() + std::to_string(++m_untitledCount));
    // m_untitledCount only grows, so title numbers are not reused after a document closes. The
    // empty key marks a record that has no file.
    m_documents.push_back({doc, std::string()});
    CreateNewFrame(*doc, area);
    return doc;
}

std::string DocTemplate::DocumentName() const
{
    // The second of the newline-separated fields.
    const size_t start = m_documentString.find('\n');
    if (start == std::string::npos)
        return {};
    const size_t end = m_documentString.find('\n', start + 1);
    // For moleculeString, which starts with a newline, start is 0 and the next newline is at 9, so
    // the name is the 8 characters "Molecule". With no second newline, the rest of the string is
    // taken.
    return m_documentString.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

CViewerDoc* DocTemplate::FindDocument(const std::string& path) const
{
    const std::string key = SameFileKey(path);
    for (const Opened& opened : m_documents) {
        if (opened.doc != nullptr && opened.path == key)
            return opened.doc;
    }
    return nullptr;
}

std::vector<CViewerDoc*> DocTemplate::GetDocuments() const
{
    std::vector<CViewerDoc*> docs;
    for (const Opened& opened : m_documents) {
        if (opened.doc != nullptr)
            docs.push_back(opened.doc);
    }
    return docs;
}

void DocTemplate::CloseAllDocuments()
{
    // The loop works on a snapshot, because closing a document deletes it and nulls its record.
    for (CViewerDoc* doc : GetDocuments())
        doc->OnCloseDocument();
    m_documents.clear();
}
