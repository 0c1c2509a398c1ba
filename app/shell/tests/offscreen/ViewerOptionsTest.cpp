// The preferences record: options set by name, and the profile read and
// written through a temporary INI file.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/SettingsProfile.h"
#include "core/GraphicsAttributes.h"
#include "tests/support/ScratchFolder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstring>
#include <limits>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

// Every field of a record, the graphics ones as their settings block.
std::string Text(const CViewerOptions& o)
{
    // Bools stream as 0 or 1 with no separator and each group ends in '|', so two records give
    // equal text only when every getter listed here agrees.
    std::ostringstream s;
    s << o.clipboardQuality << o.defaultSketchStyle << o.disableAcceleration << o.pickingTolerance << o.printQuality
      << o.rotateMode << o.selectMode << '|';
    const ImportOptions& i = o.importOptions;
    s << i.GetAddHydrogens() << i.GetConvert2DMoleculesTo3D() << i.GetCreateAnimation() << i.GetDisplayUnitCell()
      << i.GetPerceiveAromaticity() << i.GetReadSecondaryStructure() << i.GetUseAtomChargesFromFile() << ' '
      << i.GetAtomDisplayStyle() << ' ' << i.GetProteinDisplayStyle() << ' ' << i.GetDnaRnaDisplayStyle() << '|';
    const DataModelOptions& d = o.options;
    s << d.GetAddAndUpdateHydrogens() << d.GetAutomaticallyCleanMolecules() << d.GetCleanSelectedAtoms()
      << d.GetIncludeIntermolecularForces() << d.GetPerceiveAndUpdateAromaticity() << d.GetSyncronizeViews()
      << d.GetUpdateViews() << '|';
    // The graphics settings are compared through the same byte block that the profile stores,
    // written as comma-separated numbers.
    GraphicsAttributes g;
    d.GetGraphicsAttributes(g);
    for (uint8_t byte : g.GetSettingsBlock())
        s << int(byte) << ',';
    return s.str();
}

// Keeps the program-wide values of other tests out of these, and these out of
// theirs.
class ViewerOptions : public ScratchFolderTest {
protected:
    // Saves the program-wide viewer defaults, data model defaults and both histories, then
    // installs default-constructed values and empty histories, so each test starts from the same
    // state whatever ran before; TearDown puts the saved ones back.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_saved.LoadFromDefaults();
        m_savedDefaults.SetupDefaultOptions();
        m_savedCommands = GetCommandHistory();
        m_savedUrls = GetUrlHistory();
        CViewerOptions().ApplyAsDefaults();
        DataModelOptions().UpdateDefaultOptions();
        SetCommandHistory({});
        SetUrlHistory({});
    }
    void TearDown() override
    {
        m_saved.ApplyAsDefaults();
        m_savedDefaults.UpdateDefaultOptions();
        SetCommandHistory(m_savedCommands);
        SetUrlHistory(m_savedUrls);
        ScratchFolderTest::TearDown();
    }

    // Each call opens a new QSettings on profile.ini in the scratch folder; a value set through
    // one reaches the file when that object is destroyed, which is why tests write through
    // temporaries or inner scopes before reading.
    QSettings Settings() const { return QSettings(QString::fromStdString(PathOf("profile.ini")), QSettings::IniFormat); }

    // A fresh record after ReadRegistry of what the file holds.
    CViewerOptions Read() const
    {
        // Reading also changes the program-wide defaults and histories, as the round trip and
        // history tests show.
        QSettings settings = Settings();
        CViewerOptions read;
        read.ReadRegistry(SettingsProfile(settings), "Settings");
        return read;
    }

private:
    CViewerOptions m_saved;
    DataModelOptions m_savedDefaults;
    std::vector<std::string> m_savedCommands;
    std::vector<std::string> m_savedUrls;
};

// A valid value for every name of the table, under each of its names.
struct NamedValue {
    std::vector<const char*> names;
    const char* value;
    bool accepted;
};

