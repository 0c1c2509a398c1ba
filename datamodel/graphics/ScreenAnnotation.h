#pragma once
// A free text placed at a point and drawn as screen text. Documents of object
// schema 4 or less stored 3-D texts in this class: those keep the old-annotation
// flag and are drawn in 3-D, also after a copy.

#include "datamodel/graphics/Annotation.h"

#include <string>

namespace Orlun_MolecularDataModel {

class ScreenAnnotation : public Annotation {
    DECLARE_MODEL_CLASS(ScreenAnnotation)

public:
    ScreenAnnotation() = default;
    explicit ScreenAnnotation(Object* parent);

    // The Annotation part, then the flag as a byte, which archives of object
    // schema 4 or less do not hold: their texts are old ones.
    void Serialize(CArchive& ar) override;
    // Key "ScreenAnnotation Old Annotation" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // One text at the own position, whatever the parent's visibility.
    void NormalDisplay(DisplayList3D& list) override;

    bool GetIsOldAnnotation() const { return m_isOldAnnotation; }

    // Always a new annotation under parent, in the parent's colour with
    // Helvetica 8; null for a null parent.
    static ScreenAnnotation* Create(Object* parent, const std::string& text, const Point3d& position);

protected:
    // Keeps the flag: an undo checkpoint or a paste must not turn an old 3-D
    // text into screen text at its model coordinates.
    ScreenAnnotation(const ScreenAnnotation& other) = default;

private:
    bool m_isOldAnnotation = false;
};

} // namespace Orlun_MolecularDataModel
