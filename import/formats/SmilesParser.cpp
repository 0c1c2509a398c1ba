/*
 * Turns one line of SMILES-style text into a SmilesGraph of atoms and bond records, works out
 * chemistry from it, and can lay the atoms out in 3D. parseSmiles first runs Expand over the part
 * before the first blank, replacing "{X body}" definitions and ",n" repeats. Parser then reads
 * atoms, branches, bond symbols and ring digits, and pairs the ring digits only after the whole
 * text is read. A fixed chain of passes follows, each reading what the one before wrote: bond
 * lists and counts, ring membership, default bond types, hydrogens and lone pairs, geometry
 * classes, tetrahedral order and double-bond marks. Failures travel as thrown ParseError values,
 * which parseSmiles turns into a null result plus the file-wide g_lastError; that record also
 * gathers warnings and is what GetLastSmilesError returns. BuildSmilesCoordinates needs a graph
 * that parseSmiles returned, because it reads the geometry classes, sorted bond lists and marks to
 * join per-atom template vectors into one frame.
 */
#include "import/formats/SmilesParser.h"

#include "core/Matrix3x3.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

namespace {

// Shared by every call rather than kept per graph. parseSmiles clears only its warnings at the
// start of each call and fills text, position and message when a ParseError escapes. ApplyStereo
// and CheckAtomNumbers append warnings to it.
SmilesError g_lastError;

// The main text may grow to kExpansionLimit characters and each open definition body to
// kBodyLimit. TooLong tells the two apart by comparing the limit with kBodyLimit, so the two
// values must stay different.
constexpr size_t kExpansionLimit = 50000;
constexpr size_t kBodyLimit = 1024;
// Digit runs saturate here: larger numbers mean nothing to the grammar.
constexpr int kNumberCap = 1000000;

// Thrown by Expand and by Parser and caught only in parseSmiles. For expansion errors, position
// indexes the original text; for grammar errors it indexes the expanded text, which is why the two
// catch blocks store different texts.
struct ParseError {
    int position;
    std::string message;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Only space and tab start the name after the formula. A newline, which Parser::IsEnd also accepts
// as the end of the formula, leaves the name empty.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// ---- Expansion of "{X body}" definitions and ",n" repeats ----

struct Definition {
    // The character that later uses of the body are written as; the main-text entry keeps 0.
    char name;
    // Held already expanded, so a use inside a later definition or in the main text copies it as
    // it is.
    std::string body;
    // The raw character before the next ",", 0 when none can repeat.
    char last = 0;
};

ParseError TooLong(size_t limit, size_t position)
{
    return ParseError{static_cast<int>(position), limit == kBodyLimit
                                                      ? "?Definition body longer than 1024 characters"
                                                      : "?Expanded SMILES longer than 50000 characters"};
}

// Checks before appending, so a body or the main text never grows past its limit. position is
// where reading stood in the text and is reported with the error.
void Append(std::string& out, const std::string& piece, size_t limit, size_t position)
{
    if (out.size() + piece.size() > limit)
        throw TooLong(limit, position);
    out += piece;
}

// Bodies are stored expanded, so a use is one look-up: no recursion, and a
// body that names its own character keeps it as a plain character.
std::string Expand(std::string_view text)
{
    // Only the part before the first space or tab is rewritten; the tail, the molecule's name, is
    // appended unchanged at the end. Example: in "{Acc}A,3 x", A is defined as "cc", the A emits
    // "cc", and ",3" appends two more copies, giving "cccccc x".
    const size_t blank = text.find_first_of(" \t");
    const std::string_view head = text.substr(0, blank);
    // With neither "," nor "{" in the head there is nothing to expand, so the text comes back as
    // it is, with no length check.
    if (head.find_first_of(",{") == std::string_view::npos)
        return std::string(text);

    // Indexed by the unsigned value of the name. Defining the same name again replaces the earlier
    // body, but only for uses that come after.
    std::array<std::string, 256> bodies;
    std::array<bool, 256> defined{};
    // A stack of definitions being written, so a definition may open inside another; emitted text
    // always goes to the innermost one.
    std::vector<Definition> open; // open[0] is the main text
    open.push_back({0, {}, 0});
    auto limitOf = [&]() { return open.size() == 1 ? kExpansionLimit : kBodyLimit; };
    // Records the raw character, not its body, as last, so a following ",n" repeats the whole body
    // of a defined name.
    auto emit = [&](char c, size_t position) {
        const auto key = static_cast<unsigned char>(c);
        Append(open.back().body, defined[key] ? bodies[key] : std::string(1, c), limitOf(), position);
        open.back().last = c;
    };

    size_t i = 0;
    while (i < head.size()) {
        const char c = head[i];
        if (c == '{') {
            if (i + 1 >= head.size())
                throw ParseError{static_cast<int>(i), "?Definition not closed"};
            // The character right after "{" is taken as the name whatever it is, and the body
            // starts after it.
            open.push_back({head[i + 1], {}, 0});
            i += 2;
        } else if (c == '}' && open.size() > 1) {
            // A "}" with no definition open falls to the last branch and is emitted as a plain
            // character. Here the finished body is stored under its name and becomes visible to
            // later text.
            Definition done = std::move(open.back());
            open.pop_back();
            const auto key = static_cast<unsigned char>(done.name);
            bodies[key] = std::move(done.body);
            defined[key] = true;
            // Clearing last makes a "," right after "}" fail with "Nothing before a repeat count"
            // instead of repeating the brace.
            open.back().last = 0;
            ++i;
        } else if (c == ',') {
            const char repeated = open.back().last;
            size_t j = i + 1;
            int n = 0;
            // Digits saturate at kNumberCap. A "," with no digits leaves n at 0 and is rejected
            // below.
            while (j < head.size() && IsDigit(head[j]))
                n = std::min(n * 10 + (head[j++] - '0'), kNumberCap);
            if (repeated == 0)
                throw ParseError{static_cast<int>(i), "?Nothing before a repeat count"};
            if (n < 1)
                throw ParseError{static_cast<int>(i), "?Repeat count below 1"};
            const auto key = static_cast<unsigned char>(repeated);
            const std::string copy = defined[key] ? bodies[key] : std::string(1, repeated);
            // The count includes the copy already written, so n - 1 more are added: "C,3" gives
            // "CCC". The size test runs before any copy, so a limit error leaves the body
            // unchanged.
            if (static_cast<size_t>(n - 1) * copy.size() + open.back().body.size() > limitOf())
                throw TooLong(limitOf(), i);
            for (int k = 1; k < n; ++k)
                open.back().body += copy;
            // A second repeat right after the first, as in "C,2,3", finds last cleared and fails.
            open.back().last = 0;
            i = j;
        } else {
            emit(c, i);
            ++i;
        }
    }
    // Any "{" still open at the end of the head is an error, located at the head's end.
    if (open.size() > 1)
        throw ParseError{static_cast<int>(head.size()), "?Definition not closed"};
    std::string out = std::move(open.front().body);
    if (blank != std::string_view::npos) {
        // The name tail counts toward the same 50000-character limit as the expanded formula.
        if (out.size() + (text.size() - blank) > kExpansionLimit)
            throw TooLong(kExpansionLimit, blank);
        out.append(text.substr(blank));
    }
    return out;
}

// ---- Elements ----

struct Symbol {
    const char* text;
    int element;
};

// Scanned in order by TwoLetterElement. An upper-lower pair missing here makes a bracket atom fail
// as an illegal symbol.
constexpr Symbol kTwoLetterSymbols[] = {
    {"He", 2},   {"Li", 3},   {"Be", 4},   {"Ne", 10},  {"Na", 11},  {"Mg", 12},  {"Al", 13},  {"Si", 14},
    {"Cl", 17},  {"Ar", 18},  {"Ca", 20},  {"Sc", 21},  {"Ti", 22},  {"Cr", 24},  {"Mn", 25},  {"Fe", 26},
    {"Co", 27},  {"Ni", 28},  {"Cu", 29},  {"Zn", 30},  {"Ga", 31},  {"Ge", 32},  {"As", 33},  {"Se", 34},
    {"Br", 35},  {"Kr", 36},  {"Rb", 37},  {"Sr", 38},  {"Zr", 40},  {"Nb", 41},  {"Mo", 42},  {"Tc", 43},
    {"Ru", 44},  {"Rh", 45},  {"Pd", 46},  {"Ag", 47},  {"Cd", 48},  {"In", 49},  {"Sn", 50},  {"Sb", 51},
    {"Te", 52},  {"Xe", 54},  {"Cs", 55},  {"Ba", 56},  {"La", 57},  {"Ce", 58},  {"Pr", 59},  {"Nd", 60},
    {"Pm", 61},  {"Sm", 62},  {"Eu", 63},  {"Gd", 64},  {"Tb", 65},  {"Dy", 66},  {"Ho", 67},  {"Er", 68},
    {"Tm", 69},  {"Yb", 70},  {"Lu", 71},  {"Hf", 72},  {"Ta", 73},  {"Re", 75},  {"Os", 76},  {"Ir", 77},
    {"Pt", 78},  {"Au", 79},  {"Hg", 80},  {"Tl", 81},  {"Pb", 82},  {"Bi", 83},  {"Po", 84},  {"At", 85},
    {"Rn", 86},  {"Fr", 87},  {"Ra", 88},  {"Ac", 89},  {"Th", 90},  {"Pa", 91},  {"Np", 93},  {"Pu", 94},
    {"Am", 95},  {"Cm", 96},  {"Bk", 97},  {"Cf", 98},  {"Es", 99},  {"Fm", 100}, {"Md", 101}, {"No", 102},
    {"Lr", 103}, {"Rf", 104}, {"Ha", 105},
};

// Uppercase letters that name an element on their own, and -1 for the rest. ReadOrganicAtom
// accepts only some of them outside brackets.
int SingleLetterElement(char c)
{
    switch (c) {
    case 'H': return 1;
    case 'B': return 5;
    case 'C': return 6;
    case 'N': return 7;
    case 'O': return 8;
    case 'F': return 9;
    case 'P': return 15;
    case 'S': return 16;
    case 'K': return 19;
    case 'V': return 23;
    case 'Y': return 39;
    case 'I': return 53;
    case 'W': return 74;
    case 'U': return 92;
    default: return -1;
    }
}

// Lowercase letters for aromatic atoms, used both inside and outside brackets; callers test for a
// result above 0.
int AromaticElement(char c)
{
    switch (c) {
    case 'b': return 5;
    case 'c': return 6;
    case 'n': return 7;
    case 'o': return 8;
    case 'p': return 15;
    case 's': return 16;
    default: return -1;
    }
}

int TwoLetterElement(char upper, char lower)
{
    for (const Symbol& s : kTwoLetterSymbols)
        if (s.text[0] == upper && s.text[1] == lower)
            return s.element;
    return -1;
}

// Decides the organic flag of bracket atoms. 0 is the bracket "*" and 113 the "*" written outside
// brackets, so both count as organic.
bool IsBracketOrganic(int element)
{
    switch (element) {
    case 0: case 5: case 6: case 7: case 8: case 9: case 15: case 16: case 17: case 35: case 53: case 113:
        return true;
    default:
        return false;
    }
}

// Unlisted elements answer 0, so CountHydrogens gives them no implicit hydrogens.
int DefaultValence(int element)
{
    switch (element) {
    case 1: case 3: case 11: case 19: case 37: case 55: case 87: case 9: case 17: case 35: case 53: case 85:
    case 81:
        return 1;
    case 4: case 12: case 20: case 38: case 56: case 88: case 8: case 16: case 34: case 52: case 84: case 30:
    case 50:
        return 2;
    case 5: case 13: case 7: case 15: case 33: case 21: case 39: case 57: case 89: case 31: case 44: case 45:
    case 59: case 60: case 61: case 64: case 65: case 66: case 67: case 68: case 69: case 71:
        return 3;
    case 6: case 14: case 32: case 22: case 40: case 72: case 90:
        return 4;
    case 73:
        return 5;
    case 27: case 42: case 74:
        return 6;
    case 75:
        return 7;
    default:
        return 0;
    }
}

// The default valence as the charge and the valence already used change it.
int Valence(const SmilesAtom& a)
{
    // valenceUsed already holds bond orders, the aromatic extra and written hydrogens, because
    // CountHydrogens sets it before calling here.
    const int used = a.valenceUsed;
    const int q = a.charge;
    switch (a.element) {
    case 5: return q == -1 ? 4 : 3;
    // A charged carbon allows three bonds whatever the sign of its charge.
    case 6: return q == 1 || q == -1 ? 3 : 4;
    // An aromatic N or P gives its lone pair to the ring: its third bond and
    // the aromatic extra count do not make it pentavalent.
    case 7: return q == 1 ? 4 : q == -1 ? 2 : used > 3 && !a.aromatic ? 5 : 3;
    case 8:
    // Oxygen and selenium share one rule: 2 when neutral, 1 as an anion, 3 as a cation.
    case 34: return q == -1 ? 1 : q == 1 ? 3 : 2;
    // A halide anion takes no bonds, so it gets no implicit hydrogen.
    case 9: case 17: case 35: return q == -1 ? 0 : 1;
    case 53: return q == -1 || q == 1 ? 0 : 1;
    // Aluminium with charge +3 gets 0; any charge other than -1 or +3 keeps 3.
    case 13: return q == -1 ? 2 : q == 3 ? 0 : 3;
    // Like nitrogen, a non-aromatic P that already uses more than 3 becomes 5, and a cation takes
    // 4.
    case 15: return q == 1 ? 4 : used > 3 && !a.aromatic ? 5 : 3;
    case 16:
        // An aromatic sulfur receives no implicit hydrogen at all.
        if (a.aromatic)
            return 0;
        // Neutral sulfur steps through 2, 4 and 6 by the valence already used. In "CS(=O)C", used
        // is 1 + 2 + 1 = 4, so the valence is 4 and no hydrogen is added.
        return q == -1 ? 1 : q == 1 ? 2 : used > 4 ? 6 : used > 2 ? 4 : 2;
    // Tin steps from 2 to 4, and thallium below from 1 to 3, once more than the lower valence is
    // used.
    case 50: return q == 1 ? 3 : used > 2 ? 4 : 2;
    case 81: return used > 1 ? 3 : 1;
    default: return DefaultValence(a.element);
    }
}

// Base lone pairs. CountHydrogens moves this count by one for a charge of exactly -1 or +1.
int LonePairNumber(int element)
{
    switch (element) {
    case 7: case 15: return 1;
    case 8: case 16: return 2;
    default: return 0;
    }
}

// A record without a second atom is one-ended: an unmatched ring digit or a bond symbol that ends
// the text. Only two-ended records count as bonds in the passes below.
bool IsBond(const SmilesBond* b)
{
    return b->second != nullptr;
}

// ---- The grammar ----

class Parser {
public:
    // Keeps a view only, so the text must outlive the Parser; parseSmiles keeps the expanded
    // string alive across the call.
    explicit Parser(std::string_view text) : m_text(text), m_graph(std::make_unique<SmilesGraph>()) {}

