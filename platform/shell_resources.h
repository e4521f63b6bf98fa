// Stands in for the shell's resources in the program's .rc file: the menu, the accelerator
// table, the string table and dialog templates, addressed by number. app/ registers them as
// data (RegisterShellResources below, before ProcessShellCommand creates the frame); the
// frame builds its menu bar and keys from them, CDialog its window. Differs from Windows: the
// data is registered at run time instead of compiled into the executable.
#pragma once
#include "platform/cstring.h"
#include "platform/win_types.h"
#include <string>
#include <vector>

namespace platform {

// A menu item; a separator has no text and id 0. A popup has items of its own.
struct MenuItem {
    std::string text;   // "&Print...\tCtrl+P": & marks the mnemonic, a tab the key shown
    UINT id = 0;
    std::vector<MenuItem> items;
    bool IsSeparator() const { return text.empty() && id == 0 && items.empty(); }
    bool IsPopup() const { return !items.empty(); }
};
struct MenuResource {
    std::vector<MenuItem> popups;   // the menu bar, left to right
};
inline MenuItem MenuSeparator() { return MenuItem{}; }

// An accelerator: a virtual key ('A'..'Z', '0'..'9') with modifiers gives a command.
struct Accelerator {
    UINT key = 0;
    bool control = false, shift = false, alt = false;
    UINT id = 0;
};
using AcceleratorTable = std::vector<Accelerator>;

// A dialog template in dialog units (x: a quarter of the font's average character width,
// y: an eighth of its height).
struct DialogControl {
    enum Kind { Static, Icon, PushButton, DefPushButton };
    Kind kind = Static;
    int id = -1;
    std::string text;        // for an icon: the icon's number as text, e.g. "128"
    int x = 0, y = 0, cx = 0, cy = 0;
};
struct DialogTemplate {
    std::string caption;
    int cx = 0, cy = 0;
    std::string fontFace = "MS Sans Serif";
    int fontPoints = 8;
    std::vector<DialogControl> controls;
};

void RegisterMenu(UINT id, MenuResource menu);
void RegisterAccelerators(UINT id, AcceleratorTable table);
void RegisterString(UINT id, std::string text);
void RegisterDialog(UINT id, DialogTemplate dialog);
void ClearShellResources();

const MenuResource* FindMenu(UINT id);
const AcceleratorTable* FindAccelerators(UINT id);
const DialogTemplate* FindDialog(UINT id);
// The string, or empty when it is not registered (LoadString's failure).
std::string LoadShellString(UINT id);

// The menu command that an accelerator table gives a key, or 0.
UINT TranslateAccelerator(const AcceleratorTable& table, UINT key, bool control, bool shift, bool alt);

// String numbers the framework reads.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
constexpr UINT AFX_IDS_UNTITLED = 57347;   // "Untitled" when the program does not register it

// A field of a document template string (string nIDResource), as CDocTemplate::GetDocString
// reads it: fields separated by '\n', in the framework's order.
enum class DocString { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };
std::string DocStringField(const std::string& full, DocString field);

} // namespace platform
