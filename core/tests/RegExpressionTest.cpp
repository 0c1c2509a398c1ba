// The standard <regex> trips GCC's maybe-uninitialized analysis in its own
// headers; it serves here only as the reference for the comparison test.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "core/RegExpression.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct MatchCase {
    const char* pattern;
    const char* text;
    bool whole;
    bool expected;
};

std::vector<std::string> Substrings(const RegExpression& re)
{
    std::vector<std::string> out;
    for (int i = 0; i < re.GetSubstringCount(); ++i)
        out.push_back(re.GetSubstring(i));
    return out;
}

} // namespace

TEST(RegExpressionTest, MatchTable)
{
    const MatchCase cases[] = {
        // A leading star stands for any beginning.
        {"*ene", "benzene", true, true},
        {"*ene", "benzenes", true, false},
        {"  *ene  ", "benzene", true, true},
        // Whole against prefix; the match must start at the first character.
        {"C[0-9]+", "C12", true, true},
        {"C[0-9]+", "C12A", true, false},
        {"C[0-9]+", "C12A", false, true},
        {"C[0-9]+", "AC12", false, false},
        {"abc", "abcd", false, true},
        {"abc", "ab", false, false},
        {"ca", "CA", false, false},
        // Dot and sets.
        {"a.c", "abc", true, true},
        {"a.c", "ac", false, false},
        {"[^abc]x", "bx", false, false},
        {"[^abc]x", "dx", true, true},
        {"[a-c]+", "abcab", true, true},
        {"[a-c-e]+", "abcde", true, true},
        {"[]a]+", "]a]", true, true},
        {"[-a]+", "-a-", true, true},
        {"[a-]+", "a-a", true, true},
        {"[^]a]", "]", false, false},
        {"[\\]+", "\\\\", true, true},
        {"[.]", "x", false, false},
        // Anchors hold wherever they stand.
        {"^ab", "ab", true, true},
        {"a^b", "ab", false, false},
        {"ab$", "ab", true, true},
        {"ab$", "abc", false, false},
        {"a$|ab", "ab", true, true},
        // Word anchors; "\>" looks only at the next character.
        {"\\<ab\\>", "ab", true, true},
        {"\\<ab\\>", "abc", false, false},
        {"ab\\>", "ab cd", false, true},
        {"ab\\>", "ab_", false, false},
        {"a\\<b", "ab", false, false},
        {"\\>-", "-x", false, true},
        {"\\<", "a", false, false},
        // Escapes.
        {"a\\.b", "a.b", true, true},
        {"a\\.b", "axb", false, false},
        {"\\*\\+\\?", "*+?", true, true},
        {"\\(x\\)", "(x)", true, true},
        {"\\a", "a", true, true},
        {"a\\.*", "a...", true, true},
        {"a{2}", "a{2}", true, true},
        // Repetitions take as much as they can and give back.
        {"ab*c", "ac", true, true},
        {"ab*c", "abbbc", true, true},
        {"ab+c", "ac", false, false},
        {"ab?c", "abc", true, true},
        {"ab?c", "abbc", false, false},
        {"a*ab", "aaab", true, true},
        {".*b", "abab", true, true},
        {"(ab)+", "ababab", true, true},
        {"(ab)+", "aba", true, false},
        {"(ab)+", "aba", false, true},
        {"x(a|b)*y", "xababy", true, true},
        {"(a*)?b", "b", true, true},
        // Alternatives in order, the first success wins.
        {"a|ab", "ab", true, false},
        {"a|ab", "ab", false, true},
        {"ab|a", "ab", true, true},
        {"(a|ab)c", "abc", true, true},
        {"cat\ndog", "dog", true, true},
        // Empty matches do not count.
        {"", "abc", false, false},
        {"|a", "a", false, false},
        {"a|", "b", false, false},
        {"()", "a", false, false},
        {"x*", "y", false, false},
        // An empty text matches only ".*".
        {".*", "", false, true},
        {"*", "", true, true},
        {"a*", "", false, false},
        {".*", "abc", true, true},
        // Nine groups are allowed.
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", "abcdefghi", true, true},
    };
    for (const MatchCase& c : cases) {
        RegExpression re(c.pattern, false);
        EXPECT_EQ(re.Match(c.text, c.whole), c.expected)
            << "pattern \"" << c.pattern << "\" text \"" << c.text << "\" whole " << c.whole;
    }
}

