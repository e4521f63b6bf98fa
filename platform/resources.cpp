// Stands in for KERNEL's FindResourceA, LoadResource, LockResource and SizeofResource and MFC's
// AfxGetResourceHandle. Differs: one module (the program), resources named by number only, and
// the integer types (RT_BITMAP...) are matched against the names our resource table uses.
#include "platform/resources.h"
#include "platform/sound.h"

namespace platform {
struct Module {};

namespace {
constexpr Module g_module{};
} // namespace

const ResourceEntry* FindResourceEntry(const char* type, unsigned id) {
    if (id > 0xFFFF) return nullptr;   // resource numbers are 16 bits wide
    return FindResourceIn(ResourceTable(), MAKEINTRESOURCE(id), type);
}

// Declared with the wave player, whose tests name the sounds they heard by number.
int SoundNumberOf(const void* image) {
    if (!image) return -1;
    for (const ResourceEntry& e : ResourceTable())
        if (e.data == image && FindResourceIn({&e, 1}, MAKEINTRESOURCE(e.id), "sound")) return int(e.id);
    return -1;
}

} // namespace platform

HINSTANCE AfxGetResourceHandle() { return &platform::g_module; }

// hModule may be null (the program itself) or AfxGetResourceHandle(); there is no other module.
HRSRC FindResourceA(HINSTANCE, LPCSTR lpName, LPCSTR lpType) {
    return platform::FindResourceIn(platform::ResourceTable(), lpName, lpType);
}

// Resource memory is the executable's own: loading hands back the entry, nothing is copied.
HGLOBAL LoadResource(HINSTANCE, HRSRC hResInfo) { return hResInfo; }

const void* LockResource(HGLOBAL hResData) { return hResData ? hResData->data : nullptr; }

DWORD SizeofResource(HINSTANCE, HRSRC hResInfo) { return hResInfo ? DWORD(hResInfo->size) : 0; }