// Each spelling in a row must give the same result; rows with accepted false are names that
// ParseOption refuses even with this value.
const NamedValue everyName[] = {
    {{"Clipboard Quality", "ClipboardQuality"}, "high", true},
    {{"Default Sketch Style", "SketchStyle"}, "ball and stick", true},
    {{"Disable Acceleration", "DisableAcceleration"}, "off", true},
    {{"Picking Tolerance", "PickTolerance"}, "5", true},
    {{"Print Quality", "PrintQuality"}, "medium", true},
    {{"Rotate Mode", "RotateMode"}, "trackball", true},
    {{"Select Mode", "SelectMode"}, "box", true},
    {{"Add And Update Hydrogens", "AddAndUpdateHydrogens"}, "yes", true},
    {{"Automatically Clean Molecules", "AutomaticallyCleanMolecules"}, "true", true},
    {{"Background Color", "BackgroundColor"}, "10 20 30", true},
    {{"Clean Selected Atoms", "CleanSelectedAtoms"}, "no", true},
    {{"Depth Cue", "DepthCue"}, "on", true},
    {{"Fast Render On Move", "FastRender"}, "off", true},
    {{"Font Scale"}, "2", true},
    {{"Graphics Quality", "GraphicsQuality"}, "ultrahigh", true},
    {{"Include Intermolecular Forces", "IncludeIntermolecularForces"}, "f", true},
    {{"Light Enabled", "LightEnabled", "Light Enabled One", "LightEnabledOne"}, "on", true},
    {{"Light Enabled Two", "LightEnabledTwo", "Light Enabled Three", "LightEnabledThree", "Light Enabled Four",
      "LightEnabledFour"},
     "on",
     false},
    {{"Lighting Color", "LightingColor", "Lighting Color One", "LightColorOne", "Lighting Color Two", "LightColorTwo",
      "Lighting Color Three", "LightColorThree", "Lighting Color Four", "LightColorFour"},
     "1 2 3",
     true},
    {{"Lighting Direction", "LightingDirection", "Lighting Direction One", "LightDirectionOne"}, "1 0 0", true},
    {{"Lighting Direction Two", "LightDirectionTwo", "Lighting Direction Three", "LightDirectionThree",
      "Lighting Direction Four", "LightDirectionFour"},
     "1 0 0",
     false},
    {{"Line Width", "LineWidth"}, "3", true},
    {{"Model Matrix"}, "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", false},
    {{"Perceive And Update Aromaticity", "PerceiveAndUpdateAromaticity"}, "t", true},
    {{"Perspective Angle", "PerspectiveAngle"}, "60", true},
    {{"Projection Mode", "ProjectionMode"}, "perspective", true},
    {{"Stereo Angle", "StereoAngle"}, "-4", true},
    {{"Stereo Separation Factor", "StereoSeparationFactor"}, "2", true},
    {{"Stereo Skew Factor", "StereoSkewFactor"}, "2", true},
    {{"Syncronize Views"}, "yes", true},
    {{"Update Views"}, "no", true},
    {{"Use Stereo", "Stereo"}, "on", true},
    {{"Use Atom Charges From File", "UseAtomChargesFromFile"}, "on", true},
    {{"Atom Display Style", "AtomDisplayStyle"}, "cpk", true},
    {{"Protein Display Style", "ProteinDisplayStyle"}, "ca wire", true},
    {{"DNA RNA Display Style", "DnaRnaDisplayStyle"}, "arrows", true},
    {{"View Size", "ViewSize"}, "20", true},
    {{"Back Clipping Plane", "BackClippingPlane", "Front Clipping Plane", "FrontClippingPlane"}, "1", false},
    {{"Add Hydrogens", "AddHydrogens"}, "on", true},
    {{"Convert 2D Molecules to 3D", "ConvertTo3D"}, "off", true},
    {{"Create Animation", "CreateAnimation"}, "on", true},
    {{"Display Unit Cell", "DisplayUnitCell"}, "on", true},
    {{"Perceive Aromaticity", "PerceiveAromaticity"}, "on", true},
    {{"Read Secondary Structure", "ReadSecondaryStructure"}, "on", true},
};

// Alternates case by position, starting with upper case, so "Select Mode" becomes "SeLeCt mOdE".
std::string MixedCase(std::string name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char>(i % 2 == 0 ? std::toupper(name[i]) : std::tolower(name[i]));
    return name;
}

TEST_F(ViewerOptions, EveryNameInAnyCase)
{
    for (const NamedValue& row : everyName)
        for (const char* name : row.names)
            for (const std::string& spelt : {std::string(name), MixedCase(name)}) {
                CViewerOptions options;
                EXPECT_EQ(options.ParseOption(spelt, row.value), row.accepted) << spelt;
            }
    EXPECT_FALSE(CViewerOptions().ParseOption("No Such Option", "1"));
}

struct NumberCase {
    const char* name;
    const char* value;
    bool accepted;
};

