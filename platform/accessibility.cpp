// Stands in for Active Accessibility; see accessibility.h.
#include "platform/accessibility.h"
#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/window.h"
#include <algorithm>

namespace platform {

// Compares every field, the rectangle side by side. A part that merely moves by a pixel therefore
// makes the description differ and reach the host, though WordsForChange finds nothing to say
// about it.
bool operator==(const AccessiblePart& a, const AccessiblePart& b) {
    return a.id == b.id && a.role == b.role && a.name == b.name && a.value == b.value && a.rect.left == b.rect.left &&
           a.rect.top == b.rect.top && a.rect.right == b.rect.right && a.rect.bottom == b.rect.bottom &&
           a.live == b.live && a.pressable == b.pressable;
}

bool AccessibleDescription::operator==(const AccessibleDescription& o) const {
    return name == o.name && parts == o.parts && focus == o.focus && showFocus == o.showFocus;
}

// Parts are matched by id, so a new order alone says nothing. A live part named "Count Down" going
// from "400" to "390" gives "Count Down: 390". Only the parts of after are walked, so one that
// disappears is passed over in silence.
std::vector<std::string> WordsForChange(const AccessibleDescription& before, const AccessibleDescription& after) {
    std::vector<std::string> words;
    for (const AccessiblePart& part : after.parts) {
        if (!part.live || part.value.empty()) continue;
        const auto was = std::find_if(before.parts.begin(), before.parts.end(),
                                      [&](const AccessiblePart& p) { return p.id == part.id; });
        if (was != before.parts.end() && was->value == part.value) continue;
        words.push_back(part.name.empty() ? part.value : part.name + ": " + part.value);
    }
    return words;
}

namespace {

struct Described {
    CWnd* window;
    AccessibleDescription last;
    bool handedOver = false;
    std::vector<std::string> announced;
};

std::vector<Described>& Windows() {
    static std::vector<Described> windows;
    return windows;
}

// The pointer leads into the vector, so it holds only until DescribeWindow or ForgetAccessibility
// next changes the list.
Described* Find(const CWnd* window) {
    auto& all = Windows();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Described& d) { return d.window == window; });
    return it == all.end() ? nullptr : &*it;
}

} // namespace

void DescribeWindow(CWnd* window) {
    // Describing a window twice keeps the first entry, with its last description and waiting
    // words.
    if (!Find(window)) Windows().push_back(Described{window, {}, false, {}});
}

void ForgetAccessibility(const CWnd* window) {
    auto& all = Windows();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Described& d) { return d.window == window; }),
              all.end());
}

void RefreshAccessibility() {
    if (!HasHost() || !TheHost().Accessibility().Wanted()) return;
    for (Described& d : Windows()) {
        AccessibleDescription now;
        // A window that gives no description now keeps its last one and its announced words for a
        // later refresh.
        if (!d.window->DescribeForAccessibility(now)) continue;
        // handedOver lets the first description through even when it equals the empty default, and
        // waiting words force an update even when nothing else changed.
        if (d.handedOver && now == d.last && d.announced.empty()) continue;
        // Has to come before d.last is overwritten, since it compares the two. Words for the
        // change go first, announced ones after them.
        std::vector<std::string> said = WordsForChange(d.last, now);
        said.insert(said.end(), d.announced.begin(), d.announced.end());
        d.announced.clear();
        d.last = std::move(now);
        d.handedOver = true;
        TheHost().Accessibility().Update(d.window, d.last, said);
    }
}

// Words for a window that is not described are dropped. The others wait, repeats included, and
// stay queued while the host wants no descriptions.
void Announce(const CWnd* window, const std::string& words) {
    if (Described* d = Find(window)) d->announced.push_back(words);
}

std::string TextShownIn(const CWnd* window, const RECT& rect) {
    const Framebuffer* fb = FramebufferOf(window);
    return fb ? fb->TextShownIn(rect) : std::string();
}

// Null until the first hand-over, so an entry that is merely registered is not mistaken for an
// empty description.
const AccessibleDescription* LastDescription(const CWnd* window) {
    const Described* d = Find(window);
    return d && d->handedOver ? &d->last : nullptr;
}

} // namespace platform
