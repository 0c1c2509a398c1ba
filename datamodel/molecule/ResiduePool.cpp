/*
 * Builds the single residue pool from a constant table of templates and serves lookups and residue
 * creation from it. A namespace-scope initializer creates the pool while the library loads, and an
 * ExitFunction deletes it at unload. The constructor turns each table row into a heap template
 * that the map owns. Lookups by name try the exact PDB name, then a deoxynucleotide alias, then
 * fall back to "UNK". Lookups by type or by one-letter code walk the whole map and keep the first
 * match in its iteration order. The chain and residue factories pick their class by the polymer
 * kind of the name.
 */
#include "datamodel/molecule/ResiduePool.h"

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ResidueBondMethods.h"
#include "datamodel/molecule/ResidueData.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// One template per row, with fields in the order of the ResidueData setters; the colour has no
// alpha, so SetColor gets a three-component Color.
struct TemplateRow {
    ResidueStuff::ResidueType type;
    LSType lsType;
    const char* pdbName;
    const char* symbol;
    const char* abbreviation;
    const char* name;
    float hydrophobicity;
    float pKa;
    BondMethod bondMethod;
    uint8_t red, green, blue;
};

using RT = ResidueStuff::ResidueType;

// In the order the pool receives them; the map's iteration order, and so the
// outcome of the lookups by type, depends on it. Row 0 is the fallback.
constexpr TemplateRow kTemplateRows[] = {
    {RT::Unknown, LSOther, "UNK", "?", "Unk", "Unknown", 0.0f, 0.0f, BondNull, 125, 125, 125},
    {RT::Alanine, LSAminoAcid, "ALA", "A", "Ala", "Alanine", 1.8f, 0.0f, BondAla, 200, 200, 200},
    {RT::Arginine, LSAminoAcid, "ARG", "R", "Arg", "Arginine", -4.5f, 12.5f, BondArg, 20, 220, 255},
    {RT::Asparagine, LSAminoAcid, "ASN", "N", "Asn", "Asparagine", -3.5f, 0.0f, BondAsn, 0, 180, 180},
    {RT::AsparticAcid, LSAminoAcid, "ASP", "D", "Asp", "AsparticAcid", -3.5f, 3.9f, BondAsp, 155, 10, 10},
    {RT::Cysteine, LSAminoAcid, "CYS", "C", "Cys", "Cysteine", 2.5f, 0.0f, BondCys, 255, 200, 50},
    {RT::Glutamine, LSAminoAcid, "GLN", "Q", "Gln", "Glutamine", -3.5f, 0.0f, BondGln, 0, 255, 255},
    {RT::GlutamicAcid, LSAminoAcid, "GLU", "E", "Glu", "GlutamicAcid", -3.5f, 4.3f, BondGlu, 255, 60, 60},
    {RT::Glycine, LSAminoAcid, "GLY", "G", "Gly", "Glycine", -0.4f, 0.0f, BondGly, 235, 235, 235},
    {RT::Histidine, LSAminoAcid, "HIS", "H", "His", "Histidine", -3.2f, 6.0f, BondHis, 170, 170, 255},
    {RT::Isoleucine, LSAminoAcid, "ILE", "I", "Ile", "Isoleucine", 4.5f, 0.0f, BondIle, 170, 230, 170},
    {RT::Leucine, LSAminoAcid, "LEU", "L", "Leu", "Leucine", 3.8f, 0.0f, BondLeu, 50, 130, 50},
    {RT::Lysine, LSAminoAcid, "LYS", "K", "Lys", "Lysine", -3.9f, 10.5f, BondLys, 20, 60, 195},
    {RT::Methionine, LSAminoAcid, "MET", "M", "Met", "Methionine", 1.9f, 0.0f, BondMet, 200, 180, 50},
    {RT::Phenylalanine, LSAminoAcid, "PHE", "F", "Phe", "Phenylalanine", 2.8f, 0.0f, BondPhe, 190, 75, 190},
    {RT::Proline, LSAminoAcid, "PRO", "P", "Pro", "Proline", -1.6f, 0.0f, BondPro, 220, 150, 130},
    {RT::Serine, LSAminoAcid, "SER", "S", "Ser", "Serine", -0.8f, 0.0f, BondSer, 250, 150, 0},
    {RT::Threonine, LSAminoAcid, "THR", "T", "Thr", "Threonine", -0.7f, 0.0f, BondThr, 250, 100, 0},
    {RT::Tryptophan, LSAminoAcid, "TRP", "W", "Trp", "Tryptophan", -0.9f, 0.0f, BondTrp, 180, 90, 180},
    {RT::Tyrosine, LSAminoAcid, "TYR", "Y", "Tyr", "Tyrosine", -1.3f, 10.1f, BondTyr, 110, 10, 110},
    {RT::Valine, LSAminoAcid, "VAL", "V", "Val", "Valine", 4.2f, 0.0f, BondVal, 115, 175, 115},
    {RT::Acetyl, LSAminoAcid, "ACE", "X", "Ace", "Acetyl", 0.0f, 0.0f, BondAce, 255, 255, 255},
    {RT::AminobutyricAcid, LSAminoAcid, "AIB", "X", "Aib", "AminobutyricAcid", 0.0f, 0.0f, BondAib, 255, 255, 255},
    {RT::PyroGlutamate, LSAminoAcid, "PCA", "X", "Pca", "PyroGlutamate", 0.0f, 0.0f, BondPca, 240, 125, 125},
    {RT::Adenosine, LSNucleicAcid, "ADE", "A", "Ade", "Adenosine", 0.0f, 0.0f, BondAde, 255, 0, 0},
    {RT::Guanosine, LSNucleicAcid, "GUA", "G", "Gua", "Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::Thymidine, LSNucleicAcid, "THY", "T", "Thy", "Thymidine", 0.0f, 0.0f, BondThy, 0, 255, 255},
    {RT::Cytosine, LSNucleicAcid, "CYT", "C", "Cyt", "Cytosine", 0.0f, 0.0f, BondCyt, 255, 0, 255},
    {RT::Uridine, LSNucleicAcid, "URD", "U", "Urd", "Uridine", 0.0f, 0.0f, BondUrd, 146, 0, 146},
    {RT::Adenosine, LSNucleicAcid, "A", "A", "Ade", "Adenosine", 0.0f, 0.0f, BondAde, 255, 0, 0},
    {RT::Guanosine, LSNucleicAcid, "G", "G", "Gua", "Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::Thymidine, LSNucleicAcid, "T", "T", "Thy", "Thymidine", 0.0f, 0.0f, BondThy, 0, 255, 255},
    {RT::Cytosine, LSNucleicAcid, "C", "C", "Cyt", "Cytosine", 0.0f, 0.0f, BondCyt, 255, 0, 255},
    {RT::Uridine, LSNucleicAcid, "U", "U", "Urd", "Uridine", 0.0f, 0.0f, BondUrd, 146, 0, 146},
    {RT::Adenosine, LSNucleicAcid, "A5'", "A", "Ade", "Adenosine", 0.0f, 0.0f, BondAde, 255, 0, 0},
    {RT::Guanosine, LSNucleicAcid, "G5'", "G", "Gua", "Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::Thymidine, LSNucleicAcid, "T5'", "T", "Thy", "Thymidine", 0.0f, 0.0f, BondThy, 0, 255, 255},
    {RT::Cytosine, LSNucleicAcid, "C5'", "C", "Cyt", "Cytosine", 0.0f, 0.0f, BondCyt, 255, 0, 255},
    {RT::Uridine, LSNucleicAcid, "U5'", "U", "Urd", "Uridine", 0.0f, 0.0f, BondUrd, 146, 0, 146},
    {RT::Adenosine, LSNucleicAcid, "A3'", "A", "Ade", "Adenosine", 0.0f, 0.0f, BondAde, 255, 0, 0},
    {RT::Guanosine, LSNucleicAcid, "G3'", "G", "Gua", "Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::Thymidine, LSNucleicAcid, "T3'", "T", "Thy", "Thymidine", 0.0f, 0.0f, BondThy, 0, 255, 255},
    {RT::Cytosine, LSNucleicAcid, "C3'", "C", "Cyt", "Cytosine", 0.0f, 0.0f, BondCyt, 255, 0, 255},
    {RT::Uridine, LSNucleicAcid, "U3'", "U", "Urd", "Uridine", 0.0f, 0.0f, BondUrd, 146, 0, 146},
    {RT::MethylCytosine5, LSNucleicAcid, "5MC", "C", "5MC", "5-methyl Cytosine", 0.0f, 0.0f, BondCyt, 255, 0, 255},
    {RT::MethylGuanosine2, LSNucleicAcid, "2MG", "G", "2MG", "2-methyl Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::MethylGuanosine1, LSNucleicAcid, "1MG", "G", "1MG", "1-methyl Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::DihydroUridine, LSNucleicAcid, "H2U", "U", "H2U", "Dihydro Uridine", 0.0f, 0.0f, BondH2U, 146, 0, 146},
    {RT::DimethylGuanosine, LSNucleicAcid, "M2G", "G", "M2G", "Dimethyl Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::MethylUridine5, LSNucleicAcid, "5MU", "U", "5MU", "5-methyl Uridine", 0.0f, 0.0f, BondUrd, 146, 0, 146},
    {RT::MethylAdenosine1, LSNucleicAcid, "1MA", "A", "1MA", "1-methyl Adenosine", 0.0f, 0.0f, BondAde, 255, 0, 0},
    {RT::OMethylCytosine, LSNucleicAcid, "OMC", "C", "OMC", "O-methyl Cytosine", 0.0f, 0.0f, BondCyt, 255, 0, 255},
    {RT::OMethylGuanosine, LSNucleicAcid, "OMG", "G", "OMG", "O-methyl Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
    {RT::OMethylUridine, LSNucleicAcid, "OMU", "U", "OMU", "O-methyl Uridine", 0.0f, 0.0f, BondUrd, 146, 0, 146},
    {RT::PseudoUridine, LSNucleicAcid, "PSU", "U", "PSU", "Pseudo Uridine", 0.0f, 0.0f, BondPSU, 146, 0, 146},
    {RT::MethylGuanosine7, LSNucleicAcid, "7MG", "G", "7MG", "7-methyl Guanosine", 0.0f, 0.0f, BondGua, 0, 255, 0},
};

constexpr int32_t kNumTemplates = static_cast<int32_t>(std::size(kTemplateRows));
// The header documents 56 templates; adding or removing a row must change this count too, or the
// build stops here.
static_assert(kNumTemplates == 56);

// Bucket count for the name map: 56 templates leave it under half full.
constexpr unsigned kMapHashSize = 127;

// Files written since the names were remediated call the deoxynucleotides DA,
// DC, DG, DT (and DU): they take the templates of the one-letter names.
constexpr std::pair<std::string_view, const char*> kDeoxyNames[] = {
    {"DA", "A"}, {"DC", "C"}, {"DG", "G"}, {"DT", "T"}, {"DU", "U"}};

} // namespace

// Stays null until GetResiduePool runs, and is null again after DeleteResiduePool.
ResiduePool* ResiduePool::m_pInstance = nullptr;

// The pool exists from the library's load to its unload: the exit function is
// built first, so that it runs after everything built later is gone.
ExitFunction ResiduePool::m_exitFunction(&ResiduePool::DeleteResiduePool);

namespace {
// Only its initializer matters: it creates the pool during this file's static initialization,
// after m_exitFunction above has been built.
const ResiduePool* const residuePoolAtLoad = ResiduePool::GetResiduePool();
} // namespace

ResiduePool* ResiduePool::GetResiduePool()
{
    // A call from another file's static initializer that runs before this one still gets a pool,
    // built at that moment.
    if (m_pInstance == nullptr)
        m_pInstance = new ResiduePool;
    return m_pInstance;
}

void ResiduePool::DeleteResiduePool()
{
    delete m_pInstance;
    // Reset so that a later GetResiduePool builds a new pool instead of returning freed memory.
    m_pInstance = nullptr;
}

ResiduePool::ResiduePool() : m_map(kMapHashSize)
{
    for (const TemplateRow& row : kTemplateRows) {
        ResidueData* data = new ResidueData;
        data->SetType(row.type);
        data->SetLSType(row.lsType);
        data->SetPDBName(row.pdbName);
        data->SetSymbol(row.symbol);
        data->SetName(row.name);
        data->SetAbbreviation(row.abbreviation);
        data->SetHydrophobicity(row.hydrophobicity);
        data->SetpKa(row.pKa);
        data->SetBondMethod(row.bondMethod);
        data->SetColor(Color(row.red, row.green, row.blue));
        // Every PDB name in the table is distinct, so each row adds one entry and the map ends up
        // holding all 56 templates.
        m_map.SetAt(row.pdbName, data);
    }
    // Taken from the table, not counted from the map; the two agree only while the PDB names stay
    // distinct.
    m_count = kNumTemplates;
}

ResiduePool::~ResiduePool()
{
    // Delete first, then clear: once the templates are freed the map holds only dangling pointers,
    // which RemoveAll then drops.
    m_map.ForEach([](const std::string&, ResidueData* data) { delete data; });
    m_map.RemoveAll();
}

ResidueData* ResiduePool::ReturnNullResData() const
{
    ResidueData* data = nullptr;
    // The constructor always puts row 0, "UNK", into the map, so this lookup finds it for the
    // pool's whole life.
    m_map.Lookup("UNK", data);
    return data;
}

// Search order: null goes straight to "UNK", then the exact name, then the deoxy aliases, then
// "UNK". For "DG" the exact lookup misses, the alias pair {"DG","G"} matches, and the "G"
// template, type Guanosine, comes back. "dg" matches neither and gives "UNK".
ResidueData* ResiduePool::GetResidueData(const char* name) const
{
    ResidueData* data = nullptr;
    if (name == nullptr)
        return ReturnNullResData();
    if (m_map.Lookup(name, data) && data != nullptr)
        return data;
    for (const auto& [deoxyName, templateName] : kDeoxyNames)
        if (deoxyName == name && m_map.Lookup(templateName, data) && data != nullptr)
            return data;
    return ReturnNullResData();
}

ResidueStuff::ResidueType ResiduePool::GetResidueType(const char* name) const
{
    // Dereferenced unchecked, because GetResidueData falls back to "UNK" rather than returning
    // null.
    return GetResidueData(name)->GetType();
}

LSType ResiduePool::GetLSType(const char* name) const
{
    // Null gives LSOther, the same kind the "UNK" template carries.
    if (name == nullptr)
        return LSOther;
    return GetResidueData(name)->GetLSType();
}

ResidueData* ResiduePool::GetResidueData(ResidueStuff::ResidueType type) const
{
    ResidueData* found = nullptr;
    // The walk visits every entry even after a match, and found keeps the first one. For Adenosine
    // four entries match ("ADE", "A", "A5'", "A3'"), and which one is returned depends on the
    // map's order, not the table's.
    m_map.ForEach([&](const std::string&, ResidueData* data) {
        if (found == nullptr && data->GetType() == type)
            found = data;
    });
    return found != nullptr ? found : ReturnNullResData();
}

template <typename Accept>
void ResiduePool::TypeByNameOrCode(Residue* residue, const char* name, LSType lsType, Accept accept) const
{
    // An empty name also has a length other than one, so it is typed by name.
    if (name == nullptr || std::strlen(name) != 1) {
        residue->SetType(name);
        return;
    }
    // The cast to unsigned char keeps toupper defined for characters above 127.
    const int code = std::toupper(static_cast<unsigned char>(name[0]));
    const ResidueData* found = nullptr;
    // Example: for "x" among the amino acids, "ACE", "AIB" and "PCA" all have symbol "X" and pass
    // an accept that takes everything. The type set is therefore Acetyl, AminobutyricAcid or
    // PyroGlutamate, whichever the map yields first. "UNK" never matches, because its kind is
    // LSOther.
    m_map.ForEach([&](const std::string&, const ResidueData* data) {
        if (found == nullptr && data->GetLSType() == lsType && data->GetSymbol().size() == 1 &&
            std::toupper(static_cast<unsigned char>(data->GetSymbol()[0])) == code && accept(*data))
            found = data;
    });
    // If no template has that code and kind, the residue is left Unknown.
    residue->SetType(found != nullptr ? found->GetType() : ResidueStuff::Unknown);
}

Chain* ResiduePool::CreateChain(Object* parent, const char* name) const
{
    // A name the table lacks, such as "HOH", takes the kind of "UNK", LSOther, and gives a plain
    // Chain. "DA" takes the kind of "A" and gives a NucleicAcidChain.
    switch (GetLSType(name)) {
    case LSAminoAcid:
        return new AminoAcidChain(parent);
    case LSNucleicAcid:
        return new NucleicAcidChain(parent);
    default:
        return new Chain(parent);
    }
}

Residue* ResiduePool::CreateResidue(Object* parent, const char* name) const
{
    Residue* residue = nullptr;
    const LSType lsType = GetLSType(name);
    // The parent is consulted only for LSOther names, and only when it is not null. A known
    // amino-acid name makes an AminoAcid even under a nucleic-acid chain.
    if (lsType == LSAminoAcid || (lsType == LSOther && parent != nullptr && parent->IsA(AminoAcidChain::classType)))
        residue = new AminoAcid(parent);
    else if (lsType == LSNucleicAcid ||
             (lsType == LSOther && parent != nullptr && parent->IsA(NucleicAcidChain::classType)))
        residue = new NucleicAcid(parent);
    else
        residue = new Residue(parent);
    residue->SetType(name);
    return residue;
}

AminoAcid* ResiduePool::CreateAminoAcid(AminoAcidChain* chain, const char* name) const
{
    auto* residue = new AminoAcid(chain);
    // Every amino-acid template with that symbol is acceptable.
    TypeByNameOrCode(residue, name, LSAminoAcid, [](const ResidueData&) { return true; });
    return residue;
}

NucleicAcid* ResiduePool::CreateNucleicAcid(NucleicAcidChain* chain, const char* name) const
{
    auto* residue = new NucleicAcid(chain);
    // The modified nucleotides share the symbols of their bases; a code means
    // the plain base.
    TypeByNameOrCode(residue, name, LSNucleicAcid, [](const ResidueData& candidate) {
        // Relies on ResidueStuff listing the five plain nucleotides consecutively from Adenosine
        // to Uridine. So "g" yields Guanosine, while "2MG", "1MG", "M2G", "OMG" and "7MG", which
        // share symbol "G", are refused.
        return candidate.GetType() >= ResidueStuff::Adenosine && candidate.GetType() <= ResidueStuff::Uridine;
    });
    return residue;
}

} // namespace Orlun_MolecularDataModel