TEST(RegExpressionTest, MalformedPatternsMatchNothing)
{
    const char* const patterns[] = {
        "(", "a)", "(a", "a**", "a*?", "a+*", "a?+", "+a", "a|*b", "(*a)", "?", "(a*)*", "(a?)+", "(a|)*",
        "^*", "$+", "\\<*", "()+", "[abc", "[c-a]", "ab\\", "\\", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)",
        "((((((((((a))))))))))",
    };
    for (const char* pattern : patterns) {
        RegExpression re(pattern, false);
        // A second Match compiles again and fails again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_FALSE(re.Match("abc", false)) << pattern;
            EXPECT_FALSE(re.Match("(a)**+?", false)) << pattern;
            EXPECT_EQ(re.GetSubstringCount(), 0) << pattern;
        }
    }
}

TEST(RegExpressionTest, ProgramSizeLimit)
{
    // A literal of n characters compiles to n + 11 bytes; 32767 is too many.
    const std::string fits(32755, 'a');
    const std::string tooBig(32756, 'a');
    RegExpression small(fits, false);
    RegExpression large(tooBig, false);
    EXPECT_TRUE(small.Match(tooBig, false));
    EXPECT_FALSE(large.Match(tooBig, false));
}

TEST(RegExpressionTest, SubstringsOfAMatch)
{
    RegExpression re("(C)([0-9]+)", true);
    ASSERT_TRUE(re.Match("C12", true));
    EXPECT_EQ(Substrings(re), (std::vector<std::string>{"C12", "C", "12"}));
    EXPECT_EQ(re.GetSubstring(3), "");
    EXPECT_EQ(re.GetSubstring(-1), "");

    // The texts are those of the last Match: none after a failure.
    EXPECT_FALSE(re.Match("X12", true));
    EXPECT_EQ(re.GetSubstringCount(), 0);

    // A prefix match that is not whole still leaves its texts.
    EXPECT_FALSE(re.Match("C12A", true));
    EXPECT_EQ(Substrings(re), (std::vector<std::string>{"C12", "C", "12"}));
}

TEST(RegExpressionTest, SubstringsStopAtAnEmptyOrMissingGroup)
{
    struct Case {
        const char* pattern;
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"(a)(b?)(c)", "ac", {"ac", "a"}},
        {"(x)?(a)", "a", {"a"}},
        {"(a|b)+", "ab", {"ab", "b"}},
        // A group keeps what it took in the last repetition that passed it.
        {"((a)|b)+", "ab", {"ab", "b", "a"}},
        {"(a(b)?)+", "aba", {"aba", "a", "b"}},
    };
    for (const Case& c : cases) {
        RegExpression re(c.pattern, false);
        EXPECT_TRUE(re.Match(c.text, false)) << c.pattern;
        EXPECT_EQ(Substrings(re), c.expected) << c.pattern;
    }
}

