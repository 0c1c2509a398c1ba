#pragma once
// Reading and writing named properties of the objects a property-path text
// names: "path : property". The path is a list of steps split at ';', each a
// selection text ("Atom Element=C") applied to the objects the step before
// found, starting from the tree root; the property is a name, and for setting
// "=" and a value. The objects are identified on the first run only, so a
// stored copy replays on the same objects.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
class Enumerator;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdProperty : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Enumerator = Orlun_MolecularDataModel::Enumerator;
    using OIV = Orlun_MolecularDataModel::OIV;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    explicit CmdProperty(const std::string& specification);
    CmdProperty(const CmdProperty& other) = default;
    CmdProperty& operator=(const CmdProperty& other) = default;
    ~CmdProperty() override;

    bool Do(ChemDoc* doc) override;

protected:
    // Runs the enumerator of CreateEnumerator over the objects.
    virtual bool AccessProperties(const TreeRoot& root);
    // A new enumerator, owned by the caller; null when there is none.
    virtual Enumerator* CreateEnumerator() = 0;
    // True when at least one listed object still resolves and none refused.
    virtual bool EnumerateObjects(const TreeRoot& root, Enumerator& enumerator);
    // Reads the property part and appends the objects the path names.
    virtual bool IdentifyObjects(const TreeRoot& root);

    const OIV::Array& GetObjects() const { return m_objects; }
    const std::string& GetSpecification() const { return m_specification; }
    const std::string& GetPropertyName() const { return m_propertyName; }
    const std::string& GetPropertyValue() const { return m_propertyValue; }

private:
    OIV::Array m_objects;
    std::string m_specification;
    std::string m_propertyName;
    std::string m_propertyValue;
};

// A query: a description and the value of each object that has the property.
// Records nothing in the undo history.
class CmdGetProperty : public CmdProperty {
public:
    // (object description, property value) pairs.
    using PropertyList = std::vector<std::pair<std::string, std::string>>;

    explicit CmdGetProperty(const std::string& specification);
    // The whole text is the object path and property.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // "description : name=value" per object, joined by separator (one NUL for
    // a null or empty one).
    std::string GetResultString(const char* separator) const override;
    UpdateHint GetUpdateHint() const override;
    bool IsUndoable() const override;

protected:
    Enumerator* CreateEnumerator() override;
    const PropertyList& GetPropertyList() const { return m_properties; }
    // The entries joined by separator, one NUL for a null or empty one.
    static std::string Join(const std::vector<std::string>& entries, const char* separator);

private:
    PropertyList m_properties;
};

// The values alone.
class CmdGetTerseProperty : public CmdGetProperty {
public:
    explicit CmdGetTerseProperty(const std::string& specification);
    static Command* Create(const char* args);

    Command* Copy() const override;
    std::string GetName() const override;
    std::string GetResultString(const char* separator) const override;
};

// Sets "name=value" on every object; succeeds when any object took it. When
// none did, the error text is the first reason an object gave for refusing.
class CmdSetProperty : public CmdProperty {
public:
    explicit CmdSetProperty(const std::string& specification);
    static Command* Create(const char* args);

    Command* Copy() const override;
    std::string GetName() const override;
    // The change count in decimal.
    std::string GetResultString(const char* separator) const override;
    // How many objects took the value in the last run that reached any.
    virtual int GetChangeCount() const;

protected:
    bool AccessProperties(const TreeRoot& root) override;
    Enumerator* CreateEnumerator() override;

private:
    int m_changeCount = 0;
};
