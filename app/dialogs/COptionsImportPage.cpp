/*
 * Builds one check box per import flag from a static table of object name, label, getter and
 * setter on ImportOptions. Each row becomes a Flag in m_flags, so loading and click handling are
 * loops over that vector. Values are read and written through m_importOptions, and a click writes
 * and calls NotifyChanged only when the flag really changes.
 */
#include "app/dialogs/COptionsImportPage.h"

#include "app/shell/CViewerOptions.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Orlun_MolecularDataModel::ImportOptions;

COptionsImportPage::COptionsImportPage(CViewerDoc* document, CViewerOptions* record)
    : COptionsPage(templateId, document, record)
{
    using O = ImportOptions;
    // The get and set members take captureless lambdas, which convert to plain function pointers.
    struct Row {
        const char* id;
        const char* text;
        bool (*get)(const O&);
        void (*set)(O&, bool);
    };
    static const Row rows[] = {
        {"1146", "&Convert 2D Molecules to 3D", [](const O& o) { return o.GetConvert2DMoleculesTo3D(); },
         [](O& o, bool on) { o.SetConvert2DMoleculesTo3D(on); }},
        {"1151", "&Add Hydrogens", [](const O& o) { return o.GetAddHydrogens(); },
         [](O& o, bool on) { o.SetAddHydrogens(on); }},
        {"1152", "&Display Unit Cell", [](const O& o) { return o.GetDisplayUnitCell(); },
         [](O& o, bool on) { o.SetDisplayUnitCell(on); }},
        {"1182", "&Use Atom Charges from File", [](const O& o) { return o.GetUseAtomChargesFromFile(); },
         [](O& o, bool on) { o.SetUseAtomChargesFromFile(on); }},
        {"1183", "Use PDB &Secondary Structure", [](const O& o) { return o.GetReadSecondaryStructure(); },
         [](O& o, bool on) { o.SetReadSecondaryStructure(on); }},
        {"1197", "C&reate Animation from Multiple Molecules", [](const O& o) { return o.GetCreateAnimation(); },
         [](O& o, bool on) { o.SetCreateAnimation(on); }},
        {"1184", "&Perceive Aromaticity", [](const O& o) { return o.GetPerceiveAromaticity(); },
         [](O& o, bool on) { o.SetPerceiveAromaticity(on); }},
    };
    auto* layout = new QVBoxLayout(this);
    for (const Row& row : rows) {
        auto* box = new QCheckBox(row.text);
        box->setObjectName(row.id);
        layout->addWidget(box);
        m_flags.push_back({box, row.get, row.set});
    }
    layout->addStretch();
    // Animations are not offered.
    m_flags[5].box->hide();

    // Loaded before the connections, so filling the boxes triggers no handler.
    UpdateFromRecord();
    for (size_t i = 0; i < m_flags.size(); ++i)
        connect(m_flags[i].box, &QCheckBox::toggled, this, [this, i] { OnFlagClicked(m_flags[i]); });
}

void COptionsImportPage::UpdateFromRecord()
{
    for (const Flag& flag : m_flags) {
        // Each blocker lives for one loop pass, silencing just the box being set.
        const QSignalBlocker quiet(flag.box);
        flag.box->setChecked(flag.get(*m_importOptions));
    }
}

void COptionsImportPage::OnFlagClicked(const Flag& flag)
{
    const bool on = flag.box->isChecked();
    // An unchanged value leaves the options untouched and marks nothing.
    if (on != flag.get(*m_importOptions)) {
        flag.set(*m_importOptions, on);
        NotifyChanged();
    }
}
