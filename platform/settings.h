// Stands in for CWinApp's profile (SetRegistryKey, GetProfileInt, WriteProfileInt): values by
// section and entry under HKEY_CURRENT_USER\Software\<key>\<application>. Differs from Windows:
// the store is an INI file in the user's configuration folder,
// "<key>/<application>.ini" (QSettings in INI format); before a key is set nothing is stored.
#pragma once
#include <string>

namespace platform {

// SetRegistryKey: where the profile lives from now on.
void SetProfileKey(const std::string& registryKey, const std::string& application);
bool HasProfileKey();
// The stored number, or nDefault when there is none (or it is not a number).
int GetProfileInt(const std::string& section, const std::string& entry, int nDefault);
// False when nothing could be stored.
bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue);
// The file the profile is kept in, empty before a key is set (for tests and messages).
std::string ProfileFile();

} // namespace platform
