/*
 * Places a text label at a 3-D point and adds it to the display list as a text primitive. It
 * carries one flag that tells old 3-D texts from screen annotations. The flag is kept in both the
 * binary archive and the keyed property form; binary archives of object schema 4 or less have no
 * flag byte and always load as old. Drawing marks the text as an annotation only when the flag is
 * clear.
 */
#include "datamodel/graphics/ScreenAnnotation.h"

#include "core/DisplayList3D.h"
#include "core/Text3DPrimitive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(ScreenAnnotation, Annotation)

namespace {

const char oldAnnotationKey[] = "ScreenAnnotation Old Annotation";
// The last object schema whose screen annotations were 3-D texts.
constexpr uint32_t lastOldSchema = 4;

} // namespace

ScreenAnnotation::ScreenAnnotation(Object* parent) : Annotation(parent) {}

void ScreenAnnotation::Serialize(CArchive& ar)
{
    // The base part comes first and the flag byte after it, in both directions.
    Annotation::Serialize(ar);
    if (ar.IsStoring()) {
        // Stored as a single byte, 0 or 1.
        ar << static_cast<uint8_t>(m_isOldAnnotation ? 1 : 0);
        return;
    }
    // No flag byte exists in these archives, so nothing is read and the text is marked old.
    if (ar.GetObjectSchema() <= lastOldSchema) {
        m_isOldAnnotation = true;
        return;
    }
    uint8_t old = 0;
    ar >> old;
    // Any nonzero byte counts as set.
    m_isOldAnnotation = old != 0;
}

void ScreenAnnotation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                              Storage* storage)
{
    if (mode == modeCount) {
        Annotation::GetSetObjectProperties(ar, mode, index, key, storage);
        // One key for the flag is added to the base's count.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Annotation::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, oldAnnotationKey, Storage::BoolStorage, m_isOldAnnotation);
    } else if (mode == modeValue && EqualsNoCase(key, oldAnnotationKey)) {
        m_isOldAnnotation = storage->GetNumber<bool>();
    } else {
        Annotation::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

void ScreenAnnotation::NormalDisplay(DisplayList3D& list)
{
    const std::string label = GetLabel();
    // Nothing is drawn for an empty label, a missing parent or display style 0.
    if (label.empty() || GetParent() == nullptr || GetDisplayStyle() == 0)
        return;
    // Drawn at the own 3-D position, in DrawingColor, with the own font and size.
    Text3DPrimitive text(label.c_str(), GetXYZ(), 0.0, DrawingColor(), GetFont(), GetFontSize(), GetOID());
    // Old texts stay plain 3-D text; only new ones are marked as annotations.
    text.SetIsAnnotation(!m_isOldAnnotation);
    list.Add(text);
}

ScreenAnnotation* ScreenAnnotation::Create(Object* parent, const std::string& text, const Point3d& position)
{
    if (parent == nullptr)
        return nullptr;
    // Always new: a parent that is itself a ScreenAnnotation is not reused.
    auto* annotation = new ScreenAnnotation(parent);
    annotation->SetDefaultColor();
    annotation->SetDisplayStyle(1);
    annotation->SetFont(TextPrimitive::Helvetica);
    annotation->SetFontSize(8);
    annotation->SetLabel(text);
    annotation->SetXYZ(position);
    return annotation;
}

} // namespace Orlun_MolecularDataModel
