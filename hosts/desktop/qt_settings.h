// The desktop's profile store: QSettings' INI files in the user's configuration folder.
#pragma once
#include "platform/host.h"

namespace platform {

class QtProfile : public HostProfile {
public:
    std::optional<int> Read(const std::string& key, const std::string& application, const std::string& section,
                            const std::string& entry) override;
    bool Write(const std::string& key, const std::string& application, const std::string& section,
               const std::string& entry, int value) override;
    std::string File(const std::string& key, const std::string& application) override;
};

} // namespace platform
