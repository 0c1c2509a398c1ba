/*
 * Reads CIF text token by token into a scratch tree, one data block at a time, and hands the
 * result to the caller's parent only when the whole file has been read. ReadBlocks drives the
 * tokenizer: a data header closes the previous block with FinishBlock and opens a new one, a tag
 * with a value goes to ReadItem for the cell and space group, and a loop goes to ReadLoop, which
 * feeds each atom-site row to ReadAtom. ReadState carries the open block, the atom count, the
 * cached elements and the notes between these calls. FinishBlock drops molecules without atoms and
 * puts the rest in the cell from MakeBlockCell, turning fractional positions Cartesian.
 */
#include "import/formats/ImportCIF.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/SymTableEntry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CStrException.h"
#include "import/formats/CifTokenizer.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using Token = CifTokenizer::Token;
using Kind = CifTokenizer::Kind;

// How far from its cell, in cells, a fractional position may lie.
constexpr double maxCellsAway = 1e6;

// Cells with an edge this short or shorter are placeholders, not crystals.
constexpr double shortestCellLength = 1.0;
// The highest space group number passed to MakeCell; numbers from 1 to this are looked up, and any
// other number falls to P1 with a note.
constexpr int lastGroupNumber = 230;

char Lower(char c)
{
    // Only ASCII capitals change, so the result does not depend on the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII letters only; digits, signs and charges are not letters here.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The tag tables are all in lower case, so tags are compared only after passing through this.
std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

// A CIF number: a standard uncertainty in parentheses behind it is no part
// of it ("1.418(4)" reads 1.418). False for anything else, or a number that
// is not finite.
bool ReadNumber(std::string_view text, double& value)
{
    const size_t open = text.find('(');
    if (open != std::string_view::npos) {
        // With an uncertainty, the text must end in ")" with at least one character inside:
        // "1.418()" fails because open + 2 equals its size.
        if (text.back() != ')' || open + 2 >= text.size())
            return false;
        for (size_t i = open + 1; i + 1 < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        // Only the part before "(" is parsed, so "1.418(4)" leaves "1.418".
        text = text.substr(0, open);
    }
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Trailing characters such as "2.0x" fail the read, and isfinite refuses the infinities and
    // NaNs that from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return false;
    // value is written only on success, so a failed read leaves the caller's value as it was.
    value = number;
    return true;
}

bool ReadInteger(std::string_view text, int& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // An empty text, a lone "+", an out-of-range number and trailing characters such as "12(3)"
    // all fail; unlike ReadNumber, no uncertainty is stripped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    value = number;
    return true;
}

// The parameters of the cell, in the order lengths a, b, c, angles alpha,
// beta, gamma.
const std::pair<const char*, int> cellTags[] = {
    {"_cell_length_a", 0},    {"_cell.length_a", 0},    {"_cell_length_b", 1},    {"_cell.length_b", 1},
    {"_cell_length_c", 2},    {"_cell.length_c", 2},    {"_cell_angle_alpha", 3}, {"_cell.angle_alpha", 3},
    {"_cell_angle_beta", 4},  {"_cell.angle_beta", 4},  {"_cell_angle_gamma", 5}, {"_cell.angle_gamma", 5},
};
const char* const symbolTags[] = {"_symmetry_space_group_name_h-m", "_symmetry.space_group_name_h-m",
                                  "_space_group_name_h-m_alt", "_space_group.name_h-m_alt"};
// Like the symbol, the number may come from any of these tags; the last one met in a block wins.
const char* const numberTags[] = {"_symmetry_int_tables_number", "_symmetry.int_tables_number",
                                  "_symmetry_long_tables_number", "_space_group_it_number",
                                  "_space_group.it_number"};

// What an atom-site row gives, and the tags that name each, the preferred
// first.
enum Role {
    // Each role indexes roleTags, AtomLoop::values and AtomLoop::nulls; roleCount sizes those
    // arrays.
    labelRole,
    typeRole,
    xRole,
    yRole,
    zRole,
    nameRole,
    chainRole,
    numberRole,
    insertionRole,
    modelRole,
    roleCount,
};
// Each coordinate list starts with the Cartesian mmCIF tag; ReadLoop tells Cartesian from
// fractional by whether the x column it found carries that first tag.
const std::vector<const char*> roleTags[roleCount] = {
    {"_atom_site.label_atom_id", "_atom_site.auth_atom_id", "_atom_site_label", "_atom_site.id"},
    {"_atom_site_type_symbol", "_atom_site.type_symbol"},
    {"_atom_site.cartn_x", "_atom_site_fract_x", "_atom_site.fract_x"},
    {"_atom_site.cartn_y", "_atom_site_fract_y", "_atom_site.fract_y"},
    {"_atom_site.cartn_z", "_atom_site_fract_z", "_atom_site.fract_z"},
    {"_atom_site.label_comp_id", "_atom_site.auth_comp_id"},
    {"_atom_site.label_asym_id", "_atom_site.auth_asym_id"},
    {"_atom_site.auth_seq_id", "_atom_site.label_seq_id"},
    {"_atom_site.pdbx_pdb_ins_code"},
    {"_atom_site.pdbx_pdb_model_num"},
};

// The column of the first tag of the list that the loop has; -1 for none.
int ColumnOf(const std::vector<std::string>& tags, const std::vector<const char*>& wanted)
{
    // The outer loop runs over the wanted tags, so preference beats column order: with
    // "_atom_site_label" in column 0 and "_atom_site.label_atom_id" in column 3, the answer is 3.
    for (const char* tag : wanted)
        for (size_t column = 0; column < tags.size(); ++column)
            if (tags[column] == tag)
                return static_cast<int>(column);
    return -1;
}

} // namespace

// What one read is in the middle of; every object it points to lies in the
// scratch tree.
struct ImportCIF::ReadState {
    // What belongs to one data block.
    struct Block {
        // True from a data header until FinishBlock; while it is false, ReadItem ignores items and
        // ReadLoop treats every loop as another table.
        bool open = false;
        std::string name;
        // One molecule, or one per model of an mmCIF block.
        std::vector<Molecule*> molecules;
        // The molecule that new atoms go to: always the last entry of molecules, replaced by
        // NewMolecule.
        Molecule* molecule = nullptr;
        // The atoms came with Cartesian coordinates (mmCIF).
        bool cartesian = false;
        // Indexed as in cellTags; given[i] says parameters[i] read as a number, and MakeBlockCell
        // needs all six.
        double parameters[6] = {};
        bool given[6] = {};
        std::string symbol;
        bool symbolGiven = false;
        // The range 1 to lastGroupNumber is checked only in MakeBlockCell.
        int groupNumber = 0;
        bool groupNumberGiven = false;
        // mmCIF: where the rows are, and the texts that started them.
        Chain* chain = nullptr;
        // The current chain and residue; null means the next row starts a new one.
        Residue* residue = nullptr;
        // Whether modelText holds a model yet. The first model row only records it, and only a
        // later change starts a new molecule.
        bool modelSeen = false;
        // The texts of the row that began the current model, chain and residue, compared with each
        // new row.
        std::string modelText;
        std::string chainText;
        std::string numberText;
        std::string insertionText;
        std::string nameText;
    };

    // The scratch tree: molecules and cells made during the read hang below it.
    TreeRoot* root = nullptr;
    Block block;
    // Set by any data header, even one whose block keeps nothing, so Import can tell "no block"
    // from "no atoms".
    bool blockSeen = false;
    // Set once any mmCIF residue is made; Import then asks the residue pool for residue bonds.
    bool residuesMade = false;
    int atomCount = 0;
    // Space-separated; Import makes them the message of a success.
    std::string notes;
    // The elements of the spellings met so far (a file uses a handful).
    std::vector<std::pair<std::pair<char, char>, const Element*>> elements;

    void Note(const std::string& note)
    {
        if (!notes.empty())
            notes += ' ';
        notes += note;
    }
    // Makes a new molecule under the scratch root the current one. Chain and residue are cleared
    // so that the next mmCIF row opens a new chain inside it.
    void NewMolecule()
    {
        block.molecule = new Molecule(root);
        block.molecule->SetProperty("3DMol", 1, 0);
        block.molecules.push_back(block.molecule);
        block.chain = nullptr;
        block.residue = nullptr;
    }
    // Whatever FindElement answers is cached under the character pair, so later atoms with the
    // same spelling skip the factory.
    const Element* ElementOf(char first, char second)
    {
        const std::pair<char, char> key(first, second);
        for (const auto& [spelling, element] : elements)
            if (spelling == key)
                return element;
        std::string symbol(1, first);
        if (second != '\0')
            symbol += second;
        // A '\0' first character is looked up as the empty string, not as a one-character string
        // holding '\0'.
        const Element* element = ElementFactory::GetElementFactory()->FindElement(first == '\0' ? "" : symbol);
        elements.emplace_back(key, element);
        return element;
    }
};

// The atom-site loop being read: the role of each column and the values of
// the row so far.
struct ImportCIF::AtomLoop {
    // The number of tags, which is the length of a row.
    size_t columns = 0;
    // -1 marks a column that no role uses; its values are consumed and dropped.
    std::vector<int> roleOfColumn;
    bool hasRole[roleCount] = {};
    // Overwritten row by row; a role without a column keeps its empty text.
    std::string values[roleCount];
    bool nulls[roleCount] = {};
    // The line of a row's first value, named in the messages about that row.
    int rowLine = 0;

    // The value of a role; empty when the loop has no such column.
    const std::string& Text(Role role) const
    {
        // Static so the returned reference stays valid after the call.
        static const std::string none;
        return hasRole[role] ? values[role] : none;
    }
    // A column that is present but holds a CIF null, as IsNull judges it, does not count as given.
    bool Given(Role role) const { return hasRole[role] && !nulls[role]; }
};

bool ImportCIF::Import(CArchive& ar, Object* parent)
{
    // Everything is read below scratch; every failure returns before MoveChildren, so parent gains
    // nothing.
    TreeRoot scratch;
    ReadState state;
    state.root = &scratch;
    try {
        ReadBlocks(ar, state);
        // The checks run in this order, so a file with blocks but no atoms gets the second
        // message.
        if (!state.blockSeen) {
            SetErrorMessage("The file holds no CIF data block.");
            return false;
        }
        if (state.atomCount == 0) {
            SetErrorMessage("The file holds no atom sites.");
            return false;
        }
        // Only mmCIF rows make residues, so small-molecule files skip residue bonds.
        if (state.residuesMade)
            ResiduePool::GetResiduePool()->ConstructResidueBonds(&scratch);
        // PostProcess sees only this file's objects, before they join parent.
        PostProcess(&scratch);
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        return false;
    } catch (const std::exception& e) {
        SetErrorMessage(e.what());
        return false;
    }
    // A success's message is its notes, never an earlier failure's.
    SetErrorMessage(state.notes);
    // Moves everything: cells with their molecules, and the bare molecules of blocks that got no
    // cell.
    scratch.MoveChildren(parent);
    return true;
}

void ImportCIF::ReadBlocks(CArchive& ar, ReadState& state)
{
    CTextArchiveParser parser(ar);
    CifTokenizer tokens(parser);
    // Each case fetches its own next token, so the token that ends one construct is dispatched
    // afresh.
    Token token = tokens.Next();
    while (token.kind != Kind::End) {
        switch (token.kind) {
        case Kind::Data:
            // A new data header closes the previous block first; FinishBlock does nothing before
            // the first header.
            FinishBlock(state);
            state.block.open = true;
            state.block.name = std::string(token.text);
            state.blockSeen = true;
            state.NewMolecule();
            token = tokens.Next();
            break;
        case Kind::Tag: {
            const std::string tag = LowerCase(token.text);
            // A tag followed by another tag or a loop leaves that token for the next turn instead
            // of dropping it.
            token = tokens.Next();
            if (token.kind == Kind::Value) {
                ReadItem(tag, token, state);
                token = tokens.Next();
            }
            break;
        }
        case Kind::Loop:
            // ReadLoop answers the first token after the loop's values, which the switch then
            // handles.
            token = ReadLoop(tokens, state);
            break;
        default:
            // A value without a tag, or a frame word: passed over.
            token = tokens.Next();
            break;
        }
    }
    // The last block has no header after it, so it is closed here.
    FinishBlock(state);
}

void ImportCIF::ReadItem(const std::string& tag, const Token& value, ReadState& state)
{
    ReadState::Block& block = state.block;
    // Items before any data header, and null values, change nothing.
    if (!block.open || CifTokenizer::IsNull(value))
        return;
    // Underscored and dotted forms share an index. A later item overwrites an earlier one, and a
    // later one that does not read clears given again.
    for (const auto& [cellTag, index] : cellTags)
        if (tag == cellTag) {
            // A value that does not read leaves the parameter missing.
            block.given[index] = ReadNumber(value.text, block.parameters[index]);
            return;
        }
    for (const char* symbolTag : symbolTags)
        if (tag == symbolTag) {
            // The symbol is kept as written; MakeBlockCell asks the symmetry table whether it
            // knows it.
            block.symbol = std::string(value.text);
            block.symbolGiven = true;
            return;
        }
    for (const char* numberTag : numberTags)
        if (tag == numberTag) {
            // A number that does not read as an int clears the flag.
            block.groupNumberGiven = ReadInteger(value.text, block.groupNumber);
            return;
        }
}

CifTokenizer::Token ImportCIF::ReadLoop(CifTokenizer& tokens, ReadState& state)
{
    std::vector<std::string> tags;
    Token token = tokens.Next();
    for (; token.kind == Kind::Tag; token = tokens.Next())
        tags.push_back(LowerCase(token.text));
    // A loop header with no tags consumes nothing more; any values after it are passed over by
    // ReadBlocks.
    if (tags.empty())
        return token;

    AtomLoop loop;
    loop.columns = tags.size();
    loop.roleOfColumn.assign(tags.size(), -1);
    for (int role = 0; role < roleCount; ++role) {
        const int column = ColumnOf(tags, roleTags[role]);
        // A column keeps the first role, in Role order, that claims it.
        if (column >= 0 && loop.roleOfColumn[column] < 0) {
            loop.roleOfColumn[column] = role;
            loop.hasRole[role] = true;
        }
    }
    // Any coordinate column marks the table as the atom-site loop.
    const bool atomSites = loop.hasRole[xRole] || loop.hasRole[yRole] || loop.hasRole[zRole];
    // In the other-table branch, column keeps counting past the tags, so only the first row
    // reaches ReadItem: with two tags and four values, values one and two are read and the rest
    // are skipped.
    if (!state.block.open || !atomSites) {
        // Another table; a table of one row may hold the cell or the group.
        for (size_t column = 0; token.kind == Kind::Value; token = tokens.Next(), ++column)
            if (column < tags.size())
                ReadItem(tags[column], token, state);
        return token;
    }
    // Once one coordinate column is there, all three are required.
    if (!loop.hasRole[xRole] || !loop.hasRole[yRole] || !loop.hasRole[zRole])
        throw CStrException("Line " + std::to_string(token.line) +
                            ": the atom-site loop does not give all three coordinates.");
    // ColumnOf picks the same column that was mapped above, so comparing its tag with the first x
    // tag tells Cartesian from fractional.
    const bool cartesian = tags[ColumnOf(tags, roleTags[xRole])] == roleTags[xRole][0];
    // Mixing is refused only once the current molecule already has atoms.
    if (cartesian != state.block.cartesian && state.block.molecule->HasDescendent(Atom3d::classType))
        throw CStrException("Line " + std::to_string(token.line) +
                            ": the block holds both fractional and Cartesian coordinates.");
    state.block.cartesian = cartesian;

    size_t column = 0;
    // column is the value's place within its row.
    for (; token.kind == Kind::Value; token = tokens.Next()) {
        if (column == 0)
            loop.rowLine = token.line;
        if (const int role = loop.roleOfColumn[column]; role >= 0) {
            loop.values[role].assign(token.text);
            loop.nulls[role] = CifTokenizer::IsNull(token);
        }
        // A full row goes to ReadAtom; its values stay in loop until the next row overwrites them.
        if (++column == loop.columns) {
            ReadAtom(loop, state);
            column = 0;
        }
    }
    // A value count that is not a multiple of the tag count leaves a partial row: seven values for
    // three tags ends with column at 1.
    if (column != 0)
        throw CStrException("Line " + std::to_string(loop.rowLine) + ": the atom-site loop ends inside a row.");
    return token;
}

void ImportCIF::ReadAtom(AtomLoop& loop, ReadState& state)
{
    double position[3];
    for (int axis = 0; axis < 3; ++axis) {
        // A missing, null or unreadable coordinate fails the whole import and names the row's
        // line.
        if (!loop.Given(static_cast<Role>(xRole + axis)) || !ReadNumber(loop.values[xRole + axis], position[axis]))
            throw CStrException("Line " + std::to_string(loop.rowLine) +
                                ": the atom's coordinates do not read as numbers.");
        // Positions are kept in single precision.
        if (std::fabs(position[axis]) > std::numeric_limits<float>::max())
            throw CStrException("Line " + std::to_string(loop.rowLine) + ": the atom's coordinates are too large.");
    }
    static const std::string unnamed;
    const std::string& atomLabel = loop.Given(labelRole) ? loop.values[labelRole] : unnamed;

    // The element: the type symbol's letters, else the label's first letter
    // with a second one only in lower case (Cl1 is chlorine, CA carbon).
    const bool typed = loop.Given(typeRole) && !loop.values[typeRole].empty();
    const std::string& symbol = typed ? loop.values[typeRole] : atomLabel;
    // Typed examples: "Fe2+" gives 'F' and 'e', and "O2-" gives 'O' alone because '2' is no
    // letter. An untyped "1H" gives nothing, since its first character is no letter.
    char first = symbol.empty() ? '\0' : symbol[0];
    char second = symbol.size() > 1 ? symbol[1] : '\0';
    if (!IsLetter(second) || (!typed && !(second >= 'a' && second <= 'z')))
        second = '\0';
    if (!IsLetter(first))
        first = second = '\0';
    const Element* element = state.ElementOf(first, second);

    ReadState::Block& block = state.block;
    // Fractional blocks put atoms straight under the molecule; Cartesian ones put them under a
    // residue.
    Object* atomParent = block.molecule;
    if (block.cartesian) {
        // A new model is a change in the model column's text; without that column the whole block
        // is one molecule.
        if (loop.hasRole[modelRole] && (!block.modelSeen || loop.values[modelRole] != block.modelText)) {
            // Each model a molecule of its own.
            if (block.modelSeen && block.molecule->HasDescendent(Atom3d::classType))
                state.NewMolecule();
            block.modelSeen = true;
            block.modelText = loop.values[modelRole];
            int modelNumber = 0;
            // The model number becomes the molecule's ID only when it reads as an int.
            if (ReadInteger(block.modelText, modelNumber))
                block.molecule->SetID(modelNumber);
        }
        const std::string& name = loop.Text(nameRole);
        // A chain starts whenever the chain text differs from the previous row's, so A, B, A makes
        // three chains; a loop without the column gets one chain per molecule.
        if (block.chain == nullptr || loop.Text(chainRole) != block.chainText) {
            block.chain = ResiduePool::GetResiduePool()->CreateChain(block.molecule, name.c_str());
            block.chainText = loop.Text(chainRole);
            block.chain->SetLabel(block.chainText);
            block.residue = nullptr;
        }
        // Rows ALA 1, ALA 1, GLY 2 make two residues; a change of insertion code alone also starts
        // one.
        if (block.residue == nullptr || loop.Text(numberRole) != block.numberText ||
            loop.Text(insertionRole) != block.insertionText || name != block.nameText) {
            block.numberText = loop.Text(numberRole);
            block.insertionText = loop.Text(insertionRole);
            block.nameText = name;
            block.residue = ResiduePool::GetResiduePool()->CreateResidue(block.chain, name.c_str());
            // Name, number and insertion code are joined with no separator: "ALA", "12" and "A"
            // make "ALA12A". A null number or code is left out.
            std::string residueLabel = name;
            if (loop.Given(numberRole))
                residueLabel += block.numberText;
            if (loop.Given(insertionRole))
                residueLabel += block.insertionText;
            block.residue->SetLabel(residueLabel);
            int residueNumber = 0;
            // Only a residue number that reads as an int becomes the ID.
            if (ReadInteger(block.numberText, residueNumber))
                block.residue->SetID(residueNumber);
            state.residuesMade = true;
        }
        atomParent = block.residue;
    }
    // Fractional positions are stored as read and made Cartesian in FinishBlock.
    auto* atom = new Atom3d(atomParent, element);
    atom->SetLabel(atomLabel);
    atom->SetXYZ(Point3d(position[0], position[1], position[2]));
    ++state.atomCount;
}

void ImportCIF::FinishBlock(ReadState& state)
{
    ReadState::Block& block = state.block;
    // Called before the first header and at the end of the file; with no block open there is
    // nothing to close.
    if (!block.open)
        return;
    // A block without atom sites (a dictionary entry, a paper's global
    // block) leaves nothing.
    std::vector<Molecule*> kept;
    // Molecules without atoms are deleted, so blocks without atom sites leave nothing behind.
    for (Molecule* molecule : block.molecules) {
        if (molecule->HasDescendent(Atom3d::classType))
            kept.push_back(molecule);
        else
            delete molecule;
    }
    if (!kept.empty()) {
        // With all six parameters read and accepted, the kept molecules move below the cell;
        // otherwise they stay below the scratch root.
        if (Cell3d* cell = MakeBlockCell(state)) {
            for (Molecule* molecule : kept)
                molecule->SetParent(cell);
            // Cartesian blocks keep their coordinates, and their cell is not built.
            if (!block.cartesian) {
                const Matrix3x3 fracToCart = cell->GetFracToCart();
                DescendentIterator atoms(cell, Atom3d::classType, false);
                for (Object* object = atoms.GetNext(); object != nullptr; object = atoms.GetNext()) {
                    auto* atom = static_cast<Atom3d*>(object);
                    const Point3d fractional = atom->GetXYZ();
                    const Point3d position = fractional * fracToCart;
                    // The cell's build counts whole cells in ints: a position
                    // millions of cells away (or none at all) is no crystal's.
                    for (int axis = 0; axis < 3; ++axis)
                        if (!(std::fabs(fractional[axis]) <= maxCellsAway) || !std::isfinite(position[axis]))
                            throw CStrException("The atom \"" + atom->GetLabel() + "\" lies too far outside its cell.");
                    atom->SetXYZ(position);
                }
                // The build waits until every atom has been checked and made Cartesian.
                cell->Build(Cell3d::BuildInfo(Cell::DefaultPacking, 0.001, true, LatticeOffset(1, 1, 1)));
            }
        }
    }
    // The reset clears open, the molecules list and every flag, so the next header starts from
    // defaults.
    block = ReadState::Block();
}

Cell3d* ImportCIF::MakeBlockCell(ReadState& state)
{
    ReadState::Block& block = state.block;
    // Any missing parameter leaves the block without a cell and without a note.
    for (const bool given : block.given)
        if (!given)
            return nullptr;
    double lengths[3] = {block.parameters[0], block.parameters[1], block.parameters[2]};
    double angles[3] = {block.parameters[3], block.parameters[4], block.parameters[5]};
    // For example a = b = c = 1 gives null, with no note.
    if (lengths[0] <= shortestCellLength || lengths[1] <= shortestCellLength || lengths[2] <= shortestCellLength)
        return nullptr;
    const std::string where = "Block \"" + block.name + "\": ";
    // A refused geometry is noted, unlike missing or placeholder parameters.
    if (!Cell3d::CheckGeometry(lengths, angles)) {
        state.Note(where + "the cell parameters make no cell; the atoms are left without one.");
        return nullptr;
    }
    // The group by its symbol, else by its number, else P1. The table
    // answers P1 for a symbol it does not know: asked first whether it does.
    const bool symbolKnown = block.symbolGiven && SymTableEntry(block.symbol.c_str(), "", 0).IsNameFound();
    Cell3d* cell = symbolKnown ? MakeCell(state.root, angles, lengths, block.symbol.c_str()) : nullptr;
    // The number is passed to MakeCell as text, for example "14" for 14.
    if (cell == nullptr && block.groupNumberGiven && block.groupNumber >= 1 && block.groupNumber <= lastGroupNumber)
        cell = MakeCell(state.root, angles, lengths, std::to_string(block.groupNumber).c_str());
    // The note says whether the symbol or the number failed, or that neither was given.
    if (cell == nullptr) {
        if (block.symbolGiven)
            state.Note(where + "the space group \"" + block.symbol + "\" is not known; the cell is P1.");
        else if (block.groupNumberGiven)
            state.Note(where + "the space group number " + std::to_string(block.groupNumber) +
                       " is not known; the cell is P1.");
        else
            state.Note(where + "no space group is given; the cell is P1.");
        cell = MakeCell(state.root, angles, lengths, "P 1");
    }
    // MakeCell may still answer null even for P1, and the block then has no cell.
    if (cell != nullptr)
        cell->SetOrientation(CellUtil::CAlongZ);
    return cell;
}

} // namespace Orlun_MolecularDataModel
