#include "datamodel/objects/Base.h"

#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/CompressionObject.h"
#include "datamodel/objects/KeyedReader.h"
#include "datamodel/objects/PagedOIDTable.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "platform/CArchive.h"
#include "platform/LargeStack.h"

#include <stdexcept>

namespace Orlun_MolecularDataModel {

// Identifiers are handed out in order and never reused, so the live objects sit
// in pages of consecutive identifiers: finding one is two array steps, adding
// one takes no allocation but a page's, and a page whose objects are all gone
// is freed (except the one being filled).
class Base::ObjectTable : public PagedOIDTable<Base*, 1024> {};

// Zero before any initialiser runs: prototypes of other source files may take
// their identifiers before this file's static objects are built.
Base::ObjectTable* Base::m_OIDTable = nullptr;
uint32_t Base::m_lastOID = 0;
ExitFunction Base::m_exitFunction(&Base::DeleteOIDTable);

const char Base::className[] = "XXBase";
const Base Base::classInstance{};
const unsigned Base::classType = ClassNameTable::AddClass(Base::className, &Base::classInstance);
PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(Base, CObject, Base::className, modelClassSchema)

namespace {

// Stack that one more nested record may need, with room to spare for the sanitizers.
constexpr size_t minimumStackPerRecord = size_t(1) << 20;

const std::string noKey;

// Source identifier -> copy, of the outermost Copy in progress: every object
// and every reference of a large tree passes through it. The objects of a tree
// were mostly made together, so their identifiers are close and the look-ups
// stay in a few pages, where a hash of addresses missed the cache on nearly
// every one.
using CopyMap = PagedOIDTable<Base*, 1024>;

CopyMap* copyMap = nullptr;

std::string WithoutPrefix(const char* name)
{
    if ((name[0] == 'x' || name[0] == 'X') && (name[1] == 'x' || name[1] == 'X'))
        return name + 2;
    return name;
}

} // namespace

Base::Base() : m_oid(AddOID(this)) {}

Base::Base(const Base&) : CObject(), m_oid(AddOID(this)) {}

Base& Base::operator=(const Base&)
{
    return *this;
}

Base::~Base()
{
    RemoveOID(m_oid, this);
}

uint32_t Base::AddOID(Base* object)
{
    if (m_OIDTable == nullptr)
        m_OIDTable = new ObjectTable;
    const uint32_t oid = ++m_lastOID;
    m_OIDTable->Insert(oid, object);
    return oid;
}

void Base::RemoveOID(uint32_t oid, const Base* object)
{
    if (m_OIDTable != nullptr && m_OIDTable->Find(oid) == object)
        m_OIDTable->Erase(oid);
}

void Base::DeleteOIDTable()
{
    delete m_OIDTable;
    m_OIDTable = nullptr;
}

Base* Base::GetObject(uint32_t oid)
{
    return m_OIDTable != nullptr ? m_OIDTable->Find(oid) : nullptr;
}

size_t Base::GetNumObjects()
{
    return m_OIDTable != nullptr ? m_OIDTable->Size() : 0;
}

void Base::Serialize(CArchive&) {}

void Base::GetDepth(int& depth) const
{
    ++depth;
}

void Base::BuildClassHierarchy(ClassHierarchy& hierarchy) const
{
    hierarchy.AddClass(className + 2);
}

void Base::SetCurrentClassHierarchy() const
{
    ClassHierarchy::SetAsCurrentClass(className + 2);
}

void Base::GetSetObjectProperties(CArchive& ar, int mode, int&, const std::string&, Storage*)
{
    if (mode == modeValue && ar.IsLoading())
        KeyedReader::NoteValueDropped();
}

const Base* Base::GetClassInstance() const
{
    return &classInstance;
}

const char* Base::GetClassName() const
{
    return className;
}

unsigned Base::GetClassType() const
{
    return classType;
}

bool Base::IsA(unsigned type) const
{
    return type == classType;
}

std::string Base::GetCommonName() const
{
    return WithoutPrefix(GetClassName());
}

Base* Base::ShallowCopy() const
{
    return new Base(*this);
}

void Base::DeepenShallowCopy() {}

void Base::SetEventMask(unsigned, unsigned short) {}

void Base::UnsetEventMask(unsigned, unsigned short) {}

void Base::ClearEventMask() {}

bool Base::IsEventMaskSet(unsigned, unsigned short) const
{
    return false;
}

Base* Base::Copy() const
{
    if (copyMap != nullptr)
        return CopyWithinCopy();
    Base* copy = nullptr;
    LargeStack::Run([&] {
        CopyMap map;
        copyMap = &map;
        try {
            copy = CopyWithinCopy();
        } catch (...) {
            copyMap = nullptr;
            throw;
        }
        copyMap = nullptr;
    });
    return copy;
}

Base* Base::FindCopy(const Base* object)
{
    return copyMap != nullptr && object != nullptr ? copyMap->Find(object->GetOID()) : nullptr;
}

Base* Base::CopyWithinCopy() const
{
    if (Base* copied = copyMap->Find(GetOID()))
        return copied;
    Base* copy = ShallowCopy();
    if (copy == nullptr)
        return nullptr;
    copyMap->Set(GetOID(), copy);
    copy->DeepenShallowCopy();
    return copy;
}

unsigned Base::FindClassType(const char* name)
{
    return ClassNameTable::FindType(name);
}

const Base* Base::FindClassInstance(const char* name)
{
    return ClassNameTable::FindInstance(name);
}

std::string Base::GetCommonName(const char* name)
{
    const ClassNameTable::ClassData* data = ClassNameTable::FindClassData(name);
    if (data == nullptr)
        return {};
    if (data->instance != nullptr)
        return data->instance->GetCommonName();
    return WithoutPrefix(data->className.c_str());
}

void Base::SetCommonName(const char* alias) const
{
    ClassNameTable::AddCommonClassName(GetClassName(), alias);
}

void Base::WriteRecord(CArchive& ar)
{
    // Records nest where an object first refers to another (an atom to its
    // bond, the bond to the next atom), so the nesting follows the data: fail
    // cleanly before the stack runs out.
    if (LargeStack::Remaining() < minimumStackPerRecord)
        ar.ThrowArchiveException(CArchiveException::genericException);
    int unused = 0;
    GetSetObjectProperties(ar, modeBefore, unused, noKey, nullptr);

    ClassHierarchy hierarchy;
    BuildClassHierarchy(hierarchy);
    hierarchy.SetOID(m_oid);
    hierarchy.Serialize(ar);
    int count = 0;
    GetSetObjectProperties(ar, modeCount, count, noKey, nullptr);
    CompressionObject::WriteNumberOfProperties(count, ar);
    int written = 0;
    GetSetObjectProperties(ar, modeValue, written, noKey, nullptr);
    if (written != count)
        throw std::logic_error(std::string("keyed form: ") + GetClassName() +
                               " writes a different number of properties than it counts");

    unused = 0;
    GetSetObjectProperties(ar, modeAfter, unused, noKey, nullptr);
}

void Base::WriteProperties(CArchive& ar, Base& root)
{
    LargeStack::Run([&] {
        KeyedReader::ClearArchiveTables();
        try {
            PropertyStorageObject::MarkWritten(root.GetOID());
            root.WriteRecord(ar);
        } catch (...) {
            KeyedReader::ClearArchiveTables();
            throw;
        }
        KeyedReader::ClearArchiveTables();
    });
}

Base* Base::ReadProperties(CArchive& ar)
{
    return KeyedReader::Read(ar);
}

} // namespace Orlun_MolecularDataModel
