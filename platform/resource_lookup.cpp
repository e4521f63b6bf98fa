// The search FindResourceA makes in a resource table, as Windows matches types and numbers:
// integer types stand for the standard type names, names compare without regard to case.
#include "platform/resources.h"

#include <cstdint>
#include <string_view>

namespace platform {
namespace {

// Names of the standard integer resource types, as our table spells them.
constexpr struct {
    uintptr_t number;
    const char* name;
} kIntegerTypes[] = {{1, "CURSOR"}, {2, "BITMAP"},       {3, "ICON"},       {4, "MENU"},
                     {5, "DIALOG"}, {6, "STRING"},       {9, "ACCELERATOR"}, {10, "RCDATA"},
                     {14, "GROUP_ICON"}, {16, "VERSION"}};

const char* TypeName(LPCSTR type) {
    if (!type) return nullptr;
    if (!IS_INTRESOURCE(type)) return type;
    for (const auto& t : kIntegerTypes)
        if (t.number == reinterpret_cast<uintptr_t>(type)) return t.name;
    return nullptr;
}

// ASCII letters only, whatever the C locale is.
bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace

const ResourceEntry* FindResourceIn(std::span<const ResourceEntry> table, LPCSTR lpName, LPCSTR lpType) {
    // Our resources have numbers only; a name given as a string finds nothing.
    const char* type = TypeName(lpType);
    if (!lpName || !IS_INTRESOURCE(lpName) || !type) return nullptr;
    const auto id = unsigned(reinterpret_cast<uintptr_t>(lpName));
    for (const ResourceEntry& e : table)
        if (e.id == id && e.type && SameName(e.type, type)) return &e;
    return nullptr;
}

} // namespace platform
