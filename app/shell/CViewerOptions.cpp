/*
 * Keeps one record of user preferences (seven shell ints, the data-model options and the import
 * defaults) and moves it between the program-wide values, a document, option-by-name text and a
 * profile section. ParseOption folds the name to lower case and looks it up in a table built once,
 * which maps every accepted spelling to a parser. The parser validates the text and writes into a
 * copy of the record, and the copy is committed only on success. ReadRegistry starts from the
 * program values, overwrites each one with any in-range stored value, then pushes the result back
 * as program defaults. WriteRegistry first reloads from the program values, so it saves those
 * values rather than unapplied edits to this record.
 */
#include "app/shell/CViewerOptions.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/ProfileStore.h"
#include "commands/ScriptWords.h"
#include "core/GraphicsAttributes.h"
#include "core/StringUtils.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

using OptionParser = bool (*)(CViewerOptions&, const std::string&);

// The histories keep this many entries in the profile.
constexpr std::size_t savedHistoryEntries = 10;

// Folds ASCII capitals only and leaves every other byte as is; both the table keys and the
// looked-up names go through it, which makes lookup case-insensitive.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A whole finite number, blanks around it allowed.
bool ParseNumber(const std::string& text, double& value)
{
    // Only spaces and tabs are trimmed; empty or all-blank text is rejected before any conversion.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const auto last = text.find_last_not_of(" \t");
    // The length is last - first + 1, so "  2.5\t" becomes "2.5"; ScriptWords::ToNumber decides
    // what counts as a number.
    return ScriptWords::ToNumber(text.substr(first, last - first + 1), value);
}

bool ParseInteger(const std::string& text, int& value)
{
    double number = 0;
    // Rejects fractions such as "2.5" and magnitudes above 1e9, so the cast to int cannot
    // overflow; "3.0" gives 3.
    if (!ParseNumber(text, number) || number != std::floor(number) || std::fabs(number) > 1e9)
        return false;
    value = static_cast<int>(number);
    return true;
}

// The code of the word that text is (any case), else fallback.
int WordCode(const std::string& text, std::initializer_list<std::pair<const char*, int>> words, int fallback)
{
    // Words are tried in list order and the first match wins; a caller that passes a real fallback
    // can never fail.
    for (const auto& [word, code] : words)
        if (ScriptWords::IsKeyword(text, word))
            return code;
    return fallback;
}

bool ParseWord(const std::string& text, std::initializer_list<std::pair<const char*, int>> words, int& value)
{
    // -1 marks no match, so every code in a list must be non-negative; on failure value is left
    // untouched.
    const int code = WordCode(text, words, -1);
    if (code < 0)
        return false;
    value = code;
    return true;
}

bool ParseQuality(const std::string& text, int& value)
{
    // Gives 0 to 2, the same range ReadRegistry accepts for both clipboard and print quality.
    return ParseWord(text, {{"low", 0}, {"medium", 1}, {"high", 2}}, value);
}

// One instance per setter, so each fits the OptionParser pointer type. Text that StringToBoolean
// rejects changes nothing.
template <void (DataModelOptions::*set)(bool)>
bool ParseOptionFlag(CViewerOptions& o, const std::string& text)
{
    bool on = false;
    if (!StringUtils::StringToBoolean(text.c_str(), on))
        return false;
    (o.options.*set)(on);
    return true;
}

template <void (ImportOptions::*set)(bool)>
bool ParseImportFlag(CViewerOptions& o, const std::string& text)
{
    bool on = false;
    if (!StringUtils::StringToBoolean(text.c_str(), on))
        return false;
    (o.importOptions.*set)(on);
    return true;
}

// The number must both parse and pass the option's own validator before the setter is called.
template <void (DataModelOptions::*set)(double), bool (*valid)(double)>
bool ParseOptionNumber(CViewerOptions& o, const std::string& text)
{
    double value = 0;
    if (!ParseNumber(text, value) || !valid(value))
        return false;
    (o.options.*set)(value);
    return true;
}

