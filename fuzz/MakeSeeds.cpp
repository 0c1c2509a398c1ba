// Writes the seed corpora of the fuzz harnesses with the project's own writers:
//     fuzz_make_seeds <corpus folder>
// fills <corpus folder>/<harness>/ for every harness. The document seeds hold
// every object kind registered today, in the keyed form and in the older
// object form.

#include "chemistry/AtomFrame.h"
#include "chemistry/CellFrame.h"
#include "chemistry/DynamicsFrame.h"
#include "core/AttachCoreDLL.h"
#include "core/GraphicsAttributes.h"
#include "core/Matrix4x4.h"
#include "datamodel/crystal/Cell2d.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/graphics/DecoratedAnnotation.h"
#include "datamodel/graphics/EllipseAnnotation.h"
#include "datamodel/graphics/LineAnnotation.h"
#include "datamodel/graphics/PolylineAnnotation.h"
#include "datamodel/graphics/RectangleAnnotation.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/TextCalloutAnnotation.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/DNASequence.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Monomer.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "platform/NumberText.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Trajectory.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/monitors/RotatableBondMonitor.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/LineMonitor.h"
#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/QueryPoint.h"
#include "datamodel/monitors/VectorMonitor.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/graphics/CylinderObject.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/graphics/SphereObject.h"
#include "datamodel/graphics/TriangleMeshObject.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ClipboardMOL.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportQRV.h"
#include "import/formats/ImportSMI.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/storage/COleStreamFile.h"
#include "platform/storage/IStorage.h"
#include "tests/support/ArchiveBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using ArchiveBytes::Bytes;

// The writers of this build store at object schema 8.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    return ArchiveBytes::Store(write, 8);
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    WriteFile(path, Bytes(text.begin(), text.end()));
}

// Every registered model class, every kind of user property, the stored flags,
// a named group, a set and a list.
void Populate(TreeRoot& root)
{
    auto* molecule = new Object(&root);
    molecule->SetLabel("mol");
    molecule->SetID(7);
    molecule->SetColor(Color(10, 20, 30));
    auto* a1 = new Geometric(molecule);
    a1->SetXYZ(Point3d(1, 2, 3));
    a1->SetLabel("C1");
    a1->Select(false);
    auto* a2 = new Geometric(molecule);
    a2->SetXYZ(Point3d(-1, 0.5, 2));
    a2->SetLabel("O2");
    a2->SetInvisible(false);
    auto* plain = new TreeNode(molecule);
    plain->SetClipped(true);
    plain->Deactivate();
    const int32_t numbers[] = {1, -2, 3};
    const float reals[] = {0.5f, 1.5f};
    const unsigned char bytes[] = {9, 8, 7, 6};
    molecule->SetProperty("Flag");
    molecule->SetProperty("Mark", 42, 0);
    molecule->SetProperty("Charge", 0.25f, DataStorage::Readable);
    molecule->SetProperty("Name", "water", DataStorage::Readable | DataStorage::Writable);
    molecule->SetProperty("Numbers", 3, numbers, 0);
    molecule->SetProperty("Reals", 2, reals, 0);
    molecule->SetProperty("Bytes", 4, bytes, 0);
    molecule->SetProperty("Partner", a1, 0);
    a2->SetProperty("Back", molecule, 0);
    auto* carbon = new Atom3d(molecule, "C");
    carbon->SetXYZ(Point3d(0, 0, 1));
    carbon->SetFormalCharge(-1, 2);
    auto* oxygen = new Atom3d(molecule, "O");
    oxygen->SetXYZ(Point3d(1.2, 0, 1));
    auto* site = new Bondable(molecule);
    carbon->MakeBond(oxygen, Bond::Double)->SetOrder(1.75);
    carbon->MakeBond(oxygen, LatticeOffset(1, 0, -1), Bond::Aromatic)->SetIsInRing(true);
    site->MakeBond(carbon, Bond::Dative)->SetWedge(Bond::HashedWedge);
    // Monitors of each kind, inside the molecule and across the tree.
    new DistanceMonitor(molecule, carbon, oxygen);
    (new AngleMonitor(&root, a1, carbon, oxygen))->SetPropertyFromString("Orientation", "Third");
    new TorsionMonitor(&root, a1, carbon, oxygen, a2);
    new RotatableBondMonitor(&root, a2, oxygen, carbon, site);
    // A chain of each kind; the protein's residues styled apart and listened to.
    auto* protein = new AminoAcidChain(&root);
    for (const char* name : {"ALA", "GLY"}) {
        auto* residue = new AminoAcid(protein);
        residue->SetType(name);
        residue->SetEnvironment(AminoAcid::Helix);
        (new Atom3d(residue, "C"))->SetLabel("CA");
    }
    protein->SetDisplayStyle(2);
    protein->SetColorScheme("Residue");
    static_cast<AminoAcid*>(protein->GetChild(1))->SetDisplayStyle(5);
    (new NucleicAcid(new NucleicAcidChain(&root)))->SetType("G");
    auto* other = new Chain(&root);
    (new Residue(other))->SetType("HOH");
    new SubUnit(other);
    auto* monomer = new Monomer(other);
    (new Atom3d(monomer, "C"))->SetProperty("_Backbone", 1, 0);
    new ProteinSequence(protein);
    new DNASequence(other);
    auto* shape = new Geometric2d(&root);
    shape->SetXY(Point2d(0.25, 0.75));
    auto* note = new DecoratedAnnotation(&root);
    note->SetLabel("note");
    note->SetXY(Point2d(0.5, 0.5));
    auto* group = new NamedCollection(&root, "group");
    group->Add(a1);
    group->Add(a2);
    auto* set = new SetCollection;
    set->SetParent(&root);
    set->Add(molecule);
    set->Add(a2);
    auto* list = new OrdCollection;
    list->SetParent(&root);
    list->Add(a2);
    list->Add(molecule);
    list->Add(a2);
}

// A document stream before the keyed form: the version, then (below 0x20000)
// the matrix before the root, else the root before the view settings.
Bytes OldDocument(const TreeRoot& root, int32_t version)
{
    return Store([&](CArchive& ar) {
        const Matrix4x4 matrix(Matrix4x4::IdentityMatrix);
        ar << std::string(ChemDoc::GetHeader()) << version;
        if (version < 0x20000)
            ar << matrix;
        ar.WriteObject(&root);
        ar << 20.0f << int32_t(0) << int32_t(1) << uint32_t(0x00102030) << uint8_t(1);
        if (version >= 0x20000)
            ar << uint8_t(0) << matrix;
    });
}

// One of each annotation class: labels on an atom, the shapes and texts in
// an assembly, a callout tied to the atom.
void PopulateAnnotations(TreeRoot& root)
{
    auto* atom = new Atom3d(new Molecule(&root), "C");
    atom->SetLabel("C1");
    Annotation::Create(atom, "plain");
    AnnotationProperty::Create(atom, "Label", true)->SetUpdatePosition(false);
    ScreenAnnotation::Create(&root, "screen", Point3d(10, 20, 0));
    auto* assembly = new Object(&root);
    LineAnnotation::Create(assembly, Point2d(0.1, 0.2), Point2d(0.3, 0.4), Color(255, 0, 0), 2.0f);
    PolylineAnnotation::Create(assembly, {Point2d(0, 0), Point2d(0.5, 0.5), Point2d(1, 0)}, Color(0, 255, 0), 1.0f);
    RectangleAnnotation::Create(assembly, Point2d(0.6, 0.1), Point2d(0.2, 0.5), 1.0f, Color(0, 0, 255), true,
                                Color(255, 255, 255, 0), true);
    EllipseAnnotation::Create(assembly, Point2d(0.5, 0.5), Point2d(0.1, 0.2), 3.0f, Color(), false, Color(1, 2, 3),
                              true);
    TextCalloutAnnotation::Create(assembly, "callout", Point2d(0.7, 0.7), Color(), 1.0f, true, Color(), false,
                                  TextPrimitive::Times, 12, 40.0f, atom);
    TextBoxAnnotation::Create(assembly, "box", Point2d(0.2, 0.8), Color(), 1.0f, false, Color(), false,
                              TextPrimitive::Courier, 16, 30.0f);
    TextStringAnnotation::Create(assembly, "text", Point2d(0.1, 0.9), Color(), 1.0f, false, Color(), false,
                                 TextPrimitive::Helvetica, 8);
}

// A crystal: a 3-D cell with atoms, their symmetry images and a periodic
// image of one, and a 2-D cell made by name.
void PopulateCrystal(TreeRoot& root)
{
    double lengths[3] = {25.5, 26.5, 18.4};
    double angles[3] = {90, 95, 90};
    auto* cell = new Cell3d(&root, angles, lengths, "P 1 21 1", "", 0);
    cell->SetAuxDisplay(1);
    cell->SetDisplayStyle(2);
    for (const Point3d& p : {Point3d(3, 4, 5), Point3d(4, 4, 5)}) {
        auto* atom = new Atom3d(cell, "C");
        atom->SetXYZ(p);
        ReplicateAtom::ConstructSymmetryAtoms(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                              cell->GetSymmetry());
    }
    (new ReplicateAtom)->MakePeriodic(static_cast<Atom*>(cell->GetChild(0)), LatticeOffset(1, 0, -1), cell);
    auto* plane = static_cast<Cell2d*>(RuntimeMap::CreateObject("Cell2d"));
    plane->SetParent(&root);
    plane->SetGeometry(3, 4, 60);
}

