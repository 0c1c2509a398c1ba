/*
 * Reads a parenthesized text data-model file into a molecule tree. ReadObjects joins continued
 * lines, splits each into words and keeps a stack of frames. An opening line pushes a frame, and
 * for a model also a molecule with its protein sequence and six residue groups. Attribute lines go
 * to the reader for the innermost frame's kind. A closing line turns a pending atom into a tree
 * atom, or a pending bond or image into a record, and pops what the frame pushed. After the read,
 * FinishModel places images, makes bonds, sets IDs and builds the cell; everything is built under
 * a scratch root and moved into the caller's parent only when the whole read succeeded.
 */
#include "import/formats/ImportQRT.h"

#include "core/Matrix3x3.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Test and the reader both compare the start of a line with this text; the length leaves out the
// closing NUL.
const char header[] = "# QRT TARVEX2";
constexpr size_t headerLength = sizeof(header) - 1;
// The content test reads at most this much of the first line.
constexpr int testLineLimit = 256;

// Group's values index groupNames and ModelState::groups, so the three must keep the same order.
constexpr size_t groupCount = 6;
const char* const groupNames[groupCount] = {"Backbone", "Sidechain", "Hydrophobic", "Hydrophilic", "Acidic", "Basic"};
enum Group { backbone, sidechain, hydrophobic, hydrophilic, acidic, basic };

// The bounds the cell's build applies to its settings, so that what a file
// asks for is what is stored and shown.
constexpr double leastSameTol = 0.0001;
// A CRY/TOLERANCE value is clamped between leastSameTol and this, and a range end between 0 and
// mostTiles.
constexpr double mostSameTol = 0.5;
constexpr int mostTiles = 9;
// "B3" must lie in the yz-plane and "C3" along z within this.
constexpr double alignmentTolerance = 1e-7;

// The option table: space-group number, the file's option, the setting choice
// of the space-group table (0 meaning the group's first).
struct OptionRow {
    unsigned spaceGroup;
    unsigned option;
    unsigned choice;
};
// Searched row by row until the row whose space group is 0; the first row matching both group and
// option gives the choice, for example group 17 with option 2 gives 3.
constexpr OptionRow optionTable[] = {
    {3, 3, 0}, {4, 3, 0}, {5, 7, 0}, {5, 8, 0}, {5, 9, 0}, {6, 3, 0}, {7, 7, 0}, {7, 8, 0},
    {7, 9, 0}, {8, 7, 0}, {8, 8, 0}, {8, 9, 0}, {9, 7, 0}, {9, 8, 0}, {9, 9, 0}, {9, 10, 0},
    {9, 11, 0}, {9, 12, 0}, {9, 13, 0}, {9, 14, 0}, {9, 15, 0}, {9, 16, 0}, {9, 17, 0}, {9, 18, 0},
    {10, 3, 0}, {11, 3, 0}, {12, 7, 0}, {12, 8, 0}, {12, 9, 0}, {13, 7, 0}, {13, 8, 0}, {13, 9, 0},
    {14, 7, 0}, {14, 8, 0}, {14, 9, 0}, {15, 7, 0}, {15, 8, 0}, {15, 9, 0}, {15, 10, 0}, {15, 11, 0},
    {15, 12, 0}, {15, 13, 0}, {15, 14, 0}, {15, 15, 0}, {15, 16, 0}, {15, 17, 0}, {15, 18, 0}, {17, 2, 3},
    {17, 3, 2}, {18, 2, 3}, {18, 3, 2}, {20, 2, 3}, {20, 3, 2}, {21, 2, 3}, {21, 3, 2}, {25, 2, 3},
    {25, 3, 2}, {26, 3, 4}, {26, 4, 5}, {26, 5, 6}, {26, 6, 3}, {27, 2, 3}, {27, 3, 2}, {28, 3, 4},
    {28, 4, 5}, {28, 5, 6}, {28, 6, 3}, {29, 3, 4}, {29, 4, 5}, {29, 5, 6}, {29, 6, 3}, {30, 3, 4},
    {30, 4, 5}, {30, 5, 6}, {30, 6, 3}, {31, 3, 4}, {31, 4, 5}, {31, 5, 6}, {31, 6, 3}, {32, 2, 3},
    {32, 3, 2}, {33, 3, 4}, {33, 4, 5}, {33, 5, 6}, {33, 6, 3}, {34, 2, 3}, {34, 3, 2}, {35, 2, 3},
    {35, 3, 2}, {36, 3, 4}, {36, 4, 5}, {36, 5, 6}, {36, 6, 3}, {37, 2, 3}, {37, 3, 2}, {38, 3, 4},
    {38, 4, 5}, {38, 5, 6}, {38, 6, 3}, {39, 3, 4}, {39, 4, 5}, {39, 5, 6}, {39, 6, 3}, {40, 3, 4},
    {40, 4, 5}, {40, 5, 6}, {40, 6, 3}, {41, 3, 4}, {41, 4, 5}, {41, 5, 6}, {41, 6, 3}, {42, 2, 3},
    {42, 3, 2}, {43, 2, 3}, {43, 3, 2}, {44, 2, 3}, {44, 3, 2}, {45, 2, 3}, {45, 3, 2}, {46, 3, 4},
    {46, 4, 5}, {46, 5, 6}, {46, 6, 3}, {49, 2, 3}, {49, 3, 2}, {50, 3, 5}, {50, 4, 6}, {50, 5, 3},
    {50, 6, 4}, {51, 3, 4}, {51, 4, 5}, {51, 5, 6}, {51, 6, 3}, {52, 3, 4}, {52, 4, 5}, {52, 5, 6},
    {52, 6, 3}, {53, 3, 4}, {53, 4, 5}, {53, 5, 6}, {53, 6, 3}, {54, 3, 4}, {54, 4, 5}, {54, 5, 6},
    {54, 6, 3}, {55, 2, 3}, {55, 3, 2}, {56, 2, 3}, {56, 3, 2}, {57, 3, 4}, {57, 4, 5}, {57, 5, 6},
    {57, 6, 3}, {58, 2, 3}, {58, 3, 2}, {59, 3, 5}, {59, 4, 6}, {59, 5, 3}, {59, 6, 4}, {60, 3, 4},
    {60, 4, 5}, {60, 5, 6}, {60, 6, 3}, {62, 3, 4}, {62, 4, 5}, {62, 5, 6}, {62, 6, 3}, {63, 3, 4},
    {63, 4, 5}, {63, 5, 6}, {63, 6, 3}, {64, 3, 4}, {64, 4, 5}, {64, 5, 6}, {64, 6, 3}, {65, 2, 3},
    {65, 3, 2}, {66, 2, 3}, {66, 3, 2}, {67, 3, 4}, {67, 4, 5}, {67, 5, 6}, {67, 6, 3}, {68, 5, 7},
    {68, 6, 8}, {68, 7, 9}, {68, 8, 10}, {68, 9, 11}, {68, 10, 12}, {68, 11, 5}, {68, 12, 6}, {72, 2, 3},
    {72, 3, 2}, {73, 2, 0}, {74, 3, 4}, {74, 4, 5}, {74, 5, 6}, {74, 6, 3},
    {0, 0, 0},
};
// Fails the build when a row is added or dropped without the count being updated.
static_assert(std::size(optionTable) == 199, "198 rows and the closing row");

