// What a screen reader is told of the view on the desktop: the core's description of the board
// (platform/accessibility.h) as Qt's accessibility interfaces, which Qt's bridge puts on the
// AT-SPI bus. The view is a pane named after the game with one child per part of the
// description, and one more, a notification, that carries the words to say: Qt 6.4 has no
// announcement event, and Orca speaks a notification each time it is shown.
#pragma once
#include "platform/accessibility.h"
#include <QAccessible>
#include <QPoint>
#include <QString>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {

class QtViewWidget;

// One view's description as Qt is told it. The children's interfaces are made only when a
// reader asks for them, and kept while their part is shown.
class ViewAccessibility {
public:
    explicit ViewAccessibility(QtViewWidget* widget);
    ~ViewAccessibility();
    ViewAccessibility(const ViewAccessibility&) = delete;
    ViewAccessibility& operator=(const ViewAccessibility&) = delete;

    // The view's new description and the words to say for the change; tells a reader (when one
    // is listening) what changed: children come or go, names and values, the part under the
    // keyboard's cursor, the words.
    void Update(const AccessibleDescription& description, const std::vector<std::string>& said);
    // The view took the keyboard focus: the part under the cursor is the reader's focus.
    void FocusIn();

    QtViewWidget* Widget() const { return m_widget; }
    const AccessibleDescription& Description() const { return m_description; }
    const AccessiblePart* Part(const std::string& id) const;
    // The parts, in reading order, and after them the notification.
    int ChildCount() const { return int(m_description.parts.size()) + 1; }
    QAccessibleInterface* Child(int index);
    int IndexOfChild(const QAccessibleInterface* child) const;
    int IndexOfPart(const std::string& id) const;
    // The child under the keyboard's cursor, or -1.
    int FocusIndex() const;
    // The smallest part under a screen point, or -1.
    int ChildAt(QPoint global) const;

private:
    void Send(QAccessibleEvent& event) const;
    void Forget(const std::string& id);

    QtViewWidget* m_widget;
    AccessibleDescription m_description;
    std::map<std::string, QAccessible::Id> m_parts;   // the interfaces made, by part id
    // The notifications made, newest last: a reader asks for the words of one after it was
    // shown, maybe after newer ones, so each keeps its own words for a while.
    std::deque<QAccessible::Id> m_notifications;
};

// The host's side of platform/accessibility.h: the description goes to the view's widget. The
// core describes the board only while a screen reader is active or keys have been used (the
// cursor is drawn from the description); a reader that starts later is given it at once.
HostAccessibility& DesktopAccessibility();
// Qt's accessibility for the views: the interface factory and the reader's activation. Once,
// after the QApplication is made (Qt's widgets install their own factory as it is made, and the
// last installed is asked first).
void InstallViewAccessibility();

} // namespace platform
