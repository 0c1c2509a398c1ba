/*
 * Declares the Import page, which pairs each check box with a getter and setter function pointer
 * on ImportOptions so the page handles every flag through the same loop.
 */
#pragma once
// The "Import" options page: the flags that reading a file follows.

#include "app/dialogs/COptionsPage.h"

#include <vector>

class QCheckBox;

class COptionsImportPage : public COptionsPage {
public:
    static constexpr unsigned templateId = 215;

    COptionsImportPage(CViewerDoc* document, CViewerOptions* record);

    void UpdateFromRecord() override;

private:
    struct Flag {
        QCheckBox* box;
        bool (*get)(const Orlun_MolecularDataModel::ImportOptions&);
        void (*set)(Orlun_MolecularDataModel::ImportOptions&, bool);
    };
    void OnFlagClicked(const Flag& flag);

    std::vector<Flag> m_flags;
};