// Marks names that are known but cannot be set this way; ParseOption reports false for them
// exactly as for an unknown name.
bool Rejected(CViewerOptions&, const std::string&)
{
    return false;
}

// Starts from the light's current colour and lets SetRGB apply the text; it never rejects, so
// ParseOption returns true whatever the text.
template <int light>
bool ParseLightColor(CViewerOptions& o, const std::string& text)
{
    Color color = o.options.GetLightingColor(light);
    color.SetRGB(text);
    o.options.SetLightingColor(light, color);
    return true;
}

// Only light 0 is addressed. The text "on" or "true" switches it on, and any other text switches
// it off rather than being rejected.
bool ParseLightEnabled(CViewerOptions& o, const std::string& text)
{
    o.options.SetLightEnabled(0, ScriptWords::IsKeyword(text, "on") || ScriptWords::IsKeyword(text, "true"));
    return true;
}

// Text that StringToPoint cannot read is rejected; only light 0's direction is set.
bool ParseLightDirection(CViewerOptions& o, const std::string& text)
{
    Point3d direction;
    if (!StringUtils::StringToPoint(text.c_str(), direction))
        return false;
    o.options.SetLightingDirection(0, direction);
    return true;
}

// Like the light colours, it keeps the current colour as the base and never rejects.
bool ParseBackgroundColor(CViewerOptions& o, const std::string& text)
{
    Color color = o.options.GetBackgroundColor();
    color.SetRGB(text);
    o.options.SetBackgroundColor(color);
    return true;
}

// Zero or a negative scale is rejected; IsSound applies the same rule to stored attributes.
bool ParseFontScale(CViewerOptions& o, const std::string& text)
{
    double value = 0;
    if (!ParseNumber(text, value) || value <= 0)
        return false;
    o.options.SetFontScale(value);
    return true;
}

// Goes to the shell field, not to options, but the range check is DataModelOptions' own.
bool ParsePickingTolerance(CViewerOptions& o, const std::string& text)
{
    int value = 0;
    if (!ParseInteger(text, value) || !DataModelOptions::ValidatePickingTolerance(value))
        return false;
    o.pickingTolerance = value;
    return true;
}

// Adds "ultrahigh" (3) to the three quality words; IsSound accepts the same 0 to 3.
bool ParseGraphicsQuality(CViewerOptions& o, const std::string& text)
{
    int value = 0;
    if (!ParseWord(text, {{"low", 0}, {"medium", 1}, {"high", 2}, {"ultrahigh", 3}}, value))
        return false;
    o.options.SetGraphicsQuality(value);
    return true;
}

// Codes 0 and 1 match the projection range IsSound accepts.
bool ParseProjectionMode(CViewerOptions& o, const std::string& text)
{
    int value = 0;
    if (!ParseWord(text, {{"orthographic", 0}, {"perspective", 1}}, value))
        return false;
    o.options.SetProjectionMode(value);
    return true;
}

// An unknown word falls back to 1 (line) instead of failing, so this option never rejects; "CPK"
// gives 4. Codes 5 to 8 and 10 have no word here, although ReadRegistry accepts 0 to 10.
bool ParseAtomDisplayStyle(CViewerOptions& o, const std::string& text)
{
    o.importOptions.SetAtomDisplayStyle(WordCode(text,
                                                 {{"line", 1},
                                                  {"stick", 2},
                                                  {"ball and stick", 3},
                                                  {"ballandstick", 3},
                                                  {"scaled ball and stick", 9},
                                                  {"scaledballandstick", 9},
                                                  {"cpk", 4},
                                                  {"off", 0}},
                                                 1));
    return true;
}

