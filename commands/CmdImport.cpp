/*
 * Reads molecule data into a throwaway ChemDoc and only then moves what was read into the target
 * document, so a failed read leaves the target untouched. Do calls Read, which goes to ReadArchive
 * when an archive pointer is held and to ReadFile otherwise. ReadFile opens a local file or a URL
 * stream and reads it with the given handler, else with the registry by type word, falling back to
 * the registry's type-less ImportMol. On the scratch tree Do then builds animations and applies
 * default styles, reparents the children, fits the view and copies native-format options. Each
 * read path sets the error message, so a successful read can still carry a reader's note.
 */
#include "commands/CmdImport.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "datamodel/molecule/Animation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/Base.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQRV.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLHandler.h"
#include "import/url/CURLParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"

using namespace Orlun_MolecularDataModel;

namespace {

// The application's script files: read, neither styled nor fitted.
const char* const scriptFileType = "ozc";
// The longest file-exception text the command keeps.
const size_t maxFileMessage = 1023;

// Only the end-of-file cause is treated as a short read; callers rethrow every other cause.
bool IsEndOfData(const CArchiveException& error)
{
    return error.m_cause == CArchiveException::endOfFile;
}

bool IsEndOfData(const CFileException& error)
{
    return error.m_cause == CFileException::endOfFile;
}

} // namespace

// A null path becomes the empty string before the URL test, and m_isUrl is settled once, here.
CmdImport::CmdImport(const MoleculeIO& io, const char* path, CmdType origin)
    : m_path(path != nullptr ? path : ""), m_origin(origin), m_registry(std::make_unique<MoleculeIO>(io))
{
    m_isUrl = CURLHandler::GetURLHandler()->IsValidInputURL(m_path) != 0;
}

CmdImport::CmdImport(const MoleculeIO& io, CArchive* ar, std::string type, CmdType origin)
    : m_origin(origin), m_archive(ar), m_fileType(std::move(type)), m_registry(std::make_unique<MoleculeIO>(io))
{
}

CmdImport::CmdImport(const MoleculeIO& io, const Importer& handler, CArchive* ar, CmdType origin)
    : m_origin(origin), m_archive(ar), m_handler(handler.Copy()), m_registry(std::make_unique<MoleculeIO>(io))
{
}

// m_archive stays null in the copy, while handler and registry are deep-copied so the copy owns
// its own instances.
CmdImport::CmdImport(const CmdImport& other)
    : Command(other), m_path(other.m_path), m_origin(other.m_origin), m_fileType(other.m_fileType),
      m_isUrl(other.m_isUrl), m_handler(other.m_handler ? other.m_handler->Copy() : nullptr),
      m_registry(std::make_unique<MoleculeIO>(*other.m_registry))
{
}

// Handler and registry are rebuilt as fresh copies, so after assignment the two commands share
// neither.
CmdImport& CmdImport::operator=(const CmdImport& other)
{
    if (this == &other)
        return *this;
    Command::operator=(other);
    m_path = other.m_path;
    m_origin = other.m_origin;
    m_archive = other.m_archive;
    m_fileType = other.m_fileType;
    m_isUrl = other.m_isUrl;
    m_handler.reset(other.m_handler ? other.m_handler->Copy() : nullptr);
    m_registry = std::make_unique<MoleculeIO>(*other.m_registry);
    return *this;
}

CmdImport::~CmdImport() = default;

Command* CmdImport::Create(const char* args, const MoleculeIO& io)
{
    return new CmdImport(io, args, playScript);
}

Command* CmdImport::CreateLoadUrl(const char* args, const MoleculeIO& io)
{
    return new CmdImport(io, args, playScript);
}

Command* CmdImport::Copy() const
{
    return new CmdImport(*this);
}

std::string CmdImport::GetName() const
{
    switch (m_origin) {
    case pasteFrom:
        return "Paste From";
    case loadUrl:
        return "Load URL";
    case paste:
        return "Paste";
    case playScript:
        return "Play Script";
    default:
        return "Load Molecule";
    }
}