const NumberCase numberCases[] = {
    {"PickTolerance", "1", true},        {"PickTolerance", "20", true},       {"PickTolerance", "0", false},
    {"PickTolerance", "21", false},      {"PickTolerance", "2.5", false},     {"PickTolerance", " 5 ", true},
    {"PerspectiveAngle", "15", true},    {"PerspectiveAngle", "120", true},   {"PerspectiveAngle", "14.9", false},
    {"PerspectiveAngle", "120.1", false}, {"StereoAngle", "-30", true},       {"StereoAngle", "30", true},
    {"StereoAngle", "-30.1", false},     {"StereoAngle", "30.1", false},      {"ViewSize", "0.001", true},
    {"ViewSize", "1000", true},          {"ViewSize", "0.0009", false},       {"ViewSize", "1000.1", false},
    {"StereoSeparationFactor", "0", true}, {"StereoSeparationFactor", "1e11", true},
    {"StereoSeparationFactor", "-0.1", false}, {"StereoSkewFactor", "1.1e11", false},
    {"StereoAngle", "", false},          {"StereoAngle", "abc", false},       {"LineWidth", "2.5x", false},
    {"LineWidth", "nan", false},         {"LineWidth", "inf", false},         {"Font Scale", "0", false},
    {"Font Scale", "-1", false},         {"LineWidth", "2.5", true},          {"StereoAngle", "\t2.5 ", true},
};

void CheckNumbers()
{
    for (const NumberCase& c : numberCases) {
        CViewerOptions options;
        // A refused value must leave the whole record as it was, compared through Text.
        const std::string before = Text(options);
        EXPECT_EQ(options.ParseOption(c.name, c.value), c.accepted) << c.name << " '" << c.value << "'";
        if (!c.accepted) {
            EXPECT_EQ(Text(options), before) << c.name << " '" << c.value << "'";
        }
    }
    CViewerOptions options;
    ASSERT_TRUE(options.ParseOption("LineWidth", "2.5"));
    // An accepted number is actually stored, not only acknowledged.
    EXPECT_DOUBLE_EQ(options.options.GetLineWidth(), 2.5);
}

TEST_F(ViewerOptions, NumbersParseWholeWithinBounds)
{
    CheckNumbers();
}

TEST_F(ViewerOptions, NumbersIgnoreTheLocale)
{
    // setlocale gives null when the locale is not installed, and then the test is skipped; under
    // this locale the decimal separator is a comma, yet "2.5" must still parse.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    CheckNumbers();
    // Reached even when a check inside fails, since a failed EXPECT does not return and an ASSERT
    // returns only from CheckNumbers.
    std::setlocale(LC_ALL, "C");
}

TEST_F(ViewerOptions, EachLightColourSetsItsOwnLight)
{
    CViewerOptions options;
    // Light 0 is the unnumbered or "One" light and "Two" to "Four" are lights 1 to 3; setting
    // those three must leave light 0 as it was.
    const Color first = options.options.GetLightingColor(0);
    const char* names[] = {"LightColorTwo", "Lighting Color Three", "LightColorFour"};
    for (int light = 1; light <= 3; ++light) {
        ASSERT_TRUE(options.ParseOption(names[light - 1], "10 20 30"));
        EXPECT_EQ(options.options.GetLightingColor(light), Color(10, 20, 30)) << light;
    }
    EXPECT_EQ(options.options.GetLightingColor(0), first);
    ASSERT_TRUE(options.ParseOption("LightColorOne", "40 50 60"));
    EXPECT_EQ(options.options.GetLightingColor(0), Color(40, 50, 60));
    ASSERT_TRUE(options.ParseOption("LightEnabled", "off"));
    EXPECT_FALSE(options.options.GetLightEnabled(0));
    ASSERT_TRUE(options.ParseOption("LightDirectionOne", "1 2 3"));
    EXPECT_EQ(options.options.GetLightingDirection(0), Point3d(1, 2, 3));
}

TEST_F(ViewerOptions, UnlistedStyleWordsTakeTheirFallback)
{
    CViewerOptions options;
    // Words outside the list are still accepted: an atom style falls back to 1 and a protein style
    // to 0.
    ASSERT_TRUE(options.ParseOption("AtomDisplayStyle", "sparkly"));
    EXPECT_EQ(options.importOptions.GetAtomDisplayStyle(), 1);
    ASSERT_TRUE(options.ParseOption("ProteinDisplayStyle", "sparkly"));
    EXPECT_EQ(options.importOptions.GetProteinDisplayStyle(), 0);
    ASSERT_TRUE(options.ParseOption("AtomDisplayStyle", "Scaled Ball And Stick"));
    EXPECT_EQ(options.importOptions.GetAtomDisplayStyle(), 9);
}

