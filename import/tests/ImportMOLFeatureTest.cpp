// The "M  $3D" feature records of every kind: written and read back equal,
// the records that fail, and the features that are not written.

#include "import/formats/ImportMOL.h"

#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/tests/MolText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace MolText;

// Reads text in its constructor. The members reader and root are built before the body runs, so
// Read can use both; ok keeps the result.
struct FeatureReading {
    explicit FeatureReading(const std::string& text) { ok = Read(reader, text, &root); }
    RecordsOnly reader;
    TreeRoot root;
    bool ok = false;
};

// Adds the objects to a collection in the given order; the order becomes the feature's item order.
OrdCollection Collect(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

// The numbers of a feature's items as the record gives them: atoms by their
// place, features by their local identifier.
std::vector<int> ItemNumbers(const GeometryMonitor* feature, const Molecule* molecule)
{
    std::vector<int> numbers;
    for (int i = 0; i < feature->GetNumItemsMonitoring(); ++i) {
        const Object* item = feature->GetItem(i);
        int number = item->GetID();
        if (item->IsA(Atom::classType)) {
            const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(molecule);
            for (size_t a = 0; a < atoms.size(); ++a)
                if (atoms[a] == item)
                    number = static_cast<int>(a) + 1;
        }
        numbers.push_back(number);
    }
    return numbers;
}

// The features below a molecule, in tree order: class, label, item numbers
// and values, as one text each.
std::vector<std::string> Describe(const Molecule* molecule)
{
    std::vector<std::string> texts;
    for (int i = 0; i < molecule->GetNumChildren(); ++i) {
        const Object* child = molecule->GetChild(i);
        // Only children that are both geometry monitors and query features are described; atoms
        // and other children are skipped.
        if (!child->IsA(GeometryMonitor::classType) || !child->IsA(QueryFeature::classType))
            continue;
        const auto* feature = static_cast<const GeometryMonitor*>(child);
        // Builds a text such as "XXCentroidFeature point [3 4 ]", with a space after every number.
        std::string text = std::string(child->GetClassName()) + " " + child->GetLabel() + " [";
        for (int number : ItemNumbers(feature, molecule))
            text += std::to_string(number) + " ";
        text += "]";
        // A property is appended only when its string is non-empty, so features lacking it add
        // nothing.
        for (const char* property : {"Range", "Radius", "Offset"})
            if (const std::string value = child->GetPropertyAsString(property); !value.empty())
                text += std::string(" ") + property + "=" + value;
        // Only the first AnnotationProperty child is described.
        if (const std::vector<AnnotationProperty*> labels = ChildrenOf<AnnotationProperty>(child); !labels.empty())
            text += " label:" + labels.front()->GetPropertyName() + "=" + labels.front()->GetLabel();
        texts.push_back(text);
    }
    return texts;
}

// A molecule of four atoms with a feature of every kind; the last ones on
// features before them.
Molecule* NewFeatureMolecule(Object& root)
{
    auto* molecule = new Molecule(&root);
    molecule->SetLabel("every kind");
    std::vector<Atom3d*> atoms;
    const Point3d places[] = {Point3d(0, 0, 0), Point3d(1.5, 0, 0), Point3d(1.5, 1.5, 0), Point3d(3, 1.5, 1)};
    for (const Point3d& place : places) {
        atoms.push_back(new Atom3d(molecule, "C"));
        atoms.back()->SetXYZ(place);
    }
    // Bonds chain the atoms 1-2, 2-3 and 3-4.
    for (size_t i = 1; i < atoms.size(); ++i)
        atoms[i - 1]->MakeBond(atoms[i], Bond::Single);
    (new PointOffsetFeature(molecule, atoms[0], atoms[1], 0.5f, true))->SetLabel("offset");
    (new LineFeature(molecule, Collect({atoms[0], atoms[1], atoms[2]})))->SetLabel("line");
    // The plane, centroid and point are kept by pointer because the normal and the last location
    // refer to them.
    auto* plane = new PlaneFeature(molecule, Collect({atoms[0], atoms[1], atoms[2]}));
    plane->SetLabel("plane");
    auto* centroid = new CentroidFeature(molecule, Collect({atoms[1], atoms[2], atoms[3]}));
    centroid->SetLabel("centre");
    auto* point = new PointFeature(molecule, Collect({atoms[2], atoms[3]}));
    point->SetLabel("point");
    (new NormalFeature(molecule, Collect({plane, centroid})))->SetLabel("normal");
    (new DistanceFeature(molecule, atoms[0], atoms[3], 2.5f, 3.75f))->SetLabel("distance");
    (new AngleFeature(molecule, atoms[0], atoms[1], atoms[2], 85.0f, 95.0f))->SetLabel("angle");
    (new DihedralFeature(molecule, Collect({atoms[0], atoms[1], atoms[2], atoms[3]}), -30.5f, 40.25f))
        ->SetLabel("dihedral");
    (new ExclusionFeature(molecule, Collect({atoms[3]}), 2.5f))->SetLabel("excluded");
    (new LocationFeature(molecule, atoms[1], 1.5f, false))->SetLabel("onatom");
    (new LocationFeature(molecule, point, 1.5f, false))->SetLabel("onpoint");
    // The numbers the record gives the features, on after the atoms.
    int number = static_cast<int>(atoms.size());
    for (int i = 0; i < molecule->GetNumChildren(); ++i)
        if (molecule->GetChild(i)->IsA(QueryFeature::classType))
            molecule->GetChild(i)->SetID(++number);
    return molecule;
}

TEST(ImportMOLFeature, EveryKindIsWrittenAndReadBackEqual)
{
    TreeRoot root;
    Molecule* molecule = NewFeatureMolecule(root);
    std::vector<std::string> before = Describe(molecule);
    // Twelve features: every one built above passes the filter in Describe.
    ASSERT_EQ(before.size(), 12u);

    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    ASSERT_TRUE(ok) << writer.GetErrorMessage();
    EXPECT_EQ(writer.GetErrorMessage(), "");
    // Each fragment only has to appear somewhere in the text; the order between fragments is not
    // checked.
    for (const char* line : {"M  $3D 12\n", "M  $3D -2  2 offset\n", "M  $3D -4  2 line\nM  $3D  3    0.0000\n",
                             "M  $3D  1  2  3\n", "M  $3D -7  2 centre\nM  $3D  3\nM  $3D  2  3  4\n",
                             "M  $3D -8  2 normal\nM  $3D  8  7\n", "M  $3D -9  2 distance\nM  $3D  1  4    2.5000    3.7500\n",
                             "M  $3D-12  2 angle\nM  $3D  1  2  3   85.0000   95.0000\n",
                             "M  $3D-15  2 dihedral\nM  $3D  1  2  3  4  -30.5000   40.2500\n",
                             "M  $3D  4  0  1    2.5000\nM  $3D  4\n", "M  $3D-17  2 onatom\nM  $3D  1\nM  $3D  2\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    FeatureReading reading(text);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
    const std::vector<Molecule*> read = Molecules(&reading.root);
    ASSERT_EQ(read.size(), 1u);
    // The ranges read carry their "Range" label. A record holds no point
    // type: the point reads back as a centroid, and a location on it takes
    // the record's radius in place of the point's reach.
    for (std::string& description : before)
        if (description.find("Range=") != std::string::npos)
            description += " label:Range=" + description.substr(description.find("Range=") + 6);
    // Entry 4 is the point feature, fifth in child order. Its expected text keeps label and items
    // but takes the centroid class.
    before[4] = "XXCentroidFeature point [3 4 ]";
    // Confirms the original description before replacing it, so a change in the point's reach
    // shows here rather than as a vague mismatch.
    EXPECT_EQ(before[11], "XXLocationFeature onpoint [9 ] Radius=1.6");
    before[11] = "XXLocationFeature onpoint [9 ] Radius=1.5";
    // The read molecule must give the same descriptions in the same order.
    EXPECT_EQ(Describe(read.front()), before);
}

TEST(ImportMOLFeature, RecordsIgnoreTheLocale)
{
    TreeRoot root;
    NewFeatureMolecule(root);
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // If de_DE is missing, setlocale returns null and leaves the locale unchanged, so returning
    // here needs no restore.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    bool localOk = false;
    // Text written under the comma-decimal locale must match the text written before it byte for
    // byte.
    const std::string local = Write(writer, &root, localOk);
    // Reading is done under the German locale too, and the locale is restored before the checks
    // that could return early.
    FeatureReading reading(text);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(local, text);
    ASSERT_TRUE(reading.ok);
    EXPECT_EQ(Describe(Molecules(&reading.root).front()).size(), 12u);
}

TEST(ImportMOLFeature, FreePointsAndVectorFeaturesAreNotWritten)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    auto* oxygen = new Atom3d(molecule, "O");
    auto* carbon = new Atom3d(molecule, "C");
    carbon->SetXYZ(Point3d(1.2, 0, 0));
    auto* hydrogen = new Atom3d(molecule, "H");
    hydrogen->SetXYZ(Point3d(-1, 0, 0));
    oxygen->MakeBond(carbon, Bond::Single);
    oxygen->MakeBond(hydrogen, Bond::Single);
    // Acceptor and donor features, a point without items and an exclusion without items make up
    // this case.
    new AcceptorFeature(molecule, oxygen);
    new DonorFeature(molecule, hydrogen);
    new PointFeature(molecule);
    new ExclusionFeature(molecule);
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    EXPECT_TRUE(ok);
    // Not even a "$3D" count line may appear when no feature qualifies.
    EXPECT_EQ(text.find("$3D"), std::string::npos) << text;
    // These features are skipped without an error message.
    EXPECT_EQ(writer.GetErrorMessage(), "");
}

// The reader refuses an exclusion radius that is not positive: one the
// record would hold as 0.0000 or less is left out, and the record reads back.
TEST(ImportMOLFeature, ExclusionsWithoutAPositiveRadiusAreNotWritten)
{
    // 0.00004 prints as 0.0000 at four decimals, so it is left out like 0 and -1.
    for (const float radius : {0.0f, 0.00004f, -1.0f}) {
        SCOPED_TRACE(radius);
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        auto* oxygen = new Atom3d(molecule, "O");
        new ExclusionFeature(molecule, Collect({oxygen}), radius);
        RecordsOnly writer;
        bool ok = false;
        const std::string text = Write(writer, &root, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(text.find("$3D"), std::string::npos) << text;
        FeatureReading again(text);
        // With the exclusion left out, the written record must read back without a refusal.
        EXPECT_TRUE(again.ok) << again.reader.GetErrorMessage();
    }
}

TEST(ImportMOLFeature, DamagedRecordsFailWhole)
{
    // Atoms 1 and 2; feature 3 a centroid of both, 4 a plane of both.
    const std::string before = "M  $3D-7  2 c\nM  $3D  2\nM  $3D  1  2\nM  $3D-5  2 p\nM  $3D  2    0.0000\nM  $3D  1  2\n";
    const struct {
        const char* record;
        const char* message;
    } bad[] = {
        // A normal's ids name no point and plane.
        {"M  $3D -8  2 n\nM  $3D  1  2\n", "Unrecognizable MDL Mol file format (Normal)."},
        {"M  $3D -8  2 n\nM  $3D  4  3\n", "Unrecognizable MDL Mol file format (Normal)."},
        {"M  $3D -8  2 n\nM  $3D  3  9\n", "Unrecognizable MDL Mol file format (Features)."},
        {"M  $3D -8  2 n\nM  $3D  3\n", "Unrecognizable MDL Mol file format (Normal)."},
        // An exclusion radius not above 0.
        {"M  $3D-16  2 x\nM  $3D  1  0  1    0.0000\nM  $3D  1\n", "Unrecognizable MDL Mol file format (Exclusion)."},
        {"M  $3D-16  2 x\nM  $3D  1  0  1   -1.0000\nM  $3D  1\n", "Unrecognizable MDL Mol file format (Exclusion)."},
        {"M  $3D-16  2 x\nM  $3D  1  0  1       nan\nM  $3D  1\n", "Unrecognizable MDL Mol file format (Exclusion)."},
        {"M  $3D-9  2 d\nM  $3D  1  2    1.0000     1e300\n", "Unrecognizable MDL Mol file format (Distance)."},
        {"M  $3D-12  2 a\nM  $3D  1  2  3    1.0000\n", "Unrecognizable MDL Mol file format (Angle)."},
        {"M  $3D-15  2 t\nM  $3D  1  2  3  8    1.0000    2.0000\n", "Unrecognizable MDL Mol file format (Features)."},
        // A location on nothing.
        {"M  $3D-17  2 l\nM  $3D  0\nM  $3D  1\n", "Unrecognizable MDL Mol file format (Features)."},
        {"M  $3D-17  2 l\nM  $3D  2\nM  $3D  1\n", "Unrecognizable MDL Mol file format (Features)."},
        {"M  $3D-4  2 l\nM  $3D\n", "Unrecognizable MDL Mol file format (Line)."},
    };
    for (const auto& c : bad) {
        const std::string record = Header("bad", 2, 1) + AtomLine(0, 0, 0, "C") + AtomLine(1.4, 0, 0, "O") +
                                   BondLine(1, 2, 1) + "M  $3D  3\n" + before + c.record + "M  END\n$$$$\n";
        FeatureReading reading(record + Small("after"));
        // A damaged feature skips only its record: the read as a whole succeeds and keeps the
        // record after it.
        EXPECT_TRUE(reading.ok) << c.record;
        const std::vector<Molecule*> molecules = Molecules(&reading.root);
        ASSERT_EQ(molecules.size(), 1u) << c.record;
        EXPECT_EQ(molecules[0]->GetLabel(), "after");
        // The message names the skipped record by number and title, then the kind that failed, or
        // "Features" when an ID names nothing.
        EXPECT_EQ(reading.reader.GetErrorMessage(), std::string("Record 1 (\"bad\") skipped: ") + c.message)
            << c.record;
    }
}

TEST(ImportMOLFeature, ListsSkipIdentifiersThatNameNothing)
{
    // Feature 4 is a centroid of IDs 1, 77 and 3, and the exclusion's list holds 55. Neither 77
    // nor 55 names an atom or feature.
    const std::string record = Header("lists", 3, 0) + AtomLine(0, 0, 0, "C") + AtomLine(2, 0, 0, "C") +
                               AtomLine(0, 2, 0, "C") + "M  $3D  2\n" +
                               "M  $3D-7  2 c\nM  $3D  4\nM  $3D  1 77  3\n" +
                               "M  $3D-16  2 x\nM  $3D  9  0  1    2.0000\nM  $3D 55\n" + "M  END\n";
    FeatureReading reading(record);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    const Molecule* molecule = Molecules(&reading.root).front();
    const std::vector<CentroidFeature*> centroids = ChildrenOf<CentroidFeature>(molecule);
    ASSERT_EQ(centroids.size(), 1u);
    // Unlike the damaged normal, a list drops the unknown 77 and keeps its two atoms.
    EXPECT_EQ(centroids[0]->GetNumItemsMonitoring(), 2);
    EXPECT_EQ(centroids[0]->GetID(), 4);
    const std::vector<ExclusionFeature*> spheres = ChildrenOf<ExclusionFeature>(molecule);
    ASSERT_EQ(spheres.size(), 1u);
    // An exclusion whose only ID names nothing is still built, with no items and its 2.0 radius.
    EXPECT_EQ(spheres[0]->GetNumItemsMonitoring(), 0);
    EXPECT_FLOAT_EQ(spheres[0]->GetRadius(), 2.0f);
}

} // namespace

} // namespace Orlun_MolecularDataModel
