#pragma once
// Protein Data Bank coordinate files (extensions pdb and ent), read and written.
//
// Reading builds one molecule per MODEL with its chains, residues, atoms and
// bonds, the crystal cell of a CRYST1 record, the secondary structure of the
// HELIX, SHEET and TURN records, the residue-class groups and, when switched
// on, alternate-location conformations, SEQRES gap filling and the groups of
// the SITE, SSBOND, CISPEP, SLTBRG and HYDBND records. The file is read into a
// scratch tree and moved under the parent only when the whole of it was read,
// so a failure leaves the parent as it was and the passes after reading see
// this import's objects only.
//
// Each atom keeps its serial as its ID and its occupancy and temperature
// factor as the properties "Occupancy" and "B-factor", stored only where they
// differ from 1 and 0; a water keeps its chain identifier as the property
// "Chain ID" of its residue, since all waters of a model share one chain.

#include "import/formats/Importer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

class AminoAcid;
class Atom3d;
class Cell3d;
class Chain;
class Element;
class Molecule;
class NamedCollection;
class Object;
class Residue;

class ImportPDB : public Importer {
public:
    ImportPDB() = default;
    // The nine flags; the lists start empty.
    ImportPDB(const ImportPDB& other);
    ImportPDB& operator=(const ImportPDB&) = delete;
    ~ImportPDB() override;

    Importer* Copy() const override;
    // "pdb" and "ent".
    bool IsFileType(const std::string& type) const override;
    std::string GetFileType() const override;
    std::string GetFilterString() const override;
    void AppendFileTypeFilter(std::vector<std::string>& types) const override;
    // Whether one of the first 25 lines begins with HEADER, REMARK, ATOM,
    // HETATM, CRYST1 or SOURCE.
    bool Test(CArchive& ar) override;
    // Reads the whole file below parent. Fails, parent untouched, on a file
    // without atom records, an atom line whose coordinates do not read (the
    // message names the line), a damaged text or a failure of the archive.
    bool Import(CArchive& ar, Object* parent) override;
    // Writes the molecules below root as ATOM records, a MODEL block each when
    // there are several, with a CRYST1 record for the first cell below root.
    // Fails, writing nothing, on a number no field can hold.
    bool Export(CArchive& ar, Object* root) override;
    bool IsExporter() const override { return true; }

    bool GetParseRemarks() const { return m_parseRemarks; }
    void SetParseRemarks(bool on) { m_parseRemarks = on; }
    bool GetReadSeqresRecords() const { return m_readSeqresRecords; }
    void SetReadSeqresRecords(bool on) { m_readSeqresRecords = on; }
    bool GetReadAltLocations() const { return m_readAltLocations; }
    void SetReadAltLocations(bool on) { m_readAltLocations = on; }
    bool GetCollectSITEs() const { return m_collectSITEs; }
    void SetCollectSITEs(bool on) { m_collectSITEs = on; }
    bool GetCollectHETATMs() const { return m_collectHETATMs; }
    void SetCollectHETATMs(bool on) { m_collectHETATMs = on; }
    bool GetCollectSSBONDs() const { return m_collectSSBONDs; }
    void SetCollectSSBONDs(bool on) { m_collectSSBONDs = on; }
    bool GetCollectCISPEPs() const { return m_collectCISPEPs; }
    void SetCollectCISPEPs(bool on) { m_collectCISPEPs = on; }
    bool GetCollectSLTBRGs() const { return m_collectSLTBRGs; }
    void SetCollectSLTBRGs(bool on) { m_collectSLTBRGs = on; }
    bool GetCollectHYDBNDs() const { return m_collectHYDBNDs; }
    void SetCollectHYDBNDs(bool on) { m_collectHYDBNDs = on; }

    // The header lines kept while reading with ParseRemarks on, appended to
    // remarks; SetRemarks appends to the kept ones (a write puts them first).
    void GetRemarks(std::vector<std::string>& remarks) const;
    void SetRemarks(const std::vector<std::string>& remarks);

protected:
    // A residue's key: its name and the number text with its insertion code,
    // as ALA52A, with the label of its chain ("" for a blank identifier).
    using ResidueKey = std::pair<std::string, std::string>;
    // One residue (or atom) named by a record: the residue name, its key,
    // the atom name of the atom records and the site of SITE records.
    struct ResidueEntry {
        std::string name;
        ResidueKey key;
        std::string atomName;
        std::string site;
    };
    struct ReadState;
    using AminoAcidEntry = std::pair<ResidueKey, AminoAcid*>;

    void EmptyRemarksArray() { m_remarks.clear(); }

    // The residue of that name under parent, labelled and numbered.
    Residue* CreateResidue(Object* parent, const std::string& name, const std::string& label, int number);
    // The element of an atom line: columns 77-78 when they name one; else a
    // four-character name that begins with H in column 13 is a hydrogen; else
    // the letter of column 14 when column 13 holds none; else the two letters
    // of columns 13-14 in a HETATM record or written as Na, or the letter of
    // column 13 (the unknown element when none matches).
    const Element* ExtractElement(std::string_view line) const;
    // The atom name of columns 13-16: from column 13 when it holds a letter,
    // else from column 14, a digit of column 13 moved to the end (1HG1 gives HG11).
    std::string ExtractAtomName(std::string_view line) const;
    // The cell of a CRYST1 line under parent; null for none, a placeholder
    // cell of 1 1 1 90 90 90, or a geometry the cell refuses.
    Cell3d* ParseCrystRecord(std::string_view line, Object* parent);

