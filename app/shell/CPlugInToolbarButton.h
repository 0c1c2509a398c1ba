#pragma once
// A toolbar button standing for a plug-in command: the plug-in's picture and
// texts, and its command number. It shares the plug-in with the manager's
// record, so the plug-in lives as long as its buttons.

#include "app/shell/CPlugInManager.h"

#include <QAction>

#include <memory>
#include <string>

class CPlugInToolbarButton : public QAction {
public:
    CPlugInToolbarButton(const CPlugInManager::Record& record, QObject* parent);

    const std::string& GetClsid() const { return m_clsid; }
    unsigned GetCommandNumber() const { return m_commandNumber; }

private:
    std::string m_clsid;
    unsigned m_commandNumber;
    std::shared_ptr<IViewerPlugIn> m_plugIn;
};