TEST_F(ViewerOptions, ResetKeepsFontScaleMatrixAndViewSize)
{
    CViewerOptions options;
    ASSERT_TRUE(options.ParseOption("Font Scale", "3"));
    ASSERT_TRUE(options.ParseOption("ViewSize", "40"));
    ASSERT_TRUE(options.ParseOption("LineWidth", "7"));
    ASSERT_TRUE(options.ParseOption("PickTolerance", "9"));
    // Reset keeps font scale 3 and view size 40 but returns line width and picking tolerance to
    // their defaults, which is 2 for the tolerance.
    options.ResetToDefaults();
    EXPECT_DOUBLE_EQ(options.options.GetFontScale(), 3);
    EXPECT_DOUBLE_EQ(options.options.GetViewSize(), 40);
    EXPECT_DOUBLE_EQ(options.options.GetLineWidth(), DataModelOptions().GetLineWidth());
    EXPECT_EQ(options.pickingTolerance, 2);
}

// Every value away from its default.
CViewerOptions Changed()
{
    // Starts from the current defaults, sets values by name, then flips the data model flags
    // directly.
    CViewerOptions o;
    o.LoadFromDefaults();
    for (auto [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ClipboardQuality", "high"},     {"SketchStyle", "line"},        {"DisableAcceleration", "off"},
             {"PickTolerance", "7"},           {"PrintQuality", "medium"},     {"RotateMode", "ball"},
             {"SelectMode", "box"},            {"AddHydrogens", "on"},         {"ConvertTo3D", "off"},
             {"CreateAnimation", "on"},        {"DisplayUnitCell", "on"},      {"PerceiveAromaticity", "on"},
             {"ReadSecondaryStructure", "on"}, {"UseAtomChargesFromFile", "on"}, {"AtomDisplayStyle", "cpk"},
             {"ProteinDisplayStyle", "tube"},  {"DnaRnaDisplayStyle", "rings"}, {"LineWidth", "3"},
             {"PerspectiveAngle", "50"},       {"StereoAngle", "-5"},          {"BackgroundColor", "1 2 3"},
             {"Font Scale", "1.5"},            {"GraphicsQuality", "high"},    {"ProjectionMode", "perspective"},
             {"DepthCue", "on"},               {"StereoSkewFactor", "3"}})
        EXPECT_TRUE(o.ParseOption(name, value)) << name;
    DataModelOptions& d = o.options;
    d.SetAddAndUpdateHydrogens(!d.GetAddAndUpdateHydrogens());
    d.SetAutomaticallyCleanMolecules(!d.GetAutomaticallyCleanMolecules());
    d.SetCleanSelectedAtoms(!d.GetCleanSelectedAtoms());
    d.SetFastRenderOnMove(!d.GetFastRenderOnMove());
    d.SetIncludeIntermolecularForces(!d.GetIncludeIntermolecularForces());
    d.SetPerceiveAndUpdateAromaticity(!d.GetPerceiveAndUpdateAromaticity());
    d.SetUpdateViews(!d.GetUpdateViews());
    return o;
}

TEST_F(ViewerOptions, ProfileRoundTrip)
{
    CViewerOptions written = Changed();
    // The defaults are reset below before reading, so the record compared there can only come from
    // the file.
    written.ApplyAsDefaults();
    {
        QSettings settings = Settings();
        SettingsProfile profile(settings);
        // The inner scope destroys the QSettings before Read opens the file again.
        written.WriteRegistry(profile, "Settings");
    }
    CViewerOptions().ApplyAsDefaults();
    DataModelOptions().UpdateDefaultOptions();
    EXPECT_EQ(Text(Read()), Text(written));
    CViewerOptions now;
    now.LoadFromDefaults();
    // Reading made the file's values the program-wide defaults: tolerance 7, and "cpk" comes back
    // as atom style 4.
    EXPECT_EQ(now.pickingTolerance, 7);
    EXPECT_EQ(now.importOptions.GetAtomDisplayStyle(), 4);
}

