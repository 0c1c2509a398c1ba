#pragma once
// Attaches, replaces or removes property labels on the applicable objects of
// one class. The property name says what a label shows; "Custom Text" shows
// the command's own text, "None" removes each object's property label, and an
// empty name removes every applicable annotation whose parent is of the class.

#include "core/Color.h"
#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

class CmdLabel : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;

    CmdLabel();
    CmdLabel(const std::string& property, unsigned classType, const std::string& customText, const std::string& font,
             long fontSize, const Color& color);

    // The "label" script line: a class's common name and a property name; for
    // "CustomText" the rest of the line, after its blanks, is the text. Null
    // when no class has that name.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // True also when nothing applies.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // The tree root has a child.
    bool IsSuitable(const ChemDoc* doc) const override;

    const std::string& GetProperty() const { return m_property; }
    unsigned GetClassType() const { return m_classType; }
    const std::string& GetCustomText() const { return m_customText; }

private:
    // Deletes the applicable annotations whose parent is of the class.
    void RemoveAnnotations(ChemDoc& doc) const;

    std::string m_property;
    unsigned m_classType = 0;
    std::string m_customText;
    std::string m_font = "Helvetica";
    int32_t m_fontSize = 8;
    Color m_color = Color::Green();
};
