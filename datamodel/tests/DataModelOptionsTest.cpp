/*
 * Tests DataModelOptions in several ways: its defaults, its bounds and validators, setters that
 * store without clamping, and each setter touching only its own field. It also checks light
 * indices out of range, independent copies, the reset done by the special defaults, and exchange
 * with GraphicsAttributes and its settings block. Finally, options pass through a ChemDoc and the
 * program-wide defaults, with a fixture that restores those defaults. Fields flattens every getter
 * into named doubles in one fixed order, so a whole set of options compares with a single
 * EXPECT_EQ and Changed can report differences by position.
 */
#include "datamodel/objects/DataModelOptions.h"

#include "datamodel/objects/ChemDoc.h"

#include "core/GraphicsAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using Options = DataModelOptions;
using FieldList = std::vector<std::pair<std::string, double>>;

// Every option as the getters report it, in a fixed order.
FieldList Fields(const Options& o)
{
    // Produces 59 entries: five for each of the four lights, sixteen for the matrix, then
    // twenty-three single options. Booleans and RGB colours become doubles, so they compare like
    // every other value.
    FieldList f;
    for (int i = 0; i < 4; ++i) {
        const std::string light = "Light" + std::to_string(i);
        const Point3d d = o.GetLightingDirection(i);
        f.emplace_back(light + "Enabled", o.GetLightEnabled(i));
        f.emplace_back(light + "Color", o.GetLightingColor(i).GetRGB());
        f.emplace_back(light + "X", d.GetX());
        f.emplace_back(light + "Y", d.GetY());
        f.emplace_back(light + "Z", d.GetZ());
    }
    const Matrix4x4 m = o.GetModelMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            f.emplace_back("M" + std::to_string(i) + std::to_string(j), m.Get(i, j));
    f.emplace_back("FontScale", o.GetFontScale());
    f.emplace_back("LineWidth", o.GetLineWidth());
    f.emplace_back("PerspectiveAngle", o.GetPerspectiveAngle());
    f.emplace_back("StereoAngle", o.GetStereoAngle());
    f.emplace_back("StereoSeparationFactor", o.GetStereoSeparationFactor());
    f.emplace_back("StereoSkewFactor", o.GetStereoSkewFactor());
    f.emplace_back("ViewSize", o.GetViewSize());
    f.emplace_back("BackgroundColor", o.GetBackgroundColor().GetRGB());
    f.emplace_back("GraphicsQuality", o.GetGraphicsQuality());
    f.emplace_back("ProjectionMode", o.GetProjectionMode());
    f.emplace_back("AddAndUpdateHydrogens", o.GetAddAndUpdateHydrogens());
    f.emplace_back("AutomaticallyCleanMolecules", o.GetAutomaticallyCleanMolecules());
    f.emplace_back("CleanSelectedAtoms", o.GetCleanSelectedAtoms());
    f.emplace_back("DepthCue", o.GetDepthCue());
    f.emplace_back("FastRenderOnMove", o.GetFastRenderOnMove());
    f.emplace_back("HideHydrogens", o.GetHideHydrogens());
    f.emplace_back("IncludeIntermolecularForces", o.GetIncludeIntermolecularForces());
    f.emplace_back("PerceiveAndUpdateAromaticity", o.GetPerceiveAndUpdateAromaticity());
    f.emplace_back("SyncronizeViews", o.GetSyncronizeViews());
    f.emplace_back("UpdateViews", o.GetUpdateViews());
    f.emplace_back("UseStereo", o.GetUseStereo());
    f.emplace_back("ZFarAdj", o.GetZFarAdj());
    f.emplace_back("ZNearAdj", o.GetZNearAdj());
    return f;
}

// The names of the fields whose values differ.
std::vector<std::string> Changed(const FieldList& before, const FieldList& after)
{
    // Compares entries by index, so both lists must come from Fields, which keeps them the same
    // length and order.
    std::vector<std::string> names;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].second != after[i].second)
            names.push_back(before[i].first);
    return names;
}

std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& suffixes)
{
    std::vector<std::string> names;
    for (const std::string& s : suffixes)
        names.push_back(prefix + s);
    return names;
}

std::vector<std::string> MatrixNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            names.push_back("M" + std::to_string(i) + std::to_string(j));
    return names;
}