    void ParseSeqresRecord(std::string_view line);
    void ParseSiteRecord(std::string_view line);
    void ParseSSBondRecord(std::string_view line);
    void ParseCISPEPRecord(std::string_view line);
    void ParseSLTBRGRecord(std::string_view line);
    void ParseHYDBNDRecord(std::string_view line);

    // The passes after reading work on the molecules that are children of
    // parent (the scratch tree's, before they go under a cell).
    //
    // The kept HELIX, SHEET and TURN lines, in file order, over the amino
    // acids of those molecules; true when any line was one.
    bool ProcessSecondary(Object* parent);
    // Each marks the residues from the start to the end of the record, both
    // in one chain, as helix, sheet or turn; false when it found none.
    bool AssignHelix(Object* parent, std::string_view line);
    bool AssignSheet(Object* parent, std::string_view line);
    bool AssignTurn(Object* parent, std::string_view line);

    // Residues that SEQRES lists but the coordinates miss, added empty in
    // their places in the chains of the first molecule.
    void ProcessSeqRes(Object* parent);
    // Chains retyped by the residues they hold (keeping their labels), and
    // empty groups deleted.
    void ProcessChains(Object* parent);
    void ProcessActiveSite(Object* parent);
    void ProcessSSBonds(Object* parent);
    void ProcessCisPeptides(Object* parent);
    void ProcessSaltBridges(Object* parent);
    void ProcessHydbnds(Object* parent);
    // Moves the children of from into to, in order.
    void ReparentTheChildren(Chain* from, Chain* to);
    // Forgets everything a read collected.
    void Cleanup();

private:
    // The records of the file into the state's tree; false, with the message
    // set, when a line cannot be read.
    bool ReadRecords(CArchive& ar, ReadState& state);
    bool ReadAtomRecord(std::string_view line, ReadState& state);
    void ReadConectRecord(std::string_view line);
    void ReadModelRecord(std::string_view line, ReadState& state);
    // The current residue's alternate positions as its conformations, one
    // per letter, labelled "Conformation B" and so on.
    void FinishResidue(ReadState& state);
    // The current molecule's non-empty groups attached to it.
    void FinishMolecule(ReadState& state);
    // Bonds, groups, cell and the passes after the last record.
    void FinishImport(ReadState& state);
    // The entries of a record-group line: at each start, blank-separated
    // words (the atom name, when withAtom) the residue name, the chain when
    // its column holds one, and the number; up to the first that does not read.
    void ParseResidueEntries(std::string_view line, size_t start, size_t step, const std::vector<size_t>& chainColumns,
                             bool withAtom, std::vector<ResidueEntry>& entries);
    // The residue of an entry in the molecules of parent, or null.
    Residue* FindResidue(Object* parent, const ResidueEntry& entry) const;
    // The amino acids of the molecules of parent that the HELIX, SHEET and
    // TURN lines name, by chain label and residue label.
    void IndexAminoAcids(Object* parent);
    // The indexed amino acids of that key, in tree order (a copy per model).
    using AminoAcidRange =
        std::pair<std::vector<AminoAcidEntry>::const_iterator, std::vector<AminoAcidEntry>::const_iterator>;
    AminoAcidRange AminoAcidsOf(const ResidueKey& key) const;
    // The structure on each model's copy of the range from start to end, both
    // ends in one chain; false when there is none.
    bool AssignRange(const ResidueKey& start, const ResidueKey& end, int structure);
    // The group below the first molecule of parent, filled with the residues
    // of entries, or their atoms where the entries name atoms.
    void MakeGroup(Object* parent, const std::string& name, const std::vector<ResidueEntry>& entries);

    // The whole file Export writes; throws when a field cannot be written.
    std::string ExportText(Object* root);

    // The serial map: each atom under its serial, the last one read where a
    // serial repeats. Files give serials in ascending order, so the map is a
    // list appended in file order, searched by halves, with no allocation per
    // atom; a serial out of order leaves it to be sorted at the next lookup.
    void MapSerial(int serial, Atom3d* atom);
    Atom3d* FindSerial(int serial);
    // Empties the map and frees its storage.
    void ForgetSerials();
    std::vector<std::pair<int, Atom3d*>> m_serialMap;
    bool m_serialMapSorted = true;
    // The element columns 77-78 name, looked up once for each spelling a read
    // meets (a file uses a handful): the first few remembered, the rest of a
    // file of odd spellings looked up each time.
    const Element* SymbolElement(std::string_view line) const;
    static constexpr size_t symbolsRemembered = 16;
    mutable std::vector<std::pair<std::pair<char, char>, const Element*>> m_symbolElements;
    std::vector<std::string> m_secondaryLines;
    std::vector<ResidueEntry> m_siteEntries;
    std::vector<ResidueEntry> m_ssbondEntries;
    std::vector<ResidueEntry> m_cispepEntries;
    std::vector<ResidueEntry> m_seqresEntries;
    std::vector<ResidueEntry> m_saltBridgeEntries;
    std::vector<ResidueEntry> m_hydrogenBondEntries;
    // Sorted by key, stably: the copies of one key in tree order.
    std::vector<AminoAcidEntry> m_aminoAcids;
    std::vector<std::string> m_remarks;

    bool m_parseRemarks = false;
    bool m_readSeqresRecords = false;
    bool m_readAltLocations = false;
    bool m_collectSITEs = false;
    bool m_collectHETATMs = false;
    bool m_collectSSBONDs = false;
    bool m_collectCISPEPs = false;
    bool m_collectSLTBRGs = false;
    bool m_collectHYDBNDs = false;
};

} // namespace Orlun_MolecularDataModel
