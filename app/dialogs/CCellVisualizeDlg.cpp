/*
 * Gives the page a vertical layout that holds one placeholder label and nothing else.
 */
#include "app/dialogs/CCellVisualizeDlg.h"

#include <QLabel>
#include <QVBoxLayout>

CCellVisualizeDlg::CCellVisualizeDlg() : CCellBaseDlg(templateId)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Miller Plane Stuff here"));
}