// An unknown word gives 0 (off); ReadRegistry accepts stored codes 0 to 8.
bool ParseProteinDisplayStyle(CViewerOptions& o, const std::string& text)
{
    o.importOptions.SetProteinDisplayStyle(WordCode(text,
                                                    {{"off", 0},
                                                     {"line ribbon", 1},
                                                     {"lineribbon", 1},
                                                     {"flat ribbon", 2},
                                                     {"flatribbon", 2},
                                                     {"solid ribbon", 3},
                                                     {"solidribbon", 3},
                                                     {"ca stick", 4},
                                                     {"castick", 4},
                                                     {"tube", 5},
                                                     {"schematic", 6},
                                                     {"ca wire", 7},
                                                     {"cawire", 7}},
                                                    0));
    return true;
}

// An unknown word gives 0 (off), so this option never rejects.
bool ParseDnaRnaDisplayStyle(CViewerOptions& o, const std::string& text)
{
    o.importOptions.SetDnaRnaDisplayStyle(
        WordCode(text, {{"off", 0}, {"ladder", 1}, {"rings", 2}, {"arrows", 3}}, 0));
    return true;
}

// The function-local static is built on the first call, and C++ makes that initialisation run once
// even across threads.
const std::map<std::string, OptionParser>& OptionTable()
{
    using O = DataModelOptions;
    using I = ImportOptions;
    static const std::map<std::string, OptionParser> table = [] {
        std::map<std::string, OptionParser> t;
        // Each spelling is stored lower-cased; a name added twice would keep the later parser.
        const auto add = [&t](std::initializer_list<const char*> names, OptionParser parser) {
            for (const char* name : names)
                t[Lower(name)] = parser;
        };
        // ParseQuality writes straight into the copy's field and only on a match.
        add({"Clipboard Quality", "ClipboardQuality"},
            [](CViewerOptions& o, const std::string& s) { return ParseQuality(s, o.clipboardQuality); });
        // Accepts only codes 1 to 3, the range ReadRegistry checks for this field.
        add({"Default Sketch Style", "SketchStyle"}, [](CViewerOptions& o, const std::string& s) {
            return ParseWord(s, {{"line", 1}, {"stick", 2}, {"ball and stick", 3}, {"ballandstick", 3}},
                             o.defaultSketchStyle);
        });
        // The flag is kept as the int 0 or 1, the range ReadRegistry reads back.
        add({"Disable Acceleration", "DisableAcceleration"}, [](CViewerOptions& o, const std::string& s) {
            bool on = false;
            if (!StringUtils::StringToBoolean(s.c_str(), on))
                return false;
            o.disableAcceleration = on ? 1 : 0;
            return true;
        });
        add({"Picking Tolerance", "PickTolerance"}, ParsePickingTolerance);
        add({"Print Quality", "PrintQuality"},
            [](CViewerOptions& o, const std::string& s) { return ParseQuality(s, o.printQuality); });
        // Both track-ball spellings and "ball" give 1; the surface spellings give 0.
        add({"Rotate Mode", "RotateMode"}, [](CViewerOptions& o, const std::string& s) {
            return ParseWord(s,
                             {{"track ball", 1},
                              {"trackball", 1},
                              {"ball", 1},
                              {"track surface", 0},
                              {"tracksurface", 0},
                              {"surface", 0}},
                             o.rotateMode);
        });
        add({"Select Mode", "SelectMode"}, [](CViewerOptions& o, const std::string& s) {
            return ParseWord(s, {{"lasso", 1}, {"box", 0}}, o.selectMode);
        });
        add({"Add And Update Hydrogens", "AddAndUpdateHydrogens"}, ParseOptionFlag<&O::SetAddAndUpdateHydrogens>);
        add({"Automatically Clean Molecules", "AutomaticallyCleanMolecules"},
            ParseOptionFlag<&O::SetAutomaticallyCleanMolecules>);
        add({"Background Color", "BackgroundColor"}, ParseBackgroundColor);
        add({"Clean Selected Atoms", "CleanSelectedAtoms"}, ParseOptionFlag<&O::SetCleanSelectedAtoms>);
        add({"Depth Cue", "DepthCue"}, ParseOptionFlag<&O::SetDepthCue>);
        add({"Fast Render On Move", "FastRender"}, ParseOptionFlag<&O::SetFastRenderOnMove>);
        add({"Font Scale"}, ParseFontScale);
        add({"Graphics Quality", "GraphicsQuality"}, ParseGraphicsQuality);
        add({"Include Intermolecular Forces", "IncludeIntermolecularForces"},
            ParseOptionFlag<&O::SetIncludeIntermolecularForces>);
        // The plain name and the "One" names both mean light 0; the other three lights are
        // rejected below.
        add({"Light Enabled", "LightEnabled", "Light Enabled One", "LightEnabledOne"}, ParseLightEnabled);
        add({"Light Enabled Two", "LightEnabledTwo", "Light Enabled Three", "LightEnabledThree", "Light Enabled Four",
             "LightEnabledFour"},
            Rejected);
        // The plain name addresses light 0, like the "One" names.
        add({"Lighting Color", "LightingColor", "Lighting Color One", "LightColorOne"}, ParseLightColor<0>);
        add({"Lighting Color Two", "LightColorTwo"}, ParseLightColor<1>);
        add({"Lighting Color Three", "LightColorThree"}, ParseLightColor<2>);
        add({"Lighting Color Four", "LightColorFour"}, ParseLightColor<3>);
        add({"Lighting Direction", "LightingDirection", "Lighting Direction One", "LightDirectionOne"},
            ParseLightDirection);
        add({"Lighting Direction Two", "LightDirectionTwo", "Lighting Direction Three", "LightDirectionThree",
             "Lighting Direction Four", "LightDirectionFour"},
            Rejected);
        add({"Line Width", "LineWidth"}, ParseOptionNumber<&O::SetLineWidth, &O::ValidateLineWidth>);
        // The model matrix cannot be set by name; ResetToDefaults keeps it instead.
        add({"Model Matrix"}, Rejected);
        add({"Perceive And Update Aromaticity", "PerceiveAndUpdateAromaticity"},
            ParseOptionFlag<&O::SetPerceiveAndUpdateAromaticity>);
        add({"Perspective Angle", "PerspectiveAngle"},
            ParseOptionNumber<&O::SetPerspectiveAngle, &O::ValidatePerspectiveAngle>);
        add({"Projection Mode", "ProjectionMode"}, ParseProjectionMode);
        add({"Stereo Angle", "StereoAngle"}, ParseOptionNumber<&O::SetStereoAngle, &O::ValidateStereoAngle>);
        add({"Stereo Separation Factor", "StereoSeparationFactor"},
            ParseOptionNumber<&O::SetStereoSeparationFactor, &O::ValidateStereoSeparationFactor>);
        add({"Stereo Skew Factor", "StereoSkewFactor"},
            ParseOptionNumber<&O::SetStereoSkewFactor, &O::ValidateStereoSkewFactor>);
        // Only the spaced name is registered, spelled as the setter is.
        add({"Syncronize Views"}, ParseOptionFlag<&O::SetSyncronizeViews>);
        add({"Update Views"}, ParseOptionFlag<&O::SetUpdateViews>);
        add({"Use Stereo", "Stereo"}, ParseOptionFlag<&O::SetUseStereo>);
        add({"Use Atom Charges From File", "UseAtomChargesFromFile"}, ParseImportFlag<&I::SetUseAtomChargesFromFile>);
        add({"Atom Display Style", "AtomDisplayStyle"}, ParseAtomDisplayStyle);
        add({"Protein Display Style", "ProteinDisplayStyle"}, ParseProteinDisplayStyle);
        add({"DNA RNA Display Style", "DnaRnaDisplayStyle"}, ParseDnaRnaDisplayStyle);
        add({"View Size", "ViewSize"}, ParseOptionNumber<&O::SetViewSize, &O::ValidateViewSize>);
        // Both clipping planes are known names that are always refused.
        add({"Back Clipping Plane", "BackClippingPlane", "Front Clipping Plane", "FrontClippingPlane"}, Rejected);
        add({"Add Hydrogens", "AddHydrogens"}, ParseImportFlag<&I::SetAddHydrogens>);
        add({"Convert 2D Molecules to 3D", "ConvertTo3D"}, ParseImportFlag<&I::SetConvert2DMoleculesTo3D>);
        add({"Create Animation", "CreateAnimation"}, ParseImportFlag<&I::SetCreateAnimation>);
        add({"Display Unit Cell", "DisplayUnitCell"}, ParseImportFlag<&I::SetDisplayUnitCell>);
        add({"Perceive Aromaticity", "PerceiveAromaticity"}, ParseImportFlag<&I::SetPerceiveAromaticity>);
        add({"Read Secondary Structure", "ReadSecondaryStructure"}, ParseImportFlag<&I::SetReadSecondaryStructure>);
        return t;
    }();
    return table;
}

