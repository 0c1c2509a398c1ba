#pragma once
// The registry of file-format handlers: it owns two ordered lists, importers
// and exporters, chooses the handler of a file by its extension or else by the
// handlers' content tests, dispatches import and export to it, builds the
// filter texts of the file dialogs and keeps the last error message.
//
// Every search runs from the last registered handler backwards, so a later
// registration wins over an earlier one; where both lists are searched, the
// exporters come first. Type words compare exactly (handlers are asked with
// what they are given); a path's extension is lower-cased first.
//
// An import reads under a fresh tree root and moves what it built into the
// document only when it succeeds: a handler that fails or throws leaves the
// document as it was, its objects deleted, and its message (or its
// exception's text) becomes the registry's. A handler that succeeds may
// leave a note (a part it could not read, say): it becomes the registry's
// message too, which is then not empty although the import succeeded.

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CFile;

namespace Orlun_MolecularDataModel {

class ChemDoc;
class Importer;
class Object;

class MoleculeIO {
public:
    MoleculeIO() = default;
    // The message, the caches and a Copy() of every handler, in order.
    MoleculeIO(const MoleculeIO& other);
    MoleculeIO& operator=(const MoleculeIO& other);
    virtual ~MoleculeIO();

    // Registration. The registry owns every handler handed to it. A handler
    // whose type word a registered one accepts replaces the first such one in
    // place; otherwise it is appended. Null and a handler already held are
    // ignored.
    void RegisterImporter(Importer* handler);
    void RegisterExporter(Importer* handler);
    // Deletes the first handler that accepts the type word of handler and puts
    // handler in its place, or appends it. An exporter that does not answer
    // IsExporter() true is refused and deleted.
    void ReplaceImporter(Importer* handler);
    void ReplaceExporter(Importer* handler);
    // Deletes the handler that Find gives for the type; the others keep their order.
    void RemoveImporter(const std::string& type);
    void RemoveExporter(const std::string& type);
    // The first handler, in registration order, that accepts the type; null when none.
    Importer* FindImporter(const std::string& type) const;
    Importer* FindExporter(const std::string& type) const;

    // The type word of a path: by its lower-cased extension, else by content;
    // empty when nothing matches. The message is set only when the file cannot
    // be opened ("Could not open file to determine type.").
    std::string DetermineFileType(const char* path);
    // The type word of an open file, by content only.
    std::string DetermineFileType(CFile& file);
    bool IsSupportedImportType(const std::string& ext) const;
    // Some exporter answering IsExporter() true accepts the extension.
    bool IsSupportedExportType(const std::string& ext) const;
    // Whether the first handler that accepts the lower-cased extension (both
    // lists searched) writes binary files; false when none does.
    bool IsBinaryFile(const std::string& ext) const;
    // The answer of the last exporter, else the last importer, that accepts
    // the extension; false when none does.
    bool IsFileGraphicFormat(const std::string& ext) const;
    // Whether the file's content passes the test of the last handler (among
    // those answering IsExporter() false) that accepts the extension: the
    // importers first, then the exporters. The file is put back at 0.
    bool ValidateFileType(CFile& file, const std::string& ext);
    bool ValidateFileType(CFile& file);

    // Reads the file with the first importer, from the last registered, whose
    // content test passes and whose import succeeds. When none does: the
    // message of the first importer that recognised the file, else
    // "Indeterminate file type.". The file is put back at 0.
    bool ImportMol(ChemDoc& doc, CFile& file);
    // Reads the archive with the last importer that accepts the type word.
    bool ImportMol(ChemDoc& doc, CArchive& ar, const std::string& type);
    // Writes the document with the last exporter answering IsExporter() true
    // that accepts the lower-cased type word.
    bool ExportMol(ChemDoc& doc, CArchive& ar, const std::string& type);

    std::string GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const std::string& message) { m_errorMessage = message; }

    // The filter texts of every importer, or every exporter, in registration order.
    std::string GetImportFilter();
    std::string GetExportFilter();
    // "Molecule Files |" with "*." and each extension of every importer,
    // joined by ";", and "|".
    std::string GetMoleculeFilesFilter();

protected:
    // The last registered handler of the list that accepts the extension (and
    // answers IsExporter() true when mustExport is set); null when none.
    Importer* GetAppropriateImporter(const std::string& ext, bool mustExport) const;
    Importer* GetAppropriateExporter(const std::string& ext, bool mustExport) const;
    // Moves every child of from under to, in order. Refused (false) when to is
    // from or lies below it; false too when a child that to does not take stays.
    bool ReParent(Object* from, Object* to);

private:
    using HandlerList = std::vector<std::unique_ptr<Importer>>;

    // The handlers in search order: exporters, then importers, each from the
    // last registered.
    std::vector<Importer*> SearchList() const;
    bool Holds(const Importer* handler) const;
    void Replace(HandlerList& list, Importer* handler);
    // The handler's content test on the file from its current position; the
    // file is put back at 0 afterwards.
    static bool RunTest(Importer& handler, CFile& file);
    // The handler's import into doc, under a fresh tree root; what it built
    // moves into the document only when it succeeds. Exceptions become false,
    // with their text in message; otherwise message is the handler's, cleared
    // before it reads: its failure, or its note on a success.
    bool ImportIsolated(Importer& handler, CArchive& ar, ChemDoc& doc, std::string& message);

    HandlerList m_importers;
    HandlerList m_exporters;
    std::string m_errorMessage;
    std::string m_patternCache;
    std::string m_importFilterCache;
    std::string m_exportFilterCache;
};

} // namespace Orlun_MolecularDataModel
