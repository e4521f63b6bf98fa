// The view's real window; see qt_view_widget.h.
#include "hosts/desktop/qt_view_widget.h"
#include "hosts/desktop/qt_key_messages.h"
#include "hosts/desktop/qt_view_accessible.h"
#include "platform/clock.h"
#include "platform/prefault.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <thread>

namespace platform {
namespace {

std::vector<QtViewWidget*>& Registry() {
    static std::vector<QtViewWidget*> all;
    return all;
}

bool g_keysUsed = false;

// A key pressed on a view's window and not yet delivered to the view: Qt's accessibility bridge
// holds it while a screen reader decides whether it is the reader's, then sends a copy without
// the time it was pressed. The bridge waits 100 ms for the reader's answer.
struct KeyOnItsWay {
    int key;
    QString text;
    ulong timestamp;
    int64_t untilMs;
};
constexpr int64_t kReaderAnswerMs = 250;
std::deque<KeyOnItsWay>& KeysPressed() {
    static std::deque<KeyOnItsWay> keys;
    return keys;
}

class KeyArrivals : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !event->spontaneous()) return false;
        // Only the view's own window: a menu's or a box's keys are theirs.
        const auto* view = qobject_cast<QtViewWidget*>(QApplication::focusWidget());
        if (view && target == view->window()->windowHandle()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            KeysPressed().push_back(KeyOnItsWay{key->key(), key->text(), key->timestamp(), MonotonicMs() + kReaderAnswerMs});
        }
        return false;
    }
};

// The keyboard's cursor: a black outline with yellow dashes on it, seen on the white board and
// on the red card backs alike; about 1.5 client pixels wide, at least 3 device pixels.
constexpr QRgb kCursorDark = 0xFF000000, kCursorLight = 0xFFFFE000;
int CursorWidth(const Presentation& p) { return std::max(3, int(std::lround(1.5 * p.Scale()))); }
} // namespace

QtViewWidget::QtViewWidget(CWnd* view, SIZE client, QWidget* parent)
    : QWidget(parent), m_view(view), m_client(client) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The board takes the keys: the game is played with them as well as with the mouse.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
    m_fb.Resize(client.cx, client.cy, 1);
    m_fb.SetPresenter([this](const std::vector<RECT>& changed) {
        QRegion region;
        for (const RECT& r : changed) region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        PresentRegion(region);
    });
    Registry().push_back(this);
}

QtViewWidget::~QtViewWidget() { std::erase(Registry(), this); }

bool QtViewWidget::KeysUsed() { return g_keysUsed; }

bool QtViewWidget::KeysOnTheirWay(int64_t nowMs, int64_t* untilMs) {
    auto& keys = KeysPressed();
    // One not come by now was the reader's own (an Orca command): the view never gets it.
    while (!keys.empty() && keys.front().untilMs <= nowMs) keys.pop_front();
    if (keys.empty()) return false;
    *untilMs = keys.front().untilMs;
    return true;
}

void QtViewWidget::WatchKeysAhead() {
    static KeyArrivals arrivals;
    // The application's filters are asked last installed first: installed again, it is first.
    QCoreApplication::instance()->installEventFilter(&arrivals);
}

// A key arrives (straight from the window, or as the bridge's copy): it is no longer on its
// way, and it keeps the time it was pressed, which the double-press rule measures.
bool QtViewWidget::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto& keys = KeysPressed();
        const auto same = std::find_if(keys.begin(), keys.end(),
                                       [&](const KeyOnItsWay& k) { return k.key == key->key() && k.text == key->text(); });
        if (same != keys.end()) {
            if (key->timestamp() == 0) key->setTimestamp(same->timestamp);
            keys.erase(same);
        }
    }
    return QWidget::event(event);
}

ViewAccessibility& QtViewWidget::Accessibility() {
    if (!m_accessibility) m_accessibility = std::make_unique<ViewAccessibility>(this);
    return *m_accessibility;
}

const std::vector<QtViewWidget*>& QtViewWidget::All() { return Registry(); }

int QtViewWidget::DeviceWidth() const { return int(std::lround(width() * devicePixelRatioF())); }
int QtViewWidget::DeviceHeight() const { return int(std::lround(height() * devicePixelRatioF())); }

Presentation QtViewWidget::CurrentPresentation() const {
    return Presentation::Fit(m_client, DeviceWidth(), DeviceHeight());
}

void QtViewWidget::PrepareRenderScale(int deviceWidth, int deviceHeight) {
    const Presentation p = Presentation::Fit(m_client, deviceWidth, deviceHeight);
    m_fb.Resize(m_client.cx, m_client.cy, p.RenderScale());
}

