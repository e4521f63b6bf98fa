// The desktop's keys and what it tells a screen reader: Qt's key presses become the messages
// Windows would queue (the virtual key, the character typed, the repeat flag, the time pressed);
// keys on the real view play the game and their times decide a double press; the keyboard's
// cursor is drawn over the picture, only once keys are used, only on the part it is on; and
// Qt's accessibility sees the description's parts as the view's children.
#include "app/vespol_app.h"
#include "game/vespol_view.h"
#include "harness/board_like_picture.h"
#include "harness/game_fixture.h"
#include "hosts/desktop/qt_key_messages.h"
#include "hosts/desktop/qt_view_accessible.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/accessibility.h"
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <algorithm>

namespace keys_test {
using platform::AccessibleDescription;
using platform::AccessiblePart;
using platform::AccessibleRole;
using platform::Message;

std::vector<Message> MessagesOf(int key, const QString& text, Qt::KeyboardModifiers mods, bool repeat, ulong time) {
    QKeyEvent event(QEvent::KeyPress, key, mods, text, repeat);
    event.setTimestamp(time);
    return platform::KeyMessages(nullptr, event);
}

struct KeyCase {
    const char* what;
    int key;
    QString text;
    Qt::KeyboardModifiers mods;
    std::vector<std::pair<UINT, UINT>> messages;   // message, wParam
};

TEST(KeyMessages, AreTheVirtualKeysTheGameReadsAndTheCharactersTyped) {
    const std::vector<KeyCase> cases = {
        {"Left", Qt::Key_Left, "", Qt::NoModifier, {{WM_KEYDOWN, VK_LEFT}}},
        {"Right", Qt::Key_Right, "", Qt::NoModifier, {{WM_KEYDOWN, VK_RIGHT}}},
        {"Up", Qt::Key_Up, "", Qt::NoModifier, {{WM_KEYDOWN, VK_UP}}},
        {"Down", Qt::Key_Down, "", Qt::NoModifier, {{WM_KEYDOWN, VK_DOWN}}},
        {"Home", Qt::Key_Home, "", Qt::NoModifier, {{WM_KEYDOWN, VK_HOME}}},
        {"End", Qt::Key_End, "", Qt::NoModifier, {{WM_KEYDOWN, VK_END}}},
        {"keypad arrow", Qt::Key_Left, "", Qt::KeypadModifier, {{WM_KEYDOWN, VK_LEFT}}},
        {"Enter", Qt::Key_Return, "\r", Qt::NoModifier, {{WM_KEYDOWN, VK_RETURN}}},
        {"keypad Enter", Qt::Key_Enter, "\r", Qt::KeypadModifier, {{WM_KEYDOWN, VK_RETURN}}},
        {"Space", Qt::Key_Space, " ", Qt::NoModifier, {{WM_KEYDOWN, VK_SPACE}}},
        {"Escape", Qt::Key_Escape, "\x1b", Qt::NoModifier, {{WM_KEYDOWN, VK_ESCAPE}}},
        {"a digit", Qt::Key_7, "7", Qt::NoModifier, {{WM_CHAR, '7'}}},
        {"a keypad digit", Qt::Key_3, "3", Qt::KeypadModifier, {{WM_CHAR, '3'}}},
        {"plus, with Shift", Qt::Key_Plus, "+", Qt::ShiftModifier, {{WM_CHAR, '+'}}},
        {"keypad minus", Qt::Key_Minus, "-", Qt::KeypadModifier, {{WM_CHAR, '-'}}},
        {"c", Qt::Key_C, "c", Qt::NoModifier, {{WM_CHAR, 'c'}}},
        {"T, with Shift", Qt::Key_T, "T", Qt::ShiftModifier, {{WM_CHAR, 'T'}}},
        {"a letter beyond ASCII", Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"), Qt::NoModifier, {{WM_CHAR, 0xE9}}},
        // The frame's: its menus, accelerators and F10.
        {"Ctrl+P", Qt::Key_P, "\x10", Qt::ControlModifier, {}},
        {"Ctrl+Left", Qt::Key_Left, "", Qt::ControlModifier, {}},
        {"Alt+F", Qt::Key_F, "f", Qt::AltModifier, {}},
        {"Alt+Enter", Qt::Key_Return, "\r", Qt::AltModifier, {}},
        {"F10", Qt::Key_F10, "", Qt::NoModifier, {}},
        {"Tab", Qt::Key_Tab, "\t", Qt::NoModifier, {}},
        {"Shift alone", Qt::Key_Shift, "", Qt::ShiftModifier, {}},
    };
    for (const KeyCase& c : cases) {
        const std::vector<Message> out = MessagesOf(c.key, c.text, c.mods, false, 4242);
        std::vector<std::pair<UINT, UINT>> got;
        for (const Message& m : out) {
            got.emplace_back(m.message, UINT(m.wParam));
            EXPECT_EQ(m.time, 4242) << c.what;
            EXPECT_EQ(m.flags, 0u) << c.what;
        }
        EXPECT_EQ(got, c.messages) << c.what;
    }
}

TEST(KeyMessages, AKeyHeldDownRepeatsWithTheRepeatFlag) {
    for (const auto& [key, text] : {std::pair{int(Qt::Key_Right), QString()}, std::pair{int(Qt::Key_5), QString("5")}}) {
        const std::vector<Message> out = MessagesOf(key, text, Qt::NoModifier, true, 9);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].flags, KF_REPEAT);
    }
}

