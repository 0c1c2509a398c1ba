/*
 * Implements reference-counted storages over libgsf that share one Root per file. Reading loads
 * the whole file into Root::bytes and refuses it unless CompoundFileCheck passes; libgsf then
 * opens over those bytes in memory, and child storages are found by name among libgsf's children.
 * Writing goes through a stdio output to a mkstemp file beside the target, and only the root's
 * Commit closes, syncs and renames that file over the target. Each child holds a reference to its
 * parent, so the root outlives every child, and the root's destructor deletes the Root last.
 */
#include "platform/storage/IStorage.h"

#include "platform/LargeStack.h"
#include "platform/storage/CompoundFileCheck.h"
#include "platform/storage/GsfLibrary.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// What the whole file shares: its bytes while it is read, its temporary file
// while it is written.
struct IStorage::Root {
    // libgsf reads from these bytes in place, so they must outlive source.
    std::vector<uint8_t> bytes;
    GsfInput* source = nullptr;

    std::string target;
    std::string temporary;
    GsfOutput* sink = nullptr;
    // A second descriptor of the temporary file, to sync it after libgsf closed its own.
    int syncFd = -1;
    // A commit was tried; the file cannot be written twice.
    bool finished = false;
    // Set only after the rename; while it is false the destructor removes the temporary file.
    bool written = false;
    // Set by a transacted sub-storage released uncommitted; the root then refuses to commit.
    bool discarded = false;
};

