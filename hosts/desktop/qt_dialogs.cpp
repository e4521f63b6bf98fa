// Message boxes and dialogs from templates, run modal in a nested Qt loop that keeps our
// paints and ticks going. When one closes, the views it covered get a WM_PAINT, as on Windows.
#include "hosts/desktop/qt_dialogs.h"
#include "hosts/desktop/event_loop.h"
#include "hosts/desktop/native_window.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/resources.h"
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QGuiApplication>
#include <cstdio>
#include <QFontMetricsF>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {
constexpr UINT MB_ICONMASK = 0xF0, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONASTERISK = 0x40;

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QPixmap IconPixmap(const std::string& number, int size) {
    const ResourceEntry* icon = FindResourceEntry("ICON", unsigned(std::stoul(number.empty() ? "0" : number)));
    QPixmap pixmap;
    if (icon) pixmap.loadFromData(icon->data, uint(icon->size));
    return pixmap.isNull() ? pixmap : pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
}
} // namespace

int RunCovering(QDialog& dialog) {
    QRect covered;
    const int result = RunModal([&] {
        const int r = dialog.exec();
        covered = dialog.frameGeometry();
        return r;
    });
    InvalidateViewsUnder(covered);
    return result;
}

// The template's point size at the screen's resolution, as CreateFont(-MulDiv(pt, dpi, 72)).
QFont DialogFont(const DialogTemplate& tpl, int logicalDpiY) {
    QFont font;
    font.setFamilies({"Liberation Sans", "Arimo", "DejaVu Sans", "Nimbus Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(std::lround(tpl.fontPoints * logicalDpiY / 72.0))));
    return font;
}

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize(int(std::lround(letters / 52.0)), int(std::ceil(metrics.height())));
}

// MulDiv rounds to the nearest pixel.
int DialogUnitsToPixelsX(int units, QSize base) { return int(std::lround(units * base.width() / 4.0)); }
int DialogUnitsToPixelsY(int units, QSize base) { return int(std::lround(units * base.height() / 8.0)); }

// The message also goes to standard error, so a terminal or a log sees it. On a platform that
// shows nothing (offscreen) with no window of the program up, as when the shell's print
// command runs there, nobody could answer the box, so it is not run.
int RunMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    QWidget* parent = TopLevelWidgetOf(owner);
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (offscreen && !(parent && parent->isVisible())) return IDOK;
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                    parent);
    RunCovering(box);
    return IDOK;   // MB_OK has one button
}

std::unique_ptr<QDialog> BuildDialogBox(CWnd* owner, const DialogTemplate& tpl) {
    auto dialog = std::make_unique<QDialog>(TopLevelWidgetOf(owner), Qt::Dialog | Qt::CustomizeWindowHint |
                                                                          Qt::WindowTitleHint |
                                                                          Qt::WindowSystemMenuHint |
                                                                          Qt::WindowCloseButtonHint);
    QDialog* d = dialog.get();
    d->setWindowTitle(QString::fromStdString(tpl.caption));
    const QFont font = DialogFont(tpl, d->logicalDpiY());
    d->setFont(font);
    const QSize base = DialogBaseUnits(font);
    const auto DluX = [base](int x) { return DialogUnitsToPixelsX(x, base); };
    const auto DluY = [base](int y) { return DialogUnitsToPixelsY(y, base); };
    d->setFixedSize(DluX(tpl.cx), DluY(tpl.cy));
    for (const DialogControl& c : tpl.controls) {
        const QRect geometry(DluX(c.x), DluY(c.y), DluX(c.cx), DluY(c.cy));
        switch (c.kind) {
        case DialogControl::Static: {
            auto* label = new QLabel(QString::fromStdString(c.text), d);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(geometry);
            break;
        }
        case DialogControl::Icon: {
            // A static icon takes the icon's own size, 32 x 32, whatever the template says.
            auto* label = new QLabel(d);
            label->setPixmap(IconPixmap(c.text, 32));
            label->setGeometry(geometry.x(), geometry.y(), 32, 32);
            break;
        }
        case DialogControl::PushButton:
        case DialogControl::DefPushButton: {
            auto* button = new QPushButton(QString::fromStdString(c.text), d);
            button->setGeometry(geometry);
            button->setDefault(c.kind == DialogControl::DefPushButton);
            button->setAutoDefault(c.kind == DialogControl::DefPushButton);
            const int id = c.id;
            QObject::connect(button, &QPushButton::clicked, d, [d, id] { d->done(id); });
            break;
        }
        }
    }
    return dialog;
}

int RunDialogBox(CWnd* owner, const DialogTemplate& tpl) {
    const std::unique_ptr<QDialog> dialog = BuildDialogBox(owner, tpl);
    const int result = RunCovering(*dialog);
    return result == QDialog::Rejected ? IDCANCEL : result;
}

} // namespace platform
