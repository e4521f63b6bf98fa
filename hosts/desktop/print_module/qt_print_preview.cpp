// The print preview window: the pages drawn by the view's OnPrint on the application's printer
// (so the preview matches the print-out), with the framework's preview buttons. It covers the
// frame while it runs; when it closes, the view repaints.
#include "hosts/desktop/print_module/qt_print.h"
#include "platform/dc.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {
// Shows the print-out on screen by running the caller's page drawing against the application's
// printer. QPrintPreviewWidget emits paintRequested when it needs the pages, and PaintPages then
// draws the whole range in one go; paging and zooming work on what the widget recorded.
// RunQtPrintPreview settles the destination before it builds the window, then reports whether
// Print or Close ended it and hands the one- or two-page choice back through `pages`.
constexpr int kPrintChosen = 2;   // the dialog's result when "Print..." closes it

void PaintPages(QPrinter* printer, UINT minPage, UINT maxPage, const PrintUi::DrawPage& drawPage) {
    QPainter painter;
    if (!painter.begin(printer)) return;
    // The DC draws through painter by reference, so it is declared after it and destroyed before
    // it.
    const std::unique_ptr<CDC> dc = Host().MakePrinterDC(painter);
    const RECT printable = GeometryOf(*printer).printable;
    for (UINT page = minPage; page <= maxPage; ++page) {
        // begin() has already opened the first page, so pages 1 to 3 need newPage() twice, before
        // 2 and before 3.
        if (page > minPage) printer->newPage();
        drawPage(*dc, page, printable);
    }
    painter.end();
}

class PreviewWindow : public QDialog {
public:
    PreviewWindow(QWidget* main, UINT minPage, UINT maxPage, UINT pages, const PrintUi::DrawPage& drawPage)
        : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          m_preview(new QPrintPreviewWidget(&AppQPrinter(), this)), m_multiPage(maxPage > minPage), m_pages(pages) {
        setWindowTitle(main ? main->windowTitle() : QStringLiteral("Print Preview"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(4, 4, 4, 4);
        layout->addLayout(bar);
        layout->addWidget(m_preview, 1);

        Button(bar, "&Print...", [this] { done(kPrintChosen); });
        m_next = Button(bar, "&Next Page", [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
        m_prev = Button(bar, "Pre&v Page", [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
        m_twoPage = Button(bar, "", [this] { SetPages(m_pages == 2 ? 1 : 2); });
        Button(bar, "Zoom &In", [this] { m_preview->zoomIn(); });
        Button(bar, "Zoom &Out", [this] { m_preview->zoomOut(); });
        Button(bar, "&Close", [this] { reject(); });
        bar->addStretch(1);

        // The lambda holds its own copy of drawPage, since it runs again at each redraw while the
        // window lives.
        connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
                [minPage, maxPage, drawPage](QPrinter* printer) { PaintPages(printer, minPage, maxPage, drawPage); });
        // The page count is known only once the pages are drawn, so the buttons are set again when
        // the preview reports a change.
        connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { UpdateButtons(); });
        m_preview->fitInView();
        // Comes after the buttons are made, because UpdateButtons uses all three pointers without
        // a null test.
        SetPages(m_pages);
        if (main) setGeometry(main->geometry());
        else resize(800, 600);
    }

    UINT Pages() const { return m_pages; }
    void Render() { m_preview->updatePreview(); }

private:
    template <class F> QPushButton* Button(QHBoxLayout* bar, const char* text, F onClick) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        // In a QDialog push buttons are auto-default, and Enter could then press one such as
        // Print.
        button->setAutoDefault(false);
        bar->addWidget(button);
        connect(button, &QPushButton::clicked, this, onClick);
        return button;
    }

    void SetPages(UINT pages) {
        // Anything other than 2 counts as one page, so 0 or 3 becomes 1.
        m_pages = pages == 2 ? 2 : 1;
        m_preview->setViewMode(m_pages == 2 ? QPrintPreviewWidget::FacingPagesView
                                            : QPrintPreviewWidget::SinglePageView);
        UpdateButtons();
    }

    // As the framework's preview bar: paging only between pages, two pages only for a document
    // that has them (or to go back to one).
    void UpdateButtons() {
        const int page = m_preview->currentPage(), count = m_preview->pageCount();
        // With three pages, page 1 allows only Next, page 2 both and page 3 only Prev. Before the
        // first drawing the count is 0 and Next stays off.
        m_next->setEnabled(m_multiPage && page < count);
        m_prev->setEnabled(m_multiPage && page > 1);
        m_twoPage->setText(m_pages == 2 ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
        m_twoPage->setEnabled(m_multiPage || m_pages == 2);
    }

    QPrintPreviewWidget* m_preview;
    QPushButton* m_next = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_twoPage = nullptr;
    bool m_multiPage;
    UINT m_pages;
};
} // namespace

PreviewEnd RunQtPrintPreview(CWnd* owner, UINT minPage, UINT maxPage, UINT& pages, const PrintUi::DrawPage& drawPage) {
    if (!UseDefaultPrinter()) PrepareForDialog();
    QWidget* main = Host().TopLevelWidget(owner);
    PreviewWindow window(main, minPage, maxPage, pages, drawPage);
    int result = QDialog::Rejected;
    if (Host().AnswersDialogsAtOnce()) {
        Host().RecordShownDialog("Print Preview");
        // The window is never shown on this path, so the drawing that showing would cause is asked
        // for directly. The result stays Rejected, which returns Closed.
        window.Render();
    } else {
        result = Host().RunCovering(window);
    }
    pages = window.Pages();
    // The preview covered the whole frame.
    if (main) Host().InvalidateViewsUnder(main->frameGeometry());
    // kPrintChosen is 2, apart from QDialog's own Rejected (0) and Accepted (1).
    return result == kPrintChosen ? PreviewEnd::Print : PreviewEnd::Closed;
}

} // namespace platform
