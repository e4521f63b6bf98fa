// The profile's store on QSettings, in INI format under the user's configuration folder:
// "<key>/<application>.ini".
#include "hosts/desktop/qt_settings.h"
#include <QSettings>
#include <memory>

namespace platform {
namespace {
// Each call makes a new QSettings that the caller owns and drops when done, so nothing stays open
// between calls. The key stands where QSettings takes the organisation and so names the folder.
std::unique_ptr<QSettings> Open(const std::string& key, const std::string& application) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(key),
                                       QString::fromStdString(application));
}

// The slash is QSettings' group separator: section "Game" and entry "Sound" give "Game/Sound", the
// line Sound under [Game].
QString Key(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}
} // namespace

std::optional<int> QtProfile::Read(const std::string& key, const std::string& application, const std::string& section,
                                   const std::string& entry) {
    // False for a missing entry as for text that is no number; a stored 0 still reads as 0.
    bool ok = false;
    const int value = Open(key, application)->value(Key(section, entry)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool QtProfile::Write(const std::string& key, const std::string& application, const std::string& section,
                      const std::string& entry, int value) {
    const std::unique_ptr<QSettings> settings = Open(key, application);
    settings->setValue(Key(section, entry), value);
    // Writes the file now, so that the status below tells of this write.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

std::string QtProfile::File(const std::string& key, const std::string& application) {
    return Open(key, application)->fileName().toStdString();
}

} // namespace platform