TEST_F(ViewerOptions, ValueNamesAreLiteral)
{
    {
        QSettings settings = Settings();
        SettingsProfile profile(settings);
        // A default record, with the histories left empty by SetUp.
        CViewerOptions().WriteRegistry(profile, "Settings");
    }
    // allKeys gives the group prefix and both lists are sorted, so only the set of keys matters;
    // with empty histories only their count keys appear, and the graphics options are one block
    // under a single key.
    QStringList keys = Settings().allKeys();
    keys.sort();
    QStringList expected{"Add And Update Hydrogens", "Add Hydrogens", "Atom Display Style",
                         "Automatically Clean Molecules", "Clean Selected Atoms", "Clipboard Quality",
                         "Command History count", "Convert 2D Molecules to 3D", "Create Animation",
                         "DNA RNA Display Style", "Default Sketch Style", "Disable Acceleration", "Display Unit Cell",
                         "Fast Render On Move", "Graphics Attributes", "Include Intermolecular Forces",
                         "Perceive And Update Aromaticity", "Perceive Aromaticity", "Picking Tolerance",
                         "Print Quality", "Protein Display Style", "Read Secondary Structure", "Rotate Mode",
                         "Select Mode", "Syncronize Views", "Update Views", "Url History count",
                         "Use Atom Charges From File"};
    for (QString& key : expected)
        key = "Settings/" + key;
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(Settings().value("Settings/Graphics Attributes").toByteArray().size(), 296);
}

void StoreBlock(QSettings&& settings, const std::vector<uint8_t>& block)
{
    // The block is stored as a raw byte array under one key.
    settings.setValue("Settings/Graphics Attributes",
                      QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size())));
}

TEST_F(ViewerOptions, OnlyABlockOf296BytesIsRead)
{
    DataModelOptions wide;
    wide.SetLineWidth(9);
    GraphicsAttributes attributes;
    wide.GetGraphicsAttributes(attributes);
    std::vector<uint8_t> block = attributes.GetSettingsBlock();
    // Blocks of 295, 296 and 297 bytes: only the exact size is read and gives line width 9, while
    // the others leave the default.
    for (int delta : {-1, 0, 1}) {
        std::vector<uint8_t> stored = block;
        stored.resize(block.size() + delta);
        StoreBlock(Settings(), stored);
        // Reading changes the data model defaults, so they are reset on each pass to keep an
        // earlier pass from leaking into the next.
        DataModelOptions().UpdateDefaultOptions();
        EXPECT_DOUBLE_EQ(Read().options.GetLineWidth(), delta == 0 ? 9 : DataModelOptions().GetLineWidth())
            << stored.size();
    }
}

template <typename T>
void Put(std::vector<uint8_t>& block, std::size_t at, T value)
{
    // Copies the value's bytes in host order at the given offset, with no alignment needed.
    std::memcpy(block.data() + at, &value, sizeof value);
}

TEST_F(ViewerOptions, HandBuiltBlockReadsAndWritesBack)
{
    std::vector<uint8_t> block(296, 0);
    Put<uint32_t>(block, 0, 0xDEADBEEF);
    Put<uint32_t>(block, 4, 0xCAFEF00D);
    Put<float>(block, 8, 77.0f); // view size: kept from the current options
    Put<int32_t>(block, 12, 2);
    Put<int32_t>(block, 16, 1);
    // Four 24-byte records at 20, 44, 68 and 92, each a 32-bit word, three floats, another 32-bit
    // word and a flag byte at +20, with three bytes left before the next record.
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = 20 + 24 * i;
        Put<uint32_t>(block, at, 0x11111111);
        Put<float>(block, at + 4, 0.5f + i);
        Put<float>(block, at + 8, -1.0f - i);
        Put<float>(block, at + 12, 2.0f * i);
        Put<uint32_t>(block, at + 16, 0x04030201u * (i + 1));
        block[at + 20] = i % 2 == 0 ? 1 : 0;
    }
    Put<int32_t>(block, 116, 1);
    Put<int32_t>(block, 120, 1); // stereo: kept from the current options
    Put<float>(block, 124, -12.5f);
    Put<float>(block, 128, 0.75f);
    Put<float>(block, 132, 1.25f);
    Put<float>(block, 136, 33.0f);
    Put<uint32_t>(block, 140, 0x80402010u);
    Put<float>(block, 144, 4.5f);
    Put<float>(block, 148, 2.25f);
    Put<int32_t>(block, 152, 0);
    Put<float>(block, 156, 5.0f);
    Put<float>(block, 160, 6.0f);
    Put<uint32_t>(block, 164, 0x12345678);
    // Sixteen doubles from 168 fill the block up to 168 + 16 * 8 = 296.
    for (int k = 0; k < 16; ++k)
        Put<double>(block, 168 + 8 * k, 0.125 * (k + 1));
    StoreBlock(Settings(), block);

    const CViewerOptions read = Read();
    GraphicsAttributes attributes;
    read.options.GetGraphicsAttributes(attributes);
    std::vector<uint8_t> expected = block;
    // Read and then written back, the words at 0, 4 and 164 and the first word of each record come
    // back as 0.
    for (std::size_t unread : {0, 4, 164, 20, 44, 68, 92})
        Put<uint32_t>(expected, unread, 0);
    // So do the three bytes after each flag: 41 is 20 + 21, and the others follow every 24 bytes.
    for (std::size_t padding : {41, 65, 89, 113})
        expected[padding] = expected[padding + 1] = expected[padding + 2] = 0;
    // View size and stereo come from the current options, not from the block.
    Put<float>(expected, 8, static_cast<float>(DataModelOptions().GetViewSize()));
    Put<int32_t>(expected, 120, DataModelOptions().GetUseStereo() ? 1 : 0);
    EXPECT_EQ(attributes.GetSettingsBlock(), expected);
}

