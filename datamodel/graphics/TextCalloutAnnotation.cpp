/*
 * A text box that points at a Geometric object of the model and draws a callout primitive joining
 * the box to that object's 3-D position. The callout registers a destroyed-event handler on its
 * target, and TargetDeleted clears the pointer and deletes the callout. Registration is made in
 * Create, in PostProcess after loading and in DeepenShallowCopy. It is withdrawn in the
 * destructor, in modeDropLinks and in Create when the target changes. Loading sets the pointer
 * through SetTarget, checks at modeReadComplete that the target shares the callout's root, and
 * registers at modeAfter.
 */
#include "datamodel/graphics/TextCalloutAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/TextCalloutPrimitive.h"
#include "datamodel/graphics/AnnotationSupport.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(TextCalloutAnnotation, TextBoxAnnotation)

namespace {

// Written as the target's property key and matched case-insensitively on read.
const char targetKey[] = "Target Object";

} // namespace

TextCalloutAnnotation::TextCalloutAnnotation()
{
    // The static local is initialised once, so the common name is set only on the first default
    // construction.
    static const bool registered = [this] {
        SetCommonName("Text Callout");
        return true;
    }();
    (void)registered;
}

TextCalloutAnnotation::TextCalloutAnnotation(Object* parent) : TextBoxAnnotation(parent) {}

TextCalloutAnnotation::~TextCalloutAnnotation()
{
    // Passes the same callout and target as the registration did, so only this callout's handler
    // is withdrawn.
    if (m_target != nullptr)
        RemoveTargetDeletedEvent(this, m_target);
}

Base* TextCalloutAnnotation::ShallowCopy() const
{
    const TreeNode* root = GetCopyRoot();
    // A null root means no tree copy is under way, and then the callout is always copied. A
    // callout without a target is always copied too.
    if (root != nullptr && m_target != nullptr && m_target != root && !m_target->HasAncestor(root))
        return nullptr;
    return new TextCalloutAnnotation(*this);
}

void TextCalloutAnnotation::DeepenShallowCopy()
{
    TextBoxAnnotation::DeepenShallowCopy();
    if (m_target == nullptr)
        return;
    // If Copy yields null, the copy is left without a target and with no registration.
    m_target = static_cast<Geometric*>(m_target->Copy());
    if (m_target != nullptr)
        AddTargetDeletedEvent(this, m_target);
}

void TextCalloutAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                   Storage* storage)
{
    // When storing, the key is not consulted: the base's properties and then the target are
    // written in this one pass.
    if (mode == modeValue && ar.IsStoring()) {
        TextBoxAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // Writing the target in place makes its class current.
        SetCurrentClassHierarchy();
        PropertyStorageObject target(m_target);
        Storage::WriteProperty(ar, index, targetKey, target);
        SetCurrentClassHierarchy();
        return;
    }
    // The pointer is cleared first, so a stored object that is no Object leaves the callout
    // without a target. The event is not registered here; that waits for modeAfter.
    if (mode == modeValue && EqualsNoCase(key, targetKey)) {
        m_target = nullptr;
        if (Base* target = storage->GetObject(); target != nullptr && target->IsA(Object::classType))
            SetTarget(static_cast<Object*>(target));
        return;
    }
    TextBoxAnnotation::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    // One extra property, the target, is counted on top of the base's count.
    case modeCount:
        ++index;
        break;
    case modeAfter:
        // On store PostProcess does nothing; on load it registers on the target that was just
        // read.
        PostProcess(ar.IsStoring());
        break;
    case modeReadComplete:
        // A target outside the callout's tree would belong to no one read.
        if (m_target != nullptr && m_target->TreeNode::GetRoot() != TreeNode::GetRoot())
            ar.ThrowArchiveException(CArchiveException::badIndex);
        break;
    case modeDropLinks:
        // The registration is withdrawn before the pointer is dropped, or the handler would stay
        // on the target.
        if (m_target != nullptr)
            RemoveTargetDeletedEvent(this, m_target);
        m_target = nullptr;
        break;
    default:
        break;
    }
}

