// The profile's key and the calls on it; the host keeps the numbers (HostProfile).
#include "platform/settings.h"
#include "platform/host.h"
#include <memory>

namespace platform {
namespace {
// Keeps the one key pair that every profile call depends on. Until SetProfileKey stores it, reads
// return the caller's default, writes return false and the host is not asked; afterwards each call
// hands the pair to the host's profile.
struct ProfileKey {
    std::string key, application;
};
std::unique_ptr<ProfileKey> g_key;
} // namespace

void SetProfileKey(const std::string& registryKey, const std::string& application) {
    // An empty registryKey drops the pair and so turns the profile off again; an empty application
    // is accepted.
    g_key = registryKey.empty() ? nullptr : std::make_unique<ProfileKey>(ProfileKey{registryKey, application});
}

bool HasProfileKey() { return g_key != nullptr; }

int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) {
    if (!g_key) return nDefault;
    return TheHost().Profile().Read(g_key->key, g_key->application, section, entry).value_or(nDefault);
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) {
    return g_key && TheHost().Profile().Write(g_key->key, g_key->application, section, entry, nValue);
}

std::string ProfileFile() { return g_key ? TheHost().Profile().File(g_key->key, g_key->application) : std::string(); }

} // namespace platform