// Blanks are the space and the characters from tab through carriage return.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Numbers as the C locale writes them, the whole word or nothing; a leading
// "+" is allowed.
std::string_view WithoutPlus(std::string_view word)
{
    // "+5" reads as "5"; "+-5", "++5" and a lone "+" are left as they are, so the conversion then
    // fails.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-' && word[1] != '+')
        word.remove_prefix(1);
    return word;
}

// from_chars must consume the whole word, and an out-of-range value is an error, so either case
// answers false.
bool ReadInteger(std::string_view word, int& value)
{
    word = WithoutPlus(word);
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    return !word.empty() && error == std::errc() && stop == end;
}

// A number that is not finite is refused, and value is written only on success, so a failed read
// keeps the old value.
bool ReadReal(std::string_view word, double& value)
{
    word = WithoutPlus(word);
    const char* end = word.data() + word.size();
    double number = 0.0;
    const auto [stop, error] = std::from_chars(word.data(), end, number, std::chars_format::general);
    if (word.empty() || error != std::errc() || stop != end || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// One word of a line: "(" and ")" stand alone, a quoted text is one word
// without its quotes, trimmed (an unclosed quote takes the rest of the line).
struct Word {
    // Made in place: a word built aside and copied in stalls the copy.
    Word(std::string_view word, bool inQuotes) : text(word), quoted(inQuotes) {}
    std::string_view text;
    bool quoted;
};

// Words are views into line, so the line must outlive them; ReadObjects uses them before reading
// its next line. Example: ( 3 "Atom label" x) gives "(", "3", the quoted "Atom label", "x" and
// ")".
void Tokenize(std::string_view line, std::vector<Word>& words)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '(' || c == ')') {
            words.emplace_back(line.substr(i, 1), false);
            ++i;
        } else if (c == '"') {
            const size_t close = line.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            // Trim drops blanks just inside the quotes; an empty quoted text still makes a word,
            // marked quoted.
            words.emplace_back(Trim(line.substr(i + 1, end - i - 1)), true);
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !IsBlank(line[end]) && line[end] != '(' && line[end] != ')' &&
                   line[end] != '"')
                ++end;
            words.emplace_back(line.substr(i, end - i), false);
            i = end;
        }
    }
}

// The opening minus the closing parentheses outside quoted texts.
int ParenthesisBalance(std::string_view line)
{
    int balance = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++balance;
        else if (!quoted && c == ')')
            --balance;
    }
    return balance;
}

// Whether the line ends in a backslash that stands alone: the line goes on
// in the next one.
bool EndsInContinuation(std::string_view line)
{
    // A backslash counts only when it is the whole line or follows a blank: "a \" continues, "a\"
    // does not.
    line = Trim(line);
    return !line.empty() && line.back() == '\\' && (line.size() == 1 || IsBlank(line[line.size() - 2]));
}

enum class Kind { Model, Atom, Bond, Subunit, Sequence, Symmetry, Unknown };

bool StartsWith(std::string_view text, std::string_view word)
{
    return text.substr(0, word.size()) == word;
}

// An empty type, or one starting with none of these words, is Unknown; no listed word is a prefix
// of another, so their order does not change the result.
Kind KindOf(std::string_view type)
{
    // A type word is matched by its beginning: "AtomX" opens an atom.
    static const std::pair<const char*, Kind> kinds[] = {
        {"Sequence", Kind::Sequence}, {"Model", Kind::Model},       {"Atom", Kind::Atom},
        {"Bond", Kind::Bond},         {"Subunit", Kind::Subunit},   {"Symmetry", Kind::Symmetry},
    };
    for (const auto& [word, kind] : kinds)
        if (StartsWith(type, word))
            return kind;
    return Kind::Unknown;
}

// Any other type number, including 1, reads as a single bond.
Bond::BondType BondTypeOf(int type)
{
    switch (type) {
    case 2: return Bond::Double;
    case 4: return Bond::Triple;
    case 8: return Bond::Aromatic;
    default: return Bond::Single;
    }
}

// Values other than 32 and 64 give the default packing.
Cell::SymBuildHint HintOf(int display)
{
    if (display == 32)
        return static_cast<Cell::SymBuildHint>(4);
    return display == 64 ? Cell::WrapIntoCell : Cell::DefaultPacking;
}

} // namespace

// One attribute line: its name and the words of its value, parentheses left
// out. Values are taken from it by kind; each reader answers false when the
// value is not of that kind.
struct ImportQRT::Attribute {
    // begin and end point into the words of the current line, so an Attribute is valid only until
    // the next line is tokenized.
    std::string_view name;
    std::vector<Word>::const_iterator begin;
    std::vector<Word>::const_iterator end;

