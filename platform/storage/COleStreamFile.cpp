/*
 * Reads or writes one named stream inside a compound storage through libgsf. OpenStream makes it
 * an input, CreateStream an output, and each takes a reference on the storage. Abort drops the
 * stream and that reference, and each opening call, Close and the destructor run it. Failures
 * throw CFileException with no OS error code.
 */
#include "platform/storage/COleStreamFile.h"

#include "platform/CException.h"

#include <gsf/gsf-infile.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>

COleStreamFile::~COleStreamFile()
{
    Abort();
}

bool COleStreamFile::OpenStream(IStorage* storage, const std::string& name, unsigned mode, CFileException* error)
{
    Abort();
    GsfInput* stream = nullptr;
    // Only reading is possible here: a write mode leaves stream null and reports fileNotFound.
    if (storage != nullptr && !(mode & (STGM_WRITE | STGM_READWRITE)))
        stream = storage->FindChild(name, false);
    if (stream == nullptr) {
        if (error != nullptr)
            *error = CFileException(CFileException::fileNotFound, 0, name);
        return false;
    }
    m_in = stream;
    m_storage = storage;
    m_storage->AddRef();
    return true;
}

bool COleStreamFile::CreateStream(IStorage* storage, const std::string& name, unsigned, CFileException* error)
{
    Abort();
    GsfOutput* stream = nullptr;
    // ReserveName is asked first; when it refuses, no child is made and the call reports
    // accessDenied.
    if (storage != nullptr && storage->ReserveName(name))
        stream = gsf_outfile_new_child(storage->m_out, name.c_str(), FALSE);
    if (stream == nullptr) {
        if (error != nullptr)
            *error = CFileException(CFileException::accessDenied, 0, name);
        return false;
    }
    m_out = stream;
    m_storage = storage;
    m_storage->AddRef();
    return true;
}

void COleStreamFile::Fail(int cause) const
{
    throw CFileException(cause, 0, GetFilePath());
}

unsigned COleStreamFile::Read(void* buffer, unsigned count)
{
    if (m_in == nullptr)
        Fail(CFileException::invalidFile);
    const gsf_off_t left = gsf_input_remaining(m_in);
    // The count is clamped to what is left, so reading past the end returns fewer bytes: with 10
    // left and a count of 4096, 10 are read, and the next call returns 0.
    const size_t n = left < gsf_off_t(count) ? static_cast<size_t>(left) : count;
    if (n == 0)
        return 0;
    if (gsf_input_read(m_in, n, static_cast<guint8*>(buffer)) == nullptr)
        Fail(CFileException::hardIO);
    return static_cast<unsigned>(n);
}

void COleStreamFile::Write(const void* buffer, unsigned count)
{
    if (m_out == nullptr)
        Fail(CFileException::invalidFile);
    if (count != 0 && !gsf_output_write(m_out, count, static_cast<const guint8*>(buffer)))
        Fail(CFileException::diskFull);
}

uint64_t COleStreamFile::Seek(int64_t offset, SeekPosition from)
{
    const GSeekType whence = from == begin ? G_SEEK_SET : from == current ? G_SEEK_CUR : G_SEEK_END;
    // The input answers true on failure, the output false.
    const bool failed = m_in != nullptr    ? gsf_input_seek(m_in, offset, whence)
                        : m_out != nullptr ? !gsf_output_seek(m_out, offset, whence)
                                           : true;
    if (failed)
        Fail(CFileException::badSeek);
    // Reports the position after the seek, as read back from the stream.
    return GetPosition();
}

uint64_t COleStreamFile::GetPosition() const
{
    if (m_in != nullptr)
        return static_cast<uint64_t>(gsf_input_tell(m_in));
    // With no stream open, both the position and the length read as 0.
    return m_out != nullptr ? static_cast<uint64_t>(gsf_output_tell(m_out)) : 0;
}

uint64_t COleStreamFile::GetLength() const
{
    if (m_in != nullptr)
        return static_cast<uint64_t>(gsf_input_size(m_in));
    return m_out != nullptr ? static_cast<uint64_t>(gsf_output_size(m_out)) : 0;
}

void COleStreamFile::SetLength(uint64_t)
{
    // Stream lengths cannot be set here, so this always throws.
    Fail(CFileException::accessDenied);
}

void COleStreamFile::Close()
{
    // The close result is taken before Abort, so even on failure the stream and the storage
    // reference are released before the throw.
    const bool closed = m_out == nullptr || gsf_output_close(m_out);
    Abort();
    if (!closed)
        Fail(CFileException::diskFull);
}

void COleStreamFile::Abort()
{
    if (m_in != nullptr)
        g_object_unref(m_in);
    if (m_out != nullptr) {
        // The result of this close is ignored, so an abandoned write is not reported.
        if (!gsf_output_is_closed(m_out))
            gsf_output_close(m_out);
        g_object_unref(m_out);
    }
    m_in = nullptr;
    m_out = nullptr;
    // The storage reference goes last, after both streams were released.
    if (m_storage != nullptr)
        m_storage->Release();
    m_storage = nullptr;
}