// --- On the real view: keys play the game.

class KeysOnTheView : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.Start(app)); }
    platform::QtViewWidget* Widget() const { return platform::ViewWidgetOf(game.View()); }
    // A key as Qt delivers it to the view, pressed at `time` (ms), and the game run until idle.
    void Press(int key, const QString& text = {}, ulong time = 0, bool repeat = false) {
        auto* event = new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
        event->setTimestamp(time ? time : ++m_time);
        QCoreApplication::postEvent(Widget(), event);
        game.RunUntilIdle();
    }
    const AccessibleDescription& Description() const {
        const AccessibleDescription* d = platform::LastDescription(game.View());
        EXPECT_NE(d, nullptr);
        static const AccessibleDescription none;
        return d ? *d : none;
    }
    std::string Value(const std::string& id) const {
        for (const AccessiblePart& p : Description().parts)
            if (p.id == id) return p.value;
        return "(none)";
    }
    QImage Shown() const { return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CVespolApp app;   // outlives the fixture, which destroys its windows
    GameFixture game;
    ulong m_time = 100000;
};

// Two presses on the same control within the double-click time make a double click, which the
// game leaves alone: the time that decides it is the one each key was pressed at.
TEST_F(KeysOnTheView, PressTimesDecideADoublePress) {
    Press(Qt::Key_Up);
    Press(Qt::Key_Right);
    EXPECT_EQ(Description().focus, "countdown-up");
    Press(Qt::Key_Return, "\r", 200000);
    EXPECT_EQ(Value("countdown"), "450");
    Press(Qt::Key_Return, "\r", 200300);   // 300 ms later: the second press of a double
    EXPECT_EQ(Value("countdown"), "450");
    Press(Qt::Key_Return, "\r", 201000);   // 700 ms after it: a press of its own (the step grows)
    EXPECT_EQ(Value("countdown"), "550");
    Press(Qt::Key_Return, "\r", 203000, true);   // held down: presses once, which it already did
    EXPECT_EQ(Value("countdown"), "550");
    Press(Qt::Key_Plus, "+", 205000);
    EXPECT_EQ(Value("countdown"), "700");
    game.AdvanceMs(1000);
    game.Type("-");
    EXPECT_EQ(Value("countdown"), "550");
}

// The cursor appears with the first key, over the part it is on, in the shown picture only.
TEST_F(KeysOnTheView, TheCursorIsDrawnOverThePictureOnlyOnceKeysAreUsed) {
    const QImage before = Shown();
    const TestImage framebufferBefore = game.Pixels();
    game.Key(VK_RIGHT);
    game.Key(VK_LEFT);
    ASSERT_TRUE(Description().showFocus);
    ASSERT_EQ(Description().focus, "card-0");
    const std::optional<RECT> cursor = Widget()->KeyCursor();
    ASSERT_TRUE(cursor.has_value());
    const QImage after = Shown();
    const QRect card = Widget()->WidgetRectOf(*cursor);
    int light = 0, dark = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (!card.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << "outside the card at " << x << "," << y;
            } else {
                light += after.pixel(x, y) == 0xFFFFE000;
                dark += after.pixel(x, y) == 0xFF000000 && before.pixel(x, y) != 0xFF000000;
            }
        }
    }
    EXPECT_GT(light, 100);
    EXPECT_GT(dark, 100);
    EXPECT_TRUE(game.Pixels() == framebufferBefore) << "the cursor reached the framebuffer";
}

// --- What Qt's accessibility is told, from a given description.