    // Reads up to the first space, tab or newline, and ReadName takes what follows a blank. Every
    // atom and parenthesis is followed by ReadBondPart, so bond symbols and ring digits are read
    // right after what they attach to. m_graph is moved out at the end, so each Parser parses
    // once.
    std::unique_ptr<SmilesGraph> Parse()
    {
        size_t i = 0;
        const size_t n = m_text.size();
        while (i < n && !IsEnd(m_text[i])) {
            const char c = m_text[i];
            if (c == '(') {
                // A branch needs an atom to branch from.
                if (!m_current)
                    throw ParseError{static_cast<int>(i), "?Cannot start smiles string with branch command"};
                // The current atom stays current, so the branch's first atom bonds to it; the
                // saved copy is restored at the matching ")".
                m_branches.push_back(m_current);
                i = ReadBondPart(i + 1);
            } else if (c == ')') {
                if (m_branches.empty())
                    throw ParseError{static_cast<int>(i), "?Unbalanced parenthesis"};
                // The branch point becomes current again, and the bond read after ")" links it to
                // the next atom.
                m_current = m_branches.back();
                m_branches.pop_back();
                i = ReadBondPart(i + 1);
            } else if (c == '[') {
                i = ReadBracketAtom(i);
                i = ReadBondPart(i);
            } else {
                // ReadOrganicAtom returns its start unchanged when no atom symbol is there.
                const size_t next = ReadOrganicAtom(i);
                if (next == i)
                    throw ParseError{static_cast<int>(i),
                                     "?Did not find branch, end branch, end-of-string, or atom"};
                i = ReadBondPart(next);
            }
        }
        // A bond symbol that ends the text stays as a record with one end.
        if (m_pending.given && m_pending.type != SmilesBond::NoBond)
            NewBond(m_current, m_pending.type, 0, m_pending.position);
        // i stands at the first blank or newline, or at the end, so the name search starts there.
        ReadName(i);
        // Ring digits can be paired only once every record exists, since a digit's partner may lie
        // anywhere later in the text.
        MatchRingClosures();
        return std::move(m_graph);
    }

private:
    // The bond symbol read after an atom, waiting for the next atom. given false with NotGiven
    // means plain adjacency, typed later by SetDefaultBondTypes; NoBond from "." means the next
    // atom is not bonded.
    struct Pending {
        bool given = false; // a symbol was written
        int type = SmilesBond::NotGiven;
        int position = 0;
    };