// The checking monitors, tree-wide and over a selection, and a tether, over
// two small molecules that clash and hydrogen-bond.
void PopulateCheckingMonitors(TreeRoot& root)
{
    auto* first = new Molecule(&root);
    auto* nitrogen = new Atom3d(first, "N");
    auto* carbon = new Atom3d(first, "C");
    carbon->SetXYZ(Point3d(-1.5, 0, 0));
    nitrogen->MakeBond(carbon, Bond::Single);
    auto* second = new Molecule(&root);
    auto* oxygen = new Atom3d(second, "O");
    oxygen->SetXYZ(Point3d(2.9, 0, 0));
    auto* carbonyl = new Atom3d(second, "C");
    carbonyl->SetXYZ(Point3d(4.1, 0, 0));
    oxygen->MakeBond(carbonyl, Bond::Double);
    OrdCollection selection;
    selection.Add(nitrogen);
    selection.Add(oxygen);
    new BumpMonitor(&root);
    new BumpMonitor(&root, selection);
    (new HBondMonitor(&root))->SetPropertyFromString("Distance Criterion", "3");
    new HBondMonitor(first, selection, true);
    new ChiralityMonitor(&root);
    (new StructureMonitor(&root))->SetDisplayLabels(true);
    new StructureMonitor(second, selection);
    (new TupleMonitor(&root, selection))->SetDisplayLines(true);
}

void WriteDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc empty;
    ChemDoc full;
    Populate(*full.GetTreeRoot());
    full.SetViewSize(12.5);
    WriteFile(dir / "empty-keyed.doc", Store([&](CArchive& ar) { empty.Serialize(ar); }));
    WriteFile(dir / "every-kind-keyed.doc", Store([&](CArchive& ar) { full.Serialize(ar); }));
    // Version 0x40000: the keyed form without a stored schema, read with the
    // archive's own. Points inside would need one of 7 or more: the seed has none.
    ChemDoc flat;
    auto* object = new Object(flat.GetTreeRoot());
    object->SetLabel("flat");
    object->SetProperty("Name", "no points", DataStorage::Readable);
    auto* note = new DecoratedAnnotation(flat.GetTreeRoot());
    note->SetXY(Point2d(0.5, -0.25));
    (new NamedCollection(flat.GetTreeRoot(), "notes"))->Add(note);
    Bytes noSchema = Store([&](CArchive& ar) { flat.Serialize(ar); });
    const size_t version = 1 + std::string(ChemDoc::GetHeader()).size();
    noSchema[version] = 0x00;
    noSchema.erase(noSchema.begin() + static_cast<std::ptrdiff_t>(version + 4),
                   noSchema.begin() + static_cast<std::ptrdiff_t>(version + 8));
    WriteFile(dir / "no-points-keyed-0x40000.doc", noSchema);
    // A protein chain as a reader makes it (by the residue pool, at its first
    // style), then one residue styled apart: the chain mixed.
    ChemDoc imported;
    Chain* chain = ResiduePool::GetResiduePool()->CreateChain(imported.GetTreeRoot(), "ALA");
    for (const char* name : {"ALA", "GLY", "SER"})
        (new Atom3d(ResiduePool::GetResiduePool()->CreateResidue(chain, name), "C"))->SetLabel("CA");
    static_cast<Object*>(chain->GetChild(1))->SetDisplayStyle(5);
    WriteFile(dir / "imported-chain-mixed-keyed.doc", Store([&](CArchive& ar) { imported.Serialize(ar); }));
    ChemDoc annotated;
    PopulateAnnotations(*annotated.GetTreeRoot());
    WriteFile(dir / "annotations-keyed.doc", Store([&](CArchive& ar) { annotated.Serialize(ar); }));
    WriteFile(dir / "annotations-old-0x30000.doc", OldDocument(*annotated.GetTreeRoot(), 0x30000));
    WriteFile(dir / "empty-old-0x30000.doc", OldDocument(*empty.GetTreeRoot(), 0x30000));
    WriteFile(dir / "every-kind-old-0x30000.doc", OldDocument(*full.GetTreeRoot(), 0x30000));
    WriteFile(dir / "every-kind-old-0x10000.doc", OldDocument(*full.GetTreeRoot(), 0x10000));
    ChemDoc crystal;
    PopulateCrystal(*crystal.GetTreeRoot());
    Bytes crystalBytes = Store([&](CArchive& ar) { crystal.Serialize(ar); });
    WriteFile(dir / "crystal-keyed.doc", crystalBytes);
    // The same with a cell length of 0, which the read refuses.
    const double length = 25.5;
    const double zero = 0.0;
    const auto at = std::search(crystalBytes.begin(), crystalBytes.end(), reinterpret_cast<const uint8_t*>(&length),
                                reinterpret_cast<const uint8_t*>(&length) + sizeof length);
    if (at != crystalBytes.end())
        std::copy_n(reinterpret_cast<const uint8_t*>(&zero), sizeof zero, at);
    WriteFile(dir / "crystal-zero-length-keyed.doc", crystalBytes);
    ChemDoc checked;
    PopulateCheckingMonitors(*checked.GetTreeRoot());
    WriteFile(dir / "checking-monitors-keyed.doc", Store([&](CArchive& ar) { checked.Serialize(ar); }));
    WriteFile(dir / "checking-monitors-old-0x30000.doc", OldDocument(*checked.GetTreeRoot(), 0x30000));
}

void WriteKeyedSeeds(const std::filesystem::path& dir)
{
    TreeRoot root;
    Populate(root);
    WriteFile(dir / "tree-root.keyed", Store([&](CArchive& ar) { Base::WriteProperties(ar, root); }));
    // A list as the root, holding objects of a tree it is not in.
    OrdCollection list;
    list.Add(static_cast<Object*>(root.GetChild(0)));
    list.Add(static_cast<Object*>(root.GetChild(0)->GetChild(1)));
    WriteFile(dir / "list-root.keyed", Store([&](CArchive& ar) { Base::WriteProperties(ar, list); }));
    Geometric lone;
    lone.SetXYZ(Point3d(1, 2, 3));
    lone.SetLabel("lone");
    WriteFile(dir / "lone-object.keyed", Store([&](CArchive& ar) { Base::WriteProperties(ar, lone); }));
    Symmetry symmetry;
    symmetry.LoadSpaceGroup(15, "", 0);
    symmetry.RemoveSymmetryOp(2);
    WriteFile(dir / "symmetry.keyed", Store([&](CArchive& ar) { Base::WriteProperties(ar, symmetry); }));
}