// Both ends are inclusive.
bool InRange(int value, int low, int high)
{
    return low <= value && value <= high;
}

// A stored int within [low, high] replaces value; anything else keeps it.
void ReadCheckedInt(const ProfileStore& profile, const std::string& section, const char* name, int& value, int low,
                    int high)
{
    // ReadInt's result is tested before it is dereferenced; a missing key or an out-of-range value
    // leaves value as it was, so a stored Clipboard Quality of 5 keeps the current one.
    if (const auto stored = profile.ReadInt(section, name); stored && InRange(*stored, low, high))
        value = *stored;
}

// The current flag serves as the fallback; only a stored 0 or 1 replaces it, so a stored 2 changes
// nothing.
template <typename Record>
void ReadFlag(const ProfileStore& profile, const std::string& section, const char* name, Record& record,
              bool (Record::*get)() const, void (Record::*set)(bool))
{
    int value = (record.*get)() ? 1 : 0;
    ReadCheckedInt(profile, section, name, value, 0, 1);
    (record.*set)(value != 0);
}

bool IsFinite(const Point3d& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Whether every number of stored attributes is one the options accept.
bool IsSound(const GraphicsAttributes& a)
{
    using O = DataModelOptions;
    // Every light position must be finite.
    for (int i = 0; i < GraphicsAttributes::numLights; ++i)
        if (!IsFinite(a.GetLight(i).GetPosition()))
            return false;
    // All sixteen entries of the model matrix must be finite.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(a.GetMatrix().Get(i, j)))
                return false;
    // The ranges match those the by-name parsers produce and the option validators accept, so a
    // stored block is taken only when all of it would be.
    return InRange(a.GetQuality(), 0, 3) && InRange(a.GetProjection(), 0, 1) &&
           O::ValidateStereoAngle(a.GetStereoAngle()) &&
           O::ValidateStereoSeparationFactor(a.GetStereoSeparationFactor()) &&
           O::ValidateStereoSkewFactor(a.GetStereoSkewFactor()) &&
           O::ValidatePerspectiveAngle(a.GetPerspectiveAngle()) && O::ValidateLineWidth(a.GetLineWidth()) &&
           std::isfinite(a.GetFontScale()) && a.GetFontScale() > 0 && O::ValidateZFarAdj(a.GetZFarAdj()) &&
           O::ValidateZNearAdj(a.GetZNearAdj());
}

// Keeps the first ten entries; shorter lists pass through unchanged.
std::vector<std::string> FirstEntries(std::vector<std::string> list)
{
    if (list.size() > savedHistoryEntries)
        list.resize(savedHistoryEntries);
    return list;
}

} // namespace