    static bool IsEnd(char c) { return c == ' ' || c == '\t' || c == '\n'; }

    // Atom numbers follow creation order from 1 and equal the index in atoms plus 1. Later passes
    // index their per-atom arrays by number - 1.
    SmilesAtom* NewAtom(int element, int aromatic, int organic)
    {
        auto atom = std::make_unique<SmilesAtom>();
        atom->number = m_graph->AtomCount() + 1;
        atom->element = element;
        atom->aromatic = aromatic;
        atom->organic = organic;
        m_graph->atoms.push_back(std::move(atom));
        return m_graph->atoms.back().get();
    }

    // Each record goes into its first atom's textOrder, and m_textSlot keeps that index per record
    // so MatchRingClosures can replace a ring-digit record in place. number is the record's
    // 1-based index until MatchRingClosures renumbers the records.
    SmilesBond* NewBond(SmilesAtom* first, int type, int ring, int position)
    {
        auto bond = std::make_unique<SmilesBond>();
        bond->first = first;
        bond->type = type;
        bond->ringClosure = ring;
        bond->position = position;
        bond->number = m_graph->BondCount() + 1;
        m_graph->bonds.push_back(std::move(bond));
        SmilesBond* b = m_graph->bonds.back().get();
        m_textSlot.push_back(first->textOrder.size());
        first->textOrder.push_back(b);
        return b;
    }

    // The new atom completes the pending bond and becomes the current atom.
    void Attach(SmilesAtom* atom)
    {
        // No bond is made for the very first atom or after a "."; the atom still becomes current,
        // so "." starts a new fragment.
        if (m_current && m_pending.type != SmilesBond::NoBond) {
            SmilesBond* b = NewBond(m_current, m_pending.type, 0, m_pending.position);
            b->second = atom;
            // Both ends list the bond in written order, which OddPermutation later compares with
            // the sorted bond list.
            atom->textOrder.push_back(b);
        }
        m_pending = Pending{};
        m_current = atom;
    }

    size_t ReadOrganicAtom(size_t i)
    {
        const char c = m_text[i];
        const char d = i + 1 < m_text.size() ? m_text[i + 1] : '\0';
        int element = -1;
        int aromatic = 0;
        size_t length = 1;
        // "Br" and "Cl" are tested before the single letters, so "Cl" is chlorine and not C
        // followed by l.
        if (c == 'B' && d == 'r') {
            element = 35;
            length = 2;
        } else if (c == 'C' && d == 'l') {
            element = 17;
            length = 2;
        } else if (c == '*') {
            element = 113;
        } else if (c == 'H' || c == 'B' || c == 'C' || c == 'F' || c == 'I' || c == 'N' || c == 'O' ||
                   c == 'P' || c == 'S') {
            // Only these nine capitals stand alone outside brackets; others, such as K, need
            // brackets.
            element = SingleLetterElement(c);
        } else if (AromaticElement(c) > 0) {
            element = AromaticElement(c);
            aromatic = 1;
        }
        if (element < 0)
            return i;
        Attach(NewAtom(element, aromatic, 1));
        return i + length;
    }