// loadMolecule and paste fall to the default and rebuild display lists only.
Command::UpdateHint CmdImport::GetUpdateHint() const
{
    switch (m_origin) {
    case pasteFrom:
        return updateDisplayListsAndLayout;
    case loadUrl:
    case playScript:
        return updateEverything;
    default:
        return updateDisplayLists;
    }
}

bool CmdImport::IsSuitable(const ChemDoc*) const
{
    return m_isUrl;
}

bool CmdImport::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    // Cleared first so that a message from an earlier run of this command cannot outlive a clean
    // success.
    SetErrorMessage("");
    ChemDoc scratch;
    std::string typeWord;
    if (!Read(scratch, typeWord))
        return false;

    TreeRoot* root = doc->GetTreeRoot();
    // The old selection is cleared so that, after the move below, only the pasted objects are
    // selected.
    if (m_origin == pasteFrom)
        root->UnSelect(true);
    // A native-format read gets no animation and no default styles; only its options are carried
    // over at the end.
    const bool native = ImportQRV().IsFileType(typeWord);
    if (!native) {
        ProcessAnimations(scratch.GetTreeRoot());
        if (m_origin != playScript && m_origin != pasteFrom && typeWord != scriptFileType)
            ApplyDefaultStyles(scratch);
    }

    TreeRoot* from = scratch.GetTreeRoot();
    // Each pass takes child 0 because a successful SetParent removes it from scratch; without the
    // break a refused child would be taken again forever.
    while (from->GetNumChildren() > 0) {
        auto* child = static_cast<Object*>(from->GetChild(0));
        child->SetParent(root);
        if (child->GetParent() != root)
            break; // refused: it goes with the scratch document
        if (m_origin == pasteFrom)
            child->Select(true);
    }

    if (m_origin != playScript && typeWord != scriptFileType)
        doc->FitToScreen(false);
    // Only a native read replaces the document's options, and never when pasting into an open
    // document.
    if (native && m_origin != pasteFrom) {
        DataModelOptions options;
        scratch.GetOptions(options);
        doc->SetOptions(options);
    }
    return true;
}

// File exceptions from ReadFile become the error message, cut to maxFileMessage characters;
// archive reads are outside this catch.
bool CmdImport::Read(ChemDoc& scratch, std::string& typeWord)
{
    if (m_archive != nullptr)
        return ReadArchive(scratch);
    try {
        return ReadFile(scratch, typeWord);
    } catch (const CFileException& error) {
        SetErrorMessage(error.GetMessage().substr(0, maxFileMessage));
        return false;
    }
}

bool CmdImport::ReadArchive(ChemDoc& scratch)
{
    // Without a handler the registry picks the reader from m_fileType.
    if (!m_handler) {
        const bool read = m_registry->ImportMol(scratch, *m_archive, m_fileType);
        SetErrorMessage(m_registry->GetErrorMessage());
        return read;
    }
    bool read = false;
    try {
        // An end-of-data exception leaves read false, but the handler's message is still taken
        // below.
        read = m_handler->ImportChemDoc(*m_archive, scratch);
    } catch (const CArchiveException& error) {
        if (!IsEndOfData(error))
            throw;
    } catch (const CFileException& error) {
        if (!IsEndOfData(error))
            throw;
    }
    SetErrorMessage(m_handler->GetErrorMessage());
    return read;
}

