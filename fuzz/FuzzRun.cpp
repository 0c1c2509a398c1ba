/*
 * Runs each target under two checks: the libraries are attached on the first run only, and the
 * count of live model objects must be the same before and after the target.
 */
#include "fuzz/FuzzTargets.h"

#include "chemistry/AttachChemistryDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/Base.h"
#include "import/formats/AttachImportDLL.h"

#include <cstdio>
#include <cstdlib>

namespace ZylFuzz {

void Require(bool rule, const char* message)
{
    if (rule)
        return;
    std::fprintf(stderr, "fuzz target: %s\n", message);
    // abort ends the process, which libFuzzer reports as a crash with the message on stderr.
    std::abort();
}

void Run(Target target, const uint8_t* data, size_t size)
{
    // A function-local static runs its initializer once, on the first call.
    static const bool attached = [] {
        Orlun_MolecularDataModel::AttachCoreDLL();
        Orlun_MolecularDataModel::AttachDataModelDLL();
        Orlun_MolecularDataModel::AttachChemistryDLL();
        Orlun_MolecularDataModel::AttachImportDLL();
        return true;
    }();
    (void)attached;
    const size_t alive = Orlun_MolecularDataModel::Base::GetNumObjects();
    target(data, size);
    Require(Orlun_MolecularDataModel::Base::GetNumObjects() == alive, "model objects left alive");
}

} // namespace ZylFuzz
