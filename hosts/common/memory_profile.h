// The profile kept in memory for the run: for hosts with no settings store of their own (the
// tests' headless host; the browser, for now).
#pragma once
#include "platform/host.h"
#include <map>
#include <tuple>

namespace platform {

class MemoryProfile : public HostProfile {
public:
    std::optional<int> Read(const std::string& key, const std::string& application, const std::string& section,
                            const std::string& entry) override {
        const auto it = m_values.find({key, application, section, entry});
        return it == m_values.end() ? std::nullopt : std::optional<int>(it->second);
    }
    bool Write(const std::string& key, const std::string& application, const std::string& section,
               const std::string& entry, int value) override {
        m_values[{key, application, section, entry}] = value;
        return true;
    }
    std::string File(const std::string& key, const std::string& application) override {
        return "memory:" + key + "/" + application + ".ini";
    }

private:
    std::map<std::tuple<std::string, std::string, std::string, std::string>, int> m_values;
};

} // namespace platform
