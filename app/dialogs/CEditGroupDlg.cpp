/*
 * Runs the Edit Group dialog over one document. Each time the dialog is shown, it lists the tree's
 * named collections and records whether anything is selected, and an idle timer works out which
 * buttons are enabled. Define and Remove each run one group command on the document and close the
 * dialog when it succeeds. The document is held through a QPointer, so after the document is
 * destroyed both actions do nothing and the dialog rejects.
 */
#include "app/dialogs/CEditGroupDlg.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdGroup.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Orlun_MolecularDataModel;

CEditGroupDlg::CEditGroupDlg(CViewerDoc* document, QWidget* parent)
    : CSmartDialog(templateId, parent), m_document(document), m_name(new QComboBox),
      m_define(new QPushButton("Define")), m_remove(new QPushButton("Remove"))
{
    setWindowTitle("Edit Group");
    setMinimumSize(340, 120);
    m_name->setEditable(true);
    m_name->setObjectName("1164");
    m_define->setObjectName("1163");
    m_remove->setObjectName("1162");
    auto* close = new QPushButton("Close");
    close->setObjectName("2");
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel("Group Name:"));
    fields->addWidget(m_name, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_define);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_define, &QPushButton::clicked, this, &CEditGroupDlg::OnDefine);
    connect(m_remove, &QPushButton::clicked, this, &CEditGroupDlg::OnRemove);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (document != nullptr)
        connect(document, &QObject::destroyed, this, &QDialog::reject);
    // A zero-interval single-shot timer fires once pending events are handled, so UpdateControls
    // runs after each burst of events, such as typing in the name box.
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &CEditGroupDlg::UpdateControls);
}

void CEditGroupDlg::showEvent(QShowEvent* event)
{
    CSmartDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show from code reloads the lists.
    if (event->spontaneous())
        return;
    m_name->clear();
    m_groupLabels.clear();
    TreeRoot* root = m_document != nullptr ? m_document->GetChemDoc().GetTreeRoot() : nullptr;
    if (root != nullptr) {
        DescendentIterator groups(root, NamedCollection::classType, false);
        // Labels also go into a set, so Remove's check is one lookup. A repeated label appears
        // twice in the box but only once in the set.
        while (Object* group = groups.GetNext()) {
            m_name->addItem(QString::fromStdString(group->GetLabel()));
            m_groupLabels.insert(group->GetLabel());
        }
        m_anySelected = root->IsAnySelected();
    }
    UpdateControls();
}

bool CEditGroupDlg::event(QEvent* event)
{
    // Events that arrive while the timer is pending do not restart it, so a burst of events causes
    // a single update.
    if (!m_idle.isActive())
        m_idle.start();
    return CSmartDialog::event(event);
}

void CEditGroupDlg::UpdateControls()
{
    const std::string name = GroupName();
    m_define->setEnabled(m_anySelected && !name.empty());
    m_remove->setEnabled(!m_groupLabels.empty() && m_groupLabels.count(name) > 0);
}

std::string CEditGroupDlg::GroupName() const
{
    // Text longer than maxNameLength characters is cut, so the name used can be shorter than what
    // the box shows.
    return m_name->currentText().left(maxNameLength).toStdString();
}

void CEditGroupDlg::OnDefine()
{
    const std::string name = GroupName();
    if (m_groupLabels.count(name) > 0 &&
        !AskYesNo(NumberText::Format("Replace the objects in group \"%s\" with the selected objects?\n", name.c_str())))
        return;
    // The question runs a loop of its own, which may close the document.
    if (m_document == nullptr)
        return;
    CmdGroup command(name, true);
    if (m_document->ExecuteCommand(&command, false, true))
        accept();
}

void CEditGroupDlg::OnRemove()
{
    if (m_document == nullptr)
        return;
    CmdGroup command(GroupName(), false);
    if (m_document->ExecuteCommand(&command, false, true))
        accept();
}