std::optional<POINT> QtViewWidget::ClientPointAt(QPointF logical) const {
    const qreal dpr = devicePixelRatioF();
    return CurrentPresentation().ToClient(int(std::floor(logical.x() * dpr)), int(std::floor(logical.y() * dpr)));
}

QPointF QtViewWidget::WidgetPointOf(POINT client) const {
    const RECT d = CurrentPresentation().ToDevice(RECT{client.x, client.y, client.x + 1, client.y + 1});
    const qreal dpr = devicePixelRatioF();
    return QPointF((d.left + d.right) / 2.0 / dpr, (d.top + d.bottom) / 2.0 / dpr);
}

void QtViewWidget::InvalidateUnder(const QRect& widgetRect) {
    const qreal dpr = devicePixelRatioF();
    const Presentation p = CurrentPresentation();
    const QRect device(QPoint(int(std::floor(widgetRect.left() * dpr)), int(std::floor(widgetRect.top() * dpr))),
                       QPoint(int(std::ceil((widgetRect.right() + 1) * dpr)) - 1,
                              int(std::ceil((widgetRect.bottom() + 1) * dpr)) - 1));
    const QRect shown = device.intersected(QRect(p.left, p.top, p.width, p.height));
    if (shown.isEmpty()) return;
    const std::optional<POINT> tl = p.ToClient(shown.left(), shown.top());
    const std::optional<POINT> br = p.ToClient(shown.right(), shown.bottom());
    if (!tl || !br) return;
    const RECT rc{tl->x, tl->y, br->x + 1, br->y + 1};
    m_view->InvalidateRect(&rc, TRUE);
}

QRect QtViewWidget::WidgetRectOf(const RECT& client) const {
    const RECT d = CurrentPresentation().ToDevice(client);
    const qreal dpr = devicePixelRatioF();
    const QPoint tl(int(std::floor(d.left / dpr)), int(std::floor(d.top / dpr)));
    const QPoint br(int(std::ceil(d.right / dpr)), int(std::ceil(d.bottom / dpr)));
    return QRect(tl, br - QPoint(1, 1));
}

// The changed client rectangles go to the screen now, even while a handler blocks.
void QtViewWidget::PresentRegion(const QRegion& changed) {
    if (!isVisible()) return;
    QRegion widgetRegion;
    for (const QRect& r : changed) widgetRegion += WidgetRectOf(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    repaint(widgetRegion);
}

QRect QtViewWidget::KeyCursorArea() const { return m_keyCursor ? WidgetRectOf(*m_keyCursor) : QRect(); }

void QtViewWidget::Describe(const AccessibleDescription& description, const std::vector<std::string>& said) {
    std::optional<RECT> cursor;
    if (description.showFocus) {
        for (const AccessiblePart& part : description.parts) {
            if (part.id == description.focus) cursor = part.rect;
        }
    }
    if (cursor != m_keyCursor) {
        // Shown at once, as a present is: the cursor moves while a handler may still block.
        const QRegion before(KeyCursorArea());
        m_keyCursor = cursor;
        if (isVisible()) repaint(before + KeyCursorArea());
    }
    Accessibility().Update(description, said);
}

// Every paint, whether our present or the display server's exposure, repaints its area from
// the framebuffer, device pixel by device pixel, margins white. Drawn in device pixels from the
// widget's device origin, rounded as Qt rounds it, so nothing is smoothed or left unpainted.
void QtViewWidget::paintEvent(QPaintEvent* event) {
    QImage* fresh = FreshBackingStore();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The scale of the device painted on: the screen's, or a picture's when rendered into one.
    const QTransform toDevice = painter.deviceTransform();
    const qreal dpr = toDevice.m11() > 0 ? toDevice.m11() : 1.0;
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPointF shift = (QPointF(qRound(origin.x()), qRound(origin.y())) - origin) / dpr;
    painter.setTransform(QTransform::fromTranslate(shift.x(), shift.y()).scale(1 / dpr, 1 / dpr));
    const Presentation p = Presentation::Fit(m_client, qRound(width() * dpr), qRound(height() * dpr));
    for (const QRect& r : event->region()) {
        // One device pixel more on each side: an edge pixel Qt rounds into this widget is painted.
        const QRect device(QPoint(int(std::floor(r.left() * dpr)) - 1, int(std::floor(r.top() * dpr)) - 1),
                           QPoint(int(std::ceil((r.right() + 1) * dpr)), int(std::ceil((r.bottom() + 1) * dpr))));
        PaintDevicePixels(painter, p, device, QSize(qRound(width() * dpr), qRound(height() * dpr)), fresh);
        fresh = nullptr;
    }
    if (m_keyCursor) PaintKeyCursor(painter, p);
}

// Over the board's pixels, inside the outlined rectangle, in device pixels (the painter's
// units here); the painter is clipped to what is being painted.
void QtViewWidget::PaintKeyCursor(QPainter& painter, const Presentation& p) const {
    const RECT d = p.ToDevice(*m_keyCursor);
    const QRect r(QPoint(d.left, d.top), QPoint(d.right - 1, d.bottom - 1));
    const int w = std::min({CursorWidth(p), r.width() / 2, r.height() / 2});
    if (w <= 0) return;
    const int dash = 3 * w;
    const QRect edges[] = {QRect(r.left(), r.top(), r.width(), w), QRect(r.left(), r.bottom() - w + 1, r.width(), w),
                           QRect(r.left(), r.top() + w, w, r.height() - 2 * w),
                           QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w)};
    for (const QRect& edge : edges) {
        painter.fillRect(edge, QColor::fromRgb(kCursorDark));
        const bool across = edge.width() >= edge.height();
        const int length = across ? edge.width() : edge.height();
        for (int at = 0; at < length; at += 2 * dash) {
            const int n = std::min(dash, length - at);
            painter.fillRect(across ? QRect(edge.left() + at, edge.top(), n, w) : QRect(edge.left(), edge.top() + at, w, n),
                             QColor::fromRgb(kCursorLight));
        }
    }
}