    // The parts must come in this order: isotope, symbol, chirality, hydrogens, charge, then "]".
    // Anything out of place reaches the final check and fails as an unclosed bracket at that
    // position.
    size_t ReadBracketAtom(size_t start)
    {
        const std::string_view t = m_text;
        const size_t n = t.size();
        size_t i = start + 1;
        auto at = [&](size_t k) { return k < n ? t[k] : '\0'; };
        auto unclosed = [&](size_t k) {
            return ParseError{static_cast<int>(k), "?Did not find closing square brackets for an explicit atom"};
        };

        float isotope = 0.0f;
        const size_t isoStart = i;
        while (IsDigit(at(i)))
            ++i;
        // A fraction is read only after at least one digit, so "[13C]" gives 13 and "[2.5H]" gives
        // 2.5. A leading "." reaches the symbol test and fails there.
        if (at(i) == '.' && i > isoStart) {
            ++i;
            while (IsDigit(at(i)))
                ++i;
        }
        if (i > isoStart) {
            // Always the C locale; a run too long for a float saturates.
            const auto result = std::from_chars(t.data() + isoStart, t.data() + i, isotope);
            if (result.ec == std::errc::result_out_of_range)
                isotope = 3.0e38f;
        }

        int element = -1;
        int aromatic = 0;
        const char c = at(i);
        // A bracket "*" is element 0, unlike the 113 of a bare "*".
        if (c == '*') {
            element = 0;
            i += 1;
        } else if (c == 's' && at(i + 1) == 'e') {
            element = 34;
            aromatic = 1;
            i += 2;
        } else if (AromaticElement(c) > 0) {
            element = AromaticElement(c);
            aromatic = 1;
            i += 1;
        } else if (c >= 'A' && c <= 'Z') {
            // A capital followed by any lowercase letter is read as a two-letter symbol, so "[Co]"
            // is cobalt. A pair missing from the table yields -1 and the error below.
            element = IsLower(at(i + 1)) ? TwoLetterElement(c, at(i + 1)) : SingleLetterElement(c);
            i += IsLower(at(i + 1)) ? 2 : 1;
        }
        if (element < 0)
            throw ParseError{static_cast<int>(start), "?Illegal atomic symbol parsing an explicit atom"};

        // "@" alone gives class Default with order 1, and "@@" gives order 2. A class word may be
        // followed by "@" for order 2 or by digits for the order, as in "@TH2" or "@OH15"; digit
        // runs saturate at kNumberCap.
        int chiralityClass = SmilesAtom::Unspecified;
        int order = 0;
        if (at(i) == '@') {
            ++i;
            chiralityClass = SmilesAtom::Default;
            static constexpr std::pair<const char*, int> kClasses[] = {
                {"TH", SmilesAtom::Tetrahedral}, {"AL", SmilesAtom::AlleneLike}, {"SP", SmilesAtom::Planar},
                {"TB", SmilesAtom::Bipyramidal}, {"OH", SmilesAtom::Octahedral}};
            for (const auto& [word, cls] : kClasses)
                if (at(i) == word[0] && at(i + 1) == word[1]) {
                    chiralityClass = cls;
                    i += 2;
                    break;
                }
            if (at(i) == '@') {
                order = 2;
                ++i;
            } else if (IsDigit(at(i))) {
                while (IsDigit(at(i)))
                    order = std::min(order * 10 + (t[i++] - '0'), kNumberCap);
            } else {
                order = 1;
            }
        }

        // -1 means no H was written. "H" alone means 1, and only one digit is read, so "H12" fails
        // at the "2".
        int hydrogens = -1;
        if (at(i) == 'H') {
            ++i;
            hydrogens = 1;
            if (IsDigit(at(i)))
                hydrogens = t[i++] - '0';
        }

        // A sign followed by digits takes at most two of them, so "+12" gives 12. Repeated signs
        // are summed: "++" gives 2 and "+-" gives 0.
        int charge = 0;
        if (at(i) == '+' || at(i) == '-') {
            const int sign = at(i) == '+' ? 1 : -1;
            if (IsDigit(at(i + 1))) {
                i += 1;
                charge = t[i++] - '0';
                if (IsDigit(at(i)))
                    charge = charge * 10 + (t[i++] - '0');
                charge *= sign;
            } else {
                while (at(i) == '+' || at(i) == '-')
                    charge = std::clamp(charge + (t[i++] == '+' ? 1 : -1), -kNumberCap, kNumberCap);
            }
        }
        if (at(i) != ']')
            throw unclosed(i);

        SmilesAtom* atom = NewAtom(element, aromatic, IsBracketOrganic(element) ? 1 : 0);
        atom->isotopeMass = isotope;
        atom->chiralityClass = chiralityClass;
        atom->chiralityOrder = order;
        atom->hydrogenCount = hydrogens;
        atom->charge = charge;
        // Attach runs before the hydrogens are added, so the incoming bond comes first in the
        // atom's text order and the written hydrogens come right after it. Each hydrogen becomes
        // its own atom, joined by a single bond whose position is the bracket's start.
        Attach(atom);
        for (int h = 0; h < hydrogens; ++h) {
            SmilesAtom* hydrogen = NewAtom(1, 0, 0);
            SmilesBond* b = NewBond(atom, SmilesBond::SingleBond, 0, static_cast<int>(start));
            b->second = hydrogen;
            hydrogen->textOrder.push_back(b);
        }
        return i + 1;
    }

    // NotGiven for a character that is no bond symbol.
    static int BondType(char c)
    {
        switch (c) {
        case '-': return SmilesBond::SingleBond;
        case '=': return SmilesBond::DoubleBond;
        case '#': return SmilesBond::TripleBond;
        case ':': return SmilesBond::Aromatic;
        case '\\': return SmilesBond::Down;
        case '/': return SmilesBond::Up;
        case '.': return SmilesBond::NoBond;
        default: return SmilesBond::NotGiven;
        }
    }

    // Pairs of an optional bond symbol and a ring number; the first pair
    // without a number becomes the pending bond.
    size_t ReadBondPart(size_t i)
    {
        // Example: after the first "C" in "C=1CC1", "=1" makes a double-bond ring record and the
        // loop goes on. The next "C" has neither symbol nor digit, so the pending bond is NotGiven
        // and reading stops there.
        const size_t n = m_text.size();
        for (;;) {
            const size_t position = i;
            int type = SmilesBond::NotGiven;
            bool given = false;
            if (i < n && BondType(m_text[i]) != SmilesBond::NotGiven) {
                type = BondType(m_text[i]);
                given = true;
                ++i;
            }
            int ring = 0;
            if (i < n && IsDigit(m_text[i])) {
                ring = m_text[i++] - '0';
            } else if (i < n && m_text[i] == '%') {
                // Two digits follow "%" and form the ring number, so "%12" is ring 12.
                if (i + 2 >= n || !IsDigit(m_text[i + 1]) || !IsDigit(m_text[i + 2]))
                    throw ParseError{static_cast<int>(i), "?Did not find bond specification after branch"};
                ring = (m_text[i + 1] - '0') * 10 + (m_text[i + 2] - '0');
                i += 3;
            }
            // The record stays one-ended for now. continue lets several closures sit on one atom,
            // as in "C12".
            if (ring > 0) {
                NewBond(m_current, type, ring, static_cast<int>(position));
                continue;
            }
            // The symbol is kept even when it is "." or absent; Attach, or the end of Parse,
            // decides what it means.
            m_pending = Pending{given, type, static_cast<int>(position)};
            return i;
        }
    }