// Builds the name table now, so its one-time construction happens before any ParseOption call.
CViewerOptions::CViewerOptions()
{
    OptionTable();
}

// Each shell value comes from its program-wide getter, and options takes the program's default
// data-model settings.
void CViewerOptions::LoadFromDefaults()
{
    clipboardQuality = GetClipboardQuality();
    defaultSketchStyle = GetSketchStyle();
    disableAcceleration = GetDisableAcceleration();
    pickingTolerance = GetPickingTolerance();
    printQuality = GetPrintQuality();
    rotateMode = GetRotateMode();
    selectMode = GetSelectMode();
    importOptions.SetupOptions();
    options.SetupDefaultOptions();
}

// Defaults come first, so the shell values and import defaults stay program-wide while the
// document's settings replace options.
void CViewerOptions::LoadFromDocument(const ChemDoc& doc)
{
    LoadFromDefaults();
    options.SetupOptions(doc);
}

// Works on a copy because the method is const and SetSpecialDefaultValues changes the record it is
// called on; only the copy reaches UpdateDefaultOptions.
void CViewerOptions::ApplyAsDefaults() const
{
    SetClipboardQuality(clipboardQuality);
    SetSketchStyle(defaultSketchStyle);
    SetDisableAcceleration(disableAcceleration);
    SetPickingTolerance(pickingTolerance);
    SetPrintQuality(printQuality);
    SetRotateMode(rotateMode);
    SetSelectMode(selectMode);
    importOptions.UpdateOptions();
    DataModelOptions defaults = options;
    defaults.SetSpecialDefaultValues();
    defaults.UpdateDefaultOptions();
}