// Sixteen distinct entries, none equal to the identity's.
Matrix4x4 OddMatrix()
{
    Matrix4x4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.Set(i, j, 2.5 + 4 * i + j);
    return m;
}

// Every graphics option away from its default; the chemistry and view-update
// flags stay at theirs. All values are exact in float.
void SetOddGraphics(Options& o)
{
    // Light 0 off and the others on, the reverse of the defaults, where only light 0 is enabled.
    o.SetLightEnabled(0, false);
    o.SetLightEnabled(1, true);
    o.SetLightEnabled(2, true);
    o.SetLightEnabled(3, true);
    o.SetLightingColor(0, Color(1, 2, 3, 4));
    o.SetLightingColor(1, Color(10, 20, 30, 0));
    o.SetLightingColor(2, Color(200, 100, 50, 0));
    o.SetLightingColor(3, Color(9, 8, 7, 6));
    for (int i = 0; i < 4; ++i)
        o.SetLightingDirection(i, Point3d(0.5 * i - 1, 2.0 + i, -0.25 * (i + 1)));
    o.SetModelMatrix(OddMatrix());
    o.SetFontScale(2.25);
    o.SetLineWidth(3.5);
    o.SetPerspectiveAngle(60);
    o.SetStereoAngle(-7.5);
    o.SetStereoSeparationFactor(0.75);
    o.SetStereoSkewFactor(1.25);
    o.SetViewSize(42.5);
    o.SetBackgroundColor(Color(10, 20, 30, 40));
    o.SetGraphicsQuality(3);
    o.SetProjectionMode(1);
    o.SetDepthCue(true);
    o.SetFastRenderOnMove(false);
    o.SetUseStereo(true);
    o.SetZFarAdj(12.5f);
    o.SetZNearAdj(7.25f);
}

} // namespace