    // The name starts after the run of blanks and ends before a newline or carriage return. A
    // newline right after the formula gives no name.
    void ReadName(size_t i)
    {
        const size_t n = m_text.size();
        if (i >= n || !IsBlank(m_text[i]))
            return;
        while (i < n && IsBlank(m_text[i]))
            ++i;
        size_t end = i;
        while (end < n && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        m_graph->name = std::string(m_text.substr(i, end - i));
    }

    // Order-independent: the lower atom number fills the upper 32 bits, so both directions of a
    // pair give the same key.
    static uint64_t PairKey(const SmilesAtom* a, const SmilesAtom* b)
    {
        const auto [low, high] = std::minmax(a->number, b->number);
        return static_cast<uint64_t>(low) << 32 | static_cast<uint32_t>(high);
    }

    // From the last record to the first: the later digit's record is kept,
    // closed onto the earlier atom, the earlier symbol winning.
    void MatchRingClosures()
    {
        // Walking backward, the first record met with a given number waits in its slot. The next
        // earlier record with that number pairs with it and frees the slot, so a number can be
        // reused. In "C1CCCCC1" the record on atom 6 waits and the record on atom 1 pairs with it,
        // so the atom-6 record survives as bond 6-1. Unpaired records stay one-ended.
        std::array<SmilesBond*, 100> waiting{};
        std::vector<std::unique_ptr<SmilesBond>>& bonds = m_graph->bonds;
        std::vector<bool> emptied(bonds.size(), false);
        // Holds the pairs joined by two-ended records. Each closure adds its own pair, so a
        // closure that repeats a chain bond or another closure is rejected.
        std::unordered_set<uint64_t> bonded;
        for (const auto& b : bonds)
            if (b->second)
                bonded.insert(PairKey(b->first, b->second));
        for (size_t k = bonds.size(); k-- > 0;) {
            SmilesBond* current = bonds[k].get();
            if (current->ringClosure == 0)
                continue;
            SmilesBond*& slot = waiting[current->ringClosure];
            if (!slot) {
                slot = current;
                continue;
            }
            SmilesBond* closing = slot;
            slot = nullptr;
            SmilesAtom* opening = current->first;
            if (opening == closing->first)
                throw ParseError{closing->position, "?Ring closure bonds an atom to itself"};
            if (!bonded.insert(PairKey(opening, closing->first)).second)
                throw ParseError{closing->position, "?Ring closure bonds two atoms already bonded"};
            // A symbol on the earlier digit overrides. Otherwise the later digit's symbol, or
            // NotGiven, stays.
            if (current->type != SmilesBond::NotGiven)
                closing->type = current->type;
            closing->second = opening;
            // The closure takes the earlier record's place in the opening atom's text order, so it
            // is ordered where its digit was written.
            opening->textOrder[m_textSlot[k]] = closing;
            emptied[k] = true;
        }
        // "." as a closure symbol bonds nothing, matched or not.
        for (size_t k = 0; k < bonds.size(); ++k)
            if (bonds[k]->type == SmilesBond::NoBond)
                emptied[k] = true;
        // Done before renumbering, because the test indexes emptied by the old numbers.
        for (auto& atom : m_graph->atoms)
            std::erase_if(atom->textOrder, [&](const SmilesBond* b) { return emptied[b->number - 1]; });
        // Compacting keeps the order and renumbers, so number - 1 is again the index into bonds,
        // which Joiner relies on.
        size_t kept = 0;
        for (size_t k = 0; k < bonds.size(); ++k)
            if (!emptied[k]) {
                bonds[k]->number = static_cast<int>(kept) + 1;
                bonds[kept++] = std::move(bonds[k]);
            }
        bonds.resize(kept);
    }

    std::string_view m_text;
    std::unique_ptr<SmilesGraph> m_graph;
    // The atom the next bond starts from; null until the first atom is read.
    SmilesAtom* m_current = nullptr;
    Pending m_pending;
    // Grows with the text: no fixed depth.
    std::vector<SmilesAtom*> m_branches;
    // Where each record sits in its first atom's text order, by record.
    std::vector<size_t> m_textSlot;
};

// ---- Post-processing ----

void BuildBondLists(SmilesGraph& g)
{
    // Every record, one-ended ones included, goes into the bond list of each atom it has.
    // bondCount counts them all, connectedBondCount only the two-ended ones.
    for (auto& bond : g.bonds) {
        bond->first->bonds.push_back(bond.get());
        if (bond->second)
            bond->second->bonds.push_back(bond.get());
    }
    for (auto& atom : g.atoms) {
        SmilesAtom* a = atom.get();
        a->bondCount = static_cast<int>(a->bonds.size());
        a->connectedBondCount =
            static_cast<int>(std::count_if(a->bonds.begin(), a->bonds.end(), IsBond));
        // Two-ended records are sorted by the far atom's number, and one-ended ones are kept after
        // them in their own order. This order, not the text order, assigns template vectors in
        // Joiner, and it is what OddPermutation compares.
        std::stable_sort(a->bonds.begin(), a->bonds.end(), [a](const SmilesBond* x, const SmilesBond* y) {
            const SmilesAtom* ox = x->second ? x->Other(a) : nullptr;
            const SmilesAtom* oy = y->second ? y->Other(a) : nullptr;
            if (!ox || !oy)
                return ox && !oy;
            return ox->number < oy->number;
        });
    }
}

// Peels atoms with one bond left, as a queue; what stays is in a ring.
void FindRings(SmilesGraph& g)
{
    // left counts each atom's bonds to atoms not yet peeled. In "CCC" the two ends go first, which
    // drops the middle to 0, so nothing is in a ring. In a ring every atom keeps 2 and none is
    // queued. An atom with no bonds starts at 0 and is not in a ring.
    std::vector<int> left(g.atoms.size());
    std::vector<bool> removed(g.atoms.size(), false);
    std::deque<SmilesAtom*> queue;
    for (auto& atom : g.atoms) {
        left[atom->number - 1] = atom->connectedBondCount;
        if (atom->connectedBondCount == 1)
            queue.push_back(atom.get());
    }
    while (!queue.empty()) {
        SmilesAtom* a = queue.front();
        queue.pop_front();
        // An atom queued twice, or one that lost its last bond while waiting, is skipped.
        if (removed[a->number - 1] || left[a->number - 1] != 1)
            continue;
        removed[a->number - 1] = true;
        left[a->number - 1] = 0;
        for (SmilesBond* b : a->bonds) {
            if (!IsBond(b))
                continue;
            SmilesAtom* other = b->Other(a);
            if (removed[other->number - 1])
                continue;
            if (--left[other->number - 1] == 1)
                queue.push_back(other);
            // An atom with one bond left has exactly one unpeeled neighbour, so the search stops
            // there.
            break;
        }
    }
    for (auto& atom : g.atoms)
        atom->inRing = left[atom->number - 1] > 0;
}

void SetDefaultBondTypes(SmilesGraph& g)
{
    // Only bonds without a written symbol change: aromatic when both ends are aromatic, as in
    // "cc", and single otherwise, as for "cC" and any one-ended record.
    for (auto& b : g.bonds) {
        if (b->type != SmilesBond::NotGiven)
            continue;
        const bool aromatic = b->first->aromatic && b->second && b->second->aromatic;
        b->type = aromatic ? SmilesBond::Aromatic : SmilesBond::SingleBond;
    }
}

void CountHydrogens(SmilesGraph& g)
{
    for (auto& atom : g.atoms) {
        SmilesAtom& a = *atom;
        // Bond orders are summed over two-ended bonds, and any aromatic bond adds one extra.
        // Benzene's "c" has two aromatic bonds, so used is 1 + 1 + 1 = 3 against a valence of 4,
        // giving one implicit hydrogen; pyridine's "n" reaches 3, its valence, and gets none.
        int used = 0;
        bool aromatic = false;
        for (const SmilesBond* b : a.bonds) {
            if (!IsBond(b))
                continue;
            switch (b->type) {
            case SmilesBond::SingleBond: case SmilesBond::Down: case SmilesBond::Up: used += 1; break;
            case SmilesBond::DoubleBond: used += 2; break;
            case SmilesBond::TripleBond: used += 3; break;
            case SmilesBond::Aromatic: used += 1; aromatic = true; break;
            default: break;
            }
        }
        // Written bracket hydrogens count through hydrogenCount; its -1, meaning none written,
        // adds nothing.
        a.valenceUsed = used + (aromatic ? 1 : 0) + std::max(a.hydrogenCount, 0);
        int lonePairs = LonePairNumber(a.element);
        // Only a charge of exactly -1 or +1 changes the lone pairs, and a cation loses one only if
        // it has one.
        if (a.charge == -1)
            lonePairs += 1;
        else if (a.charge == 1 && lonePairs > 0)
            lonePairs -= 1;
        a.lonePairs = lonePairs;
        // Never negative: an atom over its valence gets 0.
        a.implicitHydrogens = std::max(Valence(a) - a.valenceUsed, 0);
    }
}

// Electron domains around the atom. Example: "N" alone has 1 lone pair, 3 implicit hydrogens and
// no bonds, which makes 4.
int Domains(const SmilesAtom& a)
{
    return a.lonePairs + a.implicitHydrogens + a.connectedBondCount;
}

void SetGeometryClasses(SmilesGraph& g)
{
    // Bond types decide first. An aromatic bond, or a double bond at an atom with fewer than 4
    // domains, makes the atom trigonal, and a triple bond makes it linear; a later bond of the
    // same atom overrides an earlier one.
    for (auto& b : g.bonds) {
        if (!IsBond(b.get()))
            continue;
        for (SmilesAtom* a : {b->first, b->second}) {
            if (b->type == SmilesBond::Aromatic || (b->type == SmilesBond::DoubleBond && Domains(*a) < 4))
                a->geometryClass = SmilesAtom::Trigonal;
            else if (b->type == SmilesBond::TripleBond)
                a->geometryClass = SmilesAtom::Linear;
        }
    }
    // Indexed by a domain count from 0 to 6; counts above 6 leave the class at 0.
    static constexpr int kByDomains[] = {SmilesAtom::NoGeometry,  SmilesAtom::Single,      SmilesAtom::Linear,
                                         SmilesAtom::Trigonal,    SmilesAtom::Tetrahedral, SmilesAtom::Bipyramidal,
                                         SmilesAtom::Octahedral};
    for (auto& atom : g.atoms) {
        SmilesAtom& a = *atom;
        // Classes already set by bond types are kept.
        if (a.geometryClass != 0)
            continue;
        // A written chirality class from Tetrahedral upward is used as the geometry class.
        // Otherwise the domain count decides, so each carbon of "CC", with 3 hydrogens and 1 bond,
        // gets Tetrahedral.
        if (a.chiralityClass >= SmilesAtom::Tetrahedral)
            a.geometryClass = a.chiralityClass;
        else
            a.geometryClass = Domains(a) <= 6 ? kByDomains[Domains(a)] : 0;
    }
}

// 1 when the connected records of the bond list are an odd permutation of
// their text order.
int OddPermutation(const SmilesAtom& a)
{
    // Maps each two-ended record to its index in the atom's text order.
    std::unordered_map<const SmilesBond*, int> textRank;
    for (const SmilesBond* b : a.textOrder)
        if (IsBond(b))
            textRank.emplace(b, static_cast<int>(textRank.size()));
    // rank maps each bond-list position to its text position. With text order b1 b2 b3 b4 and bond
    // list b2 b1 b3 b4, rank is 1 0 2 3: three cycles on four places make one swap, so the answer
    // is 1.
    std::vector<int> rank;
    for (const SmilesBond* b : a.bonds)
        if (IsBond(b))
            rank.push_back(textRank[b]);
    // An n-permutation of c cycles is made of n - c swaps.
    std::vector<bool> seen(rank.size(), false);
    size_t cycles = 0;
    for (size_t i = 0; i < rank.size(); ++i) {
        if (seen[i])
            continue;
        ++cycles;
        for (size_t j = i; !seen[j]; j = static_cast<size_t>(rank[j]))
            seen[j] = true;
    }
    return static_cast<int>((rank.size() - cycles) % 2);
}

const char* ChiralityClassName(int c)
{
    static constexpr const char* kNames[] = {"Unspecified", "Default",     "Tetrahedral", "Allene-like",
                                             "Planar",      "Bipyramidal", "Octahedral"};
    // Indexes 0 to 6 only; any other value is named "Unknown".
    return c >= 0 && c <= 6 ? kNames[c] : "Unknown";
}

// "@" and "@@" are read in text order. The tetrahedral template runs
// anticlockwise seen from its first vector, as "@" does: a clockwise bond
// list has its first two entries swapped.
void ApplyStereo(SmilesGraph& g)
{
    for (auto& atom : g.atoms) {
        SmilesAtom& a = *atom;
        // Only tetrahedral atoms with order 1 ("@") or 2 ("@@") are handled; other orders on a
        // tetrahedral atom are left as they are.
        if (a.geometryClass == SmilesAtom::Tetrahedral) {
            if (a.chiralityOrder != 1 && a.chiralityOrder != 2)
                continue;
            // "@@" with an even permutation, or "@" with an odd one, is clockwise as listed.
            // Swapping the first two bonds reverses the sense before Joiner assigns template
            // vectors by list position.
            const bool clockwise = (a.chiralityOrder == 2) != (OddPermutation(a) == 1);
            if (clockwise && a.connectedBondCount >= 2)
                std::swap(a.bonds[0], a.bonds[1]);
        } else if (a.chiralityOrder > 2) {
            // A non-tetrahedral atom with an order above 2, such as "@OH15", only adds a warning;
            // snprintf cuts the line to the 96-character buffer.
            char line[96];
            std::snprintf(line, sizeof line, "WARNING: did not do stereochemistry: %s %d\n",
                          ChiralityClassName(a.chiralityClass), a.chiralityOrder);
            g_lastError.warnings.push_back(line);
        }
    }
}

bool IsDirectional(const SmilesBond* b)
{
    return IsBond(b) && (b->type == SmilesBond::Up || b->type == SmilesBond::Down);
}

// The "/" or "\" of a bond as read from the atom towards its neighbour.
int ReadFrom(const SmilesBond* b, const SmilesAtom* a)
{
    // Example: in "F/C=C/F" the first "/" has F as its first atom, so read from the carbon it
    // becomes Down. Meant only for Up or Down records, since any other type read from the second
    // atom comes back as Up.
    if (b->first == a)
        return b->type;
    return b->type == SmilesBond::Up ? SmilesBond::Down : SmilesBond::Up;
}

// A "/" or "\" record of an atom and its place in the atom's bond list.
struct Directional {
    const SmilesBond* bond = nullptr;
    int position = 0;
};

// The first or the last directional record of every atom, by atom number.
std::vector<Directional> DirectionalRecords(const SmilesGraph& g, bool last)
{
    // Atoms without a directional record keep a null bond. position is the index in the atom's
    // sorted bond list.
    std::vector<Directional> out(g.atoms.size());
    for (const auto& atom : g.atoms) {
        Directional& d = out[atom->number - 1];
        // With last false the first such record is kept; with last true each later one overwrites
        // it.
        for (size_t i = 0; i < atom->bonds.size(); ++i)
            if (IsDirectional(atom->bonds[i]) && (last || !d.bond))
                d = {atom->bonds[i], static_cast<int>(i)};
    }
    return out;
}

// Every pair of marks on the two atoms sets the mark in turn: the last pair
// decides.
void SetDoubleBondMarks(SmilesGraph& g)
{
    const std::vector<Directional> last = DirectionalRecords(g, true);
    for (auto& bond : g.bonds) {
        SmilesBond* d = bond.get();
        if (!IsBond(d) || (d->type != SmilesBond::DoubleBond && d->type != SmilesBond::Aromatic))
            continue;
        SmilesAtom* a = d->first;
        SmilesAtom* b = d->second;
        const Directional& x = last[a->number - 1];
        const Directional& y = last[b->number - 1];
        // Both ends need another bond besides this one, plus a directional record, or no mark is
        // set.
        if (a->connectedBondCount <= 1 || b->connectedBondCount <= 1 || !x.bond || !y.bond)
            continue;
        // The marks as written: their places in the bond lists already say
        // from which side each is read.
        const bool samePosition = x.position == y.position;
        const bool sameMark = x.bond->type == y.bond->type;
        // Example "F/C=C/F": atom 2's "/" sits at place 0 of its list and atom 3's at place 1,
        // both Up. The places differ and the marks match, which gives 1; "F/C=C\F" gives 2.
        d->mark = samePosition != sameMark ? 1 : 2;
    }
}

void CheckAtomNumbers(const SmilesGraph& g)
{
    std::vector<int> seen(g.atoms.size() + 1, 0);
    bool zero = false, twice = false, gap = false;
    for (const auto& atom : g.atoms) {
        const int n = atom->number;
        // Numbers outside 1 to the atom count are flagged as a gap, and repeats within that range
        // as used twice; each kind is warned about once.
        if (n == 0)
            zero = true;
        else if (n > 0 && n <= g.AtomCount() && seen[n]++ > 0)
            twice = true;
        else if (n < 0 || n > g.AtomCount())
            gap = true;
    }
    if (zero)
        g_lastError.warnings.push_back("WARNING: Zero index for atom \n");
    if (twice)
        g_lastError.warnings.push_back("WARNING: atom index used more than once\n");
    if (gap)
        g_lastError.warnings.push_back("WARNING: atom indices have a gap \n");
}

// ---- Coordinates ----

Point3d Turned(const Point3d& p, Axis axis, double degrees)
{
    return Matrix3x3(axis, degrees).Rotate(p);
}

// Joins atoms, each first placed alone at the origin with its template vectors, into growing rigid
// fragments one bond at a time. Fragment ids start as atom numbers, and m_members holds each
// fragment's atoms at id - 1.
class Joiner {
public:
    explicit Joiner(SmilesGraph& g)
        : m_members(g.atoms.size()), m_places(g.bonds.size()), m_marked(DirectionalRecords(g, false))
    {
        // Every atom starts as its own fragment. m_places notes each record's index in the bond
        // lists of its two ends, and that index picks the template vector used for the bond.
        for (auto& atom : g.atoms) {
            atom->fragment = atom->number;
            m_members[atom->number - 1].push_back(atom.get());
            for (size_t i = 0; i < atom->bonds.size(); ++i) {
                const SmilesBond* b = atom->bonds[i];
                m_places[b->number - 1][b->first == atom.get() ? 0 : 1] = static_cast<int>(i);
            }
        }
    }

