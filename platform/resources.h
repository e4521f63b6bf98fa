// Stands in for KERNEL's FindResource/LoadResource/LockResource over the resources embedded
// in the executable at build time (pictures under RT_BITMAP, sounds under the type "sound").
#pragma once
#include "platform/win_types.h"
#include <cstddef>
#include <span>

namespace platform {
struct ResourceEntry {
    const char* type;            // "BITMAP", "sound", "ICON", ...
    unsigned id;
    const unsigned char* data;
    size_t size;
};
// The table the resource compiler generated; defined in the generated sources.
std::span<const ResourceEntry> ResourceTable();
// The entry of a type and number, or null. The type is a name ("sound", "BITMAP") or an
// integer type such as RT_BITMAP.
const ResourceEntry* FindResourceEntry(const char* type, unsigned id);
// The lookup FindResourceA makes, over any table; null when nothing matches.
const ResourceEntry* FindResourceIn(std::span<const ResourceEntry> table, LPCSTR lpName, LPCSTR lpType);
} // namespace platform

HINSTANCE AfxGetResourceHandle();
// lpName and lpType are integer identifiers (MAKEINTRESOURCE) or type names such as "sound".
HRSRC FindResourceA(HINSTANCE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HINSTANCE hModule, HRSRC hResInfo);
const void* LockResource(HGLOBAL hResData);
DWORD SizeofResource(HINSTANCE hModule, HRSRC hResInfo);
