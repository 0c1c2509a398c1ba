/*
 * Parses a URL once, at construction. NextToken cuts the text into words and the separators colon,
 * at-sign, one slash and two slashes, with a backslash counting as a slash. UrlFSM runs these
 * tokens through a state table, stacking each word until the token after it shows which part the
 * word is. Any token a state does not expect throws CURLException with the cursor as its code. The
 * getters then return the parts, and GetFullPath and GetDisplayURL rebuild text from them.
 */
#include "import/url/CURLParser.h"

#include "import/url/CURLException.h"
#include "import/url/URLText.h"

namespace {

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

// Words end only at these separators, so characters such as '?' or '.' stay inside a word.
bool EndsWord(char c)
{
    return IsSlash(c) || c == ':' || c == '@';
}

} // namespace

CURLParser::CURLParser(const std::string& url) : m_url(url)
{
    UrlFSM();
}

CURLParser::URLTkType CURLParser::NextToken(std::string& word)
{
    m_start = m_cursor;
    if (m_cursor >= m_url.size())
        return End;
    const char c = m_url[m_cursor];
    if (c == ':') {
        ++m_cursor;
        return Colon;
    }
    if (c == '@') {
        ++m_cursor;
        return At;
    }
    if (IsSlash(c)) {
        ++m_cursor;
        if (m_cursor < m_url.size() && IsSlash(m_url[m_cursor])) {
            ++m_cursor;
            return TwoSlashes;
        }
        return OneSlash;
    }
    while (m_cursor < m_url.size() && !EndsWord(m_url[m_cursor]))
        ++m_cursor;
    word = m_url.substr(m_start, m_cursor - m_start);
    return Word;
}

std::string CURLParser::Pop()
{
    // Each state that pops was entered by pushing a word, so the stack is never empty here.
    std::string top = std::move(m_stack.back());
    m_stack.pop_back();
    return top;
}

void CURLParser::Malformed() const
{
    const std::string message = "Badly formatted Uniform Resource Locator:\n" + m_url + "\n";
    // The code is the cursor, just past the token that did not fit.
    throw CURLException(static_cast<int>(m_cursor), message.c_str());
}

void URLText::ThrowMalformed(const std::string& url)
{
    const std::string message = "Badly formatted Uniform Resource Locator:\n" + url + "\n";
    throw CURLException(0, message.c_str());
}

// Values above 65535 are malformed: "70000" throws, while "80x" gives 80.
int CURLParser::PortNumber(const std::string& text) const
{
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
        if (number > 65535)
            Malformed();
    }
    return static_cast<int>(number);
}

void CURLParser::UrlFSM()
{
    int state = 0;
    std::string word;
    for (;;) {
        const URLTkType token = NextToken(word);
        // The state is multiplied by 8 and the token added, so each pair of state and token is one
        // case label; tokens run from 0 to 5 and stay below 8.
        switch (state * 8 + token) {
        case 0 * 8 + Word: m_stack.push_back(word); state = 1; break;
        case 1 * 8 + Colon: m_protocol = Pop(); state = 2; break;
        case 1 * 8 + End: m_file = Pop(); return;
        case 2 * 8 + TwoSlashes: state = 3; break;
        // One slash after the scheme means no host: "file:/tmp/x" gives directory "/tmp" and file
        // "x".
        case 2 * 8 + OneSlash: state = 4; break;
        case 3 * 8 + Word: m_stack.push_back(word); state = 7; break;
        case 4 * 8 + Word: m_stack.push_back(word); state = 5; break;
        case 4 * 8 + End: return;
        // A colon inside a path is kept as the end of its word, so a segment "c:" becomes "/c:".
        case 5 * 8 + Colon: state = 6; break;
        case 5 * 8 + OneSlash: m_directory += "/" + Pop(); state = 4; break;
        case 5 * 8 + End: m_file = Pop(); return;
        case 6 * 8 + OneSlash: m_directory += "/" + Pop() + ":"; state = 4; break;
        case 6 * 8 + End: m_file = Pop() + ":"; return;
        // After "//word", a colon may start a port or a password; state 9 decides by whether '/',
        // End or '@' comes next.
        case 7 * 8 + Colon: state = 8; break;
        case 7 * 8 + OneSlash: m_host = Pop(); state = 4; break;
        case 7 * 8 + At: m_user = Pop(); state = 10; break;
        case 7 * 8 + End: m_host = Pop(); return;
        case 8 * 8 + Word: m_stack.push_back(word); state = 9; break;
        case 9 * 8 + OneSlash:
        case 9 * 8 + End:
            // The host lies below the port on the stack, so the port pops first.
            m_port = PortNumber(Pop());
            m_host = Pop();
            if (token == End)
                return;
            state = 4;
            break;
        // The colon meant a password here: the password word lies above the user word.
        case 9 * 8 + At: m_password = Pop(); m_user = Pop(); state = 10; break;
        case 10 * 8 + Word: m_stack.push_back(word); state = 11; break;
        case 11 * 8 + Colon: m_host = Pop(); state = 12; break;
        case 11 * 8 + OneSlash: m_host = Pop(); state = 4; break;
        case 11 * 8 + End: m_host = Pop(); return;
        case 12 * 8 + Word: m_stack.push_back(word); state = 13; break;
        case 13 * 8 + OneSlash: m_port = PortNumber(Pop()); state = 4; break;
        case 13 * 8 + End: m_port = PortNumber(Pop()); return;
        default: Malformed();
        }
    }
}

std::string CURLParser::GetFullPath() const
{
    if ((!m_host.empty() || !m_protocol.empty() || !m_directory.empty())
        && (m_protocol != "file" || !m_directory.empty()))
        return m_directory + "/" + m_file;
    return m_file;
}

std::string CURLParser::GetExtension() const
{
    // Only the last dot counts: "a.tar.gz" gives "gz".
    const size_t dot = m_file.rfind('.');
    return dot == std::string::npos ? std::string() : m_file.substr(dot + 1);
}

std::string CURLParser::GetDisplayURL() const
{
    if (m_password.empty())
        return m_url;
    std::string shown = m_url;
    // The password is the word after "user:" and before "@" following "//".
    const size_t at = shown.find('@', shown.find("//"));
    const size_t colon = shown.rfind(':', at);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
        shown.replace(colon + 1, at - colon - 1, "***");
    return shown;
}