TEST(RegExpressionTest, CopiesKeepFlagTextAndSubstrings)
{
    RegExpression original("(a)b", true);
    ASSERT_TRUE(original.Match("ab", true));

    std::unique_ptr<Pattern<std::string>> copy(original.Copy());
    EXPECT_TRUE(copy->GetMatchFlag());
    auto& copied = static_cast<RegExpression&>(*copy);
    EXPECT_EQ(Substrings(copied), (std::vector<std::string>{"ab", "a"}));
    EXPECT_TRUE(copied.Match("abc", false));
    EXPECT_FALSE(copied.Match("b", false));
    // Matching the copy leaves the original's texts alone.
    EXPECT_EQ(Substrings(original), (std::vector<std::string>{"ab", "a"}));

    RegExpression assigned("x", false);
    ASSERT_TRUE(assigned.Match("x", true));
    assigned = original;
    EXPECT_TRUE(assigned.GetMatchFlag());
    EXPECT_FALSE(assigned.Match("x", true)); // compiles the new pattern
    EXPECT_TRUE(assigned.Match("ab", true));
}

TEST(RegExpressionTest, IsRegExpression)
{
    EXPECT_FALSE(RegExpression::IsRegExpression("CA"));
    EXPECT_TRUE(RegExpression::IsRegExpression("C*"));
    EXPECT_FALSE(RegExpression::IsRegExpression("a|b"));
    EXPECT_FALSE(RegExpression::IsRegExpression("a?"));
    for (char c : std::string("*+\\.^[]$&()"))
        EXPECT_TRUE(RegExpression::IsRegExpression(std::string("x") + c)) << c;
}

TEST(RegExpressionTest, LongTextsNeedNoDeepStack)
{
    // Each repetition of a group is one more level in a recursive matcher.
    std::string text;
    for (int i = 0; i < 50000; ++i)
        text += "ab";
    RegExpression re("(ab)*c", false);
    EXPECT_TRUE(re.Match(text + "c", true));
    EXPECT_EQ(re.GetSubstring(1), "ab");
    EXPECT_FALSE(re.Match(text + "d", false));

    RegExpression star("x.*y", false);
    EXPECT_TRUE(star.Match("x" + text + "y", true));
}

TEST(RegExpressionTest, PathologicalPatternsGiveUpInsteadOfHanging)
{
    // Without a step budget each of these takes exponential time; with it the
    // match fails and the test finishes (its time is the benchmark's business).
    const std::string tail(3000, 'z');
    const char* const patterns[] = {"(a+)+b", "(a|aa)+b", "((a+)+)+b", "(.+)+b", "(a|a)+b", "(a*a)+b"};
    for (const char* pattern : patterns) {
        for (size_t length : {30, 5000}) {
            const std::string text = std::string(length, 'a') + "c";
            RegExpression re(pattern, false);
            EXPECT_FALSE(re.Match(text, false)) << pattern << " on " << length;
            // The same with a program too large for the table of tried states.
            RegExpression longer(pattern + tail, false);
            EXPECT_FALSE(longer.Match(text, false)) << pattern << " on " << length;
        }
        // A pathological pattern still finds a match that exists.
        RegExpression re(pattern, false);
        EXPECT_TRUE(re.Match(std::string(30, 'a') + "b", true)) << pattern;
    }
    RegExpression re("(a+)+b", false);
    EXPECT_FALSE(re.Match(std::string(200000, 'a') + "c", false));
}

namespace {

// Random patterns in the syntax shared with ECMAScript regular expressions,
// restricted to where the two engines agree: repetitions only on atoms that
// always take a character, no text with line ends.
class PatternGenerator {
public:
    explicit PatternGenerator(RandomInteger& random) : m_random(random) {}

    struct Piece {
        std::string text;
        bool hasWidth = false;
        bool hasGroup = false;
    };

    // capturesDiffer: a group sits inside a repeated group, where ECMAScript
    // resets what inner groups took and the classic engine keeps it.
    std::string Generate(bool& capturesDiffer)
    {
        m_groups = 0;
        m_capturesDiffer = false;
        const std::string text = Alternatives(0).text;
        capturesDiffer = m_capturesDiffer;
        return text;
    }

    std::string Text()
    {
        static const char alphabet[] = "abc.";
        std::string text;
        const int length = 1 + Pick(7);
        for (int i = 0; i < length; ++i)
            text += alphabet[Pick(4)];
        return text;
    }

private:
    int Pick(int n) { return m_random() % n; }

