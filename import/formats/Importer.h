#pragma once
// The base of every file-format handler: it names its file type and
// extensions, tests a file's content, reads a file into a part of a document
// tree and writes a part of a tree. A handler that fails records a message for
// the user and answers false; the registry (MoleculeIO) passes the message on.
//
// The statics read and write the one library-wide ImportOptions record, which
// every handler and every document share: a change applies to the next import.
//
// The protected helpers are what the text readers share: fixed-width fields
// (StrTokCopy, ColumnText), words (ScanWord, in place of sscanf's "%s" and
// never longer than the reader's field) and the molecule's name.

#include "import/formats/ImportOptions.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Atom;
class Cell3d;
class ChemDoc;
class Molecule;
class NamedCollection;
class Object;
class Residue;

// The atom count below which the Cambridge reader builds the crystal cell.
inline constexpr int ioCellAutobondLimit = 100;

class Importer {
public:
    Importer() = default;
    // Copies the message.
    Importer(const Importer& other) = default;
    Importer& operator=(const Importer& other) = default;
    virtual ~Importer() = default;

    // A new copy of this handler, owned by the caller.
    virtual Importer* Copy() const = 0;
    // Whether the handler reads or writes that type word or extension. Compared
    // exactly: the registry lower-cases extensions before it asks.
    virtual bool IsFileType(const std::string& type) const = 0;
    // The handler's own type word, in lower case ("pdb").
    virtual std::string GetFileType() const = 0;
    // The file-dialog filter: a description with the patterns in parentheses,
    // "|", the patterns joined by ";" and "|".
    virtual std::string GetFilterString() const = 0;
    // Appends the extensions the file dialogs list: GetFileType() here.
    virtual void AppendFileTypeFilter(std::vector<std::string>& types) const;
    // Whether the data of a loading archive, at its start, are of this format.
    virtual bool Test(CArchive& ar) = 0;
    // Reads the archive into the tree below parent. The base fails with
    // "Unimplemented importer".
    virtual bool Import(CArchive& ar, Object* parent);
    // Import below the document's tree root.
    virtual bool ImportChemDoc(CArchive& ar, ChemDoc& doc);
    // Writes the tree below root. The base fails with "Unimplemented exporter".
    virtual bool Export(CArchive& ar, Object* root);
    // Export of the document's tree root.
    virtual bool ExportChemDoc(CArchive& ar, ChemDoc& doc);
    virtual bool IsBinary() const { return false; }
    virtual bool IsFileGraphicFormat() const { return false; }
    virtual bool IsExporter() const { return false; }
    // After a read, the common pass over the molecules built below parent, in
    // depth-first order: each is found flat or not before anything is added
    // (IsReadFlat), its conformations are hidden, hydrogens are added when
    // the option says so, and then its chemistry follows. Last, each Cell3d
    // child of parent is shown (display style 1) or not (0) by the
    // DisplayUnitCell option; deeper cells keep their style. Then every node
    // below parent frees its arrays' extra room (TreeNode::FreeExtra).
    virtual void PostProcess(Object* parent);

    // The message of the last failure; the base never clears it.
    std::string GetErrorMessage() const { return m_errorMessage; }
    // The note of a read whose flat molecule was too crowded to turn 3-D.
    static constexpr const char* leftFlatMessage =
        "A flat molecule has too many bonds per atom to be turned 3-D: it is left flat.";

    // The library-wide import options, field by field and whole.
    static bool GetAddHydrogens();
    static void SetAddHydrogens(bool on);
    static bool GetConvert2DMoleculesTo3D();
    static void SetConvert2DMoleculesTo3D(bool on);
    static bool GetCreateAnimation();
    static void SetCreateAnimation(bool on);
    static bool GetDisplayUnitCell();
    static void SetDisplayUnitCell(bool on);
    static bool GetPerceiveAromaticity();
    static void SetPerceiveAromaticity(bool on);
    static bool GetReadSecondaryStructure();
    static void SetReadSecondaryStructure(bool on);
    static bool GetUseAtomChargesFromFile();
    static void SetUseAtomChargesFromFile(bool on);
    static int GetAtomDisplayStyle();
    static void SetAtomDisplayStyle(int style);
    static int GetProteinDisplayStyle();
    static void SetProteinDisplayStyle(int style);
    static int GetDnaRnaDisplayStyle();
    static void SetDnaRnaDisplayStyle(int style);
    static void GetOptions(ImportOptions& options);
    static void SetOptions(const ImportOptions& options);

protected:
    // The registry clears a handler's message before each import, so that
    // what a successful import leaves there is that import's note.
    friend class MoleculeIO;

