#pragma once
// A named toolbar of the main window, shown and hidden by its command number.
// The registry of named toolbars lists them in registration order for the
// toolbar menu, finds them by number and remembers those hidden for full
// screen. It refers to toolbars and owns none; a toolbar leaves it when
// destroyed.

#include <QToolBar>

#include <string>
#include <vector>

class CQRTToolBar : public QToolBar {
public:
    // Registers the toolbar under name and number (0: not by number).
    CQRTToolBar(const std::string& name, unsigned number, QWidget* parent = nullptr);
    ~CQRTToolBar() override;

    unsigned GetCommandNumber() const { return m_commandNumber; }
    const std::string& GetToolbarName() const { return m_toolbarName; }

    // The command of each button, in order; adding a command adds its button.
    std::vector<unsigned> GetCommands() const;
    void SetCommands(const std::vector<unsigned>& commands);
    void AddCommand(unsigned command);
    void RemoveCommand(unsigned command);

private:
    friend void RegisterToolbar(CQRTToolBar& toolbar, const std::string& name, unsigned number);
    friend void UnregisterToolbar(CQRTToolBar& toolbar);

    unsigned m_commandNumber = 0;
    std::string m_toolbarName;
};

void RegisterToolbar(CQRTToolBar& toolbar, const std::string& name, unsigned number);
void UnregisterToolbar(CQRTToolBar& toolbar);
CQRTToolBar* FindToolbar(unsigned number);
CQRTToolBar* FindToolbar(const std::string& name);
// In registration order.
const std::vector<CQRTToolBar*>& GetToolbars();

// Hides every visible named toolbar and remembers it.
void HideToolbarsForFullScreen();
void AddToFullScreenList(CQRTToolBar& toolbar);
// Shows the remembered toolbars (those still there) and forgets them.
void RestoreToolbarsAfterFullScreen();

// The customise dialog may have renamed toolbars: the next toolbar menu takes
// each window title as its name.
void SetToolbarNamesMayHaveChanged();
void UpdateToolbarNames();
