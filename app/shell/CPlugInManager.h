#pragma once
// The plug-in commands 60001 to 60100: each number's plug-in, made from the
// class registered under its UUID text, with the texts it gives. A number
// whose class is unknown keeps a record without a plug-in and stays disabled.

#include "app/shell/IViewerPlugIn.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class CQRTToolBar;
class QSettings;
class QWidget;

class CPlugInManager {
public:
    using Factory = std::function<std::shared_ptr<IViewerPlugIn>()>;

    struct Record {
        std::string clsid;
        unsigned commandNumber = 0;
        std::shared_ptr<IViewerPlugIn> plugIn;
        std::string buttonText;
        std::string statusText;
    };

    static constexpr unsigned firstCommand = 60001;
    static constexpr unsigned lastCommand = 60100;

    explicit CPlugInManager(IPlugInSite& site) : m_site(site) {}
    ~CPlugInManager();

    // The program's plug-in classes; tests add fakes.
    static void RegisterPlugInClass(const std::string& clsid, Factory factory);
    static void UnregisterPlugInClass(const std::string& clsid);

    // The record of command (in the plug-in range), its plug-in made now;
    // null when command is outside the range.
    const Record* AddPlugIn(const std::string& clsid, unsigned command);
    const Record* FindRecord(unsigned command) const;
    // A toolbar of plug-in buttons, owned by the manager.
    CQRTToolBar& AddPlugInToolbar(const std::string& name, QWidget* parent);

    // Disabled without a document; else enabled when the plug-in says so.
    void OnUpdate(CCmdUI& ui, bool hasDocument);
    // Runs the plug-in with a document; false when command has no record.
    bool OnCommand(unsigned command, bool hasDocument);
    std::string GetToolTip(unsigned command) const;
    // The status prompt; empty when the plug-in gives none.
    std::string GetMessageString(unsigned command) const;
    // Written under "Settings", never read back.
    void SavePlugInToolbarNames(QSettings& settings) const;

private:
    IPlugInSite& m_site;
    std::map<unsigned, Record> m_records;
    std::vector<CQRTToolBar*> m_toolbars;
};
