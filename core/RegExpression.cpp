#include "core/RegExpression.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Orlun_MolecularDataModel {

namespace {

// The compiled form is a program for a backtracking machine. Jumps are
// relative to the instruction, so that pieces compiled apart can be joined
// and wrapped without relocation.
enum class Op : uint8_t {
    Char,      // x: the character
    Any,       // any one character
    Set,       // x: index of the character set
    Bol,       // start of the text
    Eol,       // end of the text
    WordStart, // a word character that no word character precedes
    WordEnd,   // no word character follows
    Save,      // x: capture slot that takes the position
    Split,     // go on at +x; when that fails, at +y
    Jump,      // go on at +x
    Repeat,    // x: least count; repeats the single-character atom that
               // follows as often as it matches, then gives characters back
    Match,
};

struct Inst {
    Op op;
    int32_t x = 0;
    int32_t y = 0;
};

using Code = std::vector<Inst>;

struct Compiled {
    Code code;
    std::vector<std::bitset<256>> sets;
};

constexpr int maxGroups = 9;
constexpr int slotCount = 2 * (maxGroups + 1);
// The program-size limit of the classic engine. Its program is counted the
// way that engine lays it out: 1 byte of magic number, 3 bytes per node, and
// the characters of literals and sets with a terminating byte each.
constexpr long programSizeLimit = 32767;

// Flags of a parsed piece.
constexpr int hasWidth = 1; // always takes at least one character
constexpr int simple = 2;   // a single-character atom

bool IsRepeat(char c)
{
    return c == '*' || c == '+' || c == '?';
}

void Append(Code& code, const Code& piece)
{
    code.insert(code.end(), piece.begin(), piece.end());
}

int32_t Length(const Code& code)
{
    return static_cast<int32_t>(code.size());
}

// Recursive descent over the pattern. The depth is bounded: every level
// below the top opens a group, and there are at most nine.
class Parser {
public:
    Parser(const std::string& pattern, Compiled& out) : m_pattern(pattern), m_out(out) {}

    bool Parse()
    {
        m_size = 1;
        int flags = 0;
        Code code;
        if (!Alternatives(false, code, flags) || m_size >= programSizeLimit)
            return false;
        code.push_back({Op::Match});
        m_out.code = std::move(code);
        return true;
    }

private:
    bool AtEnd() const { return m_pos >= m_pattern.size(); }
    char Peek() const { return m_pattern[m_pos]; }

    // Branches separated by '|' or a newline, up to ')' when in a group.
    bool Alternatives(bool group, Code& out, int& flags)
    {
        int number = 0;
        if (group) {
            if (m_groups >= maxGroups)
                return false;
            number = ++m_groups;
            m_size += 3;
        }
        flags = hasWidth;
        std::vector<Code> branches;
        for (;;) {
            Code branch;
            int branchFlags = 0;
            if (!Branch(branch, branchFlags))
                return false;
            if (!(branchFlags & hasWidth))
                flags &= ~hasWidth;
            branches.push_back(std::move(branch));
            if (AtEnd() || (Peek() != '|' && Peek() != '\n'))
                break;
            ++m_pos;
        }
        m_size += 3;
        if (group) {
            if (AtEnd() || Peek() != ')')
                return false;
            ++m_pos;
        } else if (!AtEnd()) {
            return false; // an unmatched ')'
        }

        if (group)
            out.push_back({Op::Save, 2 * number});
        std::vector<size_t> jumps;
        for (size_t i = 0; i < branches.size(); ++i) {
            if (i + 1 < branches.size())
                out.push_back({Op::Split, 1, Length(branches[i]) + 2});
            Append(out, branches[i]);
            if (i + 1 < branches.size()) {
                jumps.push_back(out.size());
                out.push_back({Op::Jump});
            }
        }
        for (size_t jump : jumps)
            out[jump].x = static_cast<int32_t>(out.size() - jump);
        if (group)
            out.push_back({Op::Save, 2 * number + 1});
        return true;
    }

    bool Branch(Code& out, int& flags)
    {
        m_size += 3;
        flags = 0;
        bool empty = true;
        while (!AtEnd() && Peek() != '|' && Peek() != '\n' && Peek() != ')') {
            int pieceFlags = 0;
            if (!Piece(out, pieceFlags))
                return false;
            // Sizes only grow: stop early rather than build a huge program.
            if (m_size >= programSizeLimit)
                return false;
            flags |= pieceFlags & hasWidth;
            empty = false;
        }
        if (empty)
            m_size += 3;
        return true;
    }

