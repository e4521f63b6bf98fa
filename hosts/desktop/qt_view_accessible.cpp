// The view's description for Qt's accessibility; see qt_view_accessible.h.
#include "hosts/desktop/qt_view_accessible.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/window.h"
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>

namespace platform {
namespace {

// Notifications kept answering after newer ones were shown: a reader may ask for the words of
// one while the board has gone on (a spin's frames).
constexpr size_t kNotificationsKept = 8;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QAccessible::Role RoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Text: return QAccessible::StaticText;
    case AccessibleRole::Button: return QAccessible::Button;
    // Its name says which card of the row it is; a list item would have a reader count the
    // board's other parts as the list's.
    case AccessibleRole::Card: return QAccessible::Button;
    case AccessibleRole::Status: return QAccessible::StatusBar;
    case AccessibleRole::Picture: return QAccessible::Graphic;
    }
    // Reached only by a value outside the cases above; it is read as plain text.
    return QAccessible::StaticText;
}

// The words of a change as one utterance: its lines as sentences.
QString Sentences(const std::vector<std::string>& lines) {
    // Empty lines are skipped, and a full stop is added only where a line has no end mark of its
    // own: "Three cards", "" and "You win!" become "Three cards. You win!".
    QString words;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!words.isEmpty()) words += ' ';
        words += Q(line);
        if (!words.endsWith('.') && !words.endsWith('!') && !words.endsWith('?')) words += '.';
    }
    return words;
}