namespace {

bool SameName(const char* a, const std::string& b)
{
    // A null name from libgsf never matches.
    return a != nullptr && strcasecmp(a, b.c_str()) == 0;
}

bool ValidName(const std::string& name)
{
    // The length is counted in bytes of the string, from 1 to 31.
    return !name.empty() && name.size() <= IStorage::maxNameLength;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Only regular files are read, at the size fstat reports.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 bytes means the file ended before that size, which counts as failure.
            ok = n > 0;
            if (ok)
                done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

// The mode the new file gets: the target's own, or the default of new files.
mode_t NewFileMode(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and restored at once. With umask 022
    // the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

IStorage::IStorage(Root* root, IStorage* parent) : m_root(root), m_parent(parent)
{
    if (m_parent != nullptr)
        m_parent->AddRef();
}

IStorage::~IStorage()
{
    if (m_in != nullptr)
        g_object_unref(m_in);
    if (m_parent != nullptr) {
        // The parent writes its directory only once every child is closed.
        CloseOutput();
        // Marking the whole file as discarded makes the root's Commit fail, so the target stays as
        // it was.
        if (m_out != nullptr && m_transacted && !m_committed)
            m_root->discarded = true;
        if (m_out != nullptr)
            g_object_unref(m_out);
        m_parent->Release();
        return;
    }
    if (m_out != nullptr)
        g_object_unref(m_out);
    if (m_root->sink != nullptr)
        g_object_unref(m_root->sink);
    if (m_root->syncFd >= 0)
        ::close(m_root->syncFd);
    // Without a successful commit the temporary file is removed.
    if (!m_root->temporary.empty() && !m_root->written)
        ::unlink(m_root->temporary.c_str());
    // The memory input is released before the Root and its bytes are deleted.
    if (m_root->source != nullptr)
        g_object_unref(m_root->source);
    delete m_root;
}

unsigned IStorage::AddRef()
{
    return ++m_references;
}

unsigned IStorage::Release()
{
    const unsigned left = --m_references;
    if (left == 0) {
        // libgsf frees a directory tree by recursion, as deep as the file's nesting.
        if (m_parent == nullptr && m_in != nullptr)
            LargeStack::Run([this] { delete this; });
        else
            delete this;
    }
    return left;
}

GsfInput* IStorage::FindChild(const std::string& name, bool wantStorage) const
{
    if (m_in == nullptr || !ValidName(name))
        return nullptr;
    // A negative count leaves the loop empty.
    const int count = gsf_infile_num_children(m_in);
    for (int i = 0; i < count; ++i) {
        if (!SameName(gsf_infile_name_by_index(m_in, i), name))
            continue;
        // Each child is a new libgsf reference: it is handed to the caller on a match and released
        // otherwise.
        GsfInput* child = gsf_infile_child_by_index(m_in, i);
        if (child == nullptr)
            continue;
        // A child counts as a storage when it is an infile that reports zero or more children.
        const bool isStorage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        if (isStorage == wantStorage)
            return child;
        g_object_unref(child);
    }
    return nullptr;
}

bool IStorage::ReserveName(const std::string& name)
{
    if (m_out == nullptr || !ValidName(name))
        return false;
    // The comparison ignores case, so "Data" and "DATA" clash.
    for (const std::string& taken : m_writtenNames)
        if (SameName(taken.c_str(), name))
            return false;
    m_writtenNames.push_back(name);
    return true;
}

void IStorage::CloseOutput()
{
    // libgsf is asked first so that an output is never closed twice.
    if (m_out != nullptr && !gsf_output_is_closed(GSF_OUTPUT(m_out)))
        gsf_output_close(GSF_OUTPUT(m_out));
}

IStorage* IStorage::OpenStorage(const std::string& name, unsigned mode)
{
    // Storages are opened only for reading.
    if (mode & (STGM_WRITE | STGM_READWRITE))
        return nullptr;
    GsfInput* child = FindChild(name, true);
    if (child == nullptr)
        return nullptr;
    // The new storage adds a reference to this one and takes over child's reference as its m_in.
    auto* storage = new IStorage(m_root, this);
    storage->m_in = GSF_INFILE(child);
    return storage;
}

IStorage* IStorage::CreateStorage(const std::string& name, unsigned mode)
{
    // ReserveName also refuses storages opened for reading, which have no m_out.
    if (!ReserveName(name))
        return nullptr;
    GsfOutput* child = gsf_outfile_new_child(m_out, name.c_str(), TRUE);
    if (child == nullptr)
        return nullptr;
    auto* storage = new IStorage(m_root, this);
    storage->m_out = GSF_OUTFILE(child);
    // Only a transacted child must commit before its release to keep the file committable.
    storage->m_transacted = (mode & STGM_TRANSACTED) != 0;
    return storage;
}

bool IStorage::Commit(unsigned)
{
    if (m_out == nullptr)
        return false;
    if (m_parent != nullptr) {
        // A sub-storage only records the commit; its contents reach the file with the root's
        // commit.
        m_committed = true;
        return true;
    }
    if (m_root->finished || m_root->discarded)
        return false;
    // Set before any step, so a commit that failed partway is never tried again on a half-closed
    // output.
    m_root->finished = true;
    // Closing the root file closes its sink as well.
    const bool closed = gsf_output_close(GSF_OUTPUT(m_out))
                        && (gsf_output_is_closed(m_root->sink) || gsf_output_close(m_root->sink));
    // The syncFd duplicate stays valid after libgsf has closed its FILE, so the bytes are synced
    // before the rename replaces the target. The new file takes the target's old mode.
    if (!closed || ::fsync(m_root->syncFd) != 0 || ::fchmod(m_root->syncFd, NewFileMode(m_root->target)) != 0
        || ::rename(m_root->temporary.c_str(), m_root->target.c_str()) != 0)
        return false;
    m_root->written = true;
    return true;
}

bool StgIsStorageFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint8_t start[sizeof CompoundFileCheck::signature] = {};
    // Only the first 8 bytes are read; a shorter file is not a storage.
    const bool isStorage = ::read(fd, start, sizeof start) == static_cast<ssize_t>(sizeof start)
                           && CompoundFileCheck::HasSignature(start);
    ::close(fd);
    return isStorage;
}

IStorage* StgOpenStorage(const std::string& path, unsigned mode)
{
    std::vector<uint8_t> bytes;
    // Write modes are refused before any byte is read.
    if ((mode & (STGM_WRITE | STGM_READWRITE)) || !ReadWhole(path, bytes))
        return nullptr;
    return StgOpenStorageOnBytes(std::move(bytes));
}

IStorage* StgOpenStorageOnBytes(std::vector<uint8_t> bytes)
{
    if (!CompoundFileCheck::IsSound(bytes))
        return nullptr;
    auto* root = new IStorage::Root;
    root->bytes = std::move(bytes);
    // FALSE: libgsf does not free the bytes, because the Root owns them.
    root->source = gsf_input_memory_new(root->bytes.data(), static_cast<gsf_off_t>(root->bytes.size()), FALSE);
    auto* storage = new IStorage(root, nullptr);
    // Messages are counted before the open, and any new one during the open refuses the file.
    const unsigned messages = GsfLibrary::MessageCount();
    // libgsf reads the directory tree by recursion, as deep as the file says.
    LargeStack::Run([&] {
        if (root->source != nullptr)
            storage->m_in = gsf_infile_msole_new(root->source, nullptr);
    });
    // Damage the check let through but the library noticed refuses the file too.
    if (storage->m_in == nullptr || GsfLibrary::MessageCount() != messages) {
        // Releasing the root also frees the source and the Root.
        storage->Release();
        return nullptr;
    }
    return storage;
}

IStorage* StgCreateDocfile(const std::string& path, unsigned)
{
    // mkstemp replaces the six X's; the temporary file sits in the target's directory, which keeps
    // the final rename within one file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return nullptr;
    auto* root = new IStorage::Root;
    root->target = path;
    root->temporary = temporary;
    // The descriptor is duplicated before fdopen hands fd to the FILE, which libgsf closes at
    // commit.
    root->syncFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    FILE* file = ::fdopen(fd, "wb");
    // If fdopen fails, fd is still this code's to close.
    if (file == nullptr)
        ::close(fd);
    else
        root->sink = gsf_output_stdio_new_FILE(temporary.c_str(), file, FALSE);
    auto* storage = new IStorage(root, nullptr);
    // Releasing here removes the temporary file through the root's destructor.
    if (root->sink == nullptr || root->syncFd < 0) {
        storage->Release();
        return nullptr;
    }
    storage->m_out = gsf_outfile_msole_new(root->sink);
    if (storage->m_out == nullptr) {
        storage->Release();
        return nullptr;
    }
    return storage;
}