    // Every word of the value, quoted texts split at blanks, until visit
    // answers false; false then.
    template <typename Visit>
    bool ForEachWord(Visit visit) const
    {
        // Unquoted parentheses are passed over; a quoted text is split with ScanWord until it
        // yields an empty part.
        for (auto word = begin; word != end; ++word) {
            if (!word->quoted) {
                if (word->text != "(" && word->text != ")" && !visit(word->text))
                    return false;
                continue;
            }
            std::string_view rest = word->text;
            while (true) {
                const std::string_view part = ScanWord(rest, rest.size());
                if (part.empty())
                    break;
                if (!visit(part))
                    return false;
            }
        }
        return true;
    }
    // The first count words as integers (or reals).
    template <typename Number, typename Read>
    bool Numbers(Number* values, size_t count, Read read) const
    {
        // Extra words stop the visit but still give true once count numbers were read: "1 2 3"
        // with count 2 fills 1 and 2. Too few words, or one that does not read, gives false.
        size_t got = 0;
        ForEachWord([&](std::string_view word) {
            if (got == count)
                return false;
            if (!read(word, values[got]))
                return false;
            ++got;
            return true;
        });
        return got == count;
    }
    bool Integers(int* values, size_t count) const { return Numbers(values, count, ReadInteger); }
    bool Reals(double* values, size_t count) const { return Numbers(values, count, ReadReal); }
    // Every word as an integer.
    bool IntegerList(std::vector<int>& values) const
    {
        values.clear();
        return ForEachWord([&](std::string_view word) {
            int value = 0;
            if (!ReadInteger(word, value))
                return false;
            values.push_back(value);
            return true;
        });
    }
    // The first word, a quoted text whole, cut to textLimit.
    std::string_view Text() const
    {
        // A quoted text is returned whole even with blanks inside, then cut to textLimit; no word
        // gives an empty text.
        for (auto word = begin; word != end; ++word)
            if (word->quoted || (word->text != "(" && word->text != ")"))
                return word->text.substr(0, textLimit);
        return {};
    }
    // The first word (integer) and the second (a word) of a text.
    bool IntegerAndWord(int& number, std::string_view& word) const
    {
        // "6 C" gives 6 and "C"; a first word that is not an integer, or a single word, gives
        // false.
        int index = 0;
        ForEachWord([&](std::string_view part) {
            if (index == 0 && !ReadInteger(part, number))
                return false;
            if (index == 1)
                word = part;
            return ++index < 2;
        });
        return index == 2;
    }
};

// What the file says of one model; index 0 of the read holds what stands
// outside every model.
struct ImportQRT::ModelState {
    struct BondRecord {
        int first;
        int second;
        int number;
        Bond::BondType type;
    };
    struct PeriodicRecord {
        int replica;
        int parent;
        LatticeOffset translation;
    };
    // An image read, owned here until it is placed under its source.
    struct Replica {
        int number;
        std::unique_ptr<ReplicateAtom> atom;
    };

    // Null at index 0, which stands outside every model; the readers check it before adding to
    // groups.
    Molecule* molecule = nullptr;
    std::array<NamedCollection*, groupCount> groups{};
    // 3 for periodic type 100, 2 for 101, 1 for 102 or when general positions replace the cell; 0
    // when the model gave none.
    int periodicMode = 0;
    // Set by periodic type 100 and cleared by MakePendingCell at the next object line.
    bool cellPending = false;
    // True when periodic type 100 is read while the major version is 1 or less; such a model reads
    // no image attributes, places no images, and its cell is built with Build rather than
    // BuildDisplay.
    bool oldFile = false;
    bool generalPositions = false;
    // Set when B3 or C3 lies off its axis; FinishModel then moves the positions into the cell's
    // frame.
    bool misaligned = false;
    // Stand as the cell vectors for any of A3, B3 or C3 the model does not give.
    Point3d vectors[3] = {Point3d(10, 0, 0), Point3d(0, 10, 0), Point3d(0, 0, 10)};
    int spaceGroup = 1;
    unsigned choice = 1;
    LatticeOffset tile{1, 1, 1};
    Cell::SymBuildHint hint = Cell::DefaultPacking;
    bool proximityBonding = true;
    double sameTolerance = 0.05;
    Cell3d* cell = nullptr;

    // Maps the file's object number to a tree atom or to an image still owned by replicas; bonds
    // and images look atoms up here.
    std::unordered_map<int, Atom*> atoms;
    // File number and Id pairs, applied at the end so that lookups by file number work until then.
    std::vector<std::pair<int, int>> atomIds;
    std::vector<BondRecord> bonds;
    std::vector<PeriodicRecord> periodicAtoms;
    std::vector<std::pair<int, std::vector<int>>> symmetryChildren;
    // Pairs of child and parent bond numbers; the child bond copies the parent's type.
    std::vector<std::pair<int, int>> bondChildren;
    std::vector<Replica> replicas;
    std::unordered_map<int, size_t> replicaIndex;

    // The file lists its images: symmetric and periodic atoms come from it.
    bool ImagesFromFile() const { return periodicMode == 3 && !oldFile; }
    NamedCollection* GroupOf(Group group) const { return groups[group]; }
    // The image of that number still waiting for its source, or null.
    ReplicateAtom* WaitingReplica(int number) const
    {
        const auto found = replicaIndex.find(number);
        return found != replicaIndex.end() ? replicas[found->second].atom.get() : nullptr;
    }
    // The atom of that number when it is in the tree: not an image waiting.
    Atom* PlacedAtom(int number) const
    {
        const auto found = atoms.find(number);
        if (found == atoms.end() || found->second == WaitingReplica(number))
            return nullptr;
        return found->second;
    }
};

struct ImportQRT::ReadState {
    // An open object and what it pushed: the parents above parentsBase.
    struct Frame {
        Kind kind;
        // parents.size() when the frame opened; closing resizes parents back to it.
        size_t parentsBase;
        // Index into models; a frame takes its enclosing frame's model unless it opens a model of
        // its own.
        size_t model;
        // Inside a symmetry, an atom or a bond nothing is read.
        bool skipAll = false;
        // Subunit: its number and whether its residue was made.
        int subId = 0;
        bool residueMade = false;
        // Sequence: the chain its subunits go into.
        Chain* chain = nullptr;
    };
    // One pending atom is enough: an atom frame skips every object opened inside it, so no second
    // atom starts before the first closes.
    struct PendingAtom {
        int number = 0;
        const Element* element = nullptr;
        double charge = 0.0;
        int id = 0;
        Point3d position{0.0, 0.0, 0.0001};
        std::string label;
        bool labelled = false;
        std::vector<int> symmetryChildren;
        bool hasSymmetryChildren = false;
        bool image = false;
        bool periodic = false;
        int periodicParent = 0;
        LatticeOffset translation;
    };
    struct PendingBond {
        int number = 0;
        int first = 0;
        int second = 0;
        Bond::BondType type = Bond::Single;
        bool image = false;
        std::vector<int> children;
        int periodicParent = 0;
    };

