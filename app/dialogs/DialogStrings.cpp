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
        // The Display Style sheet's pages.
        {150, "Cell"},
        {152, "Label"},
        {153, "Protein"},
        {154, "DNA/RNA"},
        {1002, "Atom"},
        {1003, "Surface"},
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