std::string TextCalloutAnnotation::GetCommonName() const
{
    return "Text Callout";
}

void TextCalloutAnnotation::NormalDisplay(DisplayList3D& list)
{
    // A callout with no target draws nothing at all, not even its box.
    if (m_target == nullptr || !IsParentShown())
        return;
    if (!m_target->IsActive() || !m_target->IsVisible() || m_target->GetDisplayStyle() == 0)
        return;
    // The target's 3-D position and the box's 2-D position go together into one primitive. The
    // line width passes through PixelWidth first.
    list.Add(TextCalloutPrimitive(m_target->GetXYZ(), GetBoxWidth(), IsSelected(), GetLabel(), GetFontFamily(),
                                  GetFontSize(), GetXY(), DrawOutlined(), DrawingColor(),
                                  AnnotationSupport::PixelWidth(GetLineWidth()), GetIsFilled(), GetFillColor(),
                                  GetOID()));
}

Object* TextCalloutAnnotation::GetTarget() const
{
    return m_target;
}

void TextCalloutAnnotation::SetTarget(Object* target)
{
    // Registrations are left untouched, so callers must withdraw or add the event themselves.
    const bool usable = target != nullptr && target != this && target->IsA(Geometric::classType);
    m_target = usable ? static_cast<Geometric*>(target) : nullptr;
}

void TextCalloutAnnotation::AddTargetDeletedEvent(TextCalloutAnnotation* callout, Geometric* target)
{
    // The callout travels as the event's data, which TargetDeleted reads back; removal must pass
    // the same arguments to match.
    target->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &TargetDeleted, false, callout);
}

void TextCalloutAnnotation::RemoveTargetDeletedEvent(TextCalloutAnnotation* callout, Geometric* target)
{
    target->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &TargetDeleted, false, callout);
}

void TextCalloutAnnotation::TargetDeleted(Event& event)
{
    // Any other class or event type reaching this handler is ignored.
    if (event.GetClassType() != TreeNode::classType || event.GetEventType() != TreeNode::eventDestroyed)
        return;
    auto* callout = static_cast<TextCalloutAnnotation*>(event.GetData());
    // The pointer is cleared before the delete, so the destructor does not unregister from a
    // target that is being destroyed.
    callout->m_target = nullptr;
    delete callout;
}

void TextCalloutAnnotation::PostProcess(bool storing)
{
    if (!storing && m_target != nullptr)
        AddTargetDeletedEvent(this, m_target);
}

TextCalloutAnnotation* TextCalloutAnnotation::Create(Object* target, const std::string& text, const Point2d& position,
                                                     Color color, float width, bool outlined, Color fillColor,
                                                     bool filled, TextPrimitive::FontFamily family, int fontSize,
                                                     float boxWidth, Geometric* calloutTarget)
{
    if (target == nullptr)
        return nullptr;
    // This is an exact class comparison, so a target of a subclass gets a new callout made under
    // it.
    auto* callout = target->GetClassType() == TextCalloutAnnotation::classType
                        ? static_cast<TextCalloutAnnotation*>(target)
                        : new TextCalloutAnnotation(target);
    callout->SetText(text, position, color, width, outlined, fillColor, filled, family, fontSize);
    callout->SetBoxWidth(boxWidth);
    callout->SetDisplayStyle(1);
    // A former target that differs from calloutTarget loses this callout's registration before
    // SetTarget replaces it.
    if (callout->m_target != nullptr && callout->m_target != calloutTarget)
        RemoveTargetDeletedEvent(callout, callout->m_target);
    callout->SetTarget(calloutTarget);
    // SetTarget leaves no target for a null calloutTarget or one that is the callout itself, and
    // then nothing is registered.
    if (callout->m_target != nullptr)
        AddTargetDeletedEvent(callout, callout->m_target);
    return callout;
}

} // namespace Orlun_MolecularDataModel
