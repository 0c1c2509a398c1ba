#pragma once
// Selecting objects of the document tree. The objects to act on are kept as
// lasting references, so a stored copy replays on the same objects after the
// tree was rebuilt from a checkpoint. With extend 0 the listed objects replace
// the selection; otherwise each is toggled with its subtree, and an object
// inside a subtree already toggled is left alone (marks in the scratch word).

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

#include <memory>

namespace Orlun_MolecularDataModel {
class Object;
class OrdCollection;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdSelectCore : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Object = Orlun_MolecularDataModel::Object;
    using OIV = Orlun_MolecularDataModel::OIV;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    CmdSelectCore();
    // A list of that one object; empty for null.
    CmdSelectCore(Object* object, int extend);
    CmdSelectCore(const OrdCollection& objects, int extend);
    CmdSelectCore(const OIV::Array& objects, int extend);
    CmdSelectCore(OIV::Array&& objects, int extend);
    CmdSelectCore(const CmdSelectCore& other) = default;
    CmdSelectCore& operator=(const CmdSelectCore& other) = default;
    ~CmdSelectCore() override;

    UpdateHint GetUpdateHint() const override;

protected:
    void SetOivArray(OIV::Array& objects);
    void SetExtend(int extend);
    const OIV::Array& GetOivArray() const { return *m_objects; }
    // What inverting a flag (selected, or visible) sets, in tree order: every
    // object but the atoms and bonds with the flag, the named groups and the
    // objects with children and a descendant with the flag.
    static OIV::Array InvertedReferences(const TreeRoot& root, bool (*hasFlag)(const Object& object));
    int GetExtend() const { return m_extend; }
    // The list made of the tree root alone; false when there is no tree.
    bool TargetTreeRoot(ChemDoc* doc);
    // Sets the flag on each listed object with its descendants, or with
    // extend flips it, each subtree once however often it is listed.
    void SetFlagOfEach(TreeRoot& root, bool extend, bool (*hasFlag)(const Object& object),
                       void (*setFlag)(Object& object, bool on)) const;

private:
    // Never changed in place: copies (the undo entry's) share a list that
    // may name most of a large model.
    std::shared_ptr<const OIV::Array> m_objects = std::make_shared<const OIV::Array>();
    int m_extend = 0;
};

class CmdSelect : public CmdSelectCore {
public:
    CmdSelect();
    CmdSelect(Object* object, int extend, int propagateUp);
    CmdSelect(const OrdCollection& objects, int extend, int propagateUp);
    CmdSelect(const OIV::Array& objects, int extend, int propagateUp);
    CmdSelect(OIV::Array&& objects, int extend, int propagateUp);
    CmdSelect(const CmdSelect& other) = default;
    CmdSelect& operator=(const CmdSelect& other) = default;
    ~CmdSelect() override;

    // The parents of the selected objects (an object without one stays itself).
    static CmdSelect* CreateSelectParent(ChemDoc* doc, int extend);
    // The distinct parents of the listed objects that still exist.
    static CmdSelect* CreateSelectParent(ChemDoc* doc, const OIV::Array& objects, int extend);
    // Every unselected atom and bond, and every other object without a
    // selected descendant.
    static CmdSelect* CreateInvertSelection(ChemDoc* doc);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

protected:
    void SetPropagateUp(int propagateUp);

private:
    int m_propagateUp = 0;
};

// Everything below the root ends selected (the root's own flag as
// TreeRoot::Select leaves it).
class CmdSelectAll : public CmdSelect {
public:
    CmdSelectAll();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
};

class CmdUnSelectAll : public CmdSelect {
public:
    CmdUnSelectAll();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
};
