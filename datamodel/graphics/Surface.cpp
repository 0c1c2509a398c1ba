/*
 * Gives a surface a white starting colour, transparency and wire-mesh flags exposed as named
 * properties whose names match in any case, and two storage forms. Property calls answer the two
 * surface names first and pass every other name to the base classes. Both storage routines run
 * Monitor's part before the surface's own. SetColor goes through Monitor, then marks the surface
 * custom-coloured and due for recolouring.
 */
#include "datamodel/graphics/Surface.h"

#include "datamodel/graphics/GraphicProperty.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_ABSTRACT_MODEL_CLASS(Surface, Monitor)

namespace {

const char transparentKey[] = "Surface Transparent";
const char wireMeshKey[] = "Surface WireMesh";
const char transparencyName[] = "Transparency";
const char wireMeshName[] = "Display As WireMesh";

} // namespace

Surface::Surface()
{
    // Inside a constructor this call reaches Surface::SetColor, not an override in a derived
    // class, so every new surface starts custom-coloured with recolour raised.
    SetColor(Color::White());
}

Surface::Surface(Object* parent, const OrdCollection& atoms) : Monitor(parent, atoms)
{
    SetColor(Color::White());
}

void Surface::SetColor(const Color& color)
{
    Monitor::SetColor(color);
    SetColorScheme("Custom");
    m_recolor = true;
}

bool Surface::ShouldDeleteMonitor() const
{
    return false;
}

int Surface::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty(transparencyName));
    properties.push_back(GetPropertyAsObjectProperty(wireMeshName));
    return static_cast<int>(properties.size());
}

ObjectProperty Surface::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, transparencyName))
        return GraphicProperty::Boolean(transparencyName, GetPropertyAsString(name));
    if (EqualsNoCase(name, wireMeshName))
        return GraphicProperty::Boolean(wireMeshName, GetPropertyAsString(name));
    return Geometric::GetPropertyAsObjectProperty(name);
}

std::string Surface::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, transparencyName))
        return GraphicProperty::BooleanText(m_transparent);
    if (EqualsNoCase(name, wireMeshName))
        return GraphicProperty::BooleanText(m_wireMesh);
    return Monitor::GetPropertyAsString(name);
}

bool Surface::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, transparencyName)) {
        SetTransparent(EqualsNoCase(value, "true"));
        // Any value is accepted for these two names, so the call reports success even for text
        // such as "yes", which sets the flag false.
        return true;
    }
    if (EqualsNoCase(name, wireMeshName)) {
        SetDisplayAsWireMesh(EqualsNoCase(value, "true"));
        return true;
    }
    return Geometric::SetPropertyFromString(name, value);
}

void Surface::Serialize(CArchive& ar)
{
    Monitor::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the transparency flag follows Monitor's data in this form, as one byte, 0 or 1, and
        // loading reads back exactly that byte.
        ar << static_cast<uint8_t>(m_transparent);
        return;
    }
    uint8_t transparent = 0;
    ar >> transparent;
    // Any non-zero byte loads as true.
    m_transparent = transparent != 0;
}

void Surface::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                     Storage* storage)
{
    if (mode == modeCount) {
        Monitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two for the keys written in the storing branch; this must match its number of
        // WriteProperty calls.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Monitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Storing appends both keys after everything Monitor writes, and each call advances index.
        Storage::WriteProperty(ar, index, transparentKey, Storage::BoolStorage, m_transparent);
        Storage::WriteProperty(ar, index, wireMeshKey, Storage::BoolStorage, m_wireMesh);
    } else if (mode == modeValue && EqualsNoCase(key, transparentKey)) {
        m_transparent = storage->GetNumber<bool>();
    } else if (mode == modeValue && EqualsNoCase(key, wireMeshKey)) {
        m_wireMesh = storage->GetNumber<bool>();
    } else {
        Monitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