// Same shell and import writes as ApplyAsDefaults, but options go to the document as they stand.
void CViewerOptions::ApplyToDocument(ChemDoc& doc) const
{
    SetClipboardQuality(clipboardQuality);
    SetSketchStyle(defaultSketchStyle);
    SetDisableAcceleration(disableAcceleration);
    SetPickingTolerance(pickingTolerance);
    SetPrintQuality(printQuality);
    SetRotateMode(rotateMode);
    SetSelectMode(selectMode);
    importOptions.UpdateOptions();
    options.UpdateOptions(doc);
}

// The static is default-constructed once, from the field initialisers and the option types' own
// constructors, not from the program values.
void CViewerOptions::ResetToDefaults()
{
    static const CViewerOptions fresh;
    // These three are read before the assignment below overwrites them, then restored.
    const double fontScale = options.GetFontScale();
    const Matrix4x4 matrix = options.GetModelMatrix();
    const double viewSize = options.GetViewSize();
    *this = fresh;
    options.SetFontScale(fontScale);
    options.SetModelMatrix(matrix);
    options.SetViewSize(viewSize);
}

bool CViewerOptions::ParseOption(const std::string& name, const std::string& value)
{
    const auto& table = OptionTable();
    // The lookup key is folded like the table keys, so "LINE WIDTH" and "linewidth" both find
    // their entries.
    const auto entry = table.find(Lower(name));
    if (entry == table.end())
        return false;
    // A rejected value must leave the record as it was.
    CViewerOptions changed = *this;
    // The parser edits the copy; only when it succeeds is the copy assigned back, at the cost of a
    // full record copy per call.
    if (!entry->second(changed, value))
        return false;
    *this = changed;
    return true;
}

