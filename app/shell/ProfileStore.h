#pragma once
// The per-user settings file as the preferences see it: values by section and
// name, so that they can be read and written without Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // The stored whole number; nullopt when absent or not a whole number.
    virtual std::optional<int> ReadInt(const std::string& section, const std::string& name) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& name, int value) = 0;
    // The stored bytes; nullopt when absent.
    virtual std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                           const std::string& name) const = 0;
    virtual void WriteBinary(const std::string& section, const std::string& name,
                             const std::vector<uint8_t>& bytes) = 0;
    // Lists in the "<name> count", "<name> 1" .. form.
    virtual std::vector<std::string> ReadStringList(const std::string& section, const std::string& name) const = 0;
    virtual void WriteStringList(const std::string& section, const std::string& name,
                                 const std::vector<std::string>& list) = 0;
};