    // The top is the object new molecules, chains, residues and atoms go under; the scratch root
    // sits at the bottom.
    std::vector<Object*> parents;
    std::vector<Frame> frames;
    std::vector<std::unique_ptr<ModelState>> models;
    // The object a model's Label line names: the model's molecule, or the atom finished last after
    // it.
    Object* lastObject = nullptr;
    // 0 until a header line names a version.
    int majorVersion = 0;
    // The first line of the one being read.
    int lineNumber = 0;
    PendingAtom atom;
    PendingBond bond;
    std::vector<std::string> notes;

    // Outside every frame this is models[0].
    ModelState& Model() const { return *models[frames.empty() ? 0 : frames.back().model]; }
    Frame* Innermost() { return frames.empty() ? nullptr : &frames.back(); }
    Object* Parent() const { return parents.back(); }
};

// A file whose first line does not start with the header is refused, whatever follows.
bool ImportQRT::Test(CArchive& ar)
{
    CTextArchiveParser parser(ar);
    std::string line;
    return parser.ReadString(line, testLineLimit) && StartsWith(line, header);
}

// On a miss the option itself becomes the choice and false is returned; the model reader uses the
// choice either way.
bool ImportQRT::C2SGOptionToViewer(unsigned spaceGroup, unsigned option, unsigned& choice) const
{
    choice = option;
    for (const OptionRow& row : optionTable) {
        if (row.spaceGroup == 0)
            break;
        if (row.spaceGroup == spaceGroup && row.option == option) {
            choice = row.choice;
            return true;
        }
    }
    return false;
}

bool ImportQRT::Import(CArchive& ar, Object* parent)
{
    // Cleared first, so after a success the message holds only this read's notes.
    SetErrorMessage("");
    TreeRoot scratch;
    ReadState state;
    state.parents.push_back(&scratch);
    // Index 0 collects what stands outside every model, so atoms and bonds there still have a
    // state to go to.
    state.models.push_back(std::make_unique<ModelState>());
    bool read = false;
    try {
        read = ReadObjects(ar, state);
        if (read) {
            for (const auto& model : state.models)
                FinishModel(*model, state.notes);
            // Before the pass after reading: a flat model is still 3-D data.
            Cleanup(&scratch);
            PostProcess(&scratch);
        }
    } catch (const CException& e) {
        SetErrorMessage(e.GetMessage());
        read = false;
    } catch (const std::exception& e) {
        SetErrorMessage(e.what());
        read = false;
    } catch (...) {
        SetErrorMessage("An unknown error occurred while reading the data-model file.");
        read = false;
    }
    if (!read)
        return false;
    // Notes, such as misaligned vectors or left-out images, are joined with line breaks and left
    // as the message of a successful read.
    std::string notes;
    for (const std::string& note : state.notes)
        notes += (notes.empty() ? "" : "\n") + note;
    SetErrorMessage(notes);
    // Only after every pass succeeded are the built objects moved under the caller's parent, so a
    // failed read leaves it unchanged.
    scratch.MoveChildren(parent);
    return true;
}

// A line is a closing ")", an opening "( number Type", or an attribute "( A x Name value )" whose
// third word is not used; any other line is passed over. lineNumber is the first physical line of
// a joined line.
bool ImportQRT::ReadObjects(CArchive& ar, ReadState& state)
{
    CTextArchiveParser parser(ar);
    std::string line;
    std::string more;
    std::vector<Word> words;
    int physicalLines = 0;
    // Lines of a sequence list still to pass: its open parentheses.
    int sequenceListDepth = 0;
    while (parser.ReadString(line)) {
        state.lineNumber = ++physicalLines;
        // Each continuation drops the backslash and what follows it, then appends the next line
        // after a blank; the end of the file ends the joining.
        while (EndsInContinuation(line)) {
            line.resize(line.rfind('\\'));
            if (!parser.ReadString(more))
                break;
            ++physicalLines;
            line += ' ';
            line += more;
        }
        // The lines of a SequenceList are passed over until its parentheses balance, whatever they
        // hold.
        if (sequenceListDepth > 0) {
            sequenceListDepth += ParenthesisBalance(line);
            continue;
        }
        const std::string_view text = Trim(line);
        // A header line may recur; each that names a version sets the major version, which
        // PeriodicType reads when the model declares it.
        if (StartsWith(text, header)) {
            // "# QRT TARVEX2 DataModel File Version 3 8": the major version.
            const size_t version = text.find("Version");
            if (version != std::string_view::npos) {
                std::string_view rest = text.substr(version + 7);
                int major = 0;
                if (ReadInteger(ScanWord(rest, 32), major))
                    state.majorVersion = major;
            }
            continue;
        }
        if (text.empty() || text.front() == '#')
            continue;
        Tokenize(text, words);
        if (words[0].text == ")" && !words[0].quoted) {
            // The pending cell is made before the close, so a model that declared periodic type
            // 100 gets its cell even when nothing was opened inside it.
            if (!MakePendingCell(state))
                return false;
            CloseObject(state);
        } else if (words[0].text == "(" && words.size() > 1 && !words[1].quoted && IsDigit(words[1].text[0])) {
            // The cell is made before the new object opens so that its parent is the molecule
            // already moved under the cell.
            if (!MakePendingCell(state))
                return false;
            int number = 0;
            if (!ReadInteger(words[1].text, number)) {
                SetErrorMessage("Line " + std::to_string(state.lineNumber) + ": the object number does not read.");
                return false;
            }
            // A missing type word gives an empty type, which opens an Unknown frame.
            const std::string_view type = words.size() > 2 ? words[2].text : std::string_view();
            if (!OpenObject(state, number, type))
                return false;
        } else if (words[0].text == "(" && words.size() > 3 && words[1].text == "A") {
            Attribute attribute{words[3].text, words.begin() + 4, words.end()};
            // The ")" that closes the attribute.
            if (attribute.end != attribute.begin && (attribute.end - 1)->text == ")" && !(attribute.end - 1)->quoted)
                --attribute.end;
            const ReadState::Frame* frame = state.Innermost();
            if (frame != nullptr && frame->kind == Kind::Sequence && attribute.name == "SequenceList") {
                // The list's depth is taken from this line; when it already balances, no later
                // line is skipped.
                sequenceListDepth = ParenthesisBalance(text);
                continue;
            }
            if (!ReadAttribute(state, attribute))
                return false;
        }
        // Anything else is no line of the grammar: passed over.
    }
    // End of file inside a SequenceList, an atom, a bond, a symmetry or anything within them, or a
    // subunit whose residue was not made, fails the read; a model or sequence left open is
    // accepted.
    const bool cut = sequenceListDepth > 0 || std::any_of(state.frames.begin(), state.frames.end(), [](const auto& frame) {
                         return frame.skipAll || frame.kind == Kind::Atom || frame.kind == Kind::Bond ||
                                (frame.kind == Kind::Subunit && !frame.residueMade);
                     });
    if (cut) {
        SetErrorMessage("Unexpected end of file.");
        return false;
    }
    return true;
}

