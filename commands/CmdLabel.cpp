/*
 * Parses the label script line into a command and, when run, labels, unlabels or strips
 * annotations on the applicable objects of one class type. Create reads the class name and
 * property, maps the CustomText keyword to the custom-text property, and fixes font, size and
 * colour. Do then walks the tree root's applicable objects of that class. An empty property sends
 * the run to RemoveAnnotations, the property "None" deletes one label per object, and any other
 * property makes a new AnnotationProperty on each Geometric object.
 */
#include "commands/CmdLabel.h"

#include "commands/ScriptWords.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Compared exactly, unlike the CustomText keyword, which goes through ScriptWords::IsKeyword.
const char* const removeLabel = "None";

} // namespace

CmdLabel::CmdLabel() = default;

CmdLabel::CmdLabel(const std::string& property, unsigned classType, const std::string& customText,
                   const std::string& font, long fontSize, const Color& color)
    : m_property(property), m_classType(classType), m_customText(customText), m_font(font),
      m_fontSize(static_cast<int32_t>(fontSize)), m_color(color)
{
}

Command* CmdLabel::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    const std::string className = ScriptWords::NextWord(rest);
    std::string property = ScriptWords::NextWord(rest);
    std::string customText;
    if (ScriptWords::IsKeyword(property, "CustomText")) {
        property = AnnotationProperty::customText;
        customText = ScriptWords::RestOfLine(rest);
    }
    // An unknown class name gives type 0, so no command is made for the line.
    const unsigned classType = Object::FindClassTypeCommon(className);
    if (classType == 0)
        return nullptr;
    // Script labels always get these font, size and colour; only the full constructor takes
    // others.
    return new CmdLabel(property, classType, customText, "Helvetica", 8, Color::Green());
}

Command* CmdLabel::Copy() const
{
    return new CmdLabel(m_property, m_classType, m_customText, m_font, m_fontSize, m_color);
}

void CmdLabel::RemoveAnnotations(ChemDoc& doc) const
{
    OrdCollection annotations;
    doc.GetTreeRoot()->GetApplicableObjects(annotations, Annotation::classType);
    // Identifiers first: an annotation may go with one deleted before it.
    std::vector<uint32_t> oids;
    for (int i = 0; i < annotations.GetSize(); ++i)
        oids.push_back(annotations.GetAt(i)->GetOID());
    for (const uint32_t oid : oids) {
        Object* annotation = Object::GetObject(oid);
        if (annotation == nullptr)
            continue;
        const Object* parent = annotation->GetParent();
        if (parent != nullptr && parent->IsA(m_classType))
            delete annotation;
    }
}

bool CmdLabel::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    if (m_property.empty()) {
        RemoveAnnotations(*doc);
        return true;
    }
    OrdCollection objects;
    if (doc->GetTreeRoot()->GetApplicableObjects(objects, m_classType) == 0)
        return true;
    const bool custom = m_property == AnnotationProperty::customText;
    const int count = objects.GetSize();
    for (int i = 0; i < count; ++i) {
        Object* object = static_cast<Object*>(objects[i]);
        // Removal deletes only the first AnnotationProperty child and then stops, so the loop
        // never reads the child list again after a deletion.
        if (m_property == removeLabel) {
            for (int child = 0; child < object->GetNumChildren(); ++child) {
                Object* label = object->GetChild(child);
                if (label != nullptr && label->IsA(AnnotationProperty::classType)) {
                    delete label;
                    break;
                }
            }
            continue;
        }
        // Only Geometric objects get a new label; other applicable objects of the class are passed
        // over.
        if (!object->IsA(Geometric::classType))
            continue;
        AnnotationProperty* label =
            AnnotationProperty::Create(static_cast<Geometric*>(object), m_property, m_color, custom);
        if (label == nullptr)
            continue;
        label->SetFont(m_font);
        label->SetFontSize(m_fontSize);
        // A property label keeps the text Create read from its object.
        if (custom)
            label->SetLabel(m_customText);
    }
    return true;
}

std::string CmdLabel::GetName() const
{
    return "Label";
}

bool CmdLabel::IsSuitable(const ChemDoc* doc) const
{
    // Suitable once the tree root has any child, even when no object of the class exists; Do then
    // returns true with nothing done.
    return doc != nullptr && doc->GetTreeRoot()->GetNumChildren() > 0;
}
