#pragma once
// The alignment benchmarks' input: two molecules of 1aon's atoms (58,870,
// ZYL_TESTDATA_DIR set when configuring), the second turned and shifted,
// tethered at three atom pairs.

#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TetheredCopies {
    using Point3d = Orlun_MolecularDataModel::Point3d;
    using Atom3d = Orlun_MolecularDataModel::Atom3d;

    // Adds the copies and their tethers to root; nothing when 1aon.pdb is not found.
    explicit TetheredCopies(Orlun_MolecularDataModel::TreeRoot& root) : points(Positions1aon())
    {
        using namespace Orlun_MolecularDataModel;
        if (points.empty())
            return;
        Matrix3x3 rotation;
        rotation.SetRotation(Point3d(0.3, -0.8, 0.5), 73);
        for (const Point3d& point : points)
            moved.push_back(rotation.Rotate(point) + Point3d(12, -7, 30));
        first = AddCopy(root, points);
        second = AddCopy(root, moved);
        for (size_t i : {size_t{100}, points.size() / 2, points.size() - 100}) {
            OrdCollection pair;
            pair.Add(first[i]);
            pair.Add(second[i]);
            tethers.Add(new TupleMonitor(&root, pair));
        }
    }

    // Puts both copies back where they were made.
    void Reset()
    {
        for (size_t i = 0; i < points.size(); ++i) {
            first[i]->SetXYZ(points[i]);
            second[i]->SetXYZ(moved[i]);
        }
    }

    Point3d::Array points;
    Point3d::Array moved;
    std::vector<Atom3d*> first;
    std::vector<Atom3d*> second;
    Orlun_MolecularDataModel::OrdCollection tethers;

    // The positions of every atom of 1aon, in file order.
    static Point3d::Array Positions1aon()
    {
        using namespace Orlun_MolecularDataModel;
        std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        TreeRoot root;
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        ImportPDB().Import(ar, &root);
        Point3d::Array positions;
        DescendentIterator walk(&root, Atom::classType, false);
        while (Object* atom = walk.GetNext())
            positions.push_back(static_cast<Geometric*>(atom)->GetXYZ());
        return positions;
    }

    // A molecule of carbon atoms at positions, under root.
    static std::vector<Atom3d*> AddCopy(Orlun_MolecularDataModel::TreeRoot& root, const Point3d::Array& positions)
    {
        using namespace Orlun_MolecularDataModel;
        auto* molecule = new Molecule(&root);
        std::vector<Atom3d*> atoms;
        atoms.reserve(positions.size());
        for (const Point3d& point : positions) {
            atoms.push_back(new Atom3d(molecule, "C"));
            atoms.back()->SetXYZ(point);
        }
        return atoms;
    }
};
