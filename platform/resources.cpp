// Stands in for KERNEL's FindResourceA, LoadResource, LockResource and SizeofResource and MFC's
// AfxGetResourceHandle. Differs: one module (the program), resources named by number only, and
// the integer types (RT_BITMAP...) are matched against the names our resource table uses.
#include "platform/resources.h"
#include "platform/sound.h"

#include <cstdint>
#include <string_view>

namespace platform {
struct Module {};

namespace {

constexpr Module g_module{};

// Names of the standard integer resource types, as our table spells them.
constexpr struct {
    uintptr_t number;
    const char* name;
} kIntegerTypes[] = {{1, "CURSOR"}, {2, "BITMAP"},      {3, "ICON"},       {4, "MENU"},
                     {5, "DIALOG"}, {6, "STRING"},      {9, "ACCELERATOR"}, {10, "RCDATA"},
                     {14, "GROUP_ICON"}, {16, "VERSION"}};

const char* TypeName(LPCSTR type) {
    if (!type) return nullptr;
    if (!IS_INTRESOURCE(type)) return type;
    for (const auto& t : kIntegerTypes)
        if (t.number == reinterpret_cast<uintptr_t>(type)) return t.name;
    return nullptr;
}

// Windows compares type and resource names without regard to case (ASCII letters).
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

const ResourceEntry* FindIn(std::span<const ResourceEntry> table, const char* typeName, unsigned id) {
    if (!typeName) return nullptr;
    for (const ResourceEntry& e : table)
        if (e.id == id && e.type && SameName(e.type, typeName)) return &e;
    return nullptr;
}

} // namespace

const ResourceEntry* FindResourceIn(std::span<const ResourceEntry> table, LPCSTR lpName, LPCSTR lpType) {
    // Our resources have numbers only; a name given as a string finds nothing.
    if (!lpName || !IS_INTRESOURCE(lpName)) return nullptr;
    return FindIn(table, TypeName(lpType), unsigned(reinterpret_cast<uintptr_t>(lpName)));
}

const ResourceEntry* FindResourceEntry(const char* type, unsigned id) {
    return FindIn(ResourceTable(), TypeName(type), id);
}

// Declared with the wave player, whose tests name the sounds they heard by number.
int SoundNumberOf(const void* image) {
    if (!image) return -1;
    for (const ResourceEntry& e : ResourceTable())
        if (e.data == image && e.type && SameName(e.type, "sound")) return int(e.id);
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