// A part of the board: its name, its value as its text (what a reader reads of a label), its
// place on the screen, and whether the keyboard's cursor is on it.
class PartAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    PartAccessible(ViewAccessibility* owner, std::string id) : m_owner(owner), m_id(std::move(id)) {}

    // A reader may hold the interface after its part has left the description; each answer
    // therefore looks the part up again and copes with finding none.
    bool isValid() const override { return Part() != nullptr; }
    // No QObject stands behind a part, so Qt does not drop the interface by itself:
    // ViewAccessibility deletes it, in Forget or its destructor.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner->Widget()->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner->Widget()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const AccessiblePart* part = Part();
        if (!part) return {};
        switch (t) {
        // A part without a name goes by its value, and its description is then left empty so that
        // the value is not given twice. Name "Bet" and value "5" give "Bet" described as "5"; no
        // name and value "5" give "5" with no description.
        case QAccessible::Name: return Q(part->name.empty() ? part->value : part->name);
        case QAccessible::Value: return Q(part->value);
        case QAccessible::Description: return part->name.empty() ? QString() : Q(part->value);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const AccessiblePart* part = Part();
        if (!part) return {};
        const QtViewWidget* w = m_owner->Widget();
        // The part's rectangle is in client coordinates. WidgetRectOf scales it to the widget's,
        // and only the corner then needs moving to the screen, as the size stays the same.
        const QRect local = w->WidgetRectOf(part->rect);
        return QRect(w->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        const AccessiblePart* part = Part();
        return part ? RoleOf(part->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const AccessiblePart* part = Part();
        if (!part) {
            s.invalid = true;
            return s;
        }
        // The part under the cursor counts as focusable even when it can't be pressed, so a
        // focused part is focusable too. It is focused only while the widget itself has the
        // keyboard.
        const bool underCursor = m_owner->Description().focus == part->id;
        s.focusable = part->pressable || underCursor;
        s.focused = underCursor && m_owner->Widget()->hasFocus();
        s.readOnly = true;
        s.invisible = part->name.empty() && part->value.empty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast comes before the conversion to void*, because the text interface is the second
        // base and may lie at another address than the object's start.
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    // The value, read as text; nothing to select or edit.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString value = text(QAccessible::Value);
        // A negative or too large end means the end of the value, and the start is then held
        // within 0 and that end. For "12345", 3 to -1 gives "45", and 9 to 2 gives an empty text.
        if (endOffset < 0 || endOffset > value.size()) endOffset = int(value.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return value.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text(QAccessible::Value).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // Looked up by id at each call, since Update replaces the whole description and a pointer kept
    // from before would dangle.
    const AccessiblePart* Part() const { return m_owner->Part(m_id); }

    // Not owned. The owner deletes the interfaces it registered before it goes, so this pointer
    // holds as long as they do.
    ViewAccessibility* m_owner;
    std::string m_id;
};

// The words said for one change of the board, shown as a notification.
class NotificationAccessible : public QAccessibleInterface {
public:
    NotificationAccessible(QtViewWidget* widget, QString words) : m_widget(widget), m_words(std::move(words)) {}

    bool isValid() const override { return !m_widget.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_words : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // True of the wordless notification that Child makes to fill the last place before
        // anything has been said.
        s.invisible = m_words.isEmpty();
        s.readOnly = true;
        return s;
    }

private:
    // Turns null when the widget is destroyed, which isValid and window check.
    QPointer<QtViewWidget> m_widget;
    QString m_words;
};

// The view: a pane named after the game, whose children are the board's parts (none before
// the first description, or while the widget is destroyed).
class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(QtViewWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        // Before the first description, or when that has no name, the application's display name
        // is used.
        const ViewAccessibility* a = Described();
        return a && !a->Description().name.empty() ? Q(a->Description().name) : QGuiApplication::applicationDisplayName();
    }
    int childCount() const override { return Described() ? Described()->ChildCount() : 0; }
    QAccessibleInterface* child(int index) const override { return Described() ? Described()->Child(index) : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return Described() ? Described()->IndexOfChild(child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // A point on no part gives index -1, which Child turns into null.
        return Described() ? child(Described()->ChildAt(QPoint(x, y))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Null says the focus is elsewhere. With the focus here but no part under the cursor, the
        // view itself is the answer.
        if (!widget()->hasFocus()) return nullptr;
        QAccessibleInterface* focused = Described() ? child(Described()->FocusIndex()) : nullptr;
        return focused ? focused : const_cast<ViewAccessible*>(this);
    }

private:
    // The cast holds because Factory makes this interface for a QtViewWidget only.
    ViewAccessibility* Described() const { return static_cast<QtViewWidget*>(widget())->Described(); }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<QtViewWidget*>(object)) return new ViewAccessible(view);
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

// A reader that starts after the board was drawn is given its description at once, rather than
// at the board's next change.
class ReaderStarts : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        // Nothing is needed when the reader stops: Send asks isActive before each event.
        if (active) RefreshAccessibility();
    }
};

class QtAccessibility : public HostAccessibility {
public:
    bool Wanted() const override { return QAccessible::isActive() || QtViewWidget::KeysUsed(); }
    void Update(CWnd* window, const AccessibleDescription& description, const std::vector<std::string>& said) override {
        // A window without a view widget has nowhere to put a description, and the call does
        // nothing.
        if (QtViewWidget* widget = ViewWidgetOf(window)) widget->Describe(description, said);
    }
};

} // namespace

ViewAccessibility::ViewAccessibility(QtViewWidget* widget) : m_widget(widget) {}

ViewAccessibility::~ViewAccessibility() {
    // The registered interfaces point back to this object, and Qt would go on handing them out by
    // id, so they must not outlast it.
    for (const auto& [id, accessibleId] : m_parts) QAccessible::deleteAccessibleInterface(accessibleId);
    for (const QAccessible::Id id : m_notifications) QAccessible::deleteAccessibleInterface(id);
}

// The pointer leads into m_description and holds only until the next Update. Null when no part has
// the id; the first one if several do.
const AccessiblePart* ViewAccessibility::Part(const std::string& id) const {
    const auto it = std::find_if(m_description.parts.begin(), m_description.parts.end(),
                                 [&](const AccessiblePart& p) { return p.id == id; });
    return it == m_description.parts.end() ? nullptr : &*it;
}

int ViewAccessibility::IndexOfPart(const std::string& id) const {
    const AccessiblePart* part = Part(id);
    // The parts lie in one array, so the distance from its start is the index.
    return part ? int(part - m_description.parts.data()) : -1;
}

QAccessibleInterface* ViewAccessibility::Child(int index) {
    if (index < 0 || index >= ChildCount()) return nullptr;
    // The place after the last part is the notification's: with 5 parts, 0 to 4 are parts and 5 is
    // the newest notification. ChildCount counts that place even before anything was said, so an
    // empty one is made here when there is none.
    if (index == int(m_description.parts.size())) {
        if (m_notifications.empty()) {
            m_notifications.push_back(QAccessible::registerAccessibleInterface(new NotificationAccessible(m_widget, {})));
        }
        return QAccessible::accessibleInterface(m_notifications.back());
    }
    const std::string& id = m_description.parts[size_t(index)].id;
    auto it = m_parts.find(id);
    // Made at the first request and kept by id rather than index, so that a part moved within the
    // description keeps the interface the reader already knows.
    if (it == m_parts.end()) {
        it = m_parts.emplace(id, QAccessible::registerAccessibleInterface(new PartAccessible(this, id))).first;
    }
    return QAccessible::accessibleInterface(it->second);
}

int ViewAccessibility::IndexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    // Only the newest notification has a place among the children; the older ones still answer for
    // their words but give -1 here.
    if (!m_notifications.empty() && m_notifications.back() == id) return int(m_description.parts.size());
    for (const auto& [partId, accessibleId] : m_parts) {
        // The map is sorted by id, not in reading order, so the index has to come from the
        // description.
        if (accessibleId == id) return IndexOfPart(partId);
    }
    return -1;
}

// Whether the cursor is drawn (showFocus) does not matter here. A focus id that no part has gives
// -1 too.
int ViewAccessibility::FocusIndex() const { return m_description.focus.empty() ? -1 : IndexOfPart(m_description.focus); }

int ViewAccessibility::ChildAt(QPoint global) const {
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < int(m_description.parts.size()); ++i) {
        const AccessiblePart& part = m_description.parts[size_t(i)];
        const QRect local = m_widget->WidgetRectOf(part.rect);
        if (!QRect(m_widget->mapToGlobal(local.topLeft()), local.size()).contains(global)) continue;
        // Where parts overlap the smallest wins: a 40 by 20 button (800) on a 300 by 200 panel
        // (60000) is the one found. Of equal areas the first in reading order stays.
        const qint64 area = qint64(local.width()) * local.height();
        if (best < 0 || area < bestArea) best = i, bestArea = area;
    }
    return best;
}

