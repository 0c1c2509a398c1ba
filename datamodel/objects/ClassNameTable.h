#pragma once
// The class-name table. Every model class registers here at load under "XX" and
// its class name, which gives it its class type: a number handed out in
// registration order, so it is never stored. A class is found by its registered
// name, its common name (the name without "XX") or an alias, in any letter case.

#include <string>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

class Base;

class ClassNameTable {
public:
    struct ClassData {
        unsigned classType = 0;
        const Base* instance = nullptr; // the prototype; null for an abstract class
        std::string className;          // as registered, "XXAtom"
    };

    // The class type of name: a new one, or the existing one when the name (or
    // an alias) is already registered. 0 for a null or empty name.
    static unsigned AddClass(const char* name, const Base* instance);
    // Makes commonName another name of the registered class className.
    static void AddCommonClassName(const char* className, const char* commonName);

    // 0 / null when the name is not registered.
    static unsigned FindType(const char* name);
    static const Base* FindInstance(const char* name);
    static const ClassData* FindClassData(const char* name);

    // Frees the tables at unload (one static instance exists for this).
    ~ClassNameTable();

private:
    using NameTable = std::unordered_map<std::string, ClassData>;
    using CommonNameTable = std::unordered_map<std::string, std::string>;

    static void InitializeClassNameTable();
    // The lower-cased name, replaced by the class name it is an alias of.
    static std::string FindClassName(const char* name);

    static NameTable* m_pClassNameIdTable;
    static CommonNameTable* m_pCommonClassNameTable;
    static unsigned m_uniqueClassType;
};

} // namespace Orlun_MolecularDataModel
