/*
 * Builds a toolbar action from a plug-in record, taking its picture, texts and command number and
 * sharing its plug-in.
 */
#include "app/shell/CPlugInToolbarButton.h"

#include <QPixmap>

CPlugInToolbarButton::CPlugInToolbarButton(const CPlugInManager::Record& record, QObject* parent)
    : QAction(parent), m_clsid(record.clsid), m_commandNumber(record.commandNumber), m_plugIn(record.plugIn)
{
    // GetCommands of CQRTToolBar reads this number back from the action's data.
    setData(m_commandNumber);
    if (m_plugIn != nullptr) {
        const QImage picture = m_plugIn->GetBitmap();
        if (!picture.isNull())
            setIcon(QPixmap::fromImage(picture));
    }
    if (!record.buttonText.empty()) {
        setText(QString::fromStdString(record.buttonText));
        setToolTip(text());
    }
    setStatusTip(QString::fromStdString(record.statusText));
}
