#pragma once
// Selecting or showing every object below the tree root that passes a list
// of filters. The command owns copies of its filters, and a copy of the
// command copies them, so a stored command applies them again on replay to
// whatever the tree then holds.

#include "datamodel/objects/Command.h"

#include <functional>
#include <vector>

namespace Orlun_MolecularDataModel {
class Filter;
class Object;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdFiltered : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Filter = Orlun_MolecularDataModel::Filter;
    using Object = Orlun_MolecularDataModel::Object;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    // selectMode true selects or shows, false unselects or hides.
    explicit CmdFiltered(bool selectMode = true);
    CmdFiltered(const CmdFiltered& other);
    CmdFiltered& operator=(const CmdFiltered& other);
    ~CmdFiltered() override;

    // Appends a copy of filter.
    void AddFilter(const Filter& filter);
    void SetSelectMode(bool selectMode);

protected:
    void CopyFilters(const CmdFiltered& other);
    void DeleteFilters();
    bool GetSelectMode() const { return m_selectMode; }
    // Calls apply on each descendant of the tree root (root excluded) that
    // passes every filter, in tree order; false when there is no tree.
    bool ForEachPassingObject(ChemDoc* doc, const std::function<void(Object*)>& apply) const;

private:
    std::vector<Filter*> m_filters;
    bool m_selectMode;
};

class CmdSelectFiltered : public CmdFiltered {
public:
    // Selecting selects each passing object with its descendants when
    // withDescendants is set; unselecting always takes the descendants.
    explicit CmdSelectFiltered(bool selectMode = true, bool withDescendants = true);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    bool m_withDescendants;
};

class CmdVisibleFiltered : public CmdFiltered {
public:
    explicit CmdVisibleFiltered(bool selectMode = true);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
};