    // An atom and its repetition.
    bool Piece(Code& out, int& flags)
    {
        Code atom;
        int atomFlags = 0;
        if (!Atom(atom, atomFlags))
            return false;
        if (AtEnd() || !IsRepeat(Peek())) {
            Append(out, atom);
            flags = atomFlags;
            return true;
        }
        const char op = Peek();
        // A loop over something that can match the empty text never ends.
        if (!(atomFlags & hasWidth) && op != '?')
            return false;
        flags = op == '+' ? hasWidth : 0;
        const int32_t n = Length(atom);
        if ((atomFlags & simple) && op != '?') {
            m_size += 3;
            out.push_back({Op::Repeat, op == '+' ? 1 : 0});
            Append(out, atom);
        } else if (op == '*') {
            m_size += 12;
            out.push_back({Op::Split, 1, n + 2});
            Append(out, atom);
            out.push_back({Op::Jump, -(n + 1)});
        } else if (op == '+') {
            m_size += 12;
            Append(out, atom);
            out.push_back({Op::Split, -n, 1});
        } else {
            m_size += 9;
            out.push_back({Op::Split, 1, n + 1});
            Append(out, atom);
        }
        ++m_pos;
        return AtEnd() || !IsRepeat(Peek());
    }

    bool Atom(Code& out, int& flags)
    {
        flags = 0;
        const char c = m_pattern[m_pos++];
        switch (c) {
        case '^':
            m_size += 3;
            out.push_back({Op::Bol});
            return true;
        case '$':
            m_size += 3;
            out.push_back({Op::Eol});
            return true;
        case '.':
            m_size += 3;
            out.push_back({Op::Any});
            flags = hasWidth | simple;
            return true;
        case '[':
            return CharacterSet(out, flags);
        case '(': {
            int groupFlags = 0;
            if (!Alternatives(true, out, groupFlags))
                return false;
            flags = groupFlags & hasWidth;
            return true;
        }
        case '|':
        case '\n':
        case ')':
        case '?':
        case '+':
        case '*':
            return false;
        case '\\':
            if (AtEnd())
                return false;
            if (Peek() == '<' || Peek() == '>') {
                m_size += 3;
                out.push_back({Peek() == '<' ? Op::WordStart : Op::WordEnd});
                ++m_pos;
                return true;
            }
            return Literal(out, flags);
        default:
            --m_pos;
            return Literal(out, flags);
        }
    }

    // A run of ordinary and escaped characters, from the one at m_pos. A
    // repetition after the run takes only its last character, which is left
    // to the next atom.
    bool Literal(Code& out, int& flags)
    {
        constexpr std::string_view ends = ".[()|\n$^";
        std::string chars;
        size_t previous = std::string::npos; // where the current character began
        for (;;) {
            const char ch = m_pattern[m_pos++];
            if (AtEnd() || ends.find(Peek()) != std::string_view::npos) {
                chars += ch;
                break;
            }
            if (IsRepeat(Peek())) {
                if (previous == std::string::npos)
                    chars += ch;
                else
                    m_pos = previous;
                break;
            }
            chars += ch;
            if (Peek() == '\\') {
                const size_t after = m_pos + 1;
                if (after >= m_pattern.size() || m_pattern[after] == '<' || m_pattern[after] == '>')
                    break;
                previous = m_pos;
                m_pos = after;
                continue;
            }
            previous = m_pos;
        }
        m_size += 3 + static_cast<long>(chars.size()) + 1;
        flags = hasWidth | (previous == std::string::npos ? simple : 0);
        for (char ch : chars)
            out.push_back({Op::Char, static_cast<unsigned char>(ch)});
        return true;
    }