bool ImportQRT::OpenObject(ReadState& state, int number, std::string_view type)
{
    // parentsBase records the stack height, so CloseObject drops exactly what this frame and its
    // readers pushed.
    ReadState::Frame frame{KindOf(type), state.parents.size(), state.frames.empty() ? 0 : state.frames.back().model};
    // Anything opened inside a skipping frame becomes a skipping Unknown, so its attributes are
    // ignored and the pending atom or bond is not reset.
    if (!state.frames.empty() && state.frames.back().skipAll) {
        frame.kind = Kind::Unknown;
        frame.skipAll = true;
    }
    switch (frame.kind) {
    case Kind::Model: {
        auto model = std::make_unique<ModelState>();
        // The molecule goes under the current parent; its protein sequence and six groups are made
        // at once, and the empty ones are removed later by Cleanup.
        model->molecule = new Molecule(state.Parent());
        new ProteinSequence(model->molecule);
        for (size_t i = 0; i < groupCount; ++i)
            model->groups[i] = new NamedCollection(model->molecule, groupNames[i]);
        state.parents.push_back(model->molecule);
        state.lastObject = model->molecule;
        frame.model = state.models.size();
        state.models.push_back(std::move(model));
        break;
    }
    case Kind::Atom:
        // Every pending field is reset, or the previous atom's values would carry over.
        state.atom.number = number;
        state.atom.element = nullptr;
        state.atom.charge = 0.0;
        state.atom.id = 0;
        state.atom.position = Point3d(0.0, 0.0, 0.0001);
        state.atom.label.clear();
        state.atom.labelled = false;
        state.atom.symmetryChildren.clear();
        state.atom.hasSymmetryChildren = false;
        state.atom.image = false;
        state.atom.periodic = false;
        state.atom.periodicParent = 0;
        state.atom.translation = LatticeOffset();
        // skipAll skips objects nested in the atom, not the atom's own attributes, which
        // ReadAttribute sends by kind.
        frame.skipAll = true;
        break;
    case Kind::Bond:
        state.bond.number = number;
        state.bond.first = 0;
        state.bond.second = 0;
        state.bond.type = Bond::Single;
        state.bond.image = false;
        state.bond.children.clear();
        state.bond.periodicParent = 0;
        frame.skipAll = true;
        break;
    case Kind::Symmetry: frame.skipAll = true; break;
    case Kind::Subunit:
    case Kind::Sequence:
    case Kind::Unknown: break;
    }
    state.frames.push_back(frame);
    return true;
}

void ImportQRT::CloseObject(ReadState& state)
{
    // A ")" with nothing open closes nothing.
    if (state.frames.empty())
        return;
    const ReadState::Frame& frame = state.frames.back();
    // The pending atom or bond is finished while its frame is still innermost, so Model() still
    // names its model.
    if (frame.kind == Kind::Atom)
        FinishAtom(state);
    else if (frame.kind == Kind::Bond)
        FinishBond(state);
    // Drops the molecule, cell, chain or residue this frame pushed; a sequence's chain stays until
    // the sequence closes, since its subunit raised its own base.
    state.parents.resize(frame.parentsBase);
    state.frames.pop_back();
}

bool ImportQRT::ReadAttribute(ReadState& state, const Attribute& attribute)
{
    const ReadState::Frame* frame = state.Innermost();
    // Attributes outside every object are ignored.
    if (frame == nullptr)
        return true;
    bool read = true;
    switch (frame->kind) {
    case Kind::Model: read = ReadModelAttribute(state, attribute); break;
    case Kind::Atom: read = ReadAtomAttribute(state, attribute); break;
    case Kind::Bond: read = ReadBondAttribute(state, attribute); break;
    case Kind::Subunit: read = ReadSubunitAttribute(state, attribute); break;
    case Kind::Sequence:
    case Kind::Symmetry:
    case Kind::Unknown: break;
    }
    // The message names the line and the attribute, cut to textLimit.
    if (!read)
        SetErrorMessage("Line " + std::to_string(state.lineNumber) + ": the value of " +
                        std::string(attribute.name.substr(0, textLimit)) + " does not read.");
    return read;
}

