#pragma once
// A count of the walks below a tree node begun in the process so far: the
// descendant iterators, the subtree counts and visits, the class and
// selection look-ups (a recursive look-up counts each step). What must cost
// no walk, such as the menus' states on an idle turn without a change, is
// checked against it.

namespace Orlun_MolecularDataModel {

long GetTreeWalkCount();
void CountTreeWalk();

} // namespace Orlun_MolecularDataModel