void CViewerOptions::ReadRegistry(const ProfileStore& profile, const std::string& section)
{
    using O = DataModelOptions;
    using I = ImportOptions;
    // Starting from the program values means every key that is missing or refused keeps the
    // program's value.
    LoadFromDefaults();
    ReadCheckedInt(profile, section, "Clipboard Quality", clipboardQuality, 0, 2);
    ReadCheckedInt(profile, section, "Default Sketch Style", defaultSketchStyle, 1, 3);
    ReadCheckedInt(profile, section, "Disable Acceleration", disableAcceleration, 0, 1);
    // The tolerance range comes from DataModelOptions' minimum and maximum.
    ReadCheckedInt(profile, section, "Picking Tolerance", pickingTolerance, O::GetMinimumPickingTolerance(),
                   O::GetMaximumPickingTolerance());
    ReadCheckedInt(profile, section, "Print Quality", printQuality, 0, 2);
    ReadCheckedInt(profile, section, "Rotate Mode", rotateMode, 0, 1);
    ReadCheckedInt(profile, section, "Select Mode", selectMode, 0, 1);

    I& io = importOptions;
    ReadFlag(profile, section, "Add Hydrogens", io, &I::GetAddHydrogens, &I::SetAddHydrogens);
    ReadFlag(profile, section, "Convert 2D Molecules to 3D", io, &I::GetConvert2DMoleculesTo3D,
             &I::SetConvert2DMoleculesTo3D);
    ReadFlag(profile, section, "Create Animation", io, &I::GetCreateAnimation, &I::SetCreateAnimation);
    ReadFlag(profile, section, "Display Unit Cell", io, &I::GetDisplayUnitCell, &I::SetDisplayUnitCell);
    ReadFlag(profile, section, "Perceive Aromaticity", io, &I::GetPerceiveAromaticity, &I::SetPerceiveAromaticity);
    ReadFlag(profile, section, "Read Secondary Structure", io, &I::GetReadSecondaryStructure,
             &I::SetReadSecondaryStructure);
    ReadFlag(profile, section, "Use Atom Charges From File", io, &I::GetUseAtomChargesFromFile,
             &I::SetUseAtomChargesFromFile);
    // Each style goes through an int because ReadCheckedInt needs one; the ranges are 0 to 10, 0
    // to 8 and 0 to 3.
    int style = io.GetAtomDisplayStyle();
    ReadCheckedInt(profile, section, "Atom Display Style", style, 0, 10);
    io.SetAtomDisplayStyle(style);
    style = io.GetProteinDisplayStyle();
    ReadCheckedInt(profile, section, "Protein Display Style", style, 0, 8);
    io.SetProteinDisplayStyle(style);
    style = io.GetDnaRnaDisplayStyle();
    ReadCheckedInt(profile, section, "DNA RNA Display Style", style, 0, 3);
    io.SetDnaRnaDisplayStyle(style);

    O& o = options;
    ReadFlag(profile, section, "Add And Update Hydrogens", o, &O::GetAddAndUpdateHydrogens,
             &O::SetAddAndUpdateHydrogens);
    ReadFlag(profile, section, "Automatically Clean Molecules", o, &O::GetAutomaticallyCleanMolecules,
             &O::SetAutomaticallyCleanMolecules);
    ReadFlag(profile, section, "Fast Render On Move", o, &O::GetFastRenderOnMove, &O::SetFastRenderOnMove);
    ReadFlag(profile, section, "Clean Selected Atoms", o, &O::GetCleanSelectedAtoms, &O::SetCleanSelectedAtoms);
    ReadFlag(profile, section, "Include Intermolecular Forces", o, &O::GetIncludeIntermolecularForces,
             &O::SetIncludeIntermolecularForces);
    ReadFlag(profile, section, "Perceive And Update Aromaticity", o, &O::GetPerceiveAndUpdateAromaticity,
             &O::SetPerceiveAndUpdateAromaticity);
    // Stored, but synchronised views are never switched on at start-up.
    profile.ReadInt(section, "Syncronize Views");
    ReadFlag(profile, section, "Update Views", o, &O::GetUpdateViews, &O::SetUpdateViews);

    // The stored block is laid over a copy of the current attributes, and a block that
    // SetSettingsBlock refuses is dropped.
    if (const auto block = profile.ReadBinary(section, "Graphics Attributes")) {
        GraphicsAttributes current;
        options.GetGraphicsAttributes(current);
        GraphicsAttributes stored = current;
        if (stored.SetSettingsBlock(*block)) {
            // Stereo and view size always keep their current values, whatever the block holds.
            stored.SetStereo(current.GetStereo());
            stored.SetViewSize(current.GetViewSize());
            // One unsound number discards the whole block; nothing is applied in part.
            if (IsSound(stored))
                options.SetGraphicsAttributes(stored);
        }
    }

    // Histories are read as stored; they are cut to ten entries only when written.
    SetCommandHistory(profile.ReadStringList(section, "Command History"));
    SetUrlHistory(profile.ReadStringList(section, "Url History"));
    // Pushes the loaded record out as program defaults so it takes effect program-wide.
    ApplyAsDefaults();
}