// The window's picture that Qt paints into is new at the first paint and after a resize (a
// buffer of shared memory with the display server); its pages are made ready in one call
// before the board is written into it (by the threads that write it, each its own rows), once
// for each new picture. Null when the picture is not new.
QImage* QtViewWidget::FreshBackingStore() {
    QBackingStore* store = backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const auto key = std::make_pair(static_cast<const void*>(image->constBits()), image->sizeInBytes());
    if (key == m_prefaulted) return nullptr;
    m_prefaulted = key;
    return image;
}

// Scaled, a large area is the slowest present there is (a maximised frame on a 1920x1080 screen:
// 1.6 million device pixels, each weighed from up to four framebuffer pixels). Where the painter
// paints into a picture of 32-bit pixels at a whole-pixel offset (the window's backing store on
// X11, on Wayland, offscreen), the pixels are written there in place, and a large area is split
// between this thread and a helper, each writing its own rows; otherwise (any other device)
// false, and the bands go through the painter. Only the view's own pixels are written.
bool QtViewWidget::PaintInPlace(QPainter& painter, const Presentation& p, const QRect& device, const QSize& own,
                                bool fresh) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    if (!target || target->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(target);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QTransform toImage = painter.deviceTransform();
    if (toImage.type() > QTransform::TxTranslate) return false;
    const QPoint offset(qRound(toImage.dx()), qRound(toImage.dy()));
    if (QPointF(offset) != QPointF(toImage.dx(), toImage.dy())) return false;
    const QRect area = device.intersected(QRect(QPoint(0, 0), own)).intersected(image->rect().translated(-offset));
    if (area.isEmpty()) return true;

    const Framebuffer::Columns columns = m_fb.ShownColumns(p, area.left(), area.width());
    // The picture's memory, taken once here: bits() may detach the picture, so the helper thread
    // below must not call it.
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    uchar* first = bits + qsizetype(area.top() + offset.y()) * stride + qsizetype(area.left() + offset.x()) * 4;
    const auto show = [&](int top, int rows) {
        if (fresh) PrefaultForWriting(bits + qsizetype(top + offset.y()) * stride, size_t(rows * stride));
        m_fb.Show(p, columns, top, rows, reinterpret_cast<Pixel*>(first + qsizetype(top - area.top()) * stride),
                  stride / qsizetype(sizeof(Pixel)));
    };
    constexpr qint64 kSplitPixels = 256 * 1024;   // below this a helper thread costs more than it saves
    if (qint64(area.width()) * area.height() < kSplitPixels) {
        show(area.top(), area.height());
        return true;
    }
    const int half = area.height() / 2;
    std::thread helper(show, area.top() + half, area.height() - half);
    show(area.top(), half);
    helper.join();
    return true;
}

