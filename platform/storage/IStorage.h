#pragma once
// A storage of a compound file (the published structured-storage layout), read
// and written through libgsf. Storages are reference-counted like the system's
// interface: the opener holds one reference and calls Release.
//
// A root opened for reading is checked whole first (CompoundFileCheck): damaged
// structure never reaches libgsf and the root is not opened; damage that only
// libgsf notices while it opens the root refuses it as well, its warnings
// unprinted. A root opened for
// writing starts empty and is written to a temporary file beside its target,
// which replaces the target only when the root commits; released without a
// commit, the target stays as it was.
//
// Names are matched without regard to case; a name holds at most 31
// characters, the format's limit. Share modes have no counterpart here.

#include <cstdint>
#include <string>
#include <vector>

struct _GsfInfile;
struct _GsfInput;
struct _GsfOutfile;
struct _GsfOutput;

enum : unsigned {
    STGM_READ = 0x0,
    STGM_WRITE = 0x1,
    STGM_READWRITE = 0x2,
    STGM_SHARE_EXCLUSIVE = 0x10,
    STGM_SHARE_DENY_WRITE = 0x20,
    STGM_CREATE = 0x1000,
    STGM_TRANSACTED = 0x10000,
};

enum : unsigned {
    STGC_DEFAULT = 0,
    STGC_ONLYIFCURRENT = 4,
};

class IStorage {
public:
    static constexpr size_t maxNameLength = 31;

    IStorage(const IStorage&) = delete;
    IStorage& operator=(const IStorage&) = delete;

    unsigned AddRef();
    // Deletes the storage with its last reference.
    unsigned Release();

    // The sub-storage name of a storage opened for reading; null when there is
    // none, when the mode asks for writing or when this storage is written.
    IStorage* OpenStorage(const std::string& name, unsigned mode);
    // A new sub-storage of a storage being written; null when this storage is
    // read, the name is too long or already taken.
    IStorage* CreateStorage(const std::string& name, unsigned mode);
    // A root being written goes to its target; a sub-storage notes that its
    // contents are wanted. False when the file could not be written, or when
    // a transacted sub-storage was released with contents never committed,
    // which a streamed file cannot leave out: the target then stays as it was.
    bool Commit(unsigned flags = STGC_DEFAULT);

    bool IsWritten() const { return m_out != nullptr; }

private:
    friend class COleStreamFile;
    friend IStorage* StgOpenStorage(const std::string&, unsigned);
    friend IStorage* StgOpenStorageOnBytes(std::vector<uint8_t>);
    friend IStorage* StgCreateDocfile(const std::string&, unsigned);

    struct Root;

    IStorage(Root* root, IStorage* parent);
    ~IStorage();

    // The read child of that name (any case): a libgsf reference, or null.
    _GsfInput* FindChild(const std::string& name, bool wantStorage) const;
    // Reserves a name among the children being written; false when taken.
    bool ReserveName(const std::string& name);
    // Ends the writing of this storage's children.
    void CloseOutput();

    unsigned m_references = 1;
    Root* m_root;          // owned by the root storage
    IStorage* m_parent;    // holds a reference
    _GsfInfile* m_in = nullptr;
    _GsfOutfile* m_out = nullptr;
    bool m_transacted = false;
    bool m_committed = false;
    std::vector<std::string> m_writtenNames;
};

// Whether the file begins as a compound file.
bool StgIsStorageFile(const std::string& path);
// The root of the file for reading; null when it cannot be read, is no compound
// file or its structure is damaged.
IStorage* StgOpenStorage(const std::string& path, unsigned mode);
// The same over bytes in memory, which the root keeps.
IStorage* StgOpenStorageOnBytes(std::vector<uint8_t> bytes);
// A new empty root that replaces path when it commits; null when no temporary
// file can be made beside path.
IStorage* StgCreateDocfile(const std::string& path, unsigned mode);