void CViewerOptions::WriteRegistry(ProfileStore& profile, const std::string& section)
{
    using O = DataModelOptions;
    // Reloads from the program values, so the saved values are the program-wide ones.
    LoadFromDefaults();
    profile.WriteInt(section, "Clipboard Quality", clipboardQuality);
    profile.WriteInt(section, "Default Sketch Style", defaultSketchStyle);
    profile.WriteInt(section, "Disable Acceleration", disableAcceleration);
    profile.WriteInt(section, "Picking Tolerance", pickingTolerance);
    profile.WriteInt(section, "Print Quality", printQuality);
    profile.WriteInt(section, "Rotate Mode", rotateMode);
    profile.WriteInt(section, "Select Mode", selectMode);

    const ImportOptions& io = importOptions;
    // Each bool converts to 0 or 1, the only values ReadFlag later accepts.
    profile.WriteInt(section, "Add Hydrogens", io.GetAddHydrogens());
    profile.WriteInt(section, "Convert 2D Molecules to 3D", io.GetConvert2DMoleculesTo3D());
    profile.WriteInt(section, "Create Animation", io.GetCreateAnimation());
    profile.WriteInt(section, "Display Unit Cell", io.GetDisplayUnitCell());
    profile.WriteInt(section, "Perceive Aromaticity", io.GetPerceiveAromaticity());
    profile.WriteInt(section, "Read Secondary Structure", io.GetReadSecondaryStructure());

    const O& o = options;
    profile.WriteInt(section, "Add And Update Hydrogens", o.GetAddAndUpdateHydrogens());
    profile.WriteInt(section, "Automatically Clean Molecules", o.GetAutomaticallyCleanMolecules());
    profile.WriteInt(section, "Fast Render On Move", o.GetFastRenderOnMove());
    profile.WriteInt(section, "Clean Selected Atoms", o.GetCleanSelectedAtoms());
    profile.WriteInt(section, "Include Intermolecular Forces", o.GetIncludeIntermolecularForces());
    profile.WriteInt(section, "Perceive And Update Aromaticity", o.GetPerceiveAndUpdateAromaticity());
    profile.WriteInt(section, "Syncronize Views", o.GetSyncronizeViews());
    profile.WriteInt(section, "Update Views", o.GetUpdateViews());

    profile.WriteInt(section, "Use Atom Charges From File", io.GetUseAtomChargesFromFile());
    profile.WriteInt(section, "Atom Display Style", io.GetAtomDisplayStyle());
    profile.WriteInt(section, "Protein Display Style", io.GetProteinDisplayStyle());
    profile.WriteInt(section, "DNA RNA Display Style", io.GetDnaRnaDisplayStyle());

    // Changes options before the attributes are taken, so the saved block carries the special
    // default values.
    options.SetSpecialDefaultValues();
    GraphicsAttributes attributes;
    options.GetGraphicsAttributes(attributes);
    profile.WriteBinary(section, "Graphics Attributes", attributes.GetSettingsBlock());

    // Only the first ten entries of each history are written.
    profile.WriteStringList(section, "Command History", FirstEntries(GetCommandHistory()));
    profile.WriteStringList(section, "Url History", FirstEntries(GetUrlHistory()));
}

void CViewerOptions::WriteAccelerationSetting(ProfileStore& profile, const std::string& section)
{
    // Also reloads first, so the program-wide acceleration value is written.
    LoadFromDefaults();
    profile.WriteInt(section, "Disable Acceleration", disableAcceleration);
}
