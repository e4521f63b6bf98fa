// The profile on QSettings; see settings.h.
#include "platform/settings.h"
#include <QSettings>
#include <memory>

namespace platform {
namespace {
// Open passes these to QSettings as the organisation and application names, which decide where the
// INI file lies.
struct ProfileKey {
    std::string key, application;
};
// Null means no profile: reads then return the caller's default and writes return false.
std::unique_ptr<ProfileKey> g_key;

// Every call gets its own QSettings, so a changed profile key takes effect at the next read or
// write.
std::unique_ptr<QSettings> Open() {
    if (!g_key) return nullptr;
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QString::fromStdString(g_key->key), QString::fromStdString(g_key->application));
}

// QSettings treats the part before the slash as a group, so section "A" and entry "B" become B
// under [A].
QString Key(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}
} // namespace

// An empty registry key turns the profile off again.
void SetProfileKey(const std::string& registryKey, const std::string& application) {
    g_key = registryKey.empty() ? nullptr : std::make_unique<ProfileKey>(ProfileKey{registryKey, application});
}

bool HasProfileKey() { return g_key != nullptr; }

int GetProfileInt(const std::string& section, const std::string& entry, int nDefault) {
    const std::unique_ptr<QSettings> settings = Open();
    if (!settings) return nDefault;
    bool ok = false;
    const int value = settings->value(Key(section, entry)).toInt(&ok);
    // A missing entry and one that is not a number both fail the conversion and give the default.
    return ok ? value : nDefault;
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue) {
    const std::unique_ptr<QSettings> settings = Open();
    if (!settings) return false;
    settings->setValue(Key(section, entry), nValue);
    // Writes the file now, so that the status below can tell of a failed write.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

std::string ProfileFile() {
    const std::unique_ptr<QSettings> settings = Open();
    return settings ? settings->fileName().toStdString() : std::string();
}

} // namespace platform