TEST_F(ViewerOptions, StoredValuesOutOfRangeKeepTheCurrentOnes)
{
    // Values the reader refuses: the record read must match the defaults field by field through
    // Text.
    const std::pair<const char*, QVariant> stored[] = {
        {"Picking Tolerance", 5000},     {"Select Mode", 7},        {"Rotate Mode", -1},
        {"Atom Display Style", 99},      {"Protein Display Style", 9}, {"DNA RNA Display Style", 4},
        {"Default Sketch Style", 0},     {"Print Quality", 3},      {"Clipboard Quality", "abc"},
        {"Disable Acceleration", "2.5"}, {"Add Hydrogens", 2},
    };
    // Each temporary QSettings writes its value to the file when it is destroyed at the end of the
    // statement.
    for (const auto& [name, value] : stored)
        Settings().setValue(QString("Settings/") + name, value);
    CViewerOptions defaults;
    defaults.LoadFromDefaults();
    EXPECT_EQ(Text(Read()), Text(defaults));

    // A block whose font scale is 0, NaN or negative is refused as a whole, so its line width of 9
    // is not taken.
    for (float fontScale : {0.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        DataModelOptions odd;
        odd.SetLineWidth(9);
        odd.SetFontScale(fontScale);
        GraphicsAttributes attributes;
        odd.GetGraphicsAttributes(attributes);
        StoreBlock(Settings(), attributes.GetSettingsBlock());
        const CViewerOptions read = Read();
        EXPECT_DOUBLE_EQ(read.options.GetLineWidth(), DataModelOptions().GetLineWidth()) << fontScale;
    }
}

TEST_F(ViewerOptions, SyncronizeViewsIsNotAppliedWhenRead)
{
    // Stored as 1, yet the record read keeps the flag false.
    Settings().setValue("Settings/Syncronize Views", 1);
    EXPECT_FALSE(Read().options.GetSyncronizeViews());
}

TEST_F(ViewerOptions, HistoriesKeepTenEntries)
{
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("line " + std::to_string(i));
    SetCommandHistory(twelve);
    SetUrlHistory(twelve);
    {
        QSettings settings = Settings();
        SettingsProfile profile(settings);
        CViewerOptions().WriteRegistry(profile, "Settings");
    }
    QSettings settings = Settings();
    EXPECT_EQ(settings.value("Settings/Command History count").toInt(), 10);
    EXPECT_EQ(settings.value("Settings/Command History 10").toString(), "line 10");
    EXPECT_FALSE(settings.contains("Settings/Command History 11"));
    SetCommandHistory({});
    SetUrlHistory({});
    // Reading refills both program-wide histories, emptied just above, from the file.
    Read();
    const std::vector<std::string> ten(twelve.begin(), twelve.begin() + 10);
    EXPECT_EQ(GetCommandHistory(), ten);
    EXPECT_EQ(GetUrlHistory(), ten);
}

TEST_F(ViewerOptions, AccelerationSettingAlone)
{
    // Sets the program-wide flag, which is then written on its own.
    SetDisableAcceleration(0);
    {
        QSettings settings = Settings();
        SettingsProfile profile(settings);
        // Only this one key is written, with the flag's value 0.
        CViewerOptions().WriteAccelerationSetting(profile, "Settings");
    }
    EXPECT_EQ(Settings().allKeys(), QStringList{"Settings/Disable Acceleration"});
    EXPECT_EQ(Settings().value("Settings/Disable Acceleration").toInt(), 0);
}

} // namespace
