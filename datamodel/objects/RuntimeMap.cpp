/*
 * Keeps the single factory map behind static functions: registering creates the map on demand, and
 * lookups never do.
 */
#include "datamodel/objects/RuntimeMap.h"

#include "core/ExitFunction.h"
#include "datamodel/objects/AbstractFactory.h"

namespace Orlun_MolecularDataModel {

RuntimeMap* RuntimeMap::m_pRuntimeMap = nullptr;

namespace {

void CreateRuntimeMap()
{
    RuntimeMap::GetRuntimeMap();
}

// These objects hand CreateRuntimeMap to EntryFunction and DeleteRuntimeMap to ExitFunction.
const EntryFunction runtimeMapEntry(&CreateRuntimeMap);
const ExitFunction runtimeMapExit(&RuntimeMap::DeleteRuntimeMap);

} // namespace

RuntimeMap* RuntimeMap::GetRuntimeMap()
{
    if (m_pRuntimeMap == nullptr)
        m_pRuntimeMap = new RuntimeMap;
    return m_pRuntimeMap;
}

void RuntimeMap::DeleteRuntimeMap()
{
    delete m_pRuntimeMap;
    // Resetting the pointer lets a later GetRuntimeMap start a fresh, empty map, and makes
    // FindFactory return null until then.
    m_pRuntimeMap = nullptr;
}

void RuntimeMap::AddRuntimeClass(const std::string& name, AbstractFactory* factory)
{
    if (factory == nullptr)
        return;
    GetRuntimeMap()->m_factories[name] = factory;
}

Base* RuntimeMap::CreateObject(const std::string& name)
{
    const AbstractFactory* factory = FindFactory(name);
    return factory != nullptr ? factory->CreateObject() : nullptr;
}

const AbstractFactory* RuntimeMap::FindFactory(const std::string& name)
{
    // With no map nothing is registered, so null is returned and no map is created.
    if (m_pRuntimeMap == nullptr)
        return nullptr;
    auto it = m_pRuntimeMap->m_factories.find(name);
    return it != m_pRuntimeMap->m_factories.end() ? it->second : nullptr;
}

} // namespace Orlun_MolecularDataModel