    void SetErrorMessage(const std::string& message) { m_errorMessage = message; }
    // Whether a molecule just read is a flat drawing, to be turned 3-D: every
    // atom at z = 0 and no "3DMol" mark. A reader whose file states its
    // dimension knows more.
    virtual bool IsReadFlat(const Molecule& molecule) const;
    // A note of a read that succeeded, on a line of its own after the reader's
    // own notes; a note already there is not repeated. Post-processing notes
    // this way, so a reader sets its own notes before it post-processes.
    void AppendNote(const std::string& note);

    // Cuts a fixed-width field out of a line: copies at most n-1 characters of
    // src into dst (which holds n bytes), terminates the text and removes the
    // blanks at the end of what was copied.
    static void StrTokCopy(char* dst, const char* src, int n);
    // The same field of a line that may end before it: the width characters
    // from index start, cut at the end of the line, without trailing blanks.
    // A field past the end of a short line is empty, never a leftover of an
    // earlier, longer line.
    // Inline: a PDB atom record cuts about a dozen fields.
    static std::string_view ColumnText(std::string_view line, size_t start, size_t width)
    {
        if (start >= line.size())
            return {};
        std::string_view field = line.substr(start, width);
        while (!field.empty() && field.back() == ' ')
            field.remove_suffix(1);
        return field;
    }
    // What sscanf's "%s" reads, bounded: skips white space at the front of
    // text, takes the next word and answers at most maxLength characters of
    // it; text is left after the whole word, so that a word cut to its field
    // does not spill into the next one. Empty when no word is left.
    static std::string_view ScanWord(std::string_view& text, size_t maxLength);
    // The next word of text as a number written whole ("1.2.3" and "12abc"
    // are refused): false, value untouched, when there is no word or it is no
    // such number. Reals must be finite, integers fit an int.
    static bool ScanReal(std::string_view& text, double& value);
    static bool ScanInteger(std::string_view& text, int& value);
    // The name of the archive's file without its directory and its last
    // extension, upper-cased (1crn.pdb gives 1CRN); empty without a file name.
    static std::string MolNameFromArchive(CArchive& ar);

    // A reader's crystal cell under parent, made from the angles, the lengths
    // and the space-group symbol (no qualifier, choice 0). A cell whose
    // geometry is refused stays outside the tree: it is deleted and the answer
    // is null, and the reader keeps its molecules under parent, since
    // molecules moved under that cell would leave the document with it.
    static Cell3d* MakeCell(Object* parent, double* angles, double* lengths, const char* symbol);

    // For the writers that save what lies in molecules (and, for some, in
    // queries): an atom under root outside every object of the container
    // classes would be dropped without a word, so the write is refused. True,
    // with the message set, when there is such an atom.
    bool RefuseAtomsOutside(const Object* root, std::initializer_list<unsigned> containers);

    // The residue-class groups of the macromolecule readers: each adds the
    // atom or residue to the group when it belongs there. Backbone atoms are
    // the "C", "N", "CA" and "O" of an amino acid, side-chain atoms its others;
    // a residue is hydrophobic from 0.7 up, hydrophilic below -2.4, acidic with
    // a pKa below 7 and basic above it (a pKa of 0 means none). A null residue
    // joins no group.
    void AddToBackboneSet(const Atom* atom, NamedCollection* set);
    void AddToSidechainSet(const Atom* atom, NamedCollection* set);
    void AddToHydrophobicSet(const Residue* residue, NamedCollection* set);
    void AddToHydrophilicSet(const Residue* residue, NamedCollection* set);
    void AddToAcidicSet(const Residue* residue, NamedCollection* set);
    void AddToBasicSet(const Residue* residue, NamedCollection* set);
    // The label rule of the two atom groups, for a reader that knows the
    // atom's residue is an amino acid and has its name at hand.
    static bool IsBackboneLabel(std::string_view label);

private:
    // The molecule's rings and aromaticity, its charges (or the mark that the
    // file's are kept) and, when it was found flat and the option asks for
    // it, its clean-up to 3-D (left out, with a note, for a molecule too
    // crowded to clean in reasonable time). Virtual so that a test can see which molecules
    // were found flat.
    virtual void ProcessChemistry(Molecule& molecule, bool flat);

    std::string m_errorMessage;
};

} // namespace Orlun_MolecularDataModel
