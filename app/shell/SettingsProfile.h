/*
 * Implements the ProfileStore reads and writes of integers, byte blocks and string lists, each
 * addressed by section and name, on a QSettings object owned by the caller, which must outlive
 * this profile.
 */
#pragma once
// The profile kept in a QSettings file.

#include "app/shell/ProfileStore.h"

class QSettings;

class SettingsProfile : public ProfileStore {
public:
    explicit SettingsProfile(QSettings& settings) : m_settings(settings) {}

    std::optional<int> ReadInt(const std::string& section, const std::string& name) const override;
    void WriteInt(const std::string& section, const std::string& name, int value) override;
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section, const std::string& name) const override;
    void WriteBinary(const std::string& section, const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::vector<std::string> ReadStringList(const std::string& section, const std::string& name) const override;
    void WriteStringList(const std::string& section, const std::string& name,
                         const std::vector<std::string>& list) override;

private:
    // A reference, not a copy: every read and write goes straight to the caller's QSettings.
    QSettings& m_settings;
};
