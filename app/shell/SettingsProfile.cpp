/*
 * Reads and writes typed values in a QSettings store under keys of the form "section/name".
 * Integers and byte blobs go through QSettings directly, and string lists go through
 * LoadProfileStringList and SaveProfileStringList. Reads give nullopt when the key is absent, and
 * integer reads also give nullopt when the stored text is not a whole number in int range.
 */
#include "app/shell/SettingsProfile.h"

#include "app/shell/ApplicationServices.h"
#include "commands/ScriptWords.h"

#include <QByteArray>
#include <QSettings>

#include <climits>
#include <cmath>

namespace {

QString Key(const std::string& section, const std::string& name)
{
    // Section "View" with name "Width" gives the key "View/Width", the group/key form that
    // QSettings uses.
    return QString::fromStdString(section + "/" + name);
}

} // namespace

std::optional<int> SettingsProfile::ReadInt(const std::string& section, const std::string& name) const
{
    const QString key = Key(section, name);
    if (!m_settings.contains(key))
        return std::nullopt;
    // Trimmed so that blanks around a hand-edited value do not make it fail to parse.
    std::string text = m_settings.value(key).toString().trimmed().toStdString();
    double value = 0;
    // The text is parsed as a double and then checked, so a value such as 12.5, or one outside the
    // range of int, gives nullopt rather than a truncated number.
    if (!ScriptWords::ToNumber(text, value) || value != std::floor(value) || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

void SettingsProfile::WriteInt(const std::string& section, const std::string& name, int value)
{
    m_settings.setValue(Key(section, name), value);
}

std::optional<std::vector<uint8_t>> SettingsProfile::ReadBinary(const std::string& section,
                                                                 const std::string& name) const
{
    const QString key = Key(section, name);
    if (!m_settings.contains(key))
        return std::nullopt;
    // A key that is present but holds an empty value gives an empty vector, not nullopt.
    const QByteArray bytes = m_settings.value(key).toByteArray();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void SettingsProfile::WriteBinary(const std::string& section, const std::string& name,
                                  const std::vector<uint8_t>& bytes)
{
    m_settings.setValue(Key(section, name),
                        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

std::vector<std::string> SettingsProfile::ReadStringList(const std::string& section, const std::string& name) const
{
    std::vector<std::string> list;
    LoadProfileStringList(m_settings, section, name, list);
    return list;
}

void SettingsProfile::WriteStringList(const std::string& section, const std::string& name,
                                      const std::vector<std::string>& list)
{
    SaveProfileStringList(m_settings, section, name, list);
}
