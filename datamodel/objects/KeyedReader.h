#pragma once
// The reader of the keyed form behind Base::ReadProperties. An archive is outside
// input, so the reader
// - keeps the records that nest inside object values on a stack of its own, so the
//   depth of the data never becomes depth of recursion;
// - bounds every count and length by the bytes left and checks every hierarchy
//   number, dictionary entry and storage tag (CArchiveException otherwise);
// - lets a stored identifier name one record only, so one reference can never
//   reach two objects;
// - hands the levels only objects that this read made;
// - after a failure, tells every object it made to drop its links (mode
//   modeDropLinks) and deletes them all; after success does the same to the
//   objects that the returned root cannot reach through values that some level
//   took (values under keys no level knows, objects inside records of unknown
//   classes);
// - then calls modeReadComplete on every object it kept, where the classes check
//   what only the whole archive can tell;
// - fails a read whose root is a tree root when it kept a tree node outside that
//   tree (one that only a collection refers to, say), which nothing would own;
// - for a document, fails a read whose root is no tree root: a document owns
//   nothing but its tree, and could own nothing else the read kept;
// - clears the per-archive tables before and after, so one bad file never
//   disturbs the next.

#include "datamodel/objects/Storage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Base;
class TreeRoot;

class KeyedReader {
public:
    static Base* Read(CArchive& ar);
    // The root of a document: a tree root, else the read fails with badClass.
    static TreeRoot* ReadTreeRoot(CArchive& ar);
    // Called by Base at the end of the levels: no level took the value.
    static void NoteValueDropped();
    // Clears the dictionaries, the hierarchy tables and the identifier map.
    static void ClearArchiveTables();

private:
    // One record being read.
    struct Frame {
        unsigned hierarchy = 0;
        Base* object = nullptr; // null when no class of the record is known
        uint32_t made = 0;      // index of object in m_made
        int count = 0;          // properties of the class
        int property = -1;      // current property number
        const std::string* key = nullptr; // its key, kept by the dictionary
        bool isArray = false;
        int elements = 0;
        int element = 0;
        std::unique_ptr<Storage> value; // an object or pair value waiting for nested records
        int slot = 0;                   // next reference of value to read
    };
    struct Made {
        Base* object;
        uint32_t oid;
    };

    explicit KeyedReader(CArchive& ar) : m_ar(ar) {}

    static Base* Read(CArchive& ar, bool treeRootOnly);

    Base* ReadRecords();
    void BeginRecord();
    void BeginProperty(Frame& frame);
    void BeginElement(Frame& frame);
    // Reads the references of frame.value; false when a nested record has begun
    // (frame is then no longer valid).
    bool ReadReferences(Frame& frame);
    void Deliver(Frame& frame, Storage& value);

    void DropUnreachable(const Base* root);
    void CompleteRead();
    void CheckTreeNodesOwned(const Base* root);
    bool IsAlive(uint32_t made) const;
    void DropAll();
    void Drop(const std::vector<uint32_t>& which);

    CArchive& m_ar;
    std::vector<Frame> m_frames;
    // Values that hold no objects are read into one storage per type, again and
    // again: a document holds millions of them.
    std::array<std::unique_ptr<Storage>, Storage::PairStorage + 1> m_spares;
    std::vector<Made> m_made;
    // (index in m_made of the taker, identifier of the object taken)
    std::vector<std::pair<uint32_t, uint32_t>> m_taken;
    // Set once some object may end up unreachable from the root.
    bool m_unreachablePossible = false;

    static bool s_valueDropped;
};

} // namespace Orlun_MolecularDataModel
