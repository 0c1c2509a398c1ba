#pragma once
// Makes a new molecule holding one new atom at a point, and selects it.

#include "core/Point3d.h"
#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class Atom3d;
class ChemDoc;
} // namespace Orlun_MolecularDataModel

class CmdCreateAtom : public Orlun_MolecularDataModel::Command {
public:
    using Atom3d = Orlun_MolecularDataModel::Atom3d;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    CmdCreateAtom() = default;
    CmdCreateAtom(const Point3d& position, const std::string& element, long hybridization, int displayStyle);
    CmdCreateAtom(const CmdCreateAtom& other) = default;
    CmdCreateAtom& operator=(const CmdCreateAtom& other) = default;
    ~CmdCreateAtom() override;

    // The atom made by the last Do on a document.
    Atom3d* GetCreatedAtom() const { return m_createdAtom; }

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    Point3d m_position;
    std::string m_element = "C";
    int32_t m_hybridization = 0;
    Atom3d* m_createdAtom = nullptr;
    int32_t m_displayStyle = 0;
};
