/*
 * Edits the lights of the options object: per light a check box and a colour button, of which only
 * the first row is shown, plus a CLightDirectionCtrl built on the first show. ShowLightsInControl
 * copies each light's switch, colour and direction into the control once it has a renderer, and
 * the control calls it again when its renderer is created. Clicks update the control at once and
 * write the options with NotifyChanged only on a difference; drags in the control come back
 * through OnLightDirectionChanged.
 */
#include "app/dialogs/COptionsLightingPage.h"

#include "app/dialogs/CLightDirectionCtrl.h"
#include "app/shell/CViewerOptions.h"
#include "renderer/CDC.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

using Orlun_MolecularDataModel::Color;
using Orlun_MolecularDataModel::Point3d;

COptionsLightingPage::COptionsLightingPage(CViewerDoc* document, CViewerOptions* record)
    : COptionsPage(templateId, document, record), m_control(nullptr)
{
    auto* rows = new QGridLayout;
    for (int i = 0; i < numLights; ++i) {
        m_enabled[i] = new QCheckBox(QString("Light %1").arg(i + 1));
        m_enabled[i]->setObjectName(QString::number(1245 + i));
        m_colors[i] = new CColorButton;
        m_colors[i]->setObjectName(QString::number(1025 + i));
        m_colors[i]->setMinimumSize(48, 24);
        rows->addWidget(m_enabled[i], i, 0);
        rows->addWidget(m_colors[i], i, 1);
        if (i > 0) {
            m_enabled[i]->hide();
            m_colors[i]->hide();
        }
        // Hidden rows are connected as well, so every index up to numLights is handled.
        connect(m_enabled[i], &QCheckBox::toggled, this, [this, i] { OnLightClicked(i); });
        connect(m_colors[i], &QPushButton::clicked, this, [this, i] { OnColorClicked(i); });
    }
    // A stretch row below the last light keeps the rows at the top.
    rows->setRowStretch(numLights, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(rows);
    UpdateFromRecord();
}

void COptionsLightingPage::showEvent(QShowEvent* event)
{
    // An OpenGL widget makes its whole window draw through OpenGL: the
    // control comes when the page is first shown.
    if (m_control == nullptr)
        ReplaceLightControl(nullptr);
    COptionsPage::showEvent(event);
}

void COptionsLightingPage::ReplaceLightControl(std::unique_ptr<CDC> target)
{
    auto* control = new CLightDirectionCtrl(this, std::move(target));
    control->setObjectName("1244");
    control->setMinimumSize(200, 200);
    // Both handlers are set before the control is placed, so a renderer made at its first show
    // already finds them.
    control->SetDirectionChangedHandler([this](int i) { OnLightDirectionChanged(i); });
    // A window's renderer comes only with its first show, with lights of
    // its own.
    control->SetRendererCreatedHandler([this] { ShowLightsInControl(); });
    if (m_control != nullptr) {
        // replaceWidget hands back the old layout item, deleted here; the old control itself is
        // deleted after it.
        delete layout()->replaceWidget(m_control, control);
        delete m_control;
    } else {
        // Stretch factor 1 gives the control the spare width beside the rows.
        static_cast<QHBoxLayout*>(layout())->addWidget(control, 1);
    }
    m_control = control;
    // Returns early while the new control has no renderer; the renderer-created handler repeats it
    // later.
    ShowLightsInControl();
}

void COptionsLightingPage::UpdateFromRecord()
{
    for (int i = 0; i < numLights; ++i) {
        const QSignalBlocker quiet(m_enabled[i]);
        m_enabled[i]->setChecked(m_options->GetLightEnabled(i));
        m_colors[i]->SetColor(static_cast<uint32_t>(m_options->GetLightingColor(i)));
    }
    ShowLightsInControl();
}

void COptionsLightingPage::ShowLightsInControl()
{
    // Without a renderer yet, the control asks once it has one.
    if (m_control == nullptr || m_control->GetRenderer() == nullptr)
        return;
    for (int i = 0; i < numLights; ++i) {
        const Point3d direction = m_options->GetLightingDirection(i);
        m_control->SetLightEnabled(i, m_options->GetLightEnabled(i));
        m_control->SetLightColor(i, static_cast<uint32_t>(m_options->GetLightingColor(i)));
        m_control->SetLightDirection(i, static_cast<float>(direction.GetX()), static_cast<float>(direction.GetY()),
                                     static_cast<float>(direction.GetZ()));
    }
}

void COptionsLightingPage::OnLightClicked(int i)
{
    const bool on = m_enabled[i]->isChecked();
    // Before the first show there is no control, yet the option is still stored.
    if (m_control != nullptr)
        m_control->SetLightEnabled(i, on);
    if (on != m_options->GetLightEnabled(i)) {
        m_options->SetLightEnabled(i, on);
        NotifyChanged();
    }
}

void COptionsLightingPage::OnColorClicked(int i)
{
    COLORREF color = m_colors[i]->GetColor();
    if (!ChooseColor(this, color))
        return;
    m_colors[i]->SetColor(color);
    if (m_control != nullptr)
        m_control->SetLightColor(i, color);
    if (color != static_cast<uint32_t>(m_options->GetLightingColor(i))) {
        m_options->SetLightingColor(i, Color(color));
        NotifyChanged();
    }
}

void COptionsLightingPage::OnLightDirectionChanged(int i)
{
    float x = 0, y = 0, z = 0;
    // Only the control's own handler calls this, so m_control is set here.
    m_control->GetLightDirection(i, &x, &y, &z);
    const Point3d direction(x, y, z);
    // A drag that ends at the stored direction marks no change.
    if (direction != m_options->GetLightingDirection(i)) {
        m_options->SetLightingDirection(i, direction);
        NotifyChanged();
    }
}