TEST(DataModelOptionsTest, DefaultRecordHoldsTheDefaults)
{
    FieldList expected;
    // The default light colours are greys that fall from 255 for light 0 to 31 for light 3.
    const int greys[4] = {255, 127, 63, 31};
    for (int i = 0; i < 4; ++i) {
        const std::string light = "Light" + std::to_string(i);
        expected.emplace_back(light + "Enabled", i == 0);
        expected.emplace_back(light + "Color", Color(greys[i], greys[i], greys[i], 0).GetRGB());
        expected.emplace_back(light + "X", 0);
        expected.emplace_back(light + "Y", 0);
        expected.emplace_back(light + "Z", 1);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            expected.emplace_back("M" + std::to_string(i) + std::to_string(j), i == j ? 1 : 0);
    // FontScale and LineWidth are written as 1.6f because the stored float, widened to double, is
    // not equal to the double 1.6.
    const FieldList rest = {
        {"FontScale", 1.6f},
        {"LineWidth", 1.6f},
        {"PerspectiveAngle", 45},
        {"StereoAngle", 3.5},
        {"StereoSeparationFactor", 1},
        {"StereoSkewFactor", 1},
        {"ViewSize", 15},
        {"BackgroundColor", 0},
        {"GraphicsQuality", 1},
        {"ProjectionMode", 0},
        {"AddAndUpdateHydrogens", false},
        {"AutomaticallyCleanMolecules", false},
        {"CleanSelectedAtoms", true},
        {"DepthCue", false},
        {"FastRenderOnMove", true},
        {"HideHydrogens", false},
        {"IncludeIntermolecularForces", true},
        {"PerceiveAndUpdateAromaticity", false},
        {"SyncronizeViews", false},
        {"UpdateViews", true},
        {"UseStereo", false},
        {"ZFarAdj", 0},
        {"ZNearAdj", 0},
    };
    expected.insert(expected.end(), rest.begin(), rest.end());

    EXPECT_EQ(Fields(Options()), expected);
}

TEST(DataModelOptionsTest, BoundsAndValidation)
{
    // minimum and maximum are the expected bounds, while gotMinimum and gotMaximum are what the
    // class reports. The validators for PickingTolerance and the Z adjustments take int and float,
    // so the lambdas convert the double first.
    struct Bound {
        const char* name;
        double minimum, maximum;
        double gotMinimum, gotMaximum;
        std::function<bool(double)> validate;
        double below, above; // the nearest values tried outside the range
    };
    const std::vector<Bound> bounds = {
        {"LineWidth", 1, 99, Options::GetMinimumLineWidth(), Options::GetMaximumLineWidth(),
         [](double v) { return Options::ValidateLineWidth(v); }, 0.999, 99.001},
        {"PerspectiveAngle", 15, 120, Options::GetMinimumPerspectiveAngle(), Options::GetMaximumPerspectiveAngle(),
         [](double v) { return Options::ValidatePerspectiveAngle(v); }, 14.999, 120.001},
        {"PickingTolerance", 1, 20, double(Options::GetMinimumPickingTolerance()),
         double(Options::GetMaximumPickingTolerance()),
         [](double v) { return Options::ValidatePickingTolerance(static_cast<int>(v)); }, 0, 21},
        {"StereoAngle", -30, 30, Options::GetMinimumStereoAngle(), Options::GetMaximumStereoAngle(),
         [](double v) { return Options::ValidateStereoAngle(v); }, -30.001, 30.001},
        {"StereoSeparationFactor", 0, 1e11, Options::GetMinimumStereoSeparationFactor(),
         Options::GetMaximumStereoSeparationFactor(),
         [](double v) { return Options::ValidateStereoSeparationFactor(v); }, -1e-9, 1.0000001e11},
        {"StereoSkewFactor", 0, 1e11, Options::GetMinimumStereoSkewFactor(), Options::GetMaximumStereoSkewFactor(),
         [](double v) { return Options::ValidateStereoSkewFactor(v); }, -1e-9, 1.0000001e11},
        {"ViewSize", 0.001, 1000, Options::GetMinimumViewSize(), Options::GetMaximumViewSize(),
         [](double v) { return Options::ValidateViewSize(v); }, 0.000999, 1000.001},
        {"ZFarAdj", 0, 100, Options::GetMinimumZFarAdj(), Options::GetMaximumZFarAdj(),
         [](double v) { return Options::ValidateZFarAdj(static_cast<float>(v)); }, -0.001, 100.001},
        {"ZNearAdj", 0, 100, Options::GetMinimumZNearAdj(), Options::GetMaximumZNearAdj(),
         [](double v) { return Options::ValidateZNearAdj(static_cast<float>(v)); }, -0.001, 100.001},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.gotMinimum, b.minimum);
        EXPECT_EQ(b.gotMaximum, b.maximum);
        // Both bounds and the midpoint must pass, so the range is inclusive at each end.
        EXPECT_TRUE(b.validate(b.minimum));
        EXPECT_TRUE(b.validate(b.maximum));
        EXPECT_TRUE(b.validate((b.minimum + b.maximum) / 2));
        EXPECT_FALSE(b.validate(b.below));
        EXPECT_FALSE(b.validate(b.above));
    }
    EXPECT_EQ(Options::GetMaximumNumberOfLights(), 4);
}

TEST(DataModelOptionsTest, SettersStoreWithoutClampingNarrowedToFloat)
{
    Options o;
    // 500 is above the LineWidth maximum of 99 and -3 is below the ViewSize minimum, yet both are
    // kept exactly as given.
    o.SetLineWidth(500);
    EXPECT_EQ(o.GetLineWidth(), 500);
    o.SetViewSize(-3);
    EXPECT_EQ(o.GetViewSize(), -3);
    o.SetViewSize(0.1);
    // 0.1 comes back as the float nearest to it, so the stored value has been narrowed to float.
    EXPECT_EQ(o.GetViewSize(), static_cast<double>(0.1f));
    o.SetZFarAdj(250.0f);
    EXPECT_EQ(o.GetZFarAdj(), 250.0f);
}