    // "[set]" or "[^set]", after the '['. A ']' or '-' first is literal, as is
    // a '-' last; a range starts at the character before its '-'.
    bool CharacterSet(Code& out, int& flags)
    {
        m_size += 3;
        std::bitset<256> set;
        const bool negated = !AtEnd() && Peek() == '^';
        if (negated)
            ++m_pos;
        if (!AtEnd() && (Peek() == ']' || Peek() == '-')) {
            set.set(static_cast<unsigned char>(m_pattern[m_pos++]));
            ++m_size;
        }
        while (!AtEnd() && Peek() != ']') {
            if (Peek() != '-') {
                set.set(static_cast<unsigned char>(m_pattern[m_pos++]));
                ++m_size;
                continue;
            }
            ++m_pos;
            if (AtEnd() || Peek() == ']') {
                set.set('-');
                ++m_size;
                continue;
            }
            int from = static_cast<unsigned char>(m_pattern[m_pos - 2]) + 1;
            const int to = static_cast<unsigned char>(m_pattern[m_pos++]);
            if (from > to + 1)
                return false;
            for (; from <= to; ++from, ++m_size)
                set.set(static_cast<size_t>(from));
        }
        ++m_size;
        if (AtEnd())
            return false;
        ++m_pos;
        if (negated)
            set.flip();
        out.push_back({Op::Set, static_cast<int32_t>(m_out.sets.size())});
        m_out.sets.push_back(set);
        flags = hasWidth | simple;
        return true;
    }

    const std::string& m_pattern;
    Compiled& m_out;
    size_t m_pos = 0;
    int m_groups = 0;
    long m_size = 0;
};

// Limits of one match: the steps of work (which also bound the backtrack
// stack), and the size of the table of tried instruction and position pairs,
// which is kept only while it stays small.
constexpr uint64_t maxSteps = uint64_t(1) << 20;
constexpr uint64_t maxVisitedBits = uint64_t(1) << 23;

constexpr uint32_t unset = std::numeric_limits<uint32_t>::max();
using Slots = std::array<uint32_t, slotCount>;

bool IsWordChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool Accepts(const Compiled& program, const Inst& atom, unsigned char c)
{
    switch (atom.op) {
    case Op::Char:
        return c == static_cast<unsigned char>(atom.x);
    case Op::Any:
        return true;
    case Op::Set:
        return program.sets[static_cast<size_t>(atom.x)][c];
    default:
        return false;
    }
}

uint32_t Offset(uint32_t pc, int32_t offset)
{
    return static_cast<uint32_t>(static_cast<int64_t>(pc) + offset);
}

// What to do when the current path fails.
struct Backtrack {
    enum Kind : uint8_t {
        Resume,  // go on at pc from position a
        Restore, // capture slot pc gets back the position a
        GiveBack // a repetition that has reached position b, at least a,
                 // goes on at pc from b, then from b - 1, ...
    };
    Kind kind;
    uint32_t pc;
    uint32_t a;
    uint32_t b = 0;
};

// Tries the program at the start of text: the first success in priority
// order, its captures in slots. A path is abandoned when it reaches an
// instruction at a position already tried: that attempt failed, and no
// state but the instruction and the position decides the outcome. Matching
// gives up, failing, when it exceeds its budget.
bool Run(const Compiled& program, const std::string& text, Slots& slots)
{
    if (text.size() >= unset)
        return false;
    const Code& code = program.code;
    const auto n = static_cast<uint32_t>(text.size());
    const auto at = [&text](uint32_t pos) { return static_cast<unsigned char>(text[pos]); };

    const uint64_t visitedBits = uint64_t(code.size()) * (uint64_t(n) + 1);
    std::vector<uint64_t> visited;
    if (visitedBits <= maxVisitedBits)
        visited.resize(static_cast<size_t>((visitedBits + 63) / 64));

    std::vector<Backtrack> stack;
    slots.fill(unset);
    uint64_t steps = 0;
    uint32_t pc = 0;
    uint32_t pos = 0;
    for (;;) {
        if (++steps > maxSteps)
            return false;
        bool failed = false;
        if (!visited.empty()) {
            const uint64_t bit = uint64_t(pc) * (uint64_t(n) + 1) + pos;
            uint64_t& word = visited[static_cast<size_t>(bit / 64)];
            const uint64_t mask = uint64_t(1) << (bit % 64);
            failed = (word & mask) != 0;
            word |= mask;
        }
        if (!failed) {
            const Inst& inst = code[pc];
            switch (inst.op) {
            case Op::Char:
            case Op::Any:
            case Op::Set:
                failed = pos == n || !Accepts(program, inst, at(pos));
                if (!failed) {
                    ++pos;
                    ++pc;
                }
                break;
            case Op::Bol:
                failed = pos != 0;
                ++pc;
                break;
            case Op::Eol:
                failed = pos != n;
                ++pc;
                break;
            case Op::WordStart:
                failed = pos == n || !IsWordChar(at(pos)) || (pos > 0 && IsWordChar(at(pos - 1)));
                ++pc;
                break;
            case Op::WordEnd:
                failed = pos < n && IsWordChar(at(pos));
                ++pc;
                break;
            case Op::Save:
                stack.push_back({Backtrack::Restore, static_cast<uint32_t>(inst.x), slots[inst.x]});
                slots[inst.x] = pos;
                ++pc;
                break;
            case Op::Split:
                stack.push_back({Backtrack::Resume, Offset(pc, inst.y), pos});
                pc = Offset(pc, inst.x);
                break;
            case Op::Jump:
                pc = Offset(pc, inst.x);
                break;
            case Op::Repeat: {
                const Inst& atom = code[pc + 1];
                uint32_t end = pos;
                while (end < n && Accepts(program, atom, at(end)))
                    ++end;
                steps += end - pos;
                const uint32_t least = pos + static_cast<uint32_t>(inst.x);
                failed = end < least;
                if (!failed && end > least)
                    stack.push_back({Backtrack::GiveBack, pc + 2, least, end - 1});
                pos = end;
                pc += 2;
                break;
            }
            case Op::Match:
                slots[0] = 0;
                slots[1] = pos;
                return true;
            }
        }
        while (failed) {
            if (stack.empty())
                return false;
            Backtrack& top = stack.back();
            switch (top.kind) {
            case Backtrack::Restore:
                slots[top.pc] = top.a;
                stack.pop_back();
                break;
            case Backtrack::Resume:
                pc = top.pc;
                pos = top.a;
                stack.pop_back();
                failed = false;
                break;
            case Backtrack::GiveBack:
                pc = top.pc;
                pos = top.b;
                if (top.b > top.a)
                    --top.b;
                else
                    stack.pop_back();
                failed = false;
                break;
            }
        }
    }
}

} // namespace

