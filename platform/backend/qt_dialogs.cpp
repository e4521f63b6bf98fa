// Message boxes and dialogs from templates, run modal in a nested Qt loop that keeps our
// paints and ticks going. When one closes, the views it covered get a WM_PAINT, as on Windows.
#include "platform/backend/event_loop.h"
#include "platform/backend/native_window.h"
#include "platform/backend/qt_view_widget.h"
#include "platform/resources.h"
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>

namespace platform {
namespace {
// IconOf compares the whole masked field, because these values are not independent flags: 0x30,
// the exclamation mark, holds the bits of both 0x10 and 0x20.
constexpr UINT MB_ICONMASK = 0xF0, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONASTERISK = 0x40;

// Only the icon bits of the type count here. A value without a case gives a box with no icon.
QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Runs a modal widget, then repaints what it covered.
int RunCovering(QDialog& dialog) {
    // Stays empty until the dialog has closed; the closure below fills it in.
    QRect covered;
    const int result = RunModal([&] {
        const int r = dialog.exec();
        // Taken after exec returns, since the user may have dragged the dialog away from where it
        // opened. The frame's rectangle includes the title bar and borders, which hid the views
        // too.
        covered = dialog.frameGeometry();
        return r;
    });
    InvalidateViewsUnder(covered);
    return result;
}

// Dialog units of an 8-point MS Sans Serif dialog: 6 x 13 px base units at 96 dpi.
int DluX(int x) { return int(std::lround(x * 6 / 4.0)); }
// Vertical units are eighths of the 13-pixel base height: 14 units are 22.75, so 23 pixels. DluX
// takes quarters of 6 pixels, so 50 units are 75.
int DluY(int y) { return int(std::lround(y * 13 / 8.0)); }

// The control's text carries the icon's resource number in decimal. It must start with a number or
// be empty, as stoul throws on anything else; empty looks up number 0. With no such entry, or data
// Qt cannot load, the result is a null pixmap and the label shows nothing.
QPixmap IconPixmap(const std::string& number, int size) {
    const ResourceEntry* icon = FindResourceEntry("ICON", unsigned(std::stoul(number.empty() ? "0" : number)));
    QPixmap pixmap;
    if (icon) pixmap.loadFromData(icon->data, uint(icon->size));
    // A null pixmap is handed back as it is, because there is nothing to scale. Fast
    // transformation picks the nearest pixel, so small icons keep hard edges.
    return pixmap.isNull() ? pixmap : pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation);
}
} // namespace

int RunMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) {
    QMessageBox box(IconOf(type), QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                    TopLevelWidgetOf(owner));
    // The result is dropped, so closing the box with Escape also reports IDOK.
    RunCovering(box);
    return IDOK;   // MB_OK has one button
}

int RunDialogBox(CWnd* owner, const DialogTemplate& tpl) {
    // CustomizeWindowHint switches off Qt's default title bar hints, so the dialog asks for just
    // the ones listed here.
    QDialog dialog(TopLevelWidgetOf(owner), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QString::fromStdString(tpl.caption));
    dialog.setFixedSize(DluX(tpl.cx), DluY(tpl.cy));
    QFont font;
    font.setFamilies({"Liberation Sans", "DejaVu Sans", "Nimbus Sans"});
    font.setPixelSize(11);   // 8 points at 96 dpi
    dialog.setFont(font);
    // Each control is made as a child of the dialog, which deletes it when it goes out of scope;
    // hence the plain new.
    for (const DialogControl& c : tpl.controls) {
        const QRect geometry(DluX(c.x), DluY(c.y), DluX(c.cx), DluY(c.cy));
        switch (c.kind) {
        case DialogControl::Static: {
            auto* label = new QLabel(QString::fromStdString(c.text), &dialog);
            // Qt would otherwise guess the format and could render text that looks like markup as
            // rich text.
            label->setTextFormat(Qt::PlainText);
            label->setGeometry(geometry);
            break;
        }
        case DialogControl::Icon: {
            auto* label = new QLabel(&dialog);
            label->setPixmap(IconPixmap(c.text, 32));
            // The template gives only the position; the size is fixed to match the 32-pixel
            // pixmap.
            label->setGeometry(geometry.topLeft().x(), geometry.topLeft().y(), 32, 32);
            break;
        }
        case DialogControl::PushButton:
        case DialogControl::DefPushButton: {
            auto* button = new QPushButton(QString::fromStdString(c.text), &dialog);
            button->setGeometry(geometry);
            button->setDefault(c.kind == DialogControl::DefPushButton);
            // Copied so that the click handler holds the number itself and not a reference to the
            // template's control.
            const int id = c.id;
            QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, id] { dialog.done(id); });
            break;
        }
        }
    }
    const int result = RunCovering(dialog);
    // Escape and the close button end the dialog with Rejected, which is 0. A button whose id is 0
    // would therefore come back as IDCANCEL as well.
    return result == QDialog::Rejected ? IDCANCEL : result;
}

} // namespace platform
