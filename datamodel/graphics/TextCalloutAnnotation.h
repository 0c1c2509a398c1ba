#pragma once
// A text box tied to an object of the 3-D model and drawn with a leader to
// it. The callout does not own its target: it watches the target's
// destruction and goes with it.

#include "datamodel/graphics/TextBoxAnnotation.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Event;
class Geometric;

class TextCalloutAnnotation : public TextBoxAnnotation {
    // ShallowCopy gives null within a tree copy whose subtree does not hold
    // the target: a copy never points outside what was copied.
    DECLARE_MODEL_CLASS(TextCalloutAnnotation)

public:
    TextCalloutAnnotation();
    // No target.
    explicit TextCalloutAnnotation(Object* parent);
    // Withdraws its own registration on the target, no other.
    ~TextCalloutAnnotation() override;
    TextCalloutAnnotation& operator=(const TextCalloutAnnotation&) = delete;

    // Key "Target Object" (object reference). A loaded target that is no
    // Geometric, or the callout itself, is dropped; one outside the callout's
    // tree fails the read.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    std::string GetCommonName() const override;
    // The target becomes its copy, on which the copy registers.
    void DeepenShallowCopy() override;
    // Drawn only while the target is active, visible, styled and a Geometric.
    void NormalDisplay(DisplayList3D& list) override;

    Object* GetTarget() const;

    // A TextCalloutAnnotation target is updated itself; else a new one is made
    // under target. The callout then points at calloutTarget, withdrawing its
    // registration on a former one. Null for a null target.
    static TextCalloutAnnotation* Create(Object* target, const std::string& text, const Point2d& position, Color color,
                                         float width, bool outlined, Color fillColor, bool filled,
                                         TextPrimitive::FontFamily family, int fontSize, float boxWidth,
                                         Geometric* calloutTarget);

protected:
    // Shares the target until DeepenShallowCopy, unregistered.
    TextCalloutAnnotation(const TextCalloutAnnotation& other) = default;

    // Sets the target without registering; anything but another Geometric is none.
    void SetTarget(Object* target);
    static void AddTargetDeletedEvent(TextCalloutAnnotation* callout, Geometric* target);
    static void RemoveTargetDeletedEvent(TextCalloutAnnotation* callout, Geometric* target);
    // The target's destruction: the callout forgets it and deletes itself.
    static void TargetDeleted(Event& event);
    // After loading: registers on the target.
    void PostProcess(bool storing);

private:
    Geometric* m_target = nullptr;
};

} // namespace Orlun_MolecularDataModel
