#pragma once
// Showing objects of the document tree. With extend 0 the listed objects are
// shown and everything else hidden; otherwise each listed object's
// visibility is toggled with its subtree. A command built with an empty list
// takes the applicable objects of its first run (the selection, or what is
// visible when nothing is selected) and keeps them for its replays.

#include "commands/CmdSelect.h"

class CmdVisible : public CmdSelectCore {
public:
    CmdVisible();
    CmdVisible(Object* object, int extend);
    CmdVisible(OrdCollection& objects, int extend);
    CmdVisible(OIV::Array& objects, int extend);
    CmdVisible(const CmdVisible& other) = default;
    CmdVisible& operator=(const CmdVisible& other) = default;
    ~CmdVisible() override;

    // The "visible" line: extend 1 when the whole text is "true", "yes" or
    // "extend" (any case).
    static Command* Create(const char* args);
    // Toggles the visibility of the applicable objects.
    static Command* CreateShow(const char* args);
    // Shows the applicable objects alone.
    static Command* CreateShowOnly(const char* args);
    // The tree holds a visible and an invisible object.
    static bool IsInvertVisibilitySuitable(const ChemDoc* doc);
    // Shows every invisible atom and bond and every other object without a
    // visible descendant, hiding the rest.
    static Command* CreateInvertVisibility(ChemDoc* doc);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A selected object is invisible.
    bool IsSuitable(const ChemDoc* doc) const override;

protected:
    // Whether the "visible" line's text asks to toggle.
    static int ReadExtend(const char* args);
};

class CmdVisibleAll : public CmdVisible {
public:
    CmdVisibleAll();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // An object is invisible.
    bool IsSuitable(const ChemDoc* doc) const override;
};

// Runs as CmdVisible does; only its caption and offer differ.
class CmdInVisible : public CmdVisible {
public:
    CmdInVisible();
    CmdInVisible(Object* object, int extend);
    CmdInVisible(OrdCollection& objects, int extend);
    CmdInVisible(OIV::Array& objects, int extend);
    static Command* Create(const char* args);
    // Toggles the visibility of the applicable objects.
    static Command* CreateHide(const char* args);
    Command* Copy() const override;
    std::string GetName() const override;
    // A selected object is visible.
    bool IsSuitable(const ChemDoc* doc) const override;
};

class CmdInVisibleAll : public CmdVisible {
public:
    CmdInVisibleAll();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // An object is visible.
    bool IsSuitable(const ChemDoc* doc) const override;
};
