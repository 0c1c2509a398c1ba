#pragma once
// What a plug-in offers the program, and what the program offers it back.
// Plug-ins are classes of the program registered under a UUID text; nothing
// is loaded from disk.

#include "datamodel/objects/Command.h"

#include <QImage>

#include <string>

// The main window, as the plug-ins see it: commands run on the active
// document. The caller keeps the command.
class IPlugInSite {
public:
    virtual ~IPlugInSite() = default;
    // False without an active document.
    virtual bool IsSuitable(Orlun_MolecularDataModel::Command* command) = 0;
    // Runs the command through the active document's history; false without
    // an active document or when the command fails.
    virtual bool Execute(Orlun_MolecularDataModel::Command* command) = 0;
};

class IViewerPlugIn {
public:
    virtual ~IViewerPlugIn() = default;
    // The button text, a newline and the status text; empty when there is
    // none.
    virtual std::string GetString() const = 0;
    // The button picture; null when there is none.
    virtual QImage GetBitmap() const = 0;
    virtual bool IsEnabled(IPlugInSite* site) = 0;
    virtual bool Execute(IPlugInSite* site) = 0;
};
