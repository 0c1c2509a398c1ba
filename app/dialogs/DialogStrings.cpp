#include "app/dialogs/DialogStrings.h"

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
        {147, "General"},
        {148, "Graphics"},
        {215, "Import"},
        {226, "Lighting"},
        {231, "Restore Defaults"},
        {234, "You can not turn off all display types."},
        {251, "Display Styles"},
        {1693, "Stereo"},
        // The Crystal Builder's pages.
        {143, "Visual"},
        {144, "Cell Parameters"},
        {178, "Preferences"},
        {1005, "Space Groups"},
    };
    return table;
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
