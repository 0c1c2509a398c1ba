#pragma once
// Splits a URL (or a bare file name) into scheme, user, password, host, port,
// directory and file with a small state machine over its tokens.

#include <string>
#include <vector>

class CURLParser {
public:
    enum URLTkType { Word = 0, Colon = 1, TwoSlashes = 2, OneSlash = 3, At = 4, End = 5 };

    // Throws CURLException when the URL is malformed.
    explicit CURLParser(const std::string& url);
    virtual ~CURLParser() = default;

    const std::string& GetURL() const { return m_url; }
    const std::string& GetProtocol() const { return m_protocol; }
    const std::string& GetUser() const { return m_user; }
    const std::string& GetPassword() const { return m_password; }
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    const std::string& GetDirectory() const { return m_directory; }
    const std::string& GetFile() const { return m_file; }

    std::string GetFullPath() const;
    // The text after the file's last ".", as written; "" without one.
    std::string GetExtension() const;
    // The URL as shown in messages: its password left out.
    std::string GetDisplayURL() const;

protected:
    URLTkType NextToken(std::string& word);
    void UrlFSM();

private:
    std::string Pop();
    // The port's leading decimal number; a port above 65535 is malformed.
    int PortNumber(const std::string& text) const;
    [[noreturn]] void Malformed() const;

    std::string m_protocol;
    std::string m_user;
    std::string m_password;
    std::string m_host;
    int m_port = -1;
    std::string m_directory;
    std::string m_file;
    std::string m_url;
    size_t m_cursor = 0;
    size_t m_start = 0;
    std::vector<std::string> m_stack;
};