bool ImportQRT::ReadModelAttribute(ReadState& state, const Attribute& attribute)
{
    ModelState& model = state.Model();
    const std::string_view name = attribute.name;
    if (name == "Label") {
        // lastObject is the molecule until an atom of the model is finished, so a Label after
        // atoms names the last of them.
        if (state.lastObject != nullptr)
            state.lastObject->SetLabel(std::string(attribute.Text()));
        return true;
    }
    if (name == "A3" || name == "B3" || name == "C3") {
        double xyz[3];
        if (!attribute.Reals(xyz, 3))
            return false;
        // 'A', 'B' and 'C' give axes 0, 1 and 2.
        const int axis = name[0] - 'A';
        model.vectors[axis] = Point3d(xyz[0], xyz[1], xyz[2]);
        // A3 needs nothing; B3 needs x within alignmentTolerance of 0; C3 needs x and y within it.
        const bool aligned = (axis != 1 || std::fabs(xyz[0]) <= alignmentTolerance) &&
                             (axis != 2 || (std::fabs(xyz[0]) <= alignmentTolerance &&
                                            std::fabs(xyz[1]) <= alignmentTolerance));
        if (!aligned) {
            model.misaligned = true;
            const std::string note = "Cell vectors are aligned incorrectly.";
            // The note is added once per read however many vectors are off.
            if (std::find(state.notes.begin(), state.notes.end(), note) == state.notes.end())
                state.notes.push_back(note);
        }
        return true;
    }
    if (name == "SpaceGroup" || name == "SymmetryInfo") {
        // "SymmetryInfo" lists a number before the group and the option.
        int values[3];
        const bool info = name == "SymmetryInfo";
        // SymmetryInfo takes three integers and uses the second and third; SpaceGroup takes two.
        if (!attribute.Integers(values, info ? 3 : 2))
            return false;
        model.spaceGroup = values[info ? 1 : 0];
        C2SGOptionToViewer(static_cast<unsigned>(model.spaceGroup), static_cast<unsigned>(values[info ? 2 : 1]),
                           model.choice);
        // A table choice of 0 means the group's first setting, stored as 1.
        if (model.choice == 0)
            model.choice = 1;
        return true;
    }
    if (name == "SymmetryMode") {
        attribute.ForEachWord([&](std::string_view word) {
            if (word.find("GeneralPositions") != std::string_view::npos)
                model.generalPositions = true;
            return true;
        });
        return true;
    }
    if (name == "PeriodicType") {
        int type = 0;
        if (!attribute.Integers(&type, 1))
            return false;
        // Other type values leave the periodic mode unchanged.
        if (type == 100) {
            model.periodicMode = 3;
            model.cellPending = true;
            // oldFile depends on a header line read before this attribute.
            model.oldFile = state.majorVersion <= 1;
        } else if (type == 101) {
            model.periodicMode = 2;
        } else if (type == 102) {
            model.periodicMode = 1;
        }
        return true;
    }
    if (name == "ARange3" || name == "BRange3" || name == "CRange3") {
        // A range list: its upper end.
        int range[2];
        if (!attribute.Integers(range, 2))
            return false;
        // Only the upper end is kept: "(0 3)" sets 3 tiles on that axis, and "(0 12)" is clamped
        // to 9.
        model.tile.SetAt(name[0] - 'A', std::clamp(range[1], 0, mostTiles));
        return true;
    }
    if (name == "CRY/BONDING") {
        int bonding = 0;
        if (!attribute.Integers(&bonding, 1))
            return false;
        // Only the value 16 turns proximity bonding on; any other turns it off.
        model.proximityBonding = bonding == 16;
        return true;
    }
    if (name == "CRY/DISPLAY") {
        int display = 0;
        if (!attribute.Integers(&display, 1))
            return false;
        model.hint = HintOf(display);
        return true;
    }
    if (name == "CRY/TOLERANCE") {
        double tolerance = 0.0;
        if (!attribute.Reals(&tolerance, 1))
            return false;
        // Example: 1.0 is stored as 0.5 and 0 as 0.0001.
        model.sameTolerance = std::clamp(tolerance, leastSameTol, mostSameTol);
        return true;
    }
    return true;
}

bool ImportQRT::ReadAtomAttribute(ReadState& state, const Attribute& attribute)
{
    ReadState::PendingAtom& atom = state.atom;
    const std::string_view name = attribute.name;
    if (name == "ACL") {
        int atomicNumber = 0;
        std::string_view symbol;
        if (!attribute.IntegerAndWord(atomicNumber, symbol))
            return false;
        // The symbol is cut to three characters before the element is looked up by it.
        atom.element = ElementFactory::GetElementFactory()->FindElement(std::string(symbol.substr(0, 3)));
        return true;
    }
    if (name == "Charge")
        return attribute.Reals(&atom.charge, 1);
    if (name == "Id")
        return attribute.Integers(&atom.id, 1);
    if (name == "XYZ") {
        double xyz[3];
        if (!attribute.Reals(xyz, 3))
            return false;
        atom.position = Point3d(xyz[0], xyz[1], xyz[2]);
        return true;
    }
    if (name == "Label") {
        atom.label = attribute.Text();
        atom.labelled = true;
        return true;
    }
    // The image attributes count only where the file lists its images.
    if (!state.Model().ImagesFromFile()) {
        if (name == "SymType")
            atom.image = true;
        return true;
    }
    if (name == "SymChildren") {
        atom.hasSymmetryChildren = true;
        return attribute.IntegerList(atom.symmetryChildren);
    }
    if (name == "SymType") {
        atom.image = true;
        // Any other SymType value makes a symmetric image.
        atom.periodic = attribute.Text() == "Periodic";
        return true;
    }
    if (name == "PerParent")
        return attribute.Integers(&atom.periodicParent, 1);
    if (name == "PerTrans") {
        int translation[3];
        if (!attribute.Integers(translation, 3))
            return false;
        atom.translation.Set(translation[0], translation[1], translation[2]);
        return true;
    }
    return true;
}

bool ImportQRT::ReadBondAttribute(ReadState& state, const Attribute& attribute)
{
    ReadState::PendingBond& bond = state.bond;
    const std::string_view name = attribute.name;
    if (name == "Atom1")
        return attribute.Integers(&bond.first, 1);
    if (name == "Atom2")
        return attribute.Integers(&bond.second, 1);
    if (name == "Type") {
        int type = 0;
        if (!attribute.Integers(&type, 1))
            return false;
        bond.type = BondTypeOf(type);
        return true;
    }
    // SymType is read before the images check, so an image bond is dropped even in a model that
    // lists no images.
    if (name == "SymType") {
        bond.image = true;
        return true;
    }
    if (!state.Model().ImagesFromFile())
        return true;
    if (name == "SymChildren")
        return attribute.IntegerList(bond.children);
    if (name == "PerParent")
        return attribute.Integers(&bond.periodicParent, 1);
    return true;
}

