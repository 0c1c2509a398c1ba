/*
 * Applies a nucleic-acid chain display command and fills a dialog from the chains it would affect.
 * Create builds the command from a script line. Execute writes the defined style and either a
 * colour or a scheme to each applicable chain. SetInitialValues gathers the scheme list and the
 * style and scheme that the chains share. In Execute a defined colour takes precedence over a
 * defined scheme.
 */
#include "commands/CmdDisplayStyleNucleicAcidChain.h"

#include "commands/ScriptWords.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/ChildIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

namespace {

// The keywords of the script line, by style number.
const char* const nucleicStyleWords[] = {"Off", "Ladder", "Rings", "Arrows"};

} // namespace

CmdDisplayStyleNucleicAcidChain::CmdDisplayStyleNucleicAcidChain()
{
    StoreScheme("Residue");
}

CmdDisplayStyleNucleicAcidChain::~CmdDisplayStyleNucleicAcidChain() = default;

Command* CmdDisplayStyleNucleicAcidChain::Create(const char* args)
{
    auto* command = new CmdDisplayStyleNucleicAcidChain;
    // The colour is set first on every command built from a script line, whatever follows.
    command->SetColor(Color(0, 255, 0));
    std::string word;
    std::string rest;
    ParseStyle(args, word, rest);
    if (ScriptWords::IsKeyword(word, "ColorScheme")) {
        // The keyword "Base" becomes "Base Type"; any other text after ColorScheme is taken
        // unchanged as the scheme name. No style is parsed from such a line.
        command->SetScheme(ScriptWords::IsKeyword(rest, "Base") ? std::string("Base Type") : rest);
        return command;
    }
    if (const long style = FindStyleWord(word, nucleicStyleWords); style >= 0)
        command->SetStyle(style);
    return command;
}

Command* CmdDisplayStyleNucleicAcidChain::Copy() const
{
    return new CmdDisplayStyleNucleicAcidChain(*this);
}

bool CmdDisplayStyleNucleicAcidChain::Execute(ChemDoc* doc)
{
    if (doc == nullptr)
        return true;
    OrdCollection chains;
    // With no applicable chain there is nothing to change, and the command still reports success.
    if (doc->GetTreeRoot()->GetApplicableObjects(chains, NucleicAcidChain::classType) == 0)
        return true;
    // The command's values are read once before the loop, since they are the same for every chain.
    const bool styleDefined = IsStyleDefined();
    const int style = static_cast<int>(GetStyle());
    const bool colorDefined = IsColorDefined();
    const Color color = GetColor();
    const bool schemeDefined = IsSchemeDefined();
    const std::string scheme = GetScheme();
    const int count = chains.GetSize();
    for (int i = 0; i < count; ++i) {
        Object* chain = chains[i];
        if (styleDefined)
            chain->SetDisplayStyle(style);
        // An explicit colour goes to the chain and to each nucleotide child. The chain's scheme is
        // then cleared with an empty name, so the colour is what is shown.
        if (colorDefined) {
            chain->SetColor(color);
            ChildIterator nucleotides(chain, NucleicAcid::classType, false);
            while (Object* nucleotide = nucleotides.GetNext())
                nucleotide->SetColor(color);
            chain->SetColorScheme("");
        } else if (schemeDefined) {
            chain->SetColorScheme(scheme);
        }
    }
    return true;
}

bool CmdDisplayStyleNucleicAcidChain::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr &&
           doc->GetTreeRoot()->CheckForObjects(FilterType(NucleicAcidChain::classType, Filter::include));
}

void CmdDisplayStyleNucleicAcidChain::SetInitialValues(const TreeRoot* root)
{
    if (root == nullptr)
        return;
    // The scheme list is built before the applicable check, so it is filled even when no chain
    // applies.
    MakeSchemeList(root, NucleicAcidChain::classType, NucleicAcid::classType);
    OrdCollection chains;
    // The applicable-object query only reads the tree.
    if (const_cast<TreeRoot*>(root)->GetApplicableObjects(chains, NucleicAcidChain::classType) == 0) {
        // With no chain the style is set to 0 and then undefined, so a dialog has 0 to show but
        // Execute would not apply it. The colour becomes white and the scheme Residue.
        CmdDisplayStyle::SetStyle(0);
        UndefineStyle();
        SetColor(Color(255, 255, 255));
        StoreScheme("Residue");
        return;
    }
    const Object* first = chains[0];
    const int style = first->GetDisplayStyle();
    const std::string scheme = first->GetColorScheme();
    bool sameStyle = true;
    // An empty scheme on the first chain counts as no shared scheme.
    bool sameScheme = !scheme.empty();
    const int count = chains.GetSize();
    for (int i = 1; i < count && (sameStyle || sameScheme); ++i) {
        sameStyle = sameStyle && chains[i]->GetDisplayStyle() == style;
        sameScheme = sameScheme && chains[i]->GetColorScheme() == scheme;
    }
    // The first chain's style is always stored and is undefined when any chain differs, so a
    // dialog still has a value to show.
    SetStyle(style);
    if (!sameStyle)
        UndefineStyle();
    if (sameScheme) {
        // The first chain's colour is kept, undefined, beside the scheme.
        SetColor(first->GetColor());
        SetScheme(scheme);
    } else {
        // Without a shared scheme, the first chain's colour is taken and Residue is stored as the
        // scheme.
        SetColor(first->GetColor());
        StoreScheme("Residue");
    }
}