    // Moves the smaller fragment so that the bond's far end sits one template
    // vector away from the near end; positions beyond the templates place
    // nothing.
    void Join(SmilesBond* bond)
    {
        SmilesAtom* a = bond->first;
        SmilesAtom* b = bond->second;
        // Already joined through another path, as the last bond of a ring is; the layout from the
        // earlier joins stands.
        if (a->fragment == b->fragment)
            return;
        const int ia = m_places[bond->number - 1][0];
        const int ib = m_places[bond->number - 1][1];
        // An atom with more bonds than template vectors, such as a Single atom with two bonds,
        // leaves the extra bonds unjoined.
        if (ia >= static_cast<int>(a->vectors.size()) || ib >= static_cast<int>(b->vectors.size()))
            return;
        // MeetMark runs before the move because it may swap template vectors that the move reads.
        if (bond->mark != 0)
            MeetMark(bond, ia, ib);
        // The smaller fragment moves. On a tie, the second atom's fragment moves onto the first.
        if (Members(a).size() < Members(b).size()) {
            Move(b, ib, a, ia);
        } else {
            Move(a, ia, b, ib);
        }
    }

private:
    std::vector<SmilesAtom*>& Members(const SmilesAtom* a) { return m_members[a->fragment - 1]; }

    // Turns the fragment of mover about mover, then puts it at the fixed
    // atom plus its vector.
    void Move(SmilesAtom* fixed, int iFixed, SmilesAtom* mover, int iMover)
    {
        const Point3d target = fixed->vectors[iFixed];
        const Matrix3x3 turn(-mover->vectors[iMover], target);
        const Point3d pivot = mover->position;
        // The mover sits at pivot, so after the shift it lands exactly one target vector away from
        // the fixed atom; every other member keeps its offset, turned by the same matrix.
        const Point3d place = fixed->position + target;
        std::vector<SmilesAtom*>& from = Members(mover);
        std::vector<SmilesAtom*>& into = Members(fixed);
        const int fragment = fixed->fragment;
        for (SmilesAtom* m : from) {
            m->position = (m->position - pivot) * turn + place;
            // Template vectors turn with the atoms, so later joins use the new directions.
            for (Point3d& v : m->vectors)
                v = v * turn;
            m->fragment = fragment;
            into.push_back(m);
        }
        // The emptied fragment's list is released. Its id is not used again, since all its atoms
        // now carry the fixed fragment's id.
        from.clear();
        from.shrink_to_fit();
    }

