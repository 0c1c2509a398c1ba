#pragma once
// A label that shows one named property of its parent, read again each time
// it is drawn; it can follow the parent's position or stay where it was put.

#include "core/UniqueString.h"
#include "datamodel/graphics/Annotation.h"

#include <string>

namespace Orlun_MolecularDataModel {

class AnnotationProperty : public Annotation {
    DECLARE_MODEL_CLASS(AnnotationProperty)

public:
    // The property name of a label whose text the user typed: drawing keeps it.
    static const char customText[];

    AnnotationProperty() = default;
    explicit AnnotationProperty(Object* parent);

    // The Annotation part, then the property name and the update flag as a byte.
    void Serialize(CArchive& ar) override;
    // Keys "AnnotationProperty Property" (text) and "Update Position" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // "Movable" ("True" when the position does not follow the parent); other
    // names go to Annotation.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // Refreshes the position (when it follows the parent) and the label, then
    // draws as an Annotation.
    void NormalDisplay(DisplayList3D& list) override;

    virtual void SetUpdatePosition(bool update) { m_updatePosition = update; }
    virtual bool GetUpdatePosition() const { return m_updatePosition; }
    const std::string& GetPropertyName() const { return m_propertyName.String(); }

    static AnnotationProperty* Create(Geometric* target, const std::string& name, bool force);
    static AnnotationProperty* Create(Geometric* target, const std::string& name, Color color, bool force);
    // The target itself when it is an AnnotationProperty, else its first
    // property-annotation child, else (when the value is not empty or force is
    // set) a new one under target. An empty value without force deletes the one
    // found and gives null. The label is the value at once (not for "Custom
    // Text"), so that what reads labels without drawing sees it.
    static AnnotationProperty* Create(Geometric* target, const std::string& name, Color color, Point3d position,
                                      bool force);

protected:
    AnnotationProperty(const AnnotationProperty& other) = default;

private:
    // Sets the label from the parent's property unless it shows custom text;
    // listeners are not told.
    void RefreshLabel(const Object& parent);

    // Interned: a label on every atom shows the same property name.
    UniqueString m_propertyName = UniqueString("");
    bool m_updatePosition = true;
};

} // namespace Orlun_MolecularDataModel
