#pragma once
// The tidy-up after edits of the bond graph: the rings of the edited
// molecules perceived again (an edit may have made or broken one), then each
// fragment holding an edited atom cleaned once with the force field's
// defaults.

#include <cstdint>
#include <vector>

class FragmentClean {
public:
    FragmentClean() = delete;

    // By identifier: atoms that are gone by now are skipped.
    static void Clean(const std::vector<uint32_t>& atoms);
};