// A setter that wrote the wrong field, or a getter that read it, shows here.
TEST(DataModelOptionsTest, EachSetterChangesOnlyItsOption)
{
    // changed lists the Fields names that must differ from a fresh object, in Fields order. Each
    // case starts from defaults, so the value it sets must differ from the default.
    struct Case {
        const char* name;
        std::function<void(Options&)> set;
        std::vector<std::string> changed;
    };
    const std::vector<Case> cases = {
        {"LightEnabled", [](Options& o) { o.SetLightEnabled(2, true); }, {"Light2Enabled"}},
        {"LightingColor", [](Options& o) { o.SetLightingColor(3, Color(1, 2, 3, 4)); }, {"Light3Color"}},
        {"LightingDirection", [](Options& o) { o.SetLightingDirection(1, Point3d(0.5, -2, 3)); },
         Prefixed("Light1", {"X", "Y", "Z"})},
        {"ModelMatrix", [](Options& o) { o.SetModelMatrix(OddMatrix()); }, MatrixNames()},
        {"FontScale", [](Options& o) { o.SetFontScale(2); }, {"FontScale"}},
        {"LineWidth", [](Options& o) { o.SetLineWidth(2); }, {"LineWidth"}},
        {"PerspectiveAngle", [](Options& o) { o.SetPerspectiveAngle(30); }, {"PerspectiveAngle"}},
        {"StereoAngle", [](Options& o) { o.SetStereoAngle(-5); }, {"StereoAngle"}},
        {"StereoSeparationFactor", [](Options& o) { o.SetStereoSeparationFactor(2); }, {"StereoSeparationFactor"}},
        {"StereoSkewFactor", [](Options& o) { o.SetStereoSkewFactor(3); }, {"StereoSkewFactor"}},
        {"ViewSize", [](Options& o) { o.SetViewSize(20); }, {"ViewSize"}},
        {"BackgroundColor", [](Options& o) { o.SetBackgroundColor(Color::White()); }, {"BackgroundColor"}},
        {"GraphicsQuality", [](Options& o) { o.SetGraphicsQuality(2); }, {"GraphicsQuality"}},
        {"ProjectionMode", [](Options& o) { o.SetProjectionMode(1); }, {"ProjectionMode"}},
        {"AddAndUpdateHydrogens", [](Options& o) { o.SetAddAndUpdateHydrogens(true); }, {"AddAndUpdateHydrogens"}},
        {"AutomaticallyCleanMolecules", [](Options& o) { o.SetAutomaticallyCleanMolecules(true); },
         {"AutomaticallyCleanMolecules"}},
        {"CleanSelectedAtoms", [](Options& o) { o.SetCleanSelectedAtoms(false); }, {"CleanSelectedAtoms"}},
        {"DepthCue", [](Options& o) { o.SetDepthCue(true); }, {"DepthCue"}},
        {"FastRenderOnMove", [](Options& o) { o.SetFastRenderOnMove(false); }, {"FastRenderOnMove"}},
        {"HideHydrogens", [](Options& o) { o.SetHideHydrogens(true); }, {"HideHydrogens"}},
        {"IncludeIntermolecularForces", [](Options& o) { o.SetIncludeIntermolecularForces(false); },
         {"IncludeIntermolecularForces"}},
        {"PerceiveAndUpdateAromaticity", [](Options& o) { o.SetPerceiveAndUpdateAromaticity(true); },
         {"PerceiveAndUpdateAromaticity"}},
        {"SyncronizeViews", [](Options& o) { o.SetSyncronizeViews(true); }, {"SyncronizeViews"}},
        {"UpdateViews", [](Options& o) { o.SetUpdateViews(false); }, {"UpdateViews"}},
        {"UseStereo", [](Options& o) { o.SetUseStereo(true); }, {"UseStereo"}},
        {"ZFarAdj", [](Options& o) { o.SetZFarAdj(5); }, {"ZFarAdj"}},
        {"ZNearAdj", [](Options& o) { o.SetZNearAdj(6); }, {"ZNearAdj"}},
    };
    const FieldList defaults = Fields(Options());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        c.set(o);
        EXPECT_EQ(Changed(defaults, Fields(o)), c.changed);
    }
}

TEST(DataModelOptionsTest, LightIndexOutOfRange)
{
    Options o;
    const FieldList before = Fields(o);
    // Indices just outside 0-3 and beyond. The getters give false and zeros, and the setters must
    // leave every field as it was.
    for (int i : {-1, 4, 7}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(o.GetLightEnabled(i));
        EXPECT_EQ(o.GetLightingColor(i).GetRGB(), 0u);
        const Point3d d = o.GetLightingDirection(i);
        EXPECT_EQ(d.GetX(), 0);
        EXPECT_EQ(d.GetY(), 0);
        EXPECT_EQ(d.GetZ(), 0);
        o.SetLightEnabled(i, true);
        o.SetLightingColor(i, Color(1, 2, 3, 4));
        o.SetLightingDirection(i, Point3d(5, 6, 7));
    }
    EXPECT_EQ(Fields(o), before);
}

