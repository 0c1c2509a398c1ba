#pragma once
// Base of the pages of the program's property sheets: a modified flag that
// enables the sheet's Apply, an applicability test, a preparation hook run
// before the page is added, and the check and apply steps of OK and Apply.

#include <QPointer>
#include <QWidget>

#include <string>

class CSmartPropSheet;

class CSmartPropPage : public QWidget {
public:
    // The tab shows string templateId until the page sets another title.
    explicit CSmartPropPage(unsigned templateId);

    // Records the page as the last activated one.
    virtual void OnSetActive();
    virtual bool IsModified() const { return m_modified; }
    virtual bool IsApplicable() { return true; }
    virtual void PreparePage() {}
    virtual void ShowStatusMessage(unsigned stringId);
    // Empty when the controls hold acceptable values, else the refusal
    // (naming the accepted range) shown before anything applies.
    virtual std::string ValidateControls() { return {}; }
    // Applies the controls; false keeps the sheet open.
    virtual bool OnApply() { return true; }

    // Enables the sheet's Apply when changed.
    void SetModified(bool changed);

    // The page most recently activated in any sheet; null once destroyed.
    static CSmartPropPage* GetLastActivated();

private:
    friend class CSmartPropSheet;
    QPointer<CSmartPropSheet> m_sheet;
    bool m_modified = false;
};
