#pragma once
// The factories of the model classes by bare class name ("Atom", compared with
// regard to case). The map is created on first use, so that classes of any
// source file can register at load, and freed when the library unloads; it
// does not own the factories.

#include <map>
#include <string>

namespace Orlun_MolecularDataModel {

class AbstractFactory;
class Base;

class RuntimeMap {
public:
    static RuntimeMap* GetRuntimeMap();
    static void DeleteRuntimeMap();

    // A null factory is ignored; an existing entry is replaced.
    static void AddRuntimeClass(const std::string& name, AbstractFactory* factory);
    // A new object of the class registered under name, or null.
    static Base* CreateObject(const std::string& name);
    // The factory registered under name, or null.
    static const AbstractFactory* FindFactory(const std::string& name);

private:
    RuntimeMap() = default;

    static RuntimeMap* m_pRuntimeMap;
    std::map<std::string, AbstractFactory*> m_factories;
};

} // namespace Orlun_MolecularDataModel
