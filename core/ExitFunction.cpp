/*
 * Runs plain function pointers when these objects are built or destroyed, skipping null ones; the
 * list runs its functions last-added first.
 */
#include "core/ExitFunction.h"

namespace Orlun_MolecularDataModel {

EntryFunction::EntryFunction(void (*fn)()) : m_function(fn)
{
    if (m_function)
        m_function();
}

EntryFunction::~EntryFunction() = default;

ExitFunction::ExitFunction(void (*fn)()) : m_function(fn) {}

ExitFunction::~ExitFunction()
{
    if (m_function)
        m_function();
}

ExitFunctionList::ExitFunctionList() = default;

ExitFunctionList::~ExitFunctionList()
{
    // Walks backward: functions added A, B, C run C, B, A.
    for (auto it = m_functions.rbegin(); it != m_functions.rend(); ++it)
        if (*it)
            (*it)();
}

void ExitFunctionList::AddFunction(void (*fn)())
{
    m_functions.push_back(fn);
}

} // namespace Orlun_MolecularDataModel
