#pragma once
// Exception classes standing in for the class library's exception hierarchy.
// They are thrown by value and caught by reference.

#include <exception>
#include <string>

class CException : public std::exception {
public:
    ~CException() override = default;

    // Copies the message into buffer (cut to fit, always terminated).
    // Returns false when there is no buffer to fill.
    virtual bool GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext = nullptr) const;

    // The full message as text.
    virtual std::string GetMessage() const;

    const char* what() const noexcept override;

protected:
    static bool CopyMessage(const std::string& text, char* buffer, unsigned size);

private:
    mutable std::string m_what;
};

// Failure of an archive read or write.
class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, std::string fileName = {});

    std::string GetMessage() const override;

    int m_cause;
    std::string m_strFileName;
};

// Failure of a file operation.
class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, int osError = 0, std::string fileName = {});

    // The cause that matches a POSIX errno value.
    static int ErrnoToCause(int error);

    std::string GetMessage() const override;

    int m_cause;
    int m_lOsError;
    std::string m_strFileName;
};