// The first byte chooses: 0 a pattern found in a text, 1 a pattern matching a
// whole text (pattern NUL text), 2 numbers, 3 points, 4 a space group (group
// NUL setting).
void WriteTextSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> seeds[] = {
        {"pattern-groups", "\x00"s + "^(C|N)([0-9]+)\\>.*$" + '\0' + "C12 atom"},
        {"pattern-sets", "\x01"s + "[A-Z][^0-9]*[a-z]?x+|O\\.3" + '\0' + "Cax"},
        {"pattern-star", "\x00"s + "*H" + '\0' + "CH"},
        {"pattern-range", "\x01"s + "-5-12" + '\0' + "7"},
        {"numbers", "\x02"s + "-1.25e-3, 42;0x1F 7.5 inf nan"},
        {"points", "\x03"s + "1.5 -2 3e2, 4,5,6"},
        {"space-group-symbol", "\x04"s + "P 1 21/c 1"},
        {"space-group-setting", "\x04"s + "14" + '\0' + "B-Unique Choice: 2"},
        {"space-group-suffix", "\x04"s + "I 41/a m d :2"},
        {"space-group-lattice", "\x04"s + "H 3 2"},
        {"space-group-glide", "\x04"s + "P 4 b m"},
        {"space-group-schoenflies", "\x04"s + "OH-10" + '\0' + "Origin-2"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// The first two bytes choose the buffer size and the line limit.
void WriteTextLineSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const std::string atoms = "ATOM      1  N   ALA A   1      11.104   6.134  -6.504  1.00  0.00           N";
    const std::pair<const char*, std::string> seeds[] = {
        {"lf", "\x00\x50"s + atoms + "\n" + atoms + "\nEND\n"},
        {"crlf", "\x01\x50"s + atoms + "\r\n" + atoms + "\r\nEND\r\n"},
        {"lfcr", "\x02\x20"s + atoms + "\n\r" + atoms + "\n\r"},
        {"mixed", "\x03\x07"s + "A\r\nB\nC\rD\n\rE\r\n\r\n\xff\xe9"},
        {"padding", "\x00\x10"s + atoms + "\r\n\x1a" + std::string(40, '\0')},
        {"control-inside", "\x04\x30"s + atoms + '\0' + atoms + "\x03\n"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// A charged molecule with markers, wedges and a data item, and a flat
// aromatic ring.
void PopulateMolecules(TreeRoot& root)
{
    auto* molecule = new Molecule(&root);
    molecule->SetLabel("charged");
    auto* n = new Atom3d(molecule, "N");
    n->SetXYZ(Point3d(0, 0, 0.5));
    n->SetFormalCharge(1, 1);
    auto* fe = new Atom3d(molecule, "Fe");
    fe->SetXYZ(Point3d(1.5, 0, 0.5));
    fe->SetFormalCharge(5, 1);
    auto* head = new Head(molecule);
    head->SetXYZ(Point3d(0, 1.5, 0.5));
    auto* group = new RGroup(molecule);
    group->SetXYZ(Point3d(-1.5, 0, 0.5));
    n->MakeBond(fe, Bond::Double)->SetWedge(Bond::SolidWedge);
    n->MakeBond(head, Bond::Single)->SetWedge(Bond::HashedWedge);
    n->MakeBond(group, Bond::Triple);
    molecule->SetProperty("MP", "135\\n138", DataStorage::Readable);
    auto* ring = new Molecule(&root);
    ring->SetLabel("flat ring");
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 6; ++i) {
        atoms.push_back(new Atom3d(ring, i == 0 ? "N" : "C"));
        atoms.back()->SetXYZ(Point3d(std::cos(i * 1.0472), std::sin(i * 1.0472), 0));
    }
    for (size_t i = 0; i < atoms.size(); ++i)
        atoms[i]->MakeBond(atoms[(i + 1) % atoms.size()], Bond::Aromatic);
}

// Records of the MOL writer (charges beyond the atom block's, wedges, markers,
// data items, a flat ring, separators), and the blocks only the reader knows:
// atom lists, "M  ALS", "M  $3D" features, a V3000 record and a bad record
// between good ones.
void WriteMolFileSeeds(const std::filesystem::path& dir)
{
    TreeRoot root;
    PopulateMolecules(root);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ImportMOL().Export(ar, &root);
    }
    WriteFile(dir / "written.sdf", file.Detach());

    const std::string header = "  Tessalyne         3D                             0\n\n";
    const std::string atom = "    0.0000    0.0000    0.0000 L   0  0  0  0  0  0  0  0  0  0  0  0\n";
    WriteFile(dir / "lists.mol", "lists\n" + header + "  2  1  1  0  0  0  0  0  0  0999 V2000\n" + atom + atom +
                                     "  1  2  6  0  0  0  0\n  1 T    3   6   7   8\n"
                                     "M  ALS   2  2 F Cl  Br  \nM  CHG  2   1  -1   2   1\nM  END\n");
    WriteFile(dir / "features.mol", "features\n" + header + "  2  1  0  0  0  0  0  0  0  0999 V2000\n" + atom +
                                        atom + "  1  2  1  0  0  0  0\nM  $3D  2\nM  $3D -9  2 d12\n" +
                                        "M  $3D  1  2    1.0000    2.0000\n" +
                                        "M  $3D-17  2\nM  $3D  1\nM  $3D  3\nM  END\n");
    WriteFile(dir / "v3000.sdf", "v3\n" + header + "  0  0  0  0  0  0            999 V3000\n"
                                 "M  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\nM  END\n$$$$\n");
    WriteFile(dir / "bad-between.sdf", "good\n" + header + "  1  0  0  0  0  0  0  0  0  0999 V2000\n" + atom +
                                           "M  END\n> <x>\n>1\n\n$$$$\nbad\n" + header +
                                           "  3  0  0  0  0  0  0  0  0  0999 V2000\n" + atom +
                                           "  1  2  1  0\n$$$$\ngood\n" + header +
                                           "  1  0  0  0  0  0  0  0  0  0999 V2000\n" + atom + "M  END\n$$$$\n");
    // Flat records with wedged centres, which the harness converts to 3-D: a
    // carbon with three heavy neighbours (solid wedge, then hashed), one with
    // its hydrogen, and a four-bonded centre without wedges.
    WriteFile(dir / "wedges.sdf",
              std::string("up\n"
                          "  Tessalyne         2D                             0\n\n"
                          "  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                          "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    1.0000    0.0000    0.0000 F   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -0.5000    0.8660    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -0.5000   -0.8660    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "  1  2  1  1\n"
                          "  1  3  1  0\n  1  4  1  0\n"
                          "M  END\n$$$$\n"
                          "down\n"
                          "  Tessalyne         2D                             0\n\n"
                          "  4  3  0  0  0  0  0  0  0  0999 V2000\n"
                          "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    1.0000    0.0000    0.0000 F   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -0.5000    0.8660    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -0.5000   -0.8660    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "  1  2  1  6\n"
                          "  1  3  1  0\n  1  4  1  0\n"
                          "M  END\n$$$$\n"
                          "with hydrogen\n"
                          "  Tessalyne         2D                             0\n\n"
                          "  5  4  0  0  0  0  0  0  0  0999 V2000\n"
                          "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    1.0000    0.0000    0.0000 F   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -0.5000    0.8660    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -0.5000   -0.8660    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    0.3000    0.3000    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "  1  2  1  1\n"
                          "  1  3  1  0\n  1  4  1  0\n"
                          "  1  5  1  0\n"
                          "M  END\n$$$$\n"
                          "plain\n"
                          "  Tessalyne         2D                             0\n\n"
                          "  5  4  0  0  0  0  0  0  0  0999 V2000\n"
                          "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    0.0000    1.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "   -1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "    0.0000   -1.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                          "  1  2  1  0\n  1  3  1  0\n  1  4  1  0\n  1  5  1  0\n"
                          "M  END\n$$$$\n"));
}

// The same molecules copied to the clipboard.
void WriteClipboardSeeds(const std::filesystem::path& dir)
{
    TreeRoot root;
    PopulateMolecules(root);
    WriteFile(dir / "copied.bin", Store([&](CArchive& ar) { ClipboardMOL().Export(ar, &root); }));
}

// The script lines of the commands' examples; the first byte chooses the
// selection: 0 nothing, 1 everything, 2 a part.
void WriteCommandLineSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> seeds[] = {
        {"atom-stick", "\x00"s + "atomstyle Stick 3"},
        {"atom-scheme", "\x02"s + "atomstyle ColorScheme Element"},
        {"atom-leading-blank", "\x01"s + "atomstyle  Line"},
        {"protein-tube", "\x00"s + "proteinstyle Tube"},
        {"protein-scheme", "\x02"s + "proteinstyle ColorScheme Residue"},
        {"protein-scheme-alone", "\x01"s + "proteinstyle ColorScheme"},
        {"dna-ladder", "\x00"s + "dnastyle Ladder"},
        {"dna-base", "\x02"s + "dnastyle ColorScheme base"},
        // Selection, visibility, deletion, groups and properties.
        {"select-all", "\x00"s + "selectall"},
        {"visible-extend", "\x02"s + "visible extend"},
        {"show-only", "\x02"s + "showonly"},
        {"hide-all", "\x01"s + "hideall"},
        {"radius-inside", "\x02"s + "selectbyradius inside 5 Atom"},
        {"radius-outside", "\x02"s + "selectbyradius outside 3"},
        {"radius-nan", "\x02"s + "selectbyradius nan"},
        {"delete-selection", "\x02"s + "delete"},
        {"group-create", "\x02"s + "group Site"},
        {"group-delete", "\x01"s + "group Site delete"},
        {"get-property", "\x00"s + "getproperty Residue label=GLU; Atom label=CA : XYZ"},
        {"get-terse-property", "\x00"s + "getpropertyvalue Atom label=N,label=O : label"},
        {"set-property", "\x00"s + "setproperty Atom label=CA : X=1.5"},
        // Hydrogens.
        {"hydrogens-add", "\x00"s + "hydrogens add"},
        {"hydrogens-addpolar", "\x02"s + "hydrogens AddPolar"},
        {"hydrogens-hide", "\x01"s + "hydrogens hide"},
        {"hydrogens-show", "\x00"s + "hydrogens show"},
        {"hydrogens-delete", "\x02"s + "hydrogens delete"},
        // Geometry editing.
        {"rotate-part", "\x02"s + "rotateselection 370 -30 15.5"},
        {"rotate-molecules", "\x00"s + "rotateselection 0 90 abc"},
        {"translate-all", "\x01"s + "translateselection 1.5 -2 0.25"},
        {"translate-part", "\x02"s + "translateselection -3 x 4"},
        // Monitors and surfaces.
        {"monitor-distance", "\x02"s + "distancemonitor"},
        {"monitor-angle", "\x02"s + "anglemonitor"},
        {"monitor-torsion", "\x02"s + "torsionmonitor"},
        {"monitor-hbond", "\x00"s + "hbondmonitor"},
        {"monitor-chirality", "\x02"s + "chiralitymonitor"},
        {"monitor-bump", "\x01"s + "bumpmonitor"},
        {"surface", "\x02"s + "surface"},
        // Colours and labels.
        {"color-clamped", "\x02"s + "color 300 -5"},
        {"color-huge", "\x00"s + "color 99999999999"},
        {"label-element", "\x00"s + "label Atom Element"},
        {"label-custom-text", "\x02"s + "label Atom CustomText  two\twords"},
        {"label-none", "\x01"s + "label Atom None"},
        {"setlabel-text", "\x02"s + "setlabel active site"},
        {"sphere-label", "\x00"s + "sphere two words"},
        {"cylinder-plain", "\x01"s + "cylinder"},
        {"textbox-hello", "\x00"s + "textbox 10 20 30 Hello"},
        {"textbox-zero-width", "\x02"s + "textbox 10 20 0 Hello"},
        {"textstring-text", "\x01"s + "textstring 5 -5 Binding pocket"},
        {"cell-stick", "\x00"s + "cellstyle Stick"},
        {"surface-soft", "\x01"s + "surfacestyle Soft"},
        {"surface-scheme", "\x02"s + "surfacestyle ColorScheme Charge"},
        {"cell-parameters", "\x00"s + "cellparameters 5 5 5 90 90 200"},
        {"cell-parameters-nan", "\x01"s + "cellparameters nan -5 5 90 x 90"},
        {"cell-preferences", "\x00"s + "cellpreferences onecell 0.00001 true 12 0 3"},
        {"cell-spacegroup", "\x00"s + "cellspacegroup P 1"},
    };
    for (const auto& [name, line] : seeds)
        WriteFile(dir / name, Bytes(line.begin(), line.end()));
}

// The first byte switches the reader's options, one bit each.
void WritePdbSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const auto atom = [](const char* serial, const char* name, char alternate, const char* residue, char chain,
                         const char* number, const char* coordinates) {
        return "ATOM  "s + serial + ' ' + name + alternate + residue + ' ' + chain + number +
               "    "s + coordinates + "  1.00 12.50           C  \n";
    };
    const std::string protein = atom("    1", " N  ", ' ', "ALA", 'A', "   1", "  11.104   6.134  -6.504") +
                                atom("    2", " CA ", 'A', "ALA", 'A', "   1", "  11.639   6.071  -5.147") +
                                atom("    3", " CA ", 'B', "ALA", 'A', "   1", "  11.700   6.000  -5.100") +
                                atom("    4", " CB ", 'B', "ALA", 'A', "   1", "  12.700   6.000  -5.100") +
                                atom("    5", " N  ", ' ', "GLY", 'A', "   2", "  12.900   7.100  -4.900") +
                                atom("    6", " CA ", ' ', "GLY", 'A', "   3A", " 13.900   7.100  -4.900") +
                                atom("    7", " O  ", ' ', "HOH", 'B', "  10", "  20.000  20.000  20.000");
    const std::pair<const char*, std::string> seeds[] = {
        {"atoms", "\x00"s + protein + "END\n"},
        {"alternates", "\x01"s + protein},
        {"header-and-groups",
         "\xff"s + "HEADER    HYDROLASE\nCOMPND    TEST\n"
                   "CRYST1   52.000   58.600   62.900  90.00 102.50  90.00 C 1 2 1       4\n"
                   "SEQRES   1 A    4  ALA GLY SER LYS\n"
                   "HELIX    1   1 ALA A    1  GLY A    2  1\n"
                   "SHEET    1   A 2 ALA A   1  GLY A   2  0\n"
                   "TURN     1 T1  ALA A   1  GLY A   2\n"
                   "SITE     1 AC1  2 ALA A   1  GLY A   2\n"
                   "SSBOND   1 ALA A    1    GLY A    2\n"
                   "CISPEP   1 ALA A    1    GLY A    2          0        -3.78\n"
                   "SLTBRG       N   ALA A   1                 CA  GLY A   2\n"
                   "HYDBND       N   ALA A   1                 CA  GLY A   2\n" +
             protein + "CONECT    1    2    5\n"},
        {"models", "\x08"s + "MODEL        1\n" + protein + "ENDMDL\nMODEL        2\n" + protein + "ENDMDL\n"},
        {"wide-serials", "\x00"s + atom("99999", " N  ", ' ', "WAT", ' ', "9999", "   1.000   2.000   3.000") +
                             atom("186a0", " OH2", ' ', "WAT", ' ', "2710", "   2.000   2.000   3.000") +
                             atom("A0001", " OH2", ' ', "WAT", ' ', "A001", "-123.456-100.000-999.999")},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// URL texts of the parser's table (first byte even), and server replies
// (first byte odd) of HTTP, FTP and the relay.
void WriteURLSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> seeds[] = {
        {"url-http", "\x00"s + "http://server/pub/mol/a.pdb"},
        {"url-ftp-login", "\x00"s + "ftp://user:secret@host:2121/dir/a.pdb"},
        {"url-port-past", "\x00"s + "http://h:65536/a"},
        {"url-drive", "\x00"s + "file:/C:/data/a.pdb"},
        {"url-relay", "\x00"s + "mirr://relay/channels/blue"},
        {"url-malformed", "\x00"s + "http://host/a//b"},
        {"reply-http", "\x03"s + "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nATOM"},
        {"reply-ftp", "\x25"s + "220-Welcome\r\nsecond\r\n220 ready\r\n227 Entering (1,2,3,4,19,137)\r\n"},
        {"reply-relay", "\x41"s + "ok\r\nHETATM 1\nEND"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// Script lines as the registry meets them: any case, blanks around, the
// display-style dispatcher nested, and lines that make nothing.
void WriteScriptLineSeeds(const std::filesystem::path& dir)
{
    const std::pair<const char*, std::string> seeds[] = {
        {"select-all", "  SelectAll  "},
        {"hide-all-tab", "\tinvisibleall"},
        {"display-style", "displaystyle atom stick"},
        {"label-style-nested", "LabelStyle display label protein ribbon"},
        {"display-style-one-word", "displaystyle atom"},
        {"load", "load a.pdb"},
        {"unknown", "nosuchkeyword 1 2 3"},
    };
    for (const auto& [name, line] : seeds)
        WriteFile(dir / name, Bytes(line.begin(), line.end()));
    // The program's own commands: quoted paths and names, sizes, line breaks.
    const std::pair<const char*, std::string> programSeeds[] = {
        {"save-picture", "save \"a b.gif\" GIF 64 48"},
        {"set-option", "setoption  'Line Width'   \"2.5\""},
        {"message", "message one\\ntwo\\"},
        {"pause", "pause 0.5"},
        {"checkpoint", "checkpoint Before colours"},
    };
    for (const auto& [name, line] : programSeeds)
        WriteFile(dir / name, Bytes(line.begin(), line.end()));
}

// The remote-control link's traffic: the handshake, both keyword tables, the
// "selectcallback" fields, line ends of every kind; the first two bytes size
// the reads.
void WriteRemoteLineSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> seeds[] = {
        {"control", "\x02\x00"s + "ok\r\nnew doc1\r\nACTIVE doc2\r\ntilehorz\r\nTileVert\r\ncascade\r\npopapp\r\nexit\r\n"},
        {"document", "\x00\x01"s + "OK\r\nok\r\nGETTITLE\r\nsettitle A b\r\ngetversion\ncheckpoint\r\nrotate 0 1 0\r\n"},
        {"select-callback", "\x05\x00"s + "ok\nselectcallback Atom on 127.0.0.1 5000 id1 tag1\r\nselectcallback Bond off h 0 a b\n"},
        {"line-ends", "\x00\x00"s + "\r\n\n\ra\rb\r\r\n no-end"},
        {"long-line", "\xff\x10"s + std::string(16384, 'x') + "\r\nok\n"},
        {"link-commands", "\x07\x01"s + "selectcallback Atom on service 5000 id1 tag1\r\nselectall\r\npause 100\r\n"
                                           "unselectall\r\nnosuch 1\r\nexit\r\n"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// Script files (first byte 0) and connection files (first byte 1).
void WriteScriptFileSeeds(const std::filesystem::path& dir)
{
    const std::pair<const char*, std::string> seeds[] = {
        {"plain", std::string(1, '\0') + "# ORX Script\nselectall\nrotate 0 1 0\n# note\n\n\tzoom 2\n"},
        {"update", std::string(1, '\0') + "# ORXUpdate target\nrotate 0 1 0\n"},
        {"unknown", std::string(1, '\0') + "rotate 1 0 0\nnosuchkeyword 1\nzoom 2\n"},
        {"closes", std::string(1, '\0') + "fuzzclose\nrotate 0 1 0\n"},
        {"load", std::string(1, '\0') + "load a.pdb\nsaveurl b.pdb\n"},
        {"connection", "\1# ORXStart\nlocalhost 4040 viewer\n"},
        {"connection-short", "\1# ORXStart\nlocalhost 4040\n"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, Bytes(text.begin(), text.end()));
}

// The main window's toolbar list, as written, and damaged.
void WriteToolbarStateSeeds(const std::filesystem::path& dir)
{
    const std::pair<const char*, std::string> seeds[] = {
        {"written", "toolbars 1\n60101\t57649,32945\tWindow Tools\n60104\t57601,57603\tMain Tools\n60106\t\tMine\n"},
        {"plug_ins", "toolbars 1\n60106\t57601,60001={4F1C2A10-0000-4000-8000-00000000A001},60200={1},60002=x\tMine\n"},
        {"damaged", "toolbars 1\n60104\t1,x,,3\tMain\n60104\t\tTaken\n60200\t\tOut\n60107\t5\t\n"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, Bytes(text.begin(), text.end()));
}

// SMILES of the grammar's corners: brackets, ring closures, stereo, macros.
void WriteSmilesSeeds(const std::filesystem::path& dir)
{
    const std::pair<const char*, const char*> seeds[] = {
        {"ethanol", "CCO ethanol"},
        {"benzene", "c1ccccc1"},
        {"brackets", "[13CH4].[NH4+].[2.014H].[se]1cccc1.[Fe-12].[O--].[C+-]"},
        {"closures", "C=1CCCC1C%12CC%12C0CC0"},
        {"stereo", "N[C@@H]1CCCCO1.F/C=C/F.C(\\F)=C/F.[Co@OH15](F)(F)(F)(F)(F)F"},
        {"branches", "CC(C)(C(=O)O)C#N"},
        {"macros", "{X{YN}YC}XOX,3 name"},
        {"drug", "c1ccc2c(c1)[nH]c(=O)n2C1CCN(CC1)CCCC(c1ccc(cc1)F)c1ccc(cc1)F 5"},
        {"errors", "C11.C1C1.[Xx].C%1"},
        {"repeat-bomb", "C,999999999"},
        {"macro-bomb", "{XCCCCCCCCCC}{YXXXXXXXXXX}{ZYYYYYYYYYY}ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
        {"self-macro", "{XXX}X"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, std::string(text));
}

// Grids for the contouring: a ball, NaN and infinite samples, a mirrored
// axis, a zero spacing and a short component.
void WriteMarchingCubesSeeds(const std::filesystem::path& dir)
{
    const std::pair<const char*, uint8_t> grids[] = {
        {"ball", 0x00}, {"flipped", 0x40}, {"mirrored", 0x01}, {"zero-spacing", 0x08}, {"short", 0x80}};
    for (const auto& [name, flags] : grids) {
        Bytes bytes = {6, 6, 6, flags, 128};
        for (int i = 1; i < 6; ++i)
            for (int j = 1; j < 6; ++j)
                for (int k = 1; k < 6; ++k) {
                    const int r2 = (i - 3) * (i - 3) + (j - 3) * (j - 3) + (k - 3) * (k - 3);
                    bytes.push_back(static_cast<uint8_t>(r2 <= 2 ? 160 : 100));
                }
        WriteFile(dir / name, bytes);
    }
    WriteFile(dir / "non-finite", Bytes{4, 4, 4, 0x40, 128, 255, 254, 253, 160, 160, 255, 160, 160, 160});
}

// SMILES files: lines of the reader's cases, and what the writer writes of
// the seed molecules.
void WriteSmilesFileSeeds(const std::filesystem::path& dir)
{
    const std::pair<const char*, const char*> seeds[] = {
        {"lines.smi", "CCO ethanol\nc1ccccc1c1ccccc1 biphenyl\n\n   word\nC)C\nN[C@@H](C)C(=O)O alanine\n"},
        {"stereo.smi", "C[C@H]1CC[C@@H](O)CC1\nF/C=C/F\nC1C[C@]12CC2\n[nH]1cccc1\n"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, std::string(text));
    ChemDoc doc;
    PopulateMolecules(*doc.GetTreeRoot());
    ImportSMI writer;
    WriteFile(dir / "written.smi", Store([&](CArchive& ar) { writer.Export(ar, doc.GetTreeRoot()); }));
}

// Native documents: compound files as the program saves them, one with the
// stream straight in the root, and the flat form.
void WriteNativeDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc empty;
    ChemDoc full;
    PopulateMolecules(*full.GetTreeRoot());
    for (auto& [name, doc] : {std::pair<const char*, ChemDoc*>{"empty.qrv", &empty}, {"molecules.qrv", &full}}) {
        IStorage* root = StgCreateDocfile((dir / name).string(), STGM_CREATE | STGM_READWRITE);
        if (root != nullptr && ImportQRV::ExportStream(root, *doc))
            root->Commit();
        if (root != nullptr)
            root->Release();
    }
    const Bytes flat = Store([&](CArchive& ar) { full.Serialize(ar); });
    WriteFile(dir / "molecules-flat.qrl", flat);
    if (IStorage* root = StgCreateDocfile((dir / "root-contents.qrv").string(), STGM_CREATE | STGM_READWRITE)) {
        COleStreamFile stream;
        if (stream.CreateStream(root, "CONTENTS")) {
            stream.Write(flat.data(), static_cast<unsigned>(flat.size()));
            stream.Close();
            root->Commit();
        }
        root->Release();
    }
}

// The script lines of the view commands, the first byte choosing the
// selection as above.
void WriteViewCommandLineSeeds(const std::filesystem::path& dir)
{
    using namespace std::string_literals;
    const std::pair<const char*, std::string> seeds[] = {
        {"rotate", "\x00"s + "rotate 10 20 30"},
        {"rotate-absolute", "\x02"s + "rotate 370 0 0 true"},
        {"rotate-negative", "\x00"s + "rotate -400 nan 5"},
        {"translate", "\x01"s + "translate 1.5 -2 0.25"},
        {"zoom", "\x00"s + "zoom 25"},
        {"zoom-word", "\x00"s + "zoom abc"},
        {"center", "\x02"s + "center"},
        {"fitview", "\x02"s + "fitview"},
        {"syncedview-off", "\x00"s + "syncedview OFF"},
        {"updateview", "\x00"s + "updateview"},
        {"tilemolecules", "\x00"s + "tilemolecules"},
    };
    for (const auto& [name, line] : seeds)
        WriteFile(dir / name, Bytes(line.begin(), line.end()));
}

// Documents as the copy command writes them: whole, and a selection lifted
// out of its molecule (loose atoms, a loose residue).
void WritePasteSeeds(const std::filesystem::path& dir)
{
    ChemDoc molecules;
    PopulateMolecules(*molecules.GetTreeRoot());
    WriteFile(dir / "molecules.copy", Store([&](CArchive& ar) { molecules.Serialize(ar); }));
    ChemDoc everyKind;
    Populate(*everyKind.GetTreeRoot());
    WriteFile(dir / "every-kind.copy", Store([&](CArchive& ar) { everyKind.Serialize(ar); }));
    ChemDoc loose;
    auto* n = new Atom3d(loose.GetTreeRoot(), "N");
    auto* c = new Atom3d(loose.GetTreeRoot(), "C");
    c->SetXYZ(Point3d(1.4, 0, 0));
    n->MakeBond(c, Bond::Single);
    loose.GetTreeRoot()->Select(true);
    WriteFile(dir / "loose-atoms.copy", Store([&](CArchive& ar) { loose.Serialize(ar); }));
}

} // namespace

// Shape monitors, features and a query over a ring, a centroid that
// watches a centroid, in both document forms; and the molfile of the query.
void PopulateFeatures(TreeRoot& root)
{
    auto* molecule = new Molecule(&root);
    std::vector<Atom3d*> ring;
    for (int i = 0; i < 6; ++i) {
        ring.push_back(new Atom3d(molecule, i == 0 ? "N" : "C"));
        ring.back()->SetXYZ(Point3d(std::cos(i * 1.0472), std::sin(i * 1.0472), 0.1 * i));
        if (i > 0)
            ring[i - 1]->MakeBond(ring.back(), Bond::Aromatic);
    }
    Bond* closing = ring.back()->MakeBond(ring.front(), Bond::Aromatic);
    OrdCollection atoms;
    for (Atom3d* atom : ring)
        atoms.Add(atom);
    auto* centroid = new CentroidMonitor(molecule, atoms);
    OrdCollection centre;
    centre.Add(centroid);
    new CentroidMonitor(molecule, centre);
    new LineMonitor(molecule, atoms);
    auto* plane = new PlaneMonitor(molecule, atoms);
    (new NormalMonitor(molecule, plane, ring[0]))->SetNormalLength(2.0f);
    new VectorMonitor(molecule, Point3d(1, 2, 3), Point3d(4, 5, 6));
    (new PointFeature(molecule, atoms))->SetType("Centroid");
    auto* offset = new PointOffsetFeature(molecule, ring[0], ring[3], 0.25f, true);
    new PointOffsetFeature(molecule, ring[1], offset, 1.5f, false);
    // Range, geometric and sphere features.
    new DistanceFeature(molecule, ring[0], ring[3], 1.5f, 2.5f);
    new AngleFeature(molecule, ring[0], ring[1], ring[2], 110.0f, 130.0f);
    OrdCollection chain;
    for (int i = 0; i < 4; ++i)
        chain.Add(ring[i]);
    new DihedralFeature(molecule, chain, -20.0f, 20.0f);
    new LineFeature(molecule, atoms);
    auto* planeFeature = new PlaneFeature(molecule, ring[0], ring[2], ring[4]);
    OrdCollection planeAndPoint;
    planeAndPoint.Add(planeFeature);
    planeAndPoint.Add(ring[1]);
    new NormalFeature(molecule, planeAndPoint);
    new CentroidFeature(molecule, atoms);
    new ExclusionFeature(molecule, ring[2], 2.5f);
    (new ExclusionFeature(molecule))->SetXYZ(Point3d(3, 3, 3));
    new LocationFeature(molecule, offset, 1.0f, true);
    (new QueryAtom(ring[0], QueryOp::Exclude))->SetList("N P S");
    new QueryBond(closing, closing, "Single Aromatic");
    auto* query = new Query(&root);
    auto* logic = new QueryOp(query, QueryOp::Fit);
    logic->SetRoot(true);
    logic->SetPropertyFromString("Minimum Fit", "0.5");
    new QueryPoint(logic, QueryOp::Or);
}

void WriteFeatureDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc features;
    PopulateFeatures(*features.GetTreeRoot());
    WriteFile(dir / "features-keyed.doc", Store([&](CArchive& ar) { features.Serialize(ar); }));
    WriteFile(dir / "features-old-0x30000.doc", OldDocument(*features.GetTreeRoot(), 0x30000));
}

void WriteQueryMolSeeds(const std::filesystem::path& dir)
{
    TreeRoot root;
    PopulateFeatures(root);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ImportMOL().Export(ar, &root);
    }
    WriteFile(dir / "queries.sdf", file.Detach());
}

// The vector features (an acceptor, a donor on a polar hydrogen, an aromatic
// ring) beside range features on their points.
void PopulateVectorFeatures(TreeRoot& root)
{
    auto* molecule = new Molecule(&root);
    OrdCollection ring;
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 6; ++i) {
        atoms.push_back(new Atom3d(molecule, "C"));
        atoms.back()->SetXYZ(Point3d(std::cos(i * 1.0472), std::sin(i * 1.0472), 0));
        atoms.back()->SetHybridization(Atom::Sp2);
        ring.Add(atoms.back());
        if (i > 0)
            atoms[i - 1]->MakeBond(atoms.back(), Bond::Aromatic);
    }
    atoms.back()->MakeBond(atoms.front(), Bond::Aromatic);
    auto* oxygen = new Atom3d(molecule, "O");
    oxygen->SetXYZ(Point3d(2.4, 0, 0));
    auto* hydrogen = new Atom3d(molecule, "H");
    hydrogen->SetXYZ(Point3d(2.8, 0.9, 0));
    oxygen->MakeBond(atoms.front(), Bond::Single);
    oxygen->MakeBond(hydrogen, Bond::Single);
    auto* acceptor = new AcceptorFeature(molecule, oxygen);
    acceptor->SetOrientation(AcceptorFeature::FirstLonePair);
    auto* donor = new DonorFeature(molecule, hydrogen);
    auto* aromatic = new RingAromaticFeature(molecule, ring);
    new DistanceFeature(molecule, acceptor->GetHeadPoint(), aromatic->GetNormalPoint(), 2.0f, 4.0f);
    new LocationFeature(molecule, donor->GetHeadPoint(), 1.5f, false);
}

void WriteVectorFeatureDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc doc;
    PopulateVectorFeatures(*doc.GetTreeRoot());
    WriteFile(dir / "vector-features-keyed.doc", Store([&](CArchive& ar) { doc.Serialize(ar); }));
    WriteFile(dir / "vector-features-old-0x30000.doc", OldDocument(*doc.GetTreeRoot(), 0x30000));
}

void WriteVectorFeatureMolSeeds(const std::filesystem::path& dir)
{
    TreeRoot root;
    PopulateVectorFeatures(root);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ImportMOL().Export(ar, &root);
    }
    WriteFile(dir / "vector-features.sdf", file.Detach());
}

// A trajectory of two dynamics steps, each with a state for every atom and
// for the cell.
void WriteTrajectoryDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc doc;
    TreeRoot& root = *doc.GetTreeRoot();
    auto* molecule = new Molecule(&root);
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 3; ++i) {
        atoms.push_back(new Atom3d(molecule, i == 0 ? "O" : "H"));
        atoms.back()->SetXYZ(Point3d(0.8 * i, 0.3 * i, 0));
    }
    atoms[0]->MakeBond(atoms[1], Bond::Single);
    atoms[0]->MakeBond(atoms[2], Bond::Single);
    auto* cell = new Cell3d(&root);
    cell->SetGeometry(5, 6, 7, 80, 85, 95);
    auto* trajectory = new Trajectory;
    trajectory->SetParent(&root);
    for (int s = 0; s < 2; ++s) {
        auto* step = new DynamicsFrame(s, -10.5 - s, 300 + s, 0.5 * s);
        step->SetParent(trajectory);
        trajectory->AddFrame(step);
        for (size_t i = 0; i < atoms.size(); ++i) {
            auto* state = new AtomFrame(atoms[i]->GetXYZ() + Point3d(0.1 * s, 0, 0), Point3d(0, 0.2 * s, 0));
            state->SetParent(step);
            step->AddFrame(atoms[i], state);
        }
        auto* cellState = new CellFrame(Point3d(80 + s, 85, 95), Point3d(5 + s, 6, 7));
        cellState->SetParent(step);
        step->AddFrame(cell, cellState);
    }
    WriteFile(dir / "trajectory-keyed.doc", Store([&](CArchive& ar) { doc.Serialize(ar); }));
}

// CIF files as the reader's examples write them: a small-molecule block with
// its cell after the atoms, mmCIF models with insertion codes, and a file of
// several blocks with text fields, comments and quoted values.
void WriteCifSeeds(const std::filesystem::path& dir)
{
    const std::string cell = "_cell_length_a 10.0\n_cell_length_b 12.0(1)\n_cell_length_c 8.0\n"
                             "_cell_angle_alpha 90\n_cell_angle_beta 100.5\n_cell_angle_gamma 90\n";
    const std::string sites = "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                              "_atom_site_fract_y\n_atom_site_fract_z\n"
                              "C1 C 0.1 0.2 0.3\nCl2 Cl 0.25(1) 0.5 0.125\n'O 3' O 0.4 0.5 0.6 N4 N 0 0.5 0.5\n";
    const std::string mmcif = "data_m\n_cell.length_a 40.96\n_cell.length_b 18.65\n_cell.length_c 22.52\n"
                              "_cell.angle_alpha 90\n_cell.angle_beta 90.77\n_cell.angle_gamma 90\n"
                              "_cell.length_a_esd ?\n_symmetry.space_group_name_H-M 'P 1 21 1'\n"
                              "loop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
                              "_atom_site.label_atom_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n"
                              "_atom_site.label_seq_id\n_atom_site.pdbx_PDB_ins_code\n_atom_site.Cartn_x\n"
                              "_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.auth_seq_id\n"
                              "_atom_site.pdbx_PDB_model_num\n"
                              "ATOM 1 N N ALA A 1 ? 0 0 0 52 1\nATOM 2 C CA ALA A 1 ? 1.4 0 0 52 1\n"
                              "ATOM 3 N N GLY A 2 A 2 1 0 52 1\nHETATM 4 O O HOH B . ? 9 0 0 101 1\n"
                              "ATOM 5 N N ALA A 1 ? 0 0.5 0 52 2\nATOM 6 C \"C5'\" DC C 1 ? 3 2 1 1 2\n";
    const std::pair<const char*, std::string> seeds[] = {
        {"small.cif", "data_small\n" + sites + cell + "_symmetry_space_group_name_H-M 'P 21/c'\n"},
        {"models.cif", mmcif},
        {"blocks.cif", "# comment\ndata_global\n_publ_section_title\n;\nA title\n_not_a_tag\n;\n"
                       "data_one\n" + cell + "_space_group_name_H-M_alt \"P n m a\"\n_space_group_IT_number 62\n" +
                           sites + "data_two\n" + cell + "_symmetry_space_group_name_H-M 'Q 9'\n" + sites},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// Cambridge entries: one small enough to be built, one with an unknown
// group, a second entry behind a good one, and a cut one.
void WriteCambridgeSeeds(const std::filesystem::path& dir)
{
    // Lines 5 in columns 24-26, atoms 4 in 44-46.
    const std::string header = "#SMALL   00000000         5                  4  0     0\n";
    const std::string cell = "  8535 12681 13502 88059 80181 79768333333 3 5 5 6 7 6  0176  2P-1       440\n";
    const std::string atoms = "S1     89720 -47605  69468 O1     96210 -42398  60575 C1     97570 -73830  90709\n"
                              "CL1    74260 -83060  96480\n";
    const std::string entry = header + cell + "R=0.0387\n" + atoms;
    const std::pair<const char*, std::string> seeds[] = {
        {"entry.dat", entry},
        {"unknown-group.dat", header + cell.substr(0, 63) + "Q9     440\nR=0\n" + atoms},
        {"two-entries.dat", entry + entry + "\n"},
        {"cut.dat", entry + header + cell},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// Volume grids in both fast-axis orders, a skewed cell and values spread
// over lines of different lengths.
void WriteGridSeeds(const std::filesystem::path& dir)
{
    std::string xFastest = "grid\n(1p,e12.5)\n 4.0 4.0 4.0 90 90 90\n 2 2 2\n 1 0 2 0 2 0 2\n";
    std::string zFastest = "grid\n(1p,e12.5)\n 4.0 5.0 6.0 90 90 120\n 2 2 2\n 3 -1 1 -1 1 -1 1 0\n";
    for (int i = 0; i < 27; ++i) {
        const int value = (i % 3 - 1) * (i % 3 - 1) + (i / 3 % 3 - 1) * (i / 3 % 3 - 1) + (i / 9 - 1) * (i / 9 - 1);
        xFastest += " " + std::to_string(value) + ".00000E+00\n";
        zFastest += std::to_string(value) + (i % 7 == 6 ? "\n" : " ");
    }
    WriteFile(dir / "x-fastest.grd", xFastest);
    WriteFile(dir / "z-fastest-skewed.grd", zFastest + "\n");
}

// Sketch files in both byte orders: a molecule with charges, a label, bonds
// of every code, a query atom, an abbreviated group, features and a
// configuration block.
std::string SketchFile(bool highFirst)
{
    const auto word = [highFirst](int value) {
        const char low = static_cast<char>(value & 0xFF);
        const char high = static_cast<char>((value >> 8) & 0xFF);
        return highFirst ? std::string{high, low} : std::string{low, high};
    };
    const auto number = [highFirst](float value) {
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &value, 4);
        return highFirst ? std::string(bytes.rbegin(), bytes.rend()) : bytes;
    };
    std::string file;
    const auto record = [&](int tag, const std::string& payload) {
        file += std::string(1, static_cast<char>(tag)) + word(static_cast<int>(payload.size()) + 2) + payload;
    };
    const auto byte = [](int value) { return std::string(1, static_cast<char>(value)); };
    const auto atom = [&](float x, float y, int element) {
        record(3, byte(33));
        record(22, number(x) + number(y));
        record(23, word(element));
    };
    const auto bond = [&](int first, int second, int code, int stereo) {
        record(3, byte(32));
        record(39, word(first) + word(second));
        record(40, byte(code));
        record(41, byte(stereo));
    };
    const auto feature = [&](int type, const std::vector<int>& items, float value) {
        record(3, byte(type));
        record(67, word(static_cast<int>(items.size())));
        std::string indices;
        for (int item : items)
            indices += word(item);
        record(68, indices);
        for (int tag : {70, 71, 73, 75})
            record(tag, number(value));
    };
    record(1, byte(4));
    record(122, byte(0));
    record(99, "settings");
    record(20, "");
    // Objects: 0 molecule, 1-4 atoms, 5 the placeholder, 6-15 bonds, 16 on features.
    record(3, byte(12));
    atom(0, 0, 6);
    atom(140, 0, 8);
    record(27, byte(15));
    atom(210, 120, 7);
    record(24, byte(2) + word(7) + word(15));
    atom(70, 120, 6);
    record(25, byte(0) + "C4");
    atom(-70, 120, 272);
    record(25, byte(0) + "Me");
    record(19, "");
    atom(-70, 120, 6);
    atom(-140, 240, 6);
    record(3, byte(32));
    record(39, word(0) + word(1));
    record(20, "");
    for (int code = 0; code <= 8; ++code)
        bond(1 + code % 4, 1 + (code + 1) % 4, code, code % 2 == 0 ? 1 : 6);
    bond(1, 5, 1, 0);
    feature(56, {1, 2}, 2.5f);
    feature(63, {3}, 1.5f);
    feature(52, {1, 2, 3}, 0.0f);
    feature(55, {18, 4}, 0.0f);
    feature(49, {1, 3}, 0.5f);
    feature(59, {1, 2, 3}, 100.0f);
    feature(62, {1, 2, 3, 4}, 0.0f);
    feature(54, {1, 2, 3}, 0.0f);
    record(20, "");
    return file;
}

void WriteSketchSeeds(const std::filesystem::path& dir)
{
    WriteFile(dir / "low-first.skc", SketchFile(false));
    WriteFile(dir / "high-first.skc", SketchFile(true));
}

// A sphere, a cylinder, a mesh and an isosurface of a small skewed grid.
void WriteGraphicObjectDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc doc;
    TreeRoot& root = *doc.GetTreeRoot();
    auto* sphere = new SphereObject(&root);
    sphere->SetCenter(Point3d(1, 2, 3));
    sphere->SetRadius(1.5f);
    sphere->SetTransparent(true);
    auto* cylinder = new CylinderObject(&root);
    cylinder->SetEnd1(Point3d(0, 0, 0));
    cylinder->SetEnd2(Point3d(0, 3, 0));
    cylinder->SetRadius(0.25f);
    const TriangleMeshPrimitive::VertexArray vertices = {
        VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), Color(255, 0, 0)),
        VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), Color(0, 255, 0)),
        VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), Color(0, 0, 255))};
    new TriangleMeshObject(&root, TriangleMeshPrimitive(vertices, {TriangleIndex(0, 1, 2)}, 0));
    NComponentVolume<float> grid(1, 4, 4, 4, Point3d(-1, -1, -1), 0.5f, 0.5f, 0.5f);
    grid.SetAngles(90.0f, 90.0f, 120.0f);
    std::vector<float> values;
    for (float x : grid.GetAxis(0))
        for (float y : grid.GetAxis(1))
            for (float z : grid.GetAxis(2))
                values.push_back(1.0f - (x * x + y * y + z * z));
    grid.SetComponent(0, values);
    auto* surface = new IsosurfaceObject(&root);
    surface->SetVolume(grid);
    surface->SetIsovalue(0.25f);
    surface->Translate(Point3d(0, 0, 2));
    WriteFile(dir / "graphic-objects-keyed.doc", Store([&](CArchive& ar) { doc.Serialize(ar); }));
    WriteFile(dir / "graphic-objects-old-0x30000.doc", OldDocument(root, 0x30000));
}

