#pragma once
// A kind of document window: its resource number, its document string and
// the view it puts in a child frame. The program makes its three templates
// with Create, in the order 129 (3-D window), 200 (hierarchy window), 126
// (stereo window). The 3-D template opens files and keeps the documents it
// opened.

#include "app/shell/CViewerDoc.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CChildFrame;
class CCmdTarget;
class QMdiArea;
class QWidget;

class DocTemplate {
public:
    // A view of doc and the target of its commands (often the same object).
    struct View {
        QWidget* widget = nullptr;
        CCmdTarget* target = nullptr;
    };
    using ViewMaker = std::function<View(CViewerDoc& doc)>;

    // viewMaker empty: a template whose view is not built yet.
    DocTemplate(int resource, std::string documentString, ViewMaker viewMaker);
    ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    // The template of resource 129, 200 or 126; null for any other.
    static std::unique_ptr<DocTemplate> Create(int resource);

    int GetResource() const { return m_resource; }
    const std::string& GetDocumentString() const { return m_documentString; }
    // The document name field of the document string ("Molecule").
    std::string DocumentName() const;
    bool CanCreateView() const { return static_cast<bool>(m_viewMaker); }

    // A new child frame of area showing doc; null when this template has no
    // view.
    CChildFrame* CreateNewFrame(CViewerDoc& doc, QMdiArea& area);
    // A new document read from path in a new frame of area; null when reading
    // failed (the reader's message was shown).
    CViewerDoc* OpenDocumentFile(const std::string& path, const CViewerDoc::MoleculeIO& io, QMdiArea& area);
    // A new empty document in a new frame of area, kept among this
    // template's documents, titled by DocumentName and a number.
    CViewerDoc* OpenNewDocument(const CViewerDoc::MoleculeIO& io, QMdiArea& area);
    // The open document read from path, else null.
    CViewerDoc* FindDocument(const std::string& path) const;
    // The documents this template opened or made that are still open.
    std::vector<CViewerDoc*> GetDocuments() const;
    // Deletes every document still open, with its frames, without asking.
    void CloseAllDocuments();

private:
    struct Opened {
        QPointer<CViewerDoc> doc;
        std::string path;
    };

    int m_resource;
    std::string m_documentString;
    ViewMaker m_viewMaker;
    std::vector<Opened> m_documents;
    // The new documents made so far: numbers their titles.
    int m_untitledCount = 0;
};