    Piece Alternatives(int depth)
    {
        Piece out{"", true, false};
        const int count = Pick(4) == 0 ? 2 + Pick(2) : 1;
        for (int i = 0; i < count; ++i) {
            const Piece branch = Branch(depth);
            out.text += (i > 0 ? "|" : "") + branch.text;
            out.hasWidth = out.hasWidth && branch.hasWidth;
            out.hasGroup = out.hasGroup || branch.hasGroup;
        }
        return out;
    }

    Piece Branch(int depth)
    {
        Piece out;
        const int count = Pick(8) == 0 ? 0 : 1 + Pick(3);
        for (int i = 0; i < count; ++i) {
            const Piece piece = Repeated(depth);
            out.text += piece.text;
            out.hasWidth = out.hasWidth || piece.hasWidth;
            out.hasGroup = out.hasGroup || piece.hasGroup;
        }
        return out;
    }

    Piece Repeated(int depth)
    {
        const bool isGroup = depth < 3 && m_groups < 9 && Pick(4) == 0;
        Piece atom = isGroup ? Group(depth) : Atom();
        const bool innerGroups = atom.hasGroup;
        atom.hasGroup = atom.hasGroup || isGroup;
        if (!atom.hasWidth || Pick(2) == 0)
            return atom;
        const char op = "*+?"[Pick(3)];
        atom.text += op;
        if (isGroup && innerGroups)
            m_capturesDiffer = true;
        atom.hasWidth = op == '+';
        return atom;
    }

    Piece Group(int depth)
    {
        ++m_groups;
        Piece inner = Alternatives(depth + 1);
        // hasGroup tells here whether groups sit inside this one.
        return {"(" + inner.text + ")", inner.hasWidth, inner.hasGroup};
    }

    Piece Atom()
    {
        static const char* const widthAtoms[] = {"a", "b", "c", ".", "\\.", "[ab]", "[^a]", "[a-c]", "[b-c.]"};
        if (Pick(10) == 0)
            return {Pick(2) == 0 ? "^" : "$", false, false};
        return {widthAtoms[Pick(9)], true, false};
    }

    RandomInteger& m_random;
    int m_groups = 0;
    bool m_capturesDiffer = false;
};

} // namespace

TEST(RegExpressionTest, AgreesWithStdRegexOnTheSharedSyntax)
{
    RandomInteger random(20240611);
    PatternGenerator generator(random);
    int nonEmptyMatches = 0;
    for (int p = 0; p < 1500; ++p) {
        bool capturesDiffer = false;
        const std::string pattern = generator.Generate(capturesDiffer);
        const std::regex reference(pattern, std::regex::ECMAScript);
        RegExpression re(pattern, false);
        for (int t = 0; t < 8; ++t) {
            const std::string text = generator.Text();
            std::smatch m;
            const bool found = std::regex_search(text, m, reference, std::regex_constants::match_continuous);
            const bool prefix = found && m.length(0) > 0;
            const bool whole = prefix && static_cast<size_t>(m.length(0)) == text.size();
            nonEmptyMatches += prefix;

            EXPECT_EQ(re.Match(text, true), whole) << "pattern \"" << pattern << "\" text \"" << text << "\"";
            EXPECT_EQ(re.Match(text, false), prefix) << "pattern \"" << pattern << "\" text \"" << text << "\"";
            if (capturesDiffer)
                continue;
            std::vector<std::string> expected;
            for (size_t g = 0; found && g < m.size() && m[g].matched && m.length(g) > 0; ++g)
                expected.push_back(m.str(g));
            EXPECT_EQ(Substrings(re), expected) << "pattern \"" << pattern << "\" text \"" << text << "\"";
        }
    }
    // The generator must give matches often enough for the comparison to count.
    EXPECT_GT(nonEmptyMatches, 2000);
}