bool CmdImport::ReadFile(ChemDoc& scratch, std::string& typeWord)
{
    std::unique_ptr<CFile> file;
    if (m_isUrl) {
        CStdioFile* opened = CURLHandler::GetURLHandler()->OpenInputURL(m_path);
        file.reset(opened);
        // A transfer is read once; its spooled copy can be read again from 0.
        if (opened->IsKindOf(&CStdioSocketFile::runtimeClass))
            static_cast<CStdioSocketFile*>(opened)->UseTempFile();
        // For a URL the type word comes from the URL's extension.
        typeWord = CURLParser(m_path).GetExtension();
    } else {
        file = std::make_unique<CFile>(m_path, CFile::modeRead);
        // For a local path the registry derives the type word from the path.
        typeWord = m_registry->DetermineFileType(m_path.c_str());
    }

    bool read = false;
    try {
        if (m_handler) {
            // With a handler the type word plays no part in choosing the reader.
            CArchive ar(file.get(), CArchive::load, 4096);
            read = m_handler->ImportChemDoc(ar, scratch);
            SetErrorMessage(m_handler->GetErrorMessage());
        } else if (!typeWord.empty()) {
            // For a URL this rewind works because of the spooled copy set up above.
            file->SeekToBegin();
            {
                // The archive is scoped so that it is destroyed before the second seek and the
                // retry, which reads the file directly.
                CArchive ar(file.get(), CArchive::load, 4096);
                read = m_registry->ImportMol(scratch, ar, typeWord);
            }
            if (read) {
                SetErrorMessage(m_registry->GetErrorMessage());
            } else {
                // The typed read's message is kept: if the type-less retry also fails, it is
                // shown, or "Invalid file format" when it was empty; if the retry succeeds, the
                // retry's message is used instead.
                const std::string byType = m_registry->GetErrorMessage();
                file->SeekToBegin();
                read = m_registry->ImportMol(scratch, *file);
                SetErrorMessage(read ? m_registry->GetErrorMessage() : byType.empty() ? "Invalid file format" : byType);
            }
        } else {
            // With no type word, only the registry's type-less ImportMol is tried.
            read = m_registry->ImportMol(scratch, *file);
            SetErrorMessage(m_registry->GetErrorMessage());
        }
    } catch (const CArchiveException& error) {
        // End of archive counts as a failed read and leaves the message as the reader set it.
        if (!IsEndOfData(error))
            throw;
        read = false;
    }
    return read;
}

void CmdImport::ProcessAnimations(Object* root)
{
    // Pasted-in objects never form an animation, and one molecule needs none.
    if (m_origin == pasteFrom || !Importer::GetCreateAnimation())
        return;
    if (root->GetNumDescendents(Molecule::classType) <= 1)
        return;
    // Query molecules stay what they are; 0 while no query class is registered.
    const unsigned queryOp = Base::FindClassType("QueryOp");
    // Molecules under a query object are left out; for example, three models with one under a
    // query give two frames, enough for an animation.
    OrdCollection frames;
    DescendentIterator walk(root, Molecule::classType, false);
    while (Object* molecule = walk.GetNext())
        if (queryOp == 0 || !molecule->HasAncestor(queryOp))
            frames.Add(molecule);
    if (frames.GetSize() > 1)
        new Animation(root, frames);
}

void CmdImport::ApplyDefaultStyles(ChemDoc& doc)
{
    int atomStyle = Importer::GetAtomDisplayStyle();
    const int proteinStyle = Importer::GetProteinDisplayStyle();
    const int nucleicStyle = Importer::GetDnaRnaDisplayStyle();
    CmdDisplayStyleAtom atoms;
    CmdDisplayStyleAminoAcidChain proteins;
    CmdDisplayStyleNucleicAcidChain nucleics;
    // Something is always shown.
    if (atomStyle == 0 && !(proteinStyle != 0 && proteins.IsSuitable(&doc)) &&
        !(nucleicStyle != 0 && nucleics.IsSuitable(&doc)))
        atomStyle = 1;
    atoms.SetStyle(atomStyle);
    proteins.SetStyle(proteinStyle);
    nucleics.SetStyle(nucleicStyle);
    // Execute is called by its qualified Command name, so the base version runs, on the scratch
    // document.
    atoms.Command::Execute(&doc);
    proteins.Command::Execute(&doc);
    nucleics.Command::Execute(&doc);
}