// Shown at its own scale, the framebuffer is copied straight; otherwise its device pixels are
// made in bands of rows, so the scratch picture stays small however large the window.
void QtViewWidget::PaintDevicePixels(QPainter& painter, const Presentation& p, const QRect& device, const QSize& own,
                                     QImage* fresh) {
    if (!m_fb.Blank() && !m_fb.ShownOneToOne(p) && PaintInPlace(painter, p, device, own, fresh != nullptr)) return;
    if (fresh) PrefaultForWriting(fresh->bits(), size_t(fresh->sizeInBytes()));
    if (m_fb.Blank()) {   // white everywhere, before the first paint has drawn anything
        painter.fillRect(device, Qt::white);
        return;
    }
    if (m_fb.ShownOneToOne(p)) {
        const QRect shown(p.left, p.top, p.width, p.height);
        const QRect inside = device.intersected(shown);
        const ConstPixelRows rows = std::as_const(m_fb).Rows();
        // One framebuffer pixel per device pixel.
        const QImage pixels(reinterpret_cast<const uchar*>(rows.pixels), rows.width, rows.height,
                            qsizetype(rows.stride) * qsizetype(sizeof(Pixel)), QImage::Format_RGB32);
        if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), pixels, inside.translated(-p.left, -p.top));
        for (const QRect& margin : QRegion(device) - shown) painter.fillRect(margin, Qt::white);
        return;
    }
    constexpr int kBandRows = 64;
    if (m_scratch.width() < device.width() || m_scratch.height() < kBandRows) {
        m_scratch = QImage(std::max(device.width(), m_scratch.width()), kBandRows, QImage::Format_RGB32);
    }
    const Framebuffer::Columns columns = m_fb.ShownColumns(p, device.left(), device.width());
    for (int top = device.top(); top <= device.bottom(); top += kBandRows) {
        const QRect band(device.left(), top, device.width(), std::min(kBandRows, device.bottom() + 1 - top));
        m_fb.Show(p, columns, band.top(), band.height(), reinterpret_cast<Pixel*>(m_scratch.bits()),
                  m_scratch.bytesPerLine() / qsizetype(sizeof(Pixel)));
        painter.drawImage(band.topLeft(), m_scratch, QRect(QPoint(0, 0), band.size()));
    }
}

void QtViewWidget::PostMouse(UINT message, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<POINT> pt = ClientPointAt(event->position());
    if (!pt) return;   // in the margins: outside the emulated client area
    UINT flags = MK_LBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    TheMessageLoop().queue.Post(Message{m_view, message, flags, *pt});
}

void QtViewWidget::mousePressEvent(QMouseEvent* event) { PostMouse(WM_LBUTTONDOWN, event); }

// A fast second press comes from Qt as a double click only; it is a message of its own.
void QtViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { PostMouse(WM_LBUTTONDBLCLK, event); }

// Keys wait in the queue behind the presses made before them, as clicks do (a key pressed during
// a spin is handled after it). Keys with Ctrl or Alt go on to the frame: its menus and
// accelerators.
void QtViewWidget::keyPressEvent(QKeyEvent* event) {
    const std::vector<Message> messages = KeyMessages(m_view, *event);
    if (messages.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    g_keysUsed = true;
    for (const Message& message : messages) TheMessageLoop().queue.Post(message);
}

// Not QWidget's own, which repaints the whole widget at every change of focus (the window's
// activation among them): the board looks the same with the focus or without it. Qt tells a
// reader the view has the focus after this returns; the part under the cursor is told after
// that, so that it is what the reader speaks.
void QtViewWidget::focusInEvent(QFocusEvent*) {
    if (!m_accessibility) return;
    QMetaObject::invokeMethod(
        this, [this] { m_accessibility->FocusIn(); }, Qt::QueuedConnection);
}
void QtViewWidget::focusOutEvent(QFocusEvent*) {}

// A new real size only rescales the presentation; the client size stays the emulated one.
void QtViewWidget::resizeEvent(QResizeEvent*) {
    const int scale = CurrentPresentation().RenderScale();
    if (scale != m_fb.Scale()) m_fb.Resize(m_client.cx, m_client.cy, scale);
}

QtViewWidget* ViewWidgetOf(const CWnd* wnd) {
    if (!wnd || !wnd->Impl()->native) return nullptr;
    return dynamic_cast<QtViewWidget*>(wnd->Impl()->native.get());
}

QWidget* TopLevelWidgetOf(const CWnd* wnd) {
    for (const CWnd* w = wnd; w; w = w->GetParent()) {
        if (QWidget* widget = dynamic_cast<QWidget*>(w->Impl()->native.get())) return widget->window();
    }
    return nullptr;
}

void InvalidateViewsUnder(const QRect& globalRect) {
    for (QtViewWidget* view : QtViewWidget::All()) {
        if (!view->isVisible()) continue;
        const QRect local(view->mapFromGlobal(globalRect.topLeft()), globalRect.size());
        view->InvalidateUnder(local.intersected(view->rect()));
    }
}

} // namespace platform