    // Exchanges a substituent's template vector with the atom's other free
    // one when the join would put the marked neighbours on the wrong sides.
    void MeetMark(SmilesBond* bond, int ia, int ib)
    {
        SmilesAtom* a = bond->first;
        SmilesAtom* b = bond->second;
        // The first "/" or "\" of each atom.
        const auto [xa, pa] = m_marked[a->number - 1];
        const auto [xb, pb] = m_marked[b->number - 1];
        // Both atoms need a directional record whose list place has a template vector.
        if (!xa || !xb)
            return;
        if (pa >= static_cast<int>(a->vectors.size()) || pb >= static_cast<int>(b->vectors.size()))
            return;
        // Opposite readings want the two marked neighbours on opposite sides. In "F/C=C/F" one
        // side reads Down and the other Up, so trans is wanted.
        const bool wantTrans = ReadFrom(xa, a) != ReadFrom(xb, b);
        // The b side is turned the way the join would turn it. Both marked vectors are then
        // projected onto the plane across the bond axis, and a negative dot product means they lie
        // on opposite sides.
        const Matrix3x3 turn(-b->vectors[ib], a->vectors[ia]);
        Point3d axis = a->vectors[ia];
        axis.Normalize();
        Point3d sa = a->vectors[pa];
        Point3d sb = b->vectors[pb] * turn;
        sa = sa - axis * sa.Dot(axis);
        sb = sb - axis * sb.Dot(axis);
        const bool trans = sa.Dot(sb) < 0.0;
        if (trans == wantTrans)
            return;
        // Only a side whose marked neighbour is still in another fragment may change. Its marked
        // vector swaps with the first vector that is neither that one nor the bond's own, so the
        // neighbour is later joined along the other direction. If neither side can change, the
        // layout stays.
        for (SmilesAtom* s : {a, b}) {
            const SmilesBond* x = s == a ? xa : xb;
            const int p = s == a ? pa : pb;
            const int i = s == a ? ia : ib;
            if (x->Other(s)->fragment == s->fragment)
                continue;
            for (int k = 0; k < static_cast<int>(s->vectors.size()); ++k)
                if (k != p && k != i) {
                    std::swap(s->vectors[p], s->vectors[k]);
                    return;
                }
        }
    }

