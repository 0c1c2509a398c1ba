#include "app/dialogs/DialogStrings.h"

#include "platform/NumberText.h"

#include <QSettings>

#include <map>

namespace {

const std::map<unsigned, const char*>& Table()
{
    static const std::map<unsigned, const char*> table = {
        {106, "Tip of the Day"},
        {109, "Did you know..."},
        {110, "Tips file does not exist in the prescribed directory"},
        {111, "Trouble reading the tips file"},
        {132, "Display Style"},
        {133, "Options"},
        {145, "Space Group"},
        {158, "Crystal Builder"},
        {169, "%s has been modified. Save the changes?"},
        {172, "TEXT"},
        {209, "The \"Disable Accelerator\" option will be applied to new 3D views."},
        {217, "Default Options"},
        {235, "Paste From Location"},
        // The periodic table.
        {152, "Are you sure you want to reset all elements?"},
        // The properties grid's headers.
        {102, "PROPERTY"},
        {103, "VALUE"},
        // The options sheet.
        {231, "Restore Defaults"},
        {234, "You can not turn off all display types."},
        // The Crystal Builder's display page.
        {159, "Style"},
    };
    return table;
}

// Property pages are captioned by their templates, whose numbers are not
// string numbers: template 152, the Label page, is not string 152.
const std::map<unsigned, const char*>& PageCaptions()
{
    static const std::map<unsigned, const char*> captions = {
        // The options sheet.
        {147, "General"},
        {148, "Graphics"},
        {215, "Import"},
        {226, "Lighting"},
        {251, "Display Styles"},
        {1693, "Stereo"},
        // The Display Style sheet.
        {150, "Cell"},
        {152, "Label"},
        {153, "Protein"},
        {154, "DNA/RNA"},
        {1002, "Atom"},
        {1003, "Surface"},
        // The Crystal Builder's pages.
        {143, "Visual"},
        {144, "Cell Parameters"},
        {178, "Preferences"},
        {1005, "Space Groups"},
    };
    return captions;
}

} // namespace

std::string LoadResourceString(unsigned id)
{
    // The default URL names a public structure archive: a setting, so that
    // a site can point it at its own.
    if (id == DialogStringIds::defaultUrl) {
        const QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        return settings.value("Settings/Default Url", "https://files.rcsb.org/download/1ORC.pdb").toString().toStdString();
    }
    const auto found = Table().find(id);
    return found == Table().end() ? std::string() : found->second;
}

std::string LoadPageCaption(unsigned templateId)
{
    const auto found = PageCaptions().find(templateId);
    return found == PageCaptions().end() ? LoadResourceString(templateId) : found->second;
}

std::string NumberRangeRefusal(double minimum, double maximum)
{
    return NumberText::Format("Please enter a number between %g and %g.", minimum, maximum);
}

std::string IntegerRangeRefusal(int minimum, int maximum)
{
    return NumberText::Format("Please enter an integer between %d and %d.", minimum, maximum);
}