TEST(DataModelOptionsTest, CopiesAreIndependent)
{
    Options source;
    SetOddGraphics(source);
    source.SetAddAndUpdateHydrogens(true);
    source.SetHideHydrogens(true);
    source.SetSyncronizeViews(true);
    source.SetUpdateViews(false);
    const FieldList held = Fields(source);

    Options copied(source);
    Options assigned;
    assigned = source;
    EXPECT_EQ(Fields(copied), held);
    EXPECT_EQ(Fields(assigned), held);

    // The copies are changed after they are taken. source still matching held shows that no
    // storage is shared between them.
    for (Options* o : {&copied, &assigned}) {
        o->SetDefaultLights();
        o->SetLightingColor(1, Color::Red());
        o->SetModelMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
        o->SetViewSize(1);
        o->SetHideHydrogens(false);
    }
    EXPECT_EQ(Fields(source), held);
}

TEST(DataModelOptionsTest, SpecialDefaultValuesResetOnlyTheViewOptions)
{
    Options o;
    SetOddGraphics(o);
    o.SetHideHydrogens(true);
    o.SetAddAndUpdateHydrogens(true);
    o.SetSyncronizeViews(true);
    o.SetViewSize(40);
    const FieldList before = Fields(o);
    // Resets the view options. The checks below confirm a few values by name before the full
    // comparison.
    o.SetSpecialDefaultValues();

    EXPECT_FALSE(o.GetUseStereo());
    EXPECT_EQ(o.GetViewSize(), 15);
    EXPECT_FALSE(o.GetHideHydrogens());
    // The view options take their defaults; every other option keeps its value.
    std::vector<std::string> reset = MatrixNames();
    for (int i = 0; i < 4; ++i)
        for (const std::string& name : Prefixed("Light" + std::to_string(i), {"Enabled", "Color", "X", "Y", "Z"}))
            reset.push_back(name);
    for (const char* name : {"ViewSize", "HideHydrogens", "UseStereo", "ZFarAdj", "ZNearAdj"})
        reset.push_back(name);
    // expected is before, with every field named in reset replaced by a fresh object's value at
    // the same position.
    const FieldList defaults = Fields(Options());
    FieldList expected = before;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::find(reset.begin(), reset.end(), expected[i].first) != reset.end())
            expected[i] = defaults[i];
    }
    EXPECT_EQ(Fields(o), expected);
}

TEST(DataModelOptionsTest, GraphicsAttributesGetTheGraphicsOptions)
{
    Options o;
    SetOddGraphics(o);
    GraphicsAttributes a;
    // Fills a from the graphics options. DepthCue comes out as fog, and FastRenderOnMove as
    // GetFastRender.
    o.GetGraphicsAttributes(a);

    EXPECT_EQ(a.GetBkColor(), Color(10, 20, 30, 40));
    EXPECT_FALSE(a.GetFastRender());
    EXPECT_TRUE(a.GetFog());
    EXPECT_EQ(a.GetFontScale(), 2.25);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LightSource light = a.GetLight(i);
        EXPECT_EQ(light.GetEnabled(), o.GetLightEnabled(i));
        EXPECT_EQ(light.GetColor(), o.GetLightingColor(i));
        EXPECT_EQ(light.GetPosition().GetX(), o.GetLightingDirection(i).GetX());
        EXPECT_EQ(light.GetPosition().GetY(), o.GetLightingDirection(i).GetY());
        EXPECT_EQ(light.GetPosition().GetZ(), o.GetLightingDirection(i).GetZ());
    }
    EXPECT_EQ(a.GetLineWidth(), 3.5);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(a.GetMatrix().Get(i, j), 2.5 + 4 * i + j);
    EXPECT_EQ(a.GetProjection(), 1);
    EXPECT_EQ(a.GetPerspectiveAngle(), 60);
    EXPECT_EQ(a.GetQuality(), 3);
    EXPECT_TRUE(a.GetStereo());
    EXPECT_EQ(a.GetStereoAngle(), -7.5);
    EXPECT_EQ(a.GetStereoSeparationFactor(), 0.75);
    EXPECT_EQ(a.GetStereoSkewFactor(), 1.25);
    EXPECT_EQ(a.GetViewSize(), 42.5);
    EXPECT_EQ(a.GetZFarAdj(), 12.5f);
    EXPECT_EQ(a.GetZNearAdj(), 7.25f);
}

