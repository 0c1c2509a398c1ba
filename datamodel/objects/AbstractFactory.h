#pragma once
// Creates a default object of one model class; the run-time map finds the
// factory by class name when a stored object is read back.

namespace Orlun_MolecularDataModel {

class Base;

class AbstractFactory {
public:
    virtual ~AbstractFactory() = default;
    // A new default-constructed object of the factory's class.
    virtual Base* CreateObject() const = 0;
};

} // namespace Orlun_MolecularDataModel