// Molecular surfaces of each style: one built, coloured by atom and cut open
// where the third atom touches it; two hidden, stored unbuilt (small seeds).
// A shape feature over the same molecule.
void WriteSurfaceDocumentSeeds(const std::filesystem::path& dir)
{
    ChemDoc doc;
    TreeRoot& root = *doc.GetTreeRoot();
    auto* molecule = new Molecule(&root);
    OrdCollection atoms;
    OrdCollection part;
    const char* symbols[] = {"C", "O", "N", "C"};
    for (int i = 0; i < 4; ++i) {
        auto* atom = new Atom3d(molecule, symbols[i]);
        atom->SetXYZ(Point3d(1.3 * i, 0.3 * i, 0));
        atom->SetCharge(0.2 * (i - 1.5));
        atoms.Add(atom);
        if (i < 2)
            part.Add(atom);
    }
    for (int style = 1; style <= 3; ++style) {
        auto* surface = new SolidSurface(&root, style == 1 ? part : atoms);
        surface->SetDisplayStyle(style);
        surface->SetColorScheme(style == 1 ? "Atom Color" : "Electrostatic Potential");
        surface->EnableOpenSurface(style);
        if (style > 1)
            surface->SetInvisible(false);
    }
    new ShapeFeature(molecule, atoms);
    WriteFile(dir / "surfaces-keyed.doc", Store([&](CArchive& ar) { doc.Serialize(ar); }));
    WriteFile(dir / "surfaces-old-0x30000.doc", OldDocument(root, 0x30000));
}