// Attributes after the residue is made are ignored, so SubId counts only when it comes before
// Label.
bool ImportQRT::ReadSubunitAttribute(ReadState& state, const Attribute& attribute)
{
    ReadState::Frame& frame = state.frames.back();
    if (frame.residueMade)
        return true;
    if (attribute.name == "SubId")
        return attribute.Integers(&frame.subId, 1);
    if (attribute.name != "Label")
        return true;
    // The nearest enclosing sequence, searched outward but not past a model, gets a chain named
    // after this first subunit; a subunit outside any sequence puts its residue under the current
    // parent.
    const std::string name(attribute.Text());
    // The first subunit of a sequence starts its chain.
    for (auto open = state.frames.rbegin() + 1; open != state.frames.rend(); ++open) {
        if (open->kind == Kind::Model)
            break;
        if (open->kind != Kind::Sequence)
            continue;
        if (open->chain == nullptr) {
            open->chain = ResiduePool::GetResiduePool()->CreateChain(state.Parent(), name.c_str());
            // The chain stays when the subunit closes: it is the sequence's.
            state.parents.push_back(open->chain);
            // Raising the subunit's base keeps the chain on the stack when the subunit closes; it
            // is dropped when the sequence closes.
            ++frame.parentsBase;
        }
        break;
    }
    Residue* residue = ResiduePool::GetResiduePool()->CreateResidue(state.Parent(), name.c_str());
    // Example: name "ALA" with SubId 12 gives the label "ALA12" and ID 12; without SubId the ID is
    // 0.
    residue->SetLabel(name + std::to_string(frame.subId));
    residue->SetID(frame.subId);
    const ModelState& model = state.Model();
    if (model.molecule != nullptr) {
        AddToHydrophobicSet(residue, model.GroupOf(hydrophobic));
        AddToHydrophilicSet(residue, model.GroupOf(hydrophilic));
        AddToAcidicSet(residue, model.GroupOf(acidic));
        AddToBasicSet(residue, model.GroupOf(basic));
    }
    state.parents.push_back(residue);
    frame.residueMade = true;
    return true;
}

// Runs on every object line but acts once per model. With general positions no cell is made and
// the model is read as periodic mode 1; otherwise the molecule, expected on top of the parents,
// moves under a new cell made under its former parent, and both are pushed back.
bool ImportQRT::MakePendingCell(ReadState& state)
{
    ModelState& model = state.Model();
    if (!model.cellPending)
        return true;
    model.cellPending = false;
    if (model.generalPositions) {
        model.periodicMode = 1;
        return true;
    }
    // The model's molecule is the top parent: the cell goes in its place.
    state.parents.pop_back();
    auto cell = std::make_unique<Cell3d>(state.Parent(), model.vectors, model.spaceGroup, "",
                                         static_cast<int>(model.choice));
    // A null parent is taken as a failed creation; the unique_ptr then frees the cell.
    if (cell->GetParent() == nullptr) {
        SetErrorMessage("Could not create Cell.");
        return false;
    }
    // After release the tree holds the cell.
    model.cell = cell.release();
    model.cell->SetOrientation(CellUtil::CAlongZ);
    model.molecule->SetParent(model.cell);
    state.parents.push_back(model.cell);
    state.parents.push_back(model.molecule);
    return true;
}

void ImportQRT::FinishAtom(ReadState& state)
{
    ModelState& model = state.Model();
    const ReadState::PendingAtom& read = state.atom;
    // An image in a model that lists no images leaves no trace: no ID, no map entry, so bonds to
    // it are skipped later.
    if (read.image && !model.ImagesFromFile())
        return;
    const int number = read.number;
    model.atomIds.emplace_back(number, read.id);
    if (read.hasSymmetryChildren)
        model.symmetryChildren.emplace_back(number, read.symmetryChildren);
    // An image is not put in the tree here; it waits in replicas, and the map points to it so
    // bonds can name its number.
    if (read.image) {
        auto replica = std::make_unique<ReplicateAtom>();
        replica->SetID(number);
        model.atoms[number] = replica.get();
        model.replicaIndex[number] = model.replicas.size();
        model.replicas.push_back({number, std::move(replica)});
        if (read.periodic)
            model.periodicAtoms.push_back({number, read.periodicParent, read.translation});
        return;
    }
    // A real atom goes under whatever object tops the parents.
    auto* atom = new Atom3d(state.Parent(), read.element);
    atom->SetID(number);
    atom->SetXYZ(read.position);
    atom->SetCharge(read.charge);
    // Only labelled atoms are offered to the backbone and sidechain groups.
    if (read.labelled) {
        atom->SetLabel(read.label);
        if (model.molecule != nullptr) {
            AddToBackboneSet(atom, model.GroupOf(backbone));
            AddToSidechainSet(atom, model.GroupOf(sidechain));
        }
    }
    // A later atom with the same number replaces the map entry.
    model.atoms[number] = atom;
    state.lastObject = atom;
}

void ImportQRT::FinishBond(ReadState& state)
{
    ModelState& model = state.Model();
    const ReadState::PendingBond& read = state.bond;
    if (read.image && !model.ImagesFromFile())
        return;
    // Bonds are only recorded here, since an end atom may come later in the file or be an image
    // placed only in FinishModel.
    model.bonds.push_back({read.first, read.second, read.number, read.type});
    for (const int child : read.children)
        model.bondChildren.emplace_back(child, read.number);
    // A periodic bond copies the type of its parent bond.
    if (read.periodicParent != 0)
        model.bondChildren.emplace_back(read.number, read.periodicParent);
}

