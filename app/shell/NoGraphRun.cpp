/*
 * Runs the program without a window. RunNoGraph reads each path into a fresh ChemDoc through
 * CmdImport, prints what was read and how long it took, and carries on past failures.
 * RunNoGraphScript installs a MoleculeIO hook that returns the given io, registers the script
 * commands, and opens the script through a CViewerDoc as File Open does. It then deletes the
 * document and clears the hook, and it judges the run by the replay error count before and after.
 */
#include "app/shell/NoGraphRun.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/PlayScript.h"
#include "app/shell/ScriptCommandTable.h"
#include "commands/CmdImport.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

#include <QPointer>

#include <chrono>
#include <exception>
#include <filesystem>

using namespace Orlun_MolecularDataModel;

namespace {

// A global because the hook's lambda captures nothing; RunNoGraphScript sets it.
const MoleculeIO* scriptIO = nullptr;

struct ObjectCounts {
    long atoms = 0;
    long bonds = 0;
    long residues = 0;
    long chains = 0;
};

// The four counts in one walk of the tree.
ObjectCounts CountObjects(const Object* root)
{
    ObjectCounts counts;
    root->VisitDescendents([&counts](const Object& object) {
        // The else-if chain counts each object under one kind at most.
        if (object.IsA(Atom::classType))
            ++counts.atoms;
        else if (object.IsA(Bond::classType))
            ++counts.bonds;
        else if (object.IsA(Residue::classType))
            ++counts.residues;
        else if (object.IsA(Chain::classType))
            ++counts.chains;
        return false;
    });
    return counts;
}

// False after writing the reason to err.
bool OpenOne(const MoleculeIO& io, const std::string& path, std::ostream& out, std::ostream& err)
{
    // Nothing is edited here: the document needs no undo history.
    ChemDoc doc;
    CmdImport import(io, path.c_str(), CmdImport::loadMolecule);
    // The clock starts after CmdImport is built, so the time covers only Do.
    const auto start = std::chrono::steady_clock::now();
    try {
        // A false return and a thrown std::exception both count as failures; an empty message
        // becomes "could not be read".
        if (!import.Do(&doc)) {
            std::string message = import.GetErrorMessage();
            err << path << ": " << (message.empty() ? "could not be read" : message) << '\n';
            return false;
        }
    } catch (const std::exception& error) {
        err << path << ": " << error.what() << '\n';
        return false;
    }
    // Seconds as a double, printed with three decimals: 0.0421 s shows as "0.042".
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const ObjectCounts counts = CountObjects(doc.GetTreeRoot());
    out << path << ": " << counts.atoms << " atoms, " << counts.bonds << " bonds, " << counts.residues
        << " residues, " << counts.chains << " chains, read in " << NumberText::Format("%.3f", elapsed.count()) << " s\n";
    // A file read in part, or a molecule left flat: what was read stays.
    if (const std::string note = import.GetErrorMessage(); !note.empty())
        err << path << ": " << note << '\n';
    return true;
}

} // namespace

int RunNoGraph(const MoleculeIO& io, const std::vector<std::string>& paths, std::ostream& out, std::ostream& err)
{
    int status = 0;
    // Every path is tried; one failure sets the status to 1 for good.
    for (const std::string& path : paths) {
        if (!OpenOne(io, path, out, err))
            status = 1;
    }
    return status;
}

int RunNoGraphScript(const MoleculeIO& io, const std::string& path)
{
    scriptIO = &io;
    SetMoleculeIOHook([] { return scriptIO; });
    RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
    // Taken before the play, so that only errors from this script decide the result.
    const int errorsBefore = GetReplayErrorCount();
    // A command may close the document: it deletes itself then.
    const QPointer<CViewerDoc> doc(new CViewerDoc(io));
    doc->SetTitle(std::filesystem::path(path).filename().string());
    const bool played = doc->OnOpenDocument(path);
    // If a command deleted the document, data() is null and the delete does nothing.
    delete doc.data();
    SetMoleculeIOHook(nullptr);
    // Returns 0 only when the open succeeded and the replay error count did not grow.
    return played && GetReplayErrorCount() == errorsBefore ? 0 : 1;
}
