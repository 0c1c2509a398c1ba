#pragma once
// Functions run when a static object is built or destroyed, that is when a
// library loads or unloads. Libraries keep a static ExitFunction whose
// function frees their singletons. Static objects are destroyed in the
// reverse order of construction, and libraries unload in the reverse order
// of loading.

#include <vector>

namespace Orlun_MolecularDataModel {

class EntryFunction {
public:
    // Calls fn at once when it is not null.
    explicit EntryFunction(void (*fn)());
    virtual ~EntryFunction();

    EntryFunction(const EntryFunction&) = delete;
    EntryFunction& operator=(const EntryFunction&) = delete;

private:
    void (*m_function)();
};

class ExitFunction {
public:
    explicit ExitFunction(void (*fn)());
    // Calls the function when it is not null.
    virtual ~ExitFunction();

    ExitFunction(const ExitFunction&) = delete;
    ExitFunction& operator=(const ExitFunction&) = delete;

private:
    void (*m_function)();
};

class ExitFunctionList {
public:
    ExitFunctionList();
    // Calls the functions in reverse order of addition.
    virtual ~ExitFunctionList();

    ExitFunctionList(const ExitFunctionList&) = delete;
    ExitFunctionList& operator=(const ExitFunctionList&) = delete;

    void AddFunction(void (*fn)());

private:
    std::vector<void (*)()> m_functions;
};

} // namespace Orlun_MolecularDataModel