// Runs once per model after the whole file is read: positions are converted, images placed,
// unplaced images dropped, IDs set, bonds made and retyped, then the cell built.
void ImportQRT::FinishModel(ModelState& model, std::vector<std::string>& notes)
{
    Cell3d* cell = model.cell;
    // The positions are multiplied by the inverse of the file's vector matrix and then by the
    // cell's fractional-to-Cartesian matrix; a singular vector matrix leaves them as read.
    if (cell != nullptr && model.misaligned && model.molecule != nullptr) {
        // The positions are in the frame of the file's vectors: the same
        // fractional positions in the cell's own.
        Matrix3x3 toFractional(model.vectors[0].GetX(), model.vectors[0].GetY(), model.vectors[0].GetZ(),
                               model.vectors[1].GetX(), model.vectors[1].GetY(), model.vectors[1].GetZ(),
                               model.vectors[2].GetX(), model.vectors[2].GetY(), model.vectors[2].GetZ());
        if (toFractional.Invert()) {
            const Matrix3x3 toCell = cell->GetFracToCart();
            model.molecule->VisitDescendents([&](Object& object) {
                if (object.IsA(Atom3d::classType)) {
                    auto& atom = static_cast<Atom3d&>(object);
                    atom.SetXYZ(atom.GetXYZ() * toFractional * toCell);
                }
                return false;
            });
        }
    }

    if (cell != nullptr && model.ImagesFromFile()) {
        std::unordered_set<int> done;
        // The i-th child of a source gets operator i+1; a 0 entry, a number already placed and a
        // number already used as a source are skipped, so an atom becomes an image at most once.
        for (const auto& [parentNumber, children] : model.symmetryChildren) {
            Atom* source = model.PlacedAtom(parentNumber);
            if (source == nullptr)
                continue;
            done.insert(parentNumber);
            for (size_t i = 0; i < children.size(); ++i) {
                const int number = children[i];
                if (number == 0 || !done.insert(number).second)
                    continue;
                ReplicateAtom* image = model.WaitingReplica(number);
                // On success the image is in the tree, so replicas gives up ownership; the map
                // entry stays and now names a placed atom.
                if (image != nullptr && image->MakeSymmetric(source, static_cast<int>(i) + 1, cell))
                    model.replicas[model.replicaIndex[number]].atom.release();
            }
        }
        for (const ModelState::PeriodicRecord& record : model.periodicAtoms) {
            ReplicateAtom* image = model.WaitingReplica(record.replica);
            Atom* base = model.PlacedAtom(record.parent);
            // A periodic image needs a placed base; a base still waiting is refused by PlacedAtom.
            if (image != nullptr && base != nullptr && image->MakePeriodic(base, record.translation, cell))
                model.replicas[model.replicaIndex[record.replica]].atom.release();
        }
    }
    // Images that found no source, or whose operator the group lacks, are
    // left out with their bonds.
    int leftOut = 0;
    // Replicas still owned are destroyed; their map entry is removed only if it still points to
    // them, so no bond is made to them.
    for (ModelState::Replica& replica : model.replicas) {
        if (replica.atom == nullptr)
            continue;
        const auto mapped = model.atoms.find(replica.number);
        if (mapped != model.atoms.end() && mapped->second == replica.atom.get())
            model.atoms.erase(mapped);
        replica.atom.reset();
        ++leftOut;
    }
    if (leftOut > 0)
        notes.push_back(std::to_string(leftOut) + " replicated atoms without a source or operator were left out.");

    // The file's Id values replace the numbers only now, after every lookup by number is done.
    for (const auto& [number, id] : model.atomIds) {
        const auto found = model.atoms.find(number);
        if (found != model.atoms.end())
            found->second->SetID(id);
    }
    // Bonds by number only where image bonds take their types from them.
    std::unordered_map<int, Bond*> bonds;
    for (const ModelState::BondRecord& record : model.bonds) {
        const auto first = model.atoms.find(record.first);
        const auto second = model.atoms.find(record.second);
        // A bond whose end is missing or was left out is skipped.
        if (first == model.atoms.end() || second == model.atoms.end())
            continue;
        Bond* bond = first->second->MakeBond(second->second, record.type);
        // The number map is filled only when some bond takes its type from another.
        if (bond != nullptr && !model.bondChildren.empty())
            bonds[record.number] = bond;
    }
    if (!model.bondChildren.empty()) {
        for (const auto& [childNumber, parentNumber] : model.bondChildren) {
            const auto child = bonds.find(childNumber);
            const auto parent = bonds.find(parentNumber);
            // Child number 0 is skipped, and pairs apply in the order read, so a chain of copies
            // follows that order.
            if (childNumber != 0 && child != bonds.end() && parent != bonds.end())
                child->second->SetType(parent->second->GetType());
        }
    }

    if (cell != nullptr) {
        cell->SetOrientation(CellUtil::CAlongZ);
        const Cell3d::BuildInfo settings(model.hint, model.sameTolerance, model.proximityBonding, model.tile);
        // An old file's cell is built with Build, a newer one with BuildDisplay; both take the
        // clamped tile and tolerance, the bonding and the hint.
        if (model.oldFile)
            cell->Build(settings);
        else
            cell->BuildDisplay(settings);
        cell->SetDisplayStyle(1);
    }
}

void ImportQRT::Cleanup(Object* parent)
{
    std::vector<Molecule*> molecules;
    std::vector<Object*> emptyGroups;
    // Molecules and empty groups are gathered during the visit and changed afterwards, so the tree
    // is not altered while it is walked.
    parent->VisitDescendents([&](Object& object) {
        if (object.IsA(Molecule::classType))
            molecules.push_back(static_cast<Molecule*>(&object));
        else if (object.IsA(NamedCollection::classType) && static_cast<NamedCollection&>(object).GetSize() == 0)
            emptyGroups.push_back(&object);
        return false;
    });
    for (Object* group : emptyGroups)
        delete group;
    for (Molecule* molecule : molecules) {
        // Every molecule read gets the "3DMol" property.
        molecule->SetProperty("3DMol", int32_t{1}, 0u);
        Object* sequence = nullptr;
        bool hasAminoAcidChain = false;
        for (int i = 0; i < molecule->GetNumChildren(); ++i) {
            Object* child = molecule->GetChild(i);
            if (child == nullptr)
                continue;
            hasAminoAcidChain = hasAminoAcidChain || child->IsA(AminoAcidChain::classType);
            if (sequence == nullptr && child->IsA(ProteinSequence::classType))
                sequence = child;
        }
        // A molecule with no amino acid chain loses its first protein sequence; delete on null
        // does nothing.
        if (!hasAminoAcidChain)
            delete sequence;
    }
}

} // namespace Orlun_MolecularDataModel
