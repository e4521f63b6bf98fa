// Stands in for Active Accessibility (WM_GETOBJECT, IAccessible, NotifyWinEvent) and the
// notifications a screen reader speaks: a window describes its parts (role, name, value,
// place) and which one the keyboard is on; the platform asks it again whenever the window's
// picture reaches the screen and hands what changed to the host, with the words a screen reader
// should say of the change. Differs from Windows: the description is a flat list of parts
// taken whole, not a tree of objects queried one call at a time, and what is said is decided
// here, once, for every host (the host's own screen reader only speaks it).
#pragma once
#include "platform/win_types.h"
#include <string>
#include <vector>

class CWnd;

namespace platform {

enum class AccessibleRole {
    Text,       // a label or a number shown on the board
    Button,     // a control a press acts on
    Card,       // a card of the row (a list item)
    Status,     // the state of the game in a sentence
    Picture,    // a picture with a meaning (the wheel, a card face)
};

struct AccessiblePart {
    std::string id;     // stable while the part is shown: "countdown", "card-12", "box-3"
    AccessibleRole role = AccessibleRole::Text;
    std::string name;   // what it is: "Count Down"; may be empty for a line of text
    std::string value;  // what it shows: "400"
    RECT rect{};        // client pixels
    bool live = false;  // a change of its value is said when it happens
    bool pressable = false;   // a press (the keyboard's Enter) acts on it
};

struct AccessibleDescription {
    std::string name;                   // the window's: the game's name
    std::vector<AccessiblePart> parts;  // in reading order
    std::string focus;                  // id of the part under the keyboard cursor; empty: none
    bool showFocus = false;             // a key has been used: the cursor is drawn
    bool operator==(const AccessibleDescription&) const;
};
bool operator==(const AccessiblePart&, const AccessiblePart&);

// The host's side: where the description goes (the desktop's accessibility bus, the page's
// elements). Update is called on the thread the game runs on, whenever the description
// changed, with the words to say for the change (possibly none).
class HostAccessibility {
public:
    virtual ~HostAccessibility() = default;
    // False spares the platform describing the window at every present: nothing listens.
    virtual bool Wanted() const { return true; }
    virtual void Update(CWnd* window, const AccessibleDescription& description, const std::vector<std::string>& said) = 0;
};

// The words to say for a change from `before` to `after`: each live part whose value changed
// or which appeared, in reading order, as "name: value" (the value alone when the part has no
// name, nothing when its value is empty).
std::vector<std::string> WordsForChange(const AccessibleDescription& before, const AccessibleDescription& after);

// A window whose description the host is given (a view, when it is made); forgotten when it is
// destroyed.
void DescribeWindow(CWnd* window);
void ForgetAccessibility(const CWnd* window);
// Asks every described window for its description again and hands each change to the host,
// with the words for it and those announced since (on every present, after every handler).
void RefreshAccessibility();
// Words for the screen reader to say at the next refresh, whatever else changed (the answer to
// a key that asks for a value, say).
void Announce(const CWnd* window, const std::string& words);
// The text shown on the window's picture within a client rectangle (what a reader of the
// screen finds there), runs top to bottom and left to right, joined by a space; empty when the
// window has no picture.
std::string TextShownIn(const CWnd* window, const RECT& rect);
// The last description handed to the host (the tests read it; hosts whose readers ask between
// updates keep their own copy).
const AccessibleDescription* LastDescription(const CWnd* window);

} // namespace platform
