// The shell's resources by number; see shell_resources.h.
#include "platform/shell_resources.h"
#include <map>

namespace platform {
namespace {
// Keeps the registered resources in maps by number, inside one static object made at first use.
// Registering a number again replaces its entry, and the Find calls return pointers into the maps,
// not copies.
struct Tables {
    std::map<UINT, MenuResource> menus;
    std::map<UINT, AcceleratorTable> accelerators;
    std::map<UINT, std::string> strings;
    std::map<UINT, DialogTemplate> dialogs;
};
Tables& TheTables() {
    static Tables tables;
    return tables;
}
// Searches with find, not operator[], so a miss gives null and adds no empty entry.
template <class Map> const typename Map::mapped_type* Find(const Map& map, UINT id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}
} // namespace

void RegisterMenu(UINT id, MenuResource menu) { TheTables().menus[id] = std::move(menu); }
void RegisterAccelerators(UINT id, AcceleratorTable table) { TheTables().accelerators[id] = std::move(table); }
void RegisterString(UINT id, std::string text) { TheTables().strings[id] = std::move(text); }
void RegisterDialog(UINT id, DialogTemplate dialog) { TheTables().dialogs[id] = std::move(dialog); }
// Destroys the entries: pointers obtained from the Find calls dangle afterwards.
void ClearShellResources() { TheTables() = Tables{}; }

const MenuResource* FindMenu(UINT id) { return Find(TheTables().menus, id); }
const AcceleratorTable* FindAccelerators(UINT id) { return Find(TheTables().accelerators, id); }
const DialogTemplate* FindDialog(UINT id) { return Find(TheTables().dialogs, id); }

std::string LoadShellString(UINT id) {
    const std::string* s = Find(TheTables().strings, id);
    // A registered text wins even when it is empty.
    if (s) return *s;
    return id == AFX_IDS_UNTITLED ? "Untitled" : "";
}

UINT TranslateAccelerator(const AcceleratorTable& table, UINT key, bool control, bool shift, bool alt) {
    for (const Accelerator& a : table) {
        // Modifiers must match exactly, so Ctrl+Shift+S does not trigger a Ctrl+S entry; among
        // duplicates the first wins.
        if (a.key == key && a.control == control && a.shift == shift && a.alt == alt) return a.id;
    }
    return 0;
}

std::string DocStringField(const std::string& full, DocString field) {
    size_t start = 0;
    // Each pass skips one field: for "A\nB\nC" and DocName (1), start becomes 2, end is 3 and the
    // result is "B".
    for (int i = 0; i < int(field); ++i) {
        start = full.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const size_t end = full.find('\n', start);
    return full.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace platform
