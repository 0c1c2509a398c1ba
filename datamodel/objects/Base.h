#pragma once
// The root class of every model object: its identifier, its class identity, the
// hooks of the keyed persistent form, deep copies and the event-mask hooks.
//
// Identifiers are counted from 1 in the order objects are made and never reused
// in a run; every live object is in the identifier table, so an identifier that
// comes from outside (a pick, a script, a remote command) can only ever find a
// live object or nothing. Identifiers depend on the order of creation: nothing
// stores them across runs.

#include "core/ExitFunction.h"
#include "datamodel/objects/ClassFrame.h"
#include "platform/CObject.h"

#include <cstdint>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class ClassHierarchy;
class Storage;

class Base : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(Base)

public:
    // The modes of GetSetObjectProperties.
    enum PropertyMode {
        // Storing: write the properties of every level, base first (the writer has
        // written the class header already); index counts the properties written.
        // Loading: one value, under key, in storage; index is its element number.
        modeValue = 0,
        // Each level adds its number of properties to index.
        modeCount = 1,
        // Loading: before element 0 of an array, with index the element count.
        modeArraySize = 2,
        // Before the properties of the object are written or read.
        modeBefore = 3,
        // After them; a class settles its state here.
        modeAfter = 4,
        // Loading: the read failed, or left the object unreachable, so the object is
        // about to be deleted together with every other object that the read made.
        // Each level forgets its pointers to other objects (without touching them)
        // and undoes what it registered elsewhere, so that the destructor acts on
        // this object alone. Must not throw.
        modeDropLinks = 5,
        // Loading: every record has been read and the unreachable objects dropped.
        // Called on each object the read made and kept, in the order they were
        // made (index is that place; 0 is the object returned). A level checks here
        // what needs the whole archive (the tree: every node listed by the parent
        // it names, no node its own ancestor) and throws CArchiveException to fail
        // the read.
        modeReadComplete = 6,
    };

    static const char className[];
    static const unsigned classType;
    static const Base classInstance;

    Base();
    // A copy gets an identifier of its own.
    Base(const Base& other);
    // Keeps the identifier.
    Base& operator=(const Base& other);
    ~Base() override;

    void Serialize(CArchive& ar) override;
    virtual void GetDepth(int& depth) const;
    virtual void BuildClassHierarchy(ClassHierarchy& hierarchy) const;
    virtual void SetCurrentClassHierarchy() const;
    // The keyed form. Base has no properties; a value that reaches it belonged to
    // no level and is dropped.
    virtual void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                        Storage* storage);
    virtual const Base* GetClassInstance() const;
    virtual const char* GetClassName() const;
    virtual unsigned GetClassType() const;
    virtual bool IsA(unsigned type) const;
    // The class name without a leading "xx" in any case.
    virtual std::string GetCommonName() const;
    virtual Base* ShallowCopy() const;
    virtual void DeepenShallowCopy();
    virtual void SetEventMask(unsigned classType, unsigned short code);
    virtual void UnsetEventMask(unsigned classType, unsigned short code);
    virtual void ClearEventMask();

    uint32_t GetOID() const { return m_oid; }
    // The live object with that identifier, or null.
    static Base* GetObject(uint32_t oid);
    // How many model objects are alive, the class prototypes among them: what a
    // deleted document or a failed read leaves behind shows here.
    static size_t GetNumObjects();

    // Deep copy of the objects reachable through DeepenShallowCopy: within one
    // outermost Copy an object is copied once, so shared links stay shared. Runs on
    // a large stack, since the recursion follows the depth of the data.
    Base* Copy() const;

    static unsigned FindClassType(const char* name);
    static const Base* FindClassInstance(const char* name);
    // The common name of the class registered under name, or "".
    static std::string GetCommonName(const char* name);
    // Registers alias as another name of this object's class.
    void SetCommonName(const char* alias) const;

    // One keyed write or read at a time: both use the per-archive tables.
    //
    // Writes the root's record of the keyed form, and with it every object that the
    // root's properties reach, on a large stack. The per-archive tables are cleared
    // before and after, so every write starts with hierarchy number 1.
    static void WriteProperties(CArchive& ar, Base& root);
    // Reads one record of the keyed form, and every record nested in it, without
    // recursion. Returns the object (null when no class of its list is known).
    // The per-archive tables are cleared before and after. A damaged archive throws
    // CArchiveException; every object made by the read is deleted first.
    static Base* ReadProperties(CArchive& ar);

protected:
    // Within Copy: the copy made so far of object, or null (none made yet, or
    // none outside a copy). Never makes one.
    static Base* FindCopy(const Base* object);

    // False at this level; each level with an event mask has its own.
    bool IsEventMaskSet(unsigned classType, unsigned short code) const;

private:
    friend class PropertyStorageObject;

    // Writes this object's record: before, class header, property count,
    // properties, after.
    void WriteRecord(CArchive& ar);
    Base* CopyWithinCopy() const;

    static uint32_t AddOID(Base* object);
    static void RemoveOID(uint32_t oid, const Base* object);
    static void DeleteOIDTable();

    class ObjectTable;
    // Every live object by identifier; created with the first identifier, freed at unload.
    static ObjectTable* m_OIDTable;
    static uint32_t m_lastOID;
    static ExitFunction m_exitFunction;

    uint32_t m_oid;
};

} // namespace Orlun_MolecularDataModel
