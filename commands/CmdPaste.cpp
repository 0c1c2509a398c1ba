/*
 * Moves the top-level objects of a pasted document into the target document and regroups loose
 * pieces on the way. Do takes the in-memory document if one was given, or else reads a new one
 * from the loading archive. It then empties that document's tree root one child at a time,
 * choosing each child's new parent by its class. The molecule, residue chain and query are made
 * only when first needed, at most one of each per run, and these new groups are selected. Options
 * pass to the target only when it started empty.
 */
#include "commands/CmdPaste.h"

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/SecondaryPredict.h"
#include "datamodel/molecule/SubUnit.h"
#include "datamodel/objects/Base.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

using namespace Orlun_MolecularDataModel;

CmdPaste::CmdPaste(CArchive* ar) : m_archive(ar) {}

CmdPaste::CmdPaste(std::unique_ptr<ChemDoc> pasted) : m_pasted(std::move(pasted)) {}

// Copies only the base command; the archive and the pasted document stay empty, so Do on a copy
// returns false.
CmdPaste::CmdPaste(const CmdPaste& other) : Command(other) {}

CmdPaste& CmdPaste::operator=(const CmdPaste& other)
{
    Command::operator=(other);
    m_archive = nullptr;
    m_pasted.reset();
    return *this;
}

Command* CmdPaste::Copy() const
{
    return new CmdPaste(*this);
}

bool CmdPaste::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    // A document given serves one run: its objects leave it.
    std::unique_ptr<ChemDoc> owned = std::move(m_pasted);
    if (owned == nullptr) {
        if (m_archive == nullptr || !m_archive->IsLoading())
            return false;
        owned = std::make_unique<ChemDoc>();
        owned->Serialize(*m_archive);
    }
    ChemDoc& pasted = *owned;

    TreeRoot* root = doc->GetTreeRoot();
    // Taken before anything is added, so only a paste into an empty document takes the pasted
    // document's options.
    const bool wasEmpty = root->GetNumChildren() == 0;
    root->UnSelect(true);
    // 0 while the query classes are not registered.
    const unsigned queryFeature = Base::FindClassType("QueryFeature");
    Molecule* molecule = nullptr;
    Object* residueChain = nullptr;
    Object* query = nullptr;
    auto moleculeNeeded = [&]() {
        if (molecule == nullptr)
            molecule = new Molecule(root);
        return molecule;
    };

    TreeRoot* from = pasted.GetTreeRoot();
    // Each pass moves or deletes child 0, so the pasted root shrinks every time; a child left in
    // place would make this loop repeat forever.
    while (from->GetNumChildren() > 0) {
        // Not every node is an object: a bare tree node goes to the root.
        TreeNode* object = from->TreeNode::GetChild(0);
        object->Select(true);
        if (object->IsA(AminoAcid::classType) || object->IsA(NucleicAcid::classType)) {
            if (residueChain == nullptr) {
                if (object->IsA(AminoAcid::classType))
                    residueChain = new AminoAcidChain(moleculeNeeded());
                else
                    residueChain = new NucleicAcidChain(moleculeNeeded());
            }
            object->SetParent(residueChain);
            // molecule is set here, because moleculeNeeded ran when the chain was first made.
            molecule->Select(true);
        } else if (object->IsA(Atom::classType) || object->IsA(Bond::classType) || object->IsA(SubUnit::classType) ||
                   object->IsA(Chain::classType)) {
            object->SetParent(moleculeNeeded());
            molecule->Select(true);
        } else if (queryFeature != 0 && object->IsA(queryFeature)) {
            if (query == nullptr) {
                // If no Query object can be created, features go straight under the root and
                // nothing new is selected for them.
                query = dynamic_cast<Object*>(RuntimeMap::CreateObject("Query"));
                if (query != nullptr)
                    query->SetParent(root);
            }
            object->SetParent(query != nullptr ? query : root);
            if (query != nullptr)
                query->Select(true);
        } else {
            object->SetParent(root);
        }
        // A parent that refuses the object leaves it behind: it goes with the
        // pasted document rather than stopping the paste.
        if (object->GetParent() == from)
            delete object;
    }

    if (residueChain != nullptr && residueChain->IsA(AminoAcidChain::classType))
        SecondaryPredict assign(static_cast<AminoAcidChain*>(residueChain));
    if (wasEmpty) {
        DataModelOptions options;
        pasted.GetOptions(options);
        doc->SetOptions(options);
    }
    return true;
}