// CAR archives, some followed by their connectivity file: versions 2 and 3,
// a P2(1)/c cell with bonds across its faces and to a symmetry image, an
// operator past the group's, two molecules, a block past them.
void WriteCarSeeds(const std::filesystem::path& dir)
{
    const auto atom = [](const char* name, const char* x, const char* y, const char* z, const char* residue) {
        return std::string(name) + std::string(5 - std::string(name).size(), ' ') + x + y + z + " " + residue +
               "      xx      C   0.100\n";
    };
    const std::string pair = atom("A", "    8.200000000", "    7.000000000", "    2.000000000", "XXX  1 ") +
                             atom("B", "    3.000000000", "    2.000000000", "    3.000000000", "XXX  1 ");
    const std::string cell = "!KORVAT archive 3\nPBC=ON\ntitle\n!DATE\n"
                             "PBC   10.0000   10.0000   10.0000   90.0000   90.0000   90.0000 (P21/c)\n";
    const auto mdfLine = [](const char* atom, const char* connections) {
        std::string line = atom;
        line.resize(72, ' ');
        return line + connections + "\n";
    };
    const std::string mdf = "!KORVAT molecular_data 4\n\n@molecule BOX\n\n" + mdfLine("XXX_1:A", "B#2%100/2.0 B%-1+10 B#99") +
                            mdfLine("XXX_1:B", "A/1.5") + "\n@molecule EXTRA\n\n" + mdfLine("XXX_1:A", "B") + "\n#end\n";
    const std::pair<const char*, std::string> seeds[] = {
        {"cell-with-mdf.car", cell + pair + "end\nend\n" + mdf},
        {"no-mdf.car", "!KORVAT archive 3\nPBC=OFF\ntitle\n" + pair + "end\nend\n"},
        {"two-molecules.car", "!KORVAT archive 3\nPBC=OFF\ntitle\n" + pair + "end\n" + pair + "end\nend\n" + mdf},
        {"version-2.car", "!KORVAT archive 2\nPBC=2D\ntitle\nPBC 1 2\n" + pair.substr(0, 70) + "\nend\nend\n" +
                              "!KORVAT molecular_data 3\n@molecule X\n\nXXX_1:A\n"},
    };
    for (const auto& [name, text] : seeds)
        WriteFile(dir / name, text);
}