TEST(ViewAccessible, TheDescriptionsPartsAreTheViewsChildren) {
    platform::InstallViewAccessibility();
    platform::QtViewWidget view(nullptr, SIZE{200, 150}, nullptr);
    view.resize(200, 150);
    view.PrepareRenderScale(200, 150);
    DrawBoardLikePicture(view.Fb(), 1);
    AccessibleDescription d;
    d.name = "Sumbrix";
    d.parts = {AccessiblePart{"score", AccessibleRole::Text, "Total Score", "nine", RECT{10, 10, 60, 30}, true, false},
               AccessiblePart{"card-3", AccessibleRole::Card, "Card 1 of 2", "face down", RECT{20, 40, 36, 100}, false, true},
               AccessiblePart{"card-4", AccessibleRole::Card, "Card 2 of 2", "face down", RECT{36, 40, 90, 100}, false, true},
               AccessiblePart{"wheel", AccessibleRole::Picture, "Wheel", "PLUS", RECT{100, 40, 150, 100}, true, false},
               AccessiblePart{"prompt", AccessibleRole::Text, "", "PICK A CARD", RECT{0, 110, 200, 125}, true, false},
               AccessiblePart{"game", AccessibleRole::Status, "", "Hand 1 of 7.", RECT{0, 0, 200, 150}, true, false}};
    d.focus = "card-4";
    view.Describe(d, {"Wheel: PLUS", "Total Score: nine"});

    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->text(QAccessible::Name), "Sumbrix");
    ASSERT_EQ(board->childCount(), 7);
    struct Want {
        QAccessible::Role role;
        const char* name;
        const char* value;
    };
    const Want want[] = {{QAccessible::StaticText, "Total Score", "nine"},  {QAccessible::Button, "Card 1 of 2", "face down"},
                         {QAccessible::Button, "Card 2 of 2", "face down"}, {QAccessible::Graphic, "Wheel", "PLUS"},
                         {QAccessible::StaticText, "PICK A CARD", "PICK A CARD"},
                         {QAccessible::StatusBar, "Hand 1 of 7.", "Hand 1 of 7."}};
    for (int i = 0; i < 6; ++i) {
        QAccessibleInterface* child = board->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(child->role(), want[i].role) << i;
        EXPECT_EQ(child->text(QAccessible::Name), want[i].name) << i;
        EXPECT_EQ(child->text(QAccessible::Value), want[i].value) << i;
        ASSERT_NE(child->textInterface(), nullptr) << i;
        EXPECT_EQ(child->textInterface()->text(0, -1), want[i].value) << i;
        EXPECT_EQ(child->parent(), board) << i;
        EXPECT_EQ(board->indexOfChild(child), i) << i;
        const RECT& r = d.parts[size_t(i)].rect;
        EXPECT_EQ(child->rect(), QRect(view.mapToGlobal(QPoint(r.left, r.top)), QSize(r.right - r.left, r.bottom - r.top)))
            << i;
    }
    EXPECT_TRUE(board->child(1)->state().focusable);
    EXPECT_FALSE(board->child(0)->state().focusable);
    EXPECT_TRUE(board->child(2)->state().focusable);   // under the cursor
    // The smallest part under a point: the card, not the whole board's status.
    EXPECT_EQ(board->childAt(view.mapToGlobal(QPoint(40, 50)).x(), view.mapToGlobal(QPoint(40, 50)).y()),
              board->child(2));
    // The words said, as the notification after the parts.
    QAccessibleInterface* words = board->child(6);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->role(), QAccessible::Notification);
    EXPECT_EQ(words->text(QAccessible::Name), "Wheel: PLUS. Total Score: nine.");

    // A part gone: its child goes, the others follow on; new words, a new notification.
    d.parts.erase(d.parts.begin() + 1);
    view.Describe(d, {"Card 1 of 1"});
    ASSERT_EQ(board->childCount(), 6);
    EXPECT_EQ(board->child(1)->text(QAccessible::Name), "Card 2 of 2");
    EXPECT_EQ(board->child(5)->text(QAccessible::Name), "Card 1 of 1.");
    EXPECT_EQ(words->text(QAccessible::Name), "Wheel: PLUS. Total Score: nine.") << "the words said before keep theirs";
    // No cursor drawn: no key was used.
    EXPECT_FALSE(view.KeyCursor().has_value());
    d.showFocus = true;
    view.Describe(d, {});
    ASSERT_TRUE(view.KeyCursor().has_value());
    EXPECT_EQ(*view.KeyCursor(), (RECT{36, 40, 90, 100}));
}

} // namespace keys_test
