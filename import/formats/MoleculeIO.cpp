/*
 * Registry of file-format handlers: it owns two ordered lists of handlers, importers and
 * exporters, and sends reads, writes and type questions to them. Registration and removal act on
 * the first handler that accepts a type, while choosing a handler takes the last, newest, match.
 * Content detection walks the exporters and then the importers, each newest first. An import runs
 * its handler against an emptied document, then moves what was built under the document's own
 * root, so a failed read puts back the old tree and options. Three lazily built filter strings are
 * cleared whenever the list they describe changes.
 */
#include "import/formats/MoleculeIO.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"

#include <algorithm>
#include <exception>

namespace Orlun_MolecularDataModel {

namespace {

constexpr unsigned archiveBufferSize = 4096;

// ASCII-only lower-casing that does not depend on the C locale: "PDB" gives "pdb", and bytes
// outside A–Z, UTF-8 included, pass unchanged.
std::string ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

using HandlerList = std::vector<std::unique_ptr<Importer>>;

// The first handler, in registration order, that accepts the type.
HandlerList::const_iterator FindFirst(const HandlerList& list, const std::string& type)
{
    return std::find_if(list.begin(), list.end(),
                        [&type](const std::unique_ptr<Importer>& held) { return held->IsFileType(type); });
}

// The last handler of the list that passes accepts; null when none.
template <typename Accepts>
Importer* FindLast(const HandlerList& list, Accepts accepts)
{
    // Walking backwards lets the newest registration win: with two handlers for "mol" registered
    // in that order, the second is answered.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (accepts(**it))
            return it->get();
    return nullptr;
}

// The filters are joined in registration order with nothing between them, since each handler's
// string already ends in "|".
std::string JoinFilters(const HandlerList& list)
{
    std::string filters;
    for (const auto& handler : list)
        filters += handler->GetFilterString();
    return filters;
}

} // namespace

// Each handler is cloned through Copy, so the two registries never own the same handler; the
// caches and message are taken as they stand.
MoleculeIO::MoleculeIO(const MoleculeIO& other)
    : m_errorMessage(other.m_errorMessage), m_patternCache(other.m_patternCache),
      m_importFilterCache(other.m_importFilterCache), m_exportFilterCache(other.m_exportFilterCache)
{
    for (const auto& handler : other.m_importers)
        m_importers.emplace_back(handler->Copy());
    for (const auto& handler : other.m_exporters)
        m_exporters.emplace_back(handler->Copy());
}

// The full copy is built before anything here changes, so a throwing Copy leaves this registry as
// it was; after the swap, the old handlers are deleted with copy.
MoleculeIO& MoleculeIO::operator=(const MoleculeIO& other)
{
    if (this != &other) {
        MoleculeIO copy(other);
        std::swap(m_importers, copy.m_importers);
        std::swap(m_exporters, copy.m_exporters);
        m_errorMessage = other.m_errorMessage;
        m_patternCache = other.m_patternCache;
        m_importFilterCache = other.m_importFilterCache;
        m_exportFilterCache = other.m_exportFilterCache;
    }
    return *this;
}

MoleculeIO::~MoleculeIO() = default;

// ---- Registration

bool MoleculeIO::Holds(const Importer* handler) const
{
    // The comparison is by address only. Registering a pointer already owned would put it under
    // two unique_ptrs, so callers return early instead.
    const auto same = [handler](const std::unique_ptr<Importer>& held) { return held.get() == handler; };
    return std::any_of(m_importers.begin(), m_importers.end(), same) ||
           std::any_of(m_exporters.begin(), m_exporters.end(), same);
}

// Takes ownership of handler. When some importer already accepts its type word, it replaces the
// first such importer in that slot; otherwise it is appended as the newest. A null or already-held
// handler changes nothing.
void MoleculeIO::RegisterImporter(Importer* handler)
{
    if (handler == nullptr || Holds(handler))
        return;
    if (FindImporter(handler->GetFileType()) != nullptr) {
        ReplaceImporter(handler);
        return;
    }
    m_importers.emplace_back(handler);
    m_patternCache.clear();
    m_importFilterCache.clear();
}

// When the type already has an exporter, the call goes through ReplaceExporter and its IsExporter
// check; a new type is appended as the newest.
void MoleculeIO::RegisterExporter(Importer* handler)
{
    if (handler == nullptr || Holds(handler))
        return;
    if (FindExporter(handler->GetFileType()) != nullptr) {
        ReplaceExporter(handler);
        return;
    }
    m_exporters.emplace_back(handler);
    m_exportFilterCache.clear();
}

// reset deletes the handler it displaces; the new one keeps that slot, so the search order of the
// others is unchanged.
void MoleculeIO::Replace(HandlerList& list, Importer* handler)
{
    const auto it = FindFirst(list, handler->GetFileType());
    if (it != list.end())
        list[static_cast<size_t>(it - list.begin())].reset(handler);
    else
        list.emplace_back(handler);
}

void MoleculeIO::ReplaceImporter(Importer* handler)
{
    if (handler == nullptr || Holds(handler))
        return;
    Replace(m_importers, handler);
    m_patternCache.clear();
    m_importFilterCache.clear();
}

void MoleculeIO::ReplaceExporter(Importer* handler)
{
    if (handler == nullptr || Holds(handler))
        return;
    if (!handler->IsExporter()) {
        // Handed over, so owned here: refused means deleted.
        delete handler;
        return;
    }
    Replace(m_exporters, handler);
    m_exportFilterCache.clear();
}

// Only the first accepting handler is removed; any later handler that accepts the same type stays
// registered.
void MoleculeIO::RemoveImporter(const std::string& type)
{
    const auto it = FindFirst(m_importers, type);
    if (it == m_importers.end())
        return;
    m_importers.erase(it);
    m_patternCache.clear();
    m_importFilterCache.clear();
}

void MoleculeIO::RemoveExporter(const std::string& type)
{
    const auto it = FindFirst(m_exporters, type);
    if (it == m_exporters.end())
        return;
    m_exporters.erase(it);
    m_exportFilterCache.clear();
}

Importer* MoleculeIO::FindImporter(const std::string& type) const
{
    const auto it = FindFirst(m_importers, type);
    return it != m_importers.end() ? it->get() : nullptr;
}

Importer* MoleculeIO::FindExporter(const std::string& type) const
{
    const auto it = FindFirst(m_exporters, type);
    return it != m_exporters.end() ? it->get() : nullptr;
}

// ---- Determination and tests

std::vector<Importer*> MoleculeIO::SearchList() const
{
    // Exporters come first, each list newest first, so an exporter that accepts a type answers
    // before any importer does.
    std::vector<Importer*> handlers;
    for (const HandlerList* list : {&m_exporters, &m_importers})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            handlers.push_back(it->get());
    return handlers;
}

// Each test gets its own archive on the file, and the file is rewound afterwards, so the next test
// or import starts at byte 0 however far this test read.
bool MoleculeIO::RunTest(Importer& handler, CFile& file)
{
    bool passed = false;
    try {
        CArchive ar(&file, CArchive::load, archiveBufferSize);
        passed = handler.Test(ar);
    } catch (const CArchiveException& e) {
        // A file too short for the test is not of that type; other archive
        // and file failures concern the file itself and reach the caller.
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
    } catch (const CFileException& e) {
        if (e.m_cause != CFileException::endOfFile)
            throw;
    } catch (...) {
        // Any other failure of a test: not of that type.
    }
    // This line is not reached when a failure is rethrown, so the file position is then left
    // wherever the test stopped.
    file.SeekToBegin();
    return passed;
}

std::string MoleculeIO::DetermineFileType(const char* path)
{
    const std::string pathText = path != nullptr ? path : "";
    // Only the text after the last dot is the extension: "1crn.pdb.gz" gives "gz". With no dot, or
    // when no handler claims the extension, the file is opened and the handlers' content tests
    // decide.
    const size_t dot = pathText.find_last_of('.');
    if (dot != std::string::npos) {
        const std::string ext = ToLower(pathText.substr(dot + 1));
        for (Importer* handler : SearchList())
            if (handler->IsFileType(ext))
                return handler->GetFileType();
    }
    CFile file;
    if (!file.Open(pathText, CFile::modeRead)) {
        SetErrorMessage("Could not open file to determine type.");
        return {};
    }
    return DetermineFileType(file);
}

std::string MoleculeIO::DetermineFileType(CFile& file)
{
    // The first handler in SearchList order whose Test passes decides; an empty answer means
    // nothing recognised the content and sets no message.
    for (Importer* handler : SearchList())
        if (RunTest(*handler, file))
            return handler->GetFileType();
    return {};
}

bool MoleculeIO::IsSupportedImportType(const std::string& ext) const
{
    return FindImporter(ext) != nullptr;
}

bool MoleculeIO::IsSupportedExportType(const std::string& ext) const
{
    // With mustExport true, only handlers in the exporter list that declare IsExporter count; the
    // importer list is not consulted.
    return GetAppropriateExporter(ext, true) != nullptr;
}

Importer* MoleculeIO::GetAppropriateImporter(const std::string& ext, bool mustExport) const
{
    return FindLast(m_importers,
                    [&](const Importer& handler) { return handler.IsFileType(ext) && (!mustExport || handler.IsExporter()); });
}

Importer* MoleculeIO::GetAppropriateExporter(const std::string& ext, bool mustExport) const
{
    return FindLast(m_exporters,
                    [&](const Importer& handler) { return handler.IsFileType(ext) && (!mustExport || handler.IsExporter()); });
}

bool MoleculeIO::IsBinaryFile(const std::string& ext) const
{
    // Lower-cases the extension first; the first accepting handler in SearchList order decides,
    // and an unclaimed type counts as text.
    const std::string lower = ToLower(ext);
    for (Importer* handler : SearchList())
        if (handler->IsFileType(lower))
            return handler->IsBinary();
    return false;
}

bool MoleculeIO::IsFileGraphicFormat(const std::string& ext) const
{
    // The exporter's answer is used; the importer's is used only when no exporter accepts ext.
    if (Importer* exporter = GetAppropriateExporter(ext, false))
        return exporter->IsFileGraphicFormat();
    if (Importer* importer = GetAppropriateImporter(ext, false))
        return importer->IsFileGraphicFormat();
    return false;
}

bool MoleculeIO::ValidateFileType(CFile& file, const std::string& ext)
{
    // Only handlers that do not declare IsExporter are tried, and just the newest match of each
    // list, importers first, so at most two tests run.
    const auto candidate = [&ext](const Importer& handler) { return !handler.IsExporter() && handler.IsFileType(ext); };
    for (const HandlerList* list : {&m_importers, &m_exporters}) {
        Importer* handler = FindLast(*list, candidate);
        if (handler != nullptr && RunTest(*handler, file))
            return true;
    }
    return false;
}

bool MoleculeIO::ValidateFileType(CFile& file)
{
    return !DetermineFileType(file).empty();
}

// ---- Dispatch

bool MoleculeIO::ImportIsolated(Importer& handler, CArchive& ar, ChemDoc& doc, std::string& message)
{
    // Saved so that whatever a failed import did to the options can be undone.
    DataModelOptions options;
    doc.GetOptions(options);
    // The handler sees an empty document: its post-processing reaches only
    // what it built, and its leftovers go with the fresh root.
    std::unique_ptr<TreeRoot> documentRoot = doc.SetTreeRoot(nullptr);
    bool imported = false;
    handler.SetErrorMessage("");
    // Every exception ends here as a message, so the document's own root is always put back below.
    try {
        imported = handler.ImportChemDoc(ar, doc);
        message = handler.GetErrorMessage();
    } catch (const CException& e) {
        message = e.GetMessage();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "An unknown error occurred while reading the file.";
    }
    // The handler may have replaced the fresh root by one it read.
    const std::unique_ptr<TreeRoot> importRoot = doc.SetTreeRoot(std::move(documentRoot));
    // On failure the read tree is deleted with importRoot, and the document keeps its old root and
    // options.
    if (!imported) {
        doc.SetOptions(options);
        return false;
    }
    // The read objects join the document's existing tree, so an import adds to the document rather
    // than replacing it.
    ReParent(importRoot.get(), doc.GetTreeRoot());
    return true;
}

// Importers are tried newest first, but only those whose Test accepts the file. The first
// successful import ends the search, and its note becomes the message. When every passing importer
// fails, the message is the first non-empty failure message, or "Indeterminate file type." when
// none gave one.
bool MoleculeIO::ImportMol(ChemDoc& doc, CFile& file)
{
    SetErrorMessage("");
    std::string firstMessage;
    for (auto it = m_importers.rbegin(); it != m_importers.rend(); ++it) {
        Importer& handler = **it;
        if (!RunTest(handler, file))
            continue;
        std::string message;
        bool imported = false;
        {
            // The block ends the archive before the file is rewound for the next handler.
            CArchive ar(&file, CArchive::load, archiveBufferSize);
            imported = ImportIsolated(handler, ar, doc, message);
        }
        file.SeekToBegin();
        if (imported) {
            SetErrorMessage(message);
            return true;
        }
        if (firstMessage.empty())
            firstMessage = message;
    }
    SetErrorMessage(firstMessage.empty() ? "Indeterminate file type." : firstMessage);
    return false;
}

// There is no content test here: the newest importer accepting type, compared as given, reads the
// archive, and its message is kept on success or failure.
bool MoleculeIO::ImportMol(ChemDoc& doc, CArchive& ar, const std::string& type)
{
    SetErrorMessage("");
    if (type.empty()) {
        SetErrorMessage("Indeterminate file type.");
        return false;
    }
    Importer* handler = GetAppropriateImporter(type, false);
    if (handler == nullptr) {
        SetErrorMessage("Cannot read that type of file.");
        return false;
    }
    std::string message;
    const bool imported = ImportIsolated(*handler, ar, doc, message);
    SetErrorMessage(message);
    return imported;
}

bool MoleculeIO::ExportMol(ChemDoc& doc, CArchive& ar, const std::string& type)
{
    SetErrorMessage("");
    if (type.empty()) {
        SetErrorMessage("Indeterminate file type.");
        return false;
    }
    // Unlike the import path, the type is lower-cased here, and only handlers declaring IsExporter
    // qualify.
    Importer* handler = GetAppropriateExporter(ToLower(type), true);
    if (handler == nullptr) {
        SetErrorMessage("Cannot write that type of file.");
        return false;
    }
    // A successful export leaves the registry's message empty; the handler's note is not passed
    // on.
    if (handler->ExportChemDoc(ar, doc))
        return true;
    SetErrorMessage(handler->GetErrorMessage());
    return false;
}

bool MoleculeIO::ReParent(Object* from, Object* to)
{
    // Moving a node into itself or into one of its own descendants would put the subtree under
    // itself, so those moves are refused.
    if (from == nullptr || to == nullptr || to == from || to->HasAncestor(from))
        return false;
    from->MoveChildren(to);
    // True only when from ends up with no children; the qualified call uses TreeNode's own count.
    return from->TreeNode::GetNumChildren() == 0;
}

// ---- Filters

std::string MoleculeIO::GetImportFilter()
{
    // An empty string marks the cache as stale; registering, replacing and removing importers
    // clear it.
    if (m_importFilterCache.empty())
        m_importFilterCache = JoinFilters(m_importers);
    return m_importFilterCache;
}

std::string MoleculeIO::GetExportFilter()
{
    if (m_exportFilterCache.empty())
        m_exportFilterCache = JoinFilters(m_exporters);
    return m_exportFilterCache;
}

std::string MoleculeIO::GetMoleculeFilesFilter()
{
    // Patterns come from the importers only, in registration order, each prefixed "*." and joined
    // by ";": types "pdb" and "mol" give "Molecule Files |*.pdb;*.mol|". Repeated types are kept.
    if (m_patternCache.empty()) {
        std::vector<std::string> types;
        for (const auto& handler : m_importers)
            handler->AppendFileTypeFilter(types);
        for (const std::string& type : types)
            m_patternCache += (m_patternCache.empty() ? "*." : ";*.") + type;
    }
    return "Molecule Files |" + m_patternCache + "|";
}

} // namespace Orlun_MolecularDataModel
