/*
 * Keeps a program-wide map from class-id text to factory, and per manager one record per plug-in
 * command number. AddPlugIn builds the records, and the update, command and text handlers look
 * them up by number. The plug-in's string is split at its first line feed into button and status
 * text. Toolbars made here are held by raw pointers and deleted with the manager.
 */
#include "app/shell/CPlugInManager.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CCmdUI.h"
#include "app/shell/CQRTToolBar.h"

namespace {

std::map<std::string, CPlugInManager::Factory>& Factories()
{
    // A function-local static, so registrations made during static initialisation find the map
    // already built.
    static std::map<std::string, CPlugInManager::Factory> factories;
    return factories;
}

} // namespace

CPlugInManager::~CPlugInManager()
{
    for (CQRTToolBar* toolbar : m_toolbars)
        delete toolbar;
}

void CPlugInManager::RegisterPlugInClass(const std::string& clsid, Factory factory)
{
    Factories()[clsid] = std::move(factory);
}

void CPlugInManager::UnregisterPlugInClass(const std::string& clsid)
{
    Factories().erase(clsid);
}

const CPlugInManager::Record* CPlugInManager::AddPlugIn(const std::string& clsid, unsigned command)
{
    if (command < firstCommand || command > lastCommand)
        return nullptr;
    Record record{clsid, command, nullptr, {}, {}};
    const auto factory = Factories().find(clsid);
    if (factory != Factories().end())
        record.plugIn = factory->second();
    if (record.plugIn != nullptr) {
        const std::string text = record.plugIn->GetString();
        const size_t newline = text.find('\n');
        // "Name\nHint" gives button "Name" and status "Hint"; without a line feed the whole text
        // is the button text and the status stays empty; further line feeds stay in the status.
        record.buttonText = text.substr(0, newline);
        if (newline != std::string::npos)
            record.statusText = text.substr(newline + 1);
    }
    // Adding a number twice replaces its record in the same map node, so returned pointers stay
    // valid for the manager's life.
    return &(m_records[command] = std::move(record));
}

const CPlugInManager::Record* CPlugInManager::FindRecord(unsigned command) const
{
    const auto found = m_records.find(command);
    return found != m_records.end() ? &found->second : nullptr;
}

CQRTToolBar& CPlugInManager::AddPlugInToolbar(const std::string& name, QWidget* parent)
{
    auto* toolbar = new CQRTToolBar(name, 0, parent);
    m_toolbars.push_back(toolbar);
    return *toolbar;
}

void CPlugInManager::OnUpdate(CCmdUI& ui, bool hasDocument)
{
    const Record* record = FindRecord(ui.m_nID);
    ui.Enable(hasDocument && record != nullptr && record->plugIn != nullptr && record->plugIn->IsEnabled(&m_site));
}

bool CPlugInManager::OnCommand(unsigned command, bool hasDocument)
{
    const Record* record = FindRecord(command);
    if (record == nullptr)
        return false;
    // Returns true even without a document, so the command counts as handled though nothing runs.
    if (hasDocument && record->plugIn != nullptr)
        record->plugIn->Execute(&m_site);
    return true;
}

std::string CPlugInManager::GetToolTip(unsigned command) const
{
    const Record* record = FindRecord(command);
    return record != nullptr ? record->buttonText : std::string();
}

std::string CPlugInManager::GetMessageString(unsigned command) const
{
    const Record* record = FindRecord(command);
    return record != nullptr ? record->statusText : std::string();
}

void CPlugInManager::SavePlugInToolbarNames(QSettings& settings) const
{
    std::vector<std::string> names;
    for (const CQRTToolBar* toolbar : m_toolbars)
        names.push_back(toolbar->GetToolbarName());
    SaveProfileStringList(settings, "Settings", "Plug-in Toolbars", names);
}