struct RegExpression::Program {
    Compiled compiled;
};

RegExpression::RegExpression(const std::string& text, bool matchWhole) : Pattern(matchWhole)
{
    constexpr std::string_view space = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(space);
    if (first != std::string::npos)
        m_text = text.substr(first, text.find_last_not_of(space) - first + 1);
    if (!m_text.empty() && m_text[0] == '*')
        m_text.insert(0, 1, '.');
}

RegExpression::RegExpression(const RegExpression& other)
    : Pattern(other), m_text(other.m_text), m_substrings(other.m_substrings)
{
}

RegExpression& RegExpression::operator=(const RegExpression& other)
{
    if (this != &other) {
        Pattern::operator=(other);
        m_text = other.m_text;
        m_substrings = other.m_substrings;
        m_program.reset();
    }
    return *this;
}

RegExpression::~RegExpression() = default;

Pattern<std::string>* RegExpression::Copy() const
{
    return new RegExpression(*this);
}

bool RegExpression::Match(const std::string& text, bool whole)
{
    m_substrings.clear();
    if (text.empty() && m_text == ".*")
        return true;
    if (!m_program) {
        auto program = std::make_unique<Program>();
        // A pattern that does not compile is tried again at the next Match.
        if (!Parser(m_text, program->compiled).Parse())
            return false;
        m_program = std::move(program);
    }
    if (text.empty())
        return false;
    Slots slots;
    if (!Run(m_program->compiled, text, slots))
        return false;
    for (int group = 0; group <= maxGroups; ++group) {
        const uint32_t start = slots[2 * group];
        const uint32_t end = slots[2 * group + 1];
        if (start == unset || end == unset || end <= start)
            break;
        m_substrings.push_back(text.substr(start, end - start));
    }
    return !m_substrings.empty() && (!whole || m_substrings[0] == text);
}

std::string RegExpression::GetSubstring(int i) const
{
    if (i < 0 || i >= GetSubstringCount())
        return std::string();
    return m_substrings[static_cast<size_t>(i)];
}

int RegExpression::GetSubstringCount() const
{
    return static_cast<int>(m_substrings.size());
}

bool RegExpression::IsRegExpression(const std::string& text)
{
    return text.find_first_of("*+\\.^[]$&()") != std::string::npos;
}

} // namespace Orlun_MolecularDataModel