// Settings files as the program writes them: every preference, a graphics
// block (each byte escaped as the INI form allows), the histories, and values
// out of range.
void WriteProfileSeeds(const std::filesystem::path& dir)
{
    std::string graphics = "@ByteArray(";
    for (uint8_t byte : GraphicsAttributes().GetSettingsBlock()) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        graphics += escaped;
    }
    graphics += ")";
    const std::string preferences =
        "[Settings]\nClipboard Quality=2\nDefault Sketch Style=1\nDisable Acceleration=0\nPicking Tolerance=7\n"
        "Print Quality=1\nRotate Mode=1\nSelect Mode=0\nAdd Hydrogens=1\nConvert 2D Molecules to 3D=0\n"
        "Create Animation=1\nDisplay Unit Cell=1\nPerceive Aromaticity=1\nRead Secondary Structure=1\n"
        "Use Atom Charges From File=1\nAtom Display Style=4\nProtein Display Style=5\nDNA RNA Display Style=2\n"
        "Add And Update Hydrogens=1\nAutomatically Clean Molecules=1\nFast Render On Move=0\n"
        "Clean Selected Atoms=0\nInclude Intermolecular Forces=0\nPerceive And Update Aromaticity=1\n"
        "Syncronize Views=1\nUpdate Views=0\n";
    const std::string histories = "Command History count=2\nCommand History 1=select all\n"
                                  "Command History 2=getproperty atom label=\"*\":index=?\n"
                                  "Url History count=1\nUrl History 1=http://example.org/a.pdb\n";
    WriteFile(dir / "preferences", preferences + "Graphics Attributes=" + graphics + "\n" + histories);
    WriteFile(dir / "out-of-range", std::string("[Settings]\nPicking Tolerance=5000\nSelect Mode=7\n"
                                                "Atom Display Style=99\nPrint Quality=abc\nRotate Mode=2.5\n"
                                                "Graphics Attributes=@ByteArray(\\x00\\x01)\n"
                                                "Command History count=99999999999\n"));
    // The dialogs' placements and the tip of the day, as the program writes them, and broken.
    WriteFile(dir / "dialogs", "[Dialog%20Positions]\nDialog%20Count=3\nDialog%20%231=Options133  10 20 310 220\n"
                               "Dialog%20%232=Display  -1200 5 -800 405\nDialog%20%233=1000  0 0 0 0\n"
                               "[Tip]\nFilePos=412\nStartUp=1\n");
    WriteFile(dir / "dialogs-broken", "[Dialog%20Positions]\nDialog%20Count=1000000000\nDialog%20%231=Crystal  1 2 3\n"
                                      "Dialog%20%232=Space 1 2 3 4 5\nDialog%20%233=x 99999999999 0 0 0\n"
                                      "[Tip]\nFilePos=-5\nStartUp=abc\n");
    // The element table's colours and radii as the program writes them, and broken.
    const ElementFactory& factory = *ElementFactory::GetElementFactory();
    std::string elements = "[Periodic%20Table]\nElement%20Count=103\n";
    for (int type = 1; type <= 103; ++type) {
        const Element& element = *factory.FindElementByType(static_cast<ElementType>(type));
        const Color color = element.GetColor();
        elements += NumberText::Format("Element%%20%%23%d=%f %f %f %f %f\n", type, color.GetR() / 255.0,
                                       color.GetG() / 255.0, color.GetB() / 255.0,
                                       static_cast<double>(element.GetCovalentRadius()),
                                       static_cast<double>(element.GetVDWRadius()));
    }
    WriteFile(dir / "periodic-table", elements);
    WriteFile(dir / "periodic-table-broken", "[Periodic%20Table]\nElement%20Count=2147483647\n"
                                             "Element%20%231=nan 0 0 0.3 1\nElement%20%232=1 0 0 0.3\n"
                                             "Element%20%233=2 0 0 0.3 1\nElement%20%236=1 0 0 1e308 1\n"
                                             "Element%20%23104=1 0 0 0.3 1\n");
}