void ViewAccessibility::Send(QAccessibleEvent& event) const {
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&event);
}

void ViewAccessibility::Forget(const std::string& id) {
    const auto it = m_parts.find(id);
    if (it == m_parts.end()) return;
    // Deletes the interface itself, so a reader must have been told before this; Update sends its
    // event first.
    QAccessible::deleteAccessibleInterface(it->second);
    m_parts.erase(it);
}

// The order matters: parts that go are told under the old description; then the new one is put in
// place, and new parts, changes, the focus and the words are told with indexes into it.
void ViewAccessibility::Update(const AccessibleDescription& description, const std::vector<std::string>& said) {
    const auto shownIn = [](const AccessibleDescription& d, const std::string& id) {
        return std::any_of(d.parts.begin(), d.parts.end(), [&](const AccessiblePart& p) { return p.id == id; });
    };
    // Parts gone (a card taken, the set-up buttons cleared): the reader is told while they are
    // still there, then their interfaces go. (Qt's own "children changed" sends a signal that
    // AT-SPI's readers refuse, so each child is told on its own.)
    for (const AccessiblePart& p : m_description.parts) {
        const auto made = m_parts.find(p.id);
        // A part whose interface no reader ever asked for has nothing to be told of or deleted.
        if (made == m_parts.end() || shownIn(description, p.id)) continue;
        QAccessibleEvent gone(QAccessible::accessibleInterface(made->second), QAccessible::ObjectDestroyed);
        Send(gone);
        Forget(p.id);
    }
    // From here a reader that asks back during an event gets the new description, while the old
    // one is kept only for comparing.
    const AccessibleDescription before = std::exchange(m_description, description);
    // After an empty description, as at the first one, the parts are not announced one by one.
    if (!before.parts.empty()) {
        for (const AccessiblePart& p : m_description.parts) {
            if (shownIn(before, p.id)) continue;
            QAccessibleEvent made(m_widget, QAccessible::ObjectCreated);
            // The event names the child by its index, and the interface is made through the view's
            // child() when it is needed.
            made.setChild(IndexOfPart(p.id));
            Send(made);
        }
    }
    for (const AccessiblePart& was : before.parts) {
        // Parts that went were told above. For the rest the index may differ from the old one, so
        // it is taken from the new description.
        const int index = IndexOfPart(was.id);
        if (index < 0) continue;
        const AccessiblePart& now = m_description.parts[size_t(index)];
        // Compared by the same rule as PartAccessible's Name. An unnamed part going from "3" to
        // "2" therefore counts as renamed, live or not.
        if ((now.name.empty() ? now.value : now.name) != (was.name.empty() ? was.value : was.name)) {
            QAccessibleEvent event(m_widget, QAccessible::NameChanged);
            event.setChild(index);
            Send(event);
        }
        // A value is told as it changes only where the core says its change matters (a live
        // part) or under the cursor: the count down changes every 60 ms while it runs, and a
        // reader reads back each change it is told of. Any value is there when it is asked for.
        if (now.value != was.value && (now.live || now.id == m_description.focus)) {
            // Told as the whole old value replaced by the whole new one from position 0.
            QAccessibleTextUpdateEvent event(m_widget, 0, Q(was.value), Q(now.value));
            event.setChild(index);
            Send(event);
        }
    }
    // Comes after the new parts are told, as the cursor may have moved to one of them.
    if (m_description.focus != before.focus || m_description.showFocus != before.showFocus) FocusIn();
    if (const QString words = Sentences(said); !words.isEmpty()) {
        m_notifications.push_back(QAccessible::registerAccessibleInterface(new NotificationAccessible(m_widget, words)));
        // The oldest go first: a ninth notification drops the first. The one just added is at the
        // back and stays.
        while (m_notifications.size() > kNotificationsKept) {
            QAccessible::deleteAccessibleInterface(m_notifications.front());
            m_notifications.pop_front();
        }
        QAccessibleEvent shown(m_widget, QAccessible::ObjectShow);
        // The notification's place, where Child now returns the one just added.
        shown.setChild(int(m_description.parts.size()));
        Send(shown);
    }
}

void ViewAccessibility::FocusIn() {
    const int index = FocusIndex();
    // Without the keyboard focus on the view, an event would draw the reader away from the window
    // that has it. Update may call this at such a time, and the part is then told when the view
    // takes the focus.
    if (index < 0 || !m_widget->hasFocus()) return;
    QAccessibleEvent event(m_widget, QAccessible::Focus);
    event.setChild(index);
    Send(event);
}

HostAccessibility& DesktopAccessibility() {
    // One object for the whole run, made at the first call, so the reference returned stays good.
    static QtAccessibility accessibility;
    return accessibility;
}

void InstallViewAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
    // Static because Qt keeps only the pointer to the observer and calls it whenever a reader
    // starts or stops.
    static ReaderStarts observer;
    QAccessible::installActivationObserver(&observer);
}

} // namespace platform