TEST(DataModelOptionsTest, GraphicsAttributesRoundTrip)
{
    Options source;
    SetOddGraphics(source);
    GraphicsAttributes a;
    source.GetGraphicsAttributes(a);

    Options back;
    // Copying back from the attributes must give every field of source, including the flags that
    // SetOddGraphics leaves at their defaults.
    back.SetGraphicsAttributes(a);
    EXPECT_EQ(Fields(back), Fields(source));

    // The shell keeps the attributes as one raw block.
    GraphicsAttributes fromBlock;
    // A block written by one GraphicsAttributes must load into another and carry every option
    // through.
    ASSERT_TRUE(fromBlock.SetSettingsBlock(a.GetSettingsBlock()));
    Options fromSettings;
    fromSettings.SetGraphicsAttributes(fromBlock);
    EXPECT_EQ(Fields(fromSettings), Fields(source));
}

TEST(DataModelOptionsTest, SetGraphicsAttributesKeepsTheOtherFlags)
{
    Options o;
    o.SetAddAndUpdateHydrogens(true);
    o.SetAutomaticallyCleanMolecules(true);
    o.SetCleanSelectedAtoms(false);
    o.SetHideHydrogens(true);
    o.SetIncludeIntermolecularForces(false);
    o.SetPerceiveAndUpdateAromaticity(true);
    o.SetSyncronizeViews(true);
    o.SetUpdateViews(false);
    // expected keeps o's non-graphics flags and takes the odd graphics, so it is what o should
    // become once only the graphics are replaced.
    Options expected(o);
    SetOddGraphics(expected);

    GraphicsAttributes a;
    expected.GetGraphicsAttributes(a);
    o.SetGraphicsAttributes(a);
    EXPECT_EQ(Fields(o), Fields(expected));
}

namespace {

// The program-wide options are shared by every test: each test here puts them back.
class DataModelOptionsDocumentTest : public testing::Test {
protected:
    // Saves the program-wide defaults before each test, because the tests below change them.
    void SetUp() override { ChemDoc::GetDefaultOptions(m_saved); }
    void TearDown() override { ChemDoc::SetDefaultOptions(m_saved); }

private:
    Options m_saved;
};

} // namespace

TEST_F(DataModelOptionsDocumentTest, ThroughTheDocument)
{
    Options o;
    SetOddGraphics(o);
    o.SetAddAndUpdateHydrogens(true);
    o.SetHideHydrogens(true);
    o.SetSyncronizeViews(true);
    ChemDoc doc;
    // Writes the options into the document. SetupOptions then reads them back, so a matching round
    // trip shows each option has a place on the document's side.
    o.UpdateOptions(doc);

    // The model matrix is the document's view matrix; the synchronise flag is
    // program-wide.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(doc.GetMatrix()->Get(i, j), 2.5 + 4 * i + j);
    EXPECT_TRUE(ChemDoc::GetSyncronizedViews());
    Options back;
    back.SetupOptions(doc);
    EXPECT_EQ(Fields(back), Fields(o));

    // Changing the document matrix and the program-wide flag directly shows that SetupOptions
    // reads both afresh rather than keeping earlier values.
    doc.SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
    ChemDoc::SetSyncronizedViews(false);
    back.SetupOptions(doc);
    Options expected(o);
    expected.SetModelMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
    expected.SetSyncronizeViews(false);
    EXPECT_EQ(Fields(back), Fields(expected));
}

TEST_F(DataModelOptionsDocumentTest, DefaultOptionsReachNewDocuments)
{
    Options o;
    o.SetLineWidth(4);
    o.SetHideHydrogens(true);
    o.SetBackgroundColor(Color::Blue());
    o.SetLightEnabled(3, true);
    // Makes these the program-wide defaults. Both SetupDefaultOptions and a newly made ChemDoc
    // must then report them.
    o.UpdateDefaultOptions();

    Options back;
    back.SetupDefaultOptions();
    EXPECT_EQ(Fields(back), Fields(o));

    ChemDoc doc;
    Options ofDoc;
    ofDoc.SetupOptions(doc);
    EXPECT_EQ(Fields(ofDoc), Fields(o));
}