// A saved document's display settings: the schema, then the view settings
// in that schema's form (8 as written, 6 the background alone).
void WriteDisplaySettingsSeeds(const std::filesystem::path& dir)
{
    for (const int32_t schema : {8, 6}) {
        GraphicsAttributes attributes;
        attributes.SetViewSize(30.0);
        attributes.SetFontScale(1.5);
        WriteFile(dir / ("schema" + std::to_string(schema) + ".bin"), Store([&](CArchive& ar) {
                      ar << schema;
                      ar.SetObjectSchema(static_cast<uint32_t>(schema));
                      attributes.Serialize(ar);
                  }));
    }
}

// The program-file harness reads the other readers' seeds: each behind the
// byte naming its type (the harness's own list), and behind a byte past that
// list, which asks the registry to tell the type by content.
void WriteProgramFileSeeds(const std::filesystem::path& dir)
{
    struct Source {
        const char* harness;
        const char* extension; // only the files with it; null for all
        uint8_t type;
        bool selectorByte; // the source harness's first byte is not the file's
    };
    const Source sources[] = {
        {"native_document", ".qrv", 0, false}, {"native_document", ".qrl", 1, false}, {"pdb_file", nullptr, 2, true},
        {"mol_file", nullptr, 3, false},        {"car_file", nullptr, 5, false},        {"cambridge_file", nullptr, 6, false},
        {"brisel_file", nullptr, 7, false},     {"mol2_file", nullptr, 8, false},       {"qrt_file", nullptr, 9, false},
        {"cif_file", nullptr, 12, false},       {"xyz_file", nullptr, 13, false},       {"sketch_file", nullptr, 14, false},
        {"grid_file", nullptr, 15, false},
    };
    const auto write = [&dir](const std::string& name, uint8_t type, const Bytes& file) {
        for (const uint8_t selector : {type, uint8_t{0xFF}}) {
            Bytes seed{selector};
            seed.insert(seed.end(), file.begin(), file.end());
            WriteFile(dir / ((selector == 0xFF ? "by-content-" : "") + name), seed);
        }
    };
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const Source& source : sources) {
        if (!std::filesystem::is_directory(dir.parent_path() / source.harness))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir.parent_path() / source.harness)) {
            if (source.extension != nullptr && entry.path().extension() != source.extension)
                continue;
            Bytes file = read(entry.path());
            if (source.selectorByte && !file.empty())
                file.erase(file.begin());
            write(std::string(source.harness) + "-" + entry.path().filename().string(), source.type, file);
        }
    }
    // The pharmacophore seeds' first byte chooses a compound (even) or a query.
    // They are kept in the corpus, not written here: a new corpus has none.
    const std::filesystem::path pharmacophores = dir.parent_path() / "pharmacophore_file";
    if (!std::filesystem::is_directory(pharmacophores))
        return;
    for (const auto& entry : std::filesystem::directory_iterator(pharmacophores)) {
        Bytes file = read(entry.path());
        if (file.empty())
            continue;
        const uint8_t type = (file.front() & 1) != 0 ? 11 : 10;
        file.erase(file.begin());
        write("pharmacophore-" + entry.path().filename().string(), type, file);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    AttachCoreDLL();
    AttachDataModelDLL();
    const std::filesystem::path corpus(argv[1]);
    const std::pair<const char*, void (*)(const std::filesystem::path&)> harnesses[] = {
        {"document", &WriteDocumentSeeds},
        {"keyed_archive", &WriteKeyedSeeds},
        {"text_parsers", &WriteTextSeeds},
        {"text_lines", &WriteTextLineSeeds},
        {"mol_file", &WriteMolFileSeeds},
        {"pdb_file", &WritePdbSeeds},
        {"clipboard_mol", &WriteClipboardSeeds},
        {"url_texts", &WriteURLSeeds},
        {"smiles", &WriteSmilesSeeds},
        {"toolbar_states", &WriteToolbarStateSeeds},
        {"script_line", &WriteScriptLineSeeds},
        {"command_lines", &WriteCommandLineSeeds},
        {"native_document", &WriteNativeDocumentSeeds},
        {"paste", &WritePasteSeeds},
        {"command_lines", &WriteViewCommandLineSeeds},
        {"document", &WriteFeatureDocumentSeeds},
        {"mol_file", &WriteQueryMolSeeds},
        {"smiles_file", &WriteSmilesFileSeeds},
        {"document", &WriteTrajectoryDocumentSeeds},
        {"marching_cubes", &WriteMarchingCubesSeeds},
        {"cif_file", &WriteCifSeeds},
        {"grid_file", &WriteGridSeeds},
        {"sketch_file", &WriteSketchSeeds},
        {"document", &WriteGraphicObjectDocumentSeeds},
        {"document", &WriteVectorFeatureDocumentSeeds},
        {"mol_file", &WriteVectorFeatureMolSeeds},
        {"cambridge_file", &WriteCambridgeSeeds},
        {"car_file", &WriteCarSeeds},
        {"profile", &WriteProfileSeeds},
        {"script_file", &WriteScriptFileSeeds},
        {"document", &WriteSurfaceDocumentSeeds},
        {"remote_lines", &WriteRemoteLineSeeds},
        {"display_settings", &WriteDisplaySettingsSeeds},
        // Last: it reads the seeds of the others.
        {"program_file", &WriteProgramFileSeeds},
    };
    for (const auto& [name, write] : harnesses) {
        std::filesystem::create_directories(corpus / name);
        write(corpus / name);
    }
    return 0;
}