    // Fragment members by fragment id - 1; a fragment that has been merged away is left empty.
    std::vector<std::vector<SmilesAtom*>> m_members;
    // Each bond's place in its first and its second atom's bond list.
    std::vector<std::array<int, 2>> m_places;
    // The first directional record of each atom, taken when the Joiner is built.
    std::vector<Directional> m_marked;
};

} // namespace

std::vector<Point3d> SmilesTemplateVectors(int geometryClass)
{
    // Directions in bond-list order: the k-th bond of an atom uses the k-th vector.
    const Point3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    switch (geometryClass) {
    case SmilesAtom::Tetrahedral: {
        // x turned 109.28 degrees about z gives the second direction, and turning that twice by
        // 120 degrees about x gives the other two.
        const Point3d v1 = Turned(x, Z, 109.28);
        const Point3d v2 = Turned(v1, X, 120.0);
        return {x, v1, v2, Turned(v2, X, 120.0)};
    }
    case SmilesAtom::AlleneLike:
        return {x, y};
    case SmilesAtom::Planar:
        return {x, y, -x, -y};
    case SmilesAtom::Bipyramidal: {
        // Two axial directions along x and three equatorial ones, 120 degrees apart in the y-z
        // plane.
        const Point3d v3 = Turned(y, X, 120.0);
        return {x, -x, y, v3, Turned(v3, X, 120.0)};
    }
    case SmilesAtom::Octahedral:
        return {x, y, -x, -y, z, -z};
    case SmilesAtom::Linear:
        return {x, -x};
    case SmilesAtom::Trigonal: {
        const Point3d v1 = Turned(x, Z, 120.0);
        return {x, v1, Turned(v1, Z, 120.0)};
    }
    case SmilesAtom::Single:
        return {x};
    default:
        // Any other class, including none, gets eight vectors with x repeated, so atoms with up to
        // eight bonds still get a direction each.
        return {x, y, -x, -y, z, -z, x, x};
    }
}

std::unique_ptr<SmilesGraph> parseSmiles(std::string_view text, int code)
{
    // Any code other than 100 gives null without touching g_lastError.
    if (code != 100)
        return nullptr;
    // Warnings are kept per call. Text, position and message are replaced only when a parse fails.
    g_lastError.warnings.clear();
    std::string expanded;
    try {
        // Expansion errors are reported against the original text, and grammar errors below
        // against the expanded one.
        expanded = Expand(text);
    } catch (const ParseError& e) {
        g_lastError.text = std::string(text);
        g_lastError.position = e.position;
        g_lastError.message = e.message;
        return nullptr;
    }
    try {
        std::unique_ptr<SmilesGraph> graph = Parser(expanded).Parse();
        // The order matters. The ring search needs the connected counts, hydrogens need the
        // default bond types, geometry needs the domains, stereo needs the geometry and the sorted
        // lists, and the marks read list places after ApplyStereo's swaps.
        BuildBondLists(*graph);
        FindRings(*graph);
        SetDefaultBondTypes(*graph);
        CountHydrogens(*graph);
        SetGeometryClasses(*graph);
        ApplyStereo(*graph);
        SetDoubleBondMarks(*graph);
        CheckAtomNumbers(*graph);
        return graph;
    } catch (const ParseError& e) {
        g_lastError.text = expanded;
        g_lastError.position = e.position;
        g_lastError.message = e.message;
        return nullptr;
    }
}

void BuildSmilesCoordinates(SmilesGraph& graph)
{
    // Positions and vectors are reset here and fragments by the Joiner, so coordinates can be
    // built again on the same graph.
    for (auto& atom : graph.atoms) {
        atom->position = Point3d(0, 0, 0);
        atom->vectors = SmilesTemplateVectors(atom->geometryClass);
    }
    Joiner joiner(graph);
    // Double and aromatic bonds are joined first, while their substituents are still apart, so
    // MeetMark can still swap a substituent's vector. The second pass joins the rest and skips
    // bonds whose ends already share a fragment.
    for (auto& bond : graph.bonds)
        if (IsBond(bond.get()) &&
            (bond->type == SmilesBond::DoubleBond || bond->type == SmilesBond::Aromatic))
            joiner.Join(bond.get());
    for (auto& bond : graph.bonds)
        if (IsBond(bond.get()))
            joiner.Join(bond.get());
}

const SmilesError& GetLastSmilesError()
{
    // The returned record is shared, and its contents change with the next parseSmiles call.
    return g_lastError;
}

} // namespace Orlun_MolecularDataModel
