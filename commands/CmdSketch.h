#pragma once
// The frame of the sketching commands: the hydrogen rule that every sketching
// edit follows. The hydrogens of the edited atoms are made again when the
// document asks for hydrogens to be kept up to date or when the atoms carry
// hydrogens already; they are then shown or hidden as the existing ones were.
//
// A sketching command sets update and show from ChemDoc::GetUpdateHydrogens,
// calls UpdateHydrogenInfo for each atom it will edit, edits, then calls
// UpdateHydrogens for each edited atom that still exists.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {
class Atom;
class ChemDoc;
class Object;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdSketch : public Orlun_MolecularDataModel::Command {
public:
    CmdSketch() = default;
    // Copies nothing: a copy's error message starts empty.
    CmdSketch(const CmdSketch&) : Command() {}
    CmdSketch& operator=(const CmdSketch&) { return *this; }

protected:
    using Atom = Orlun_MolecularDataModel::Atom;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    static void UpdateHydrogenInfo(Atom* atom, bool& update, bool& show);
    static void UpdateHydrogens(Atom* atom, bool update, bool show);
    // The identifiers of the selected objects of the class type: an edit that
    // deletes objects looks each one up again before touching it.
    static std::vector<uint32_t> SelectedIds(TreeRoot& root, unsigned classType);

    // UnSelect(true) on the root in one walk of the tree: the recursion checks
    // after every child that the parent still lives, which on large structures
    // costs more than the edit itself.
    static void UnSelectAll(TreeRoot& root);
    // The nearest ancestor of the class type; null when there is none.
    static Object* FindAncestorOfType(const Object* object, unsigned classType);
    // The nearest Molecule ancestor, else the parent.
    static Object* FindContainer(const Object* object);
    // Perceives the rings of each container again, aromaticity left as it is:
    // a bond or a fused ring can close rings that no ring flag records yet.
    static void PerceiveRings(const std::vector<Object*>& containers);
    // Deletes what a drag's previous step built: the objects that still
    // resolve, the atoms' hydrogens with them, and the parent of the last atom
    // when that is left empty (never the tree root).
    static void RemovePreviousStep(const TreeRoot& root, const Orlun_MolecularDataModel::OIV::Array& previous);
};
