// The print and print setup dialogs (Qt's print dialog on the application's printer) and the
// printing-progress dialog, run the way Windows runs them over the main window.
#include "hosts/desktop/print_module/qt_print.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

// Lets the user pick a printer and watch a running print job, in Qt dialogs over the program's
// main window. RunQtPrintDialog first tries to give the shared printer a destination, then hands
// that same printer to a QPrintDialog, so accepted choices are already in place for the next job.
// QtPrintProgress has no loop of its own: it shows itself when made and takes in clicks while
// SetPage or Cancelled processes events, so the printing code has to keep calling them. Destroying
// it gives the main window back.
const char* TitleOf(PrintDialogKind kind) { return kind == PrintDialogKind::Setup ? "Print Setup" : "Print"; }

// Print setup chooses and keeps the printer; its button says so rather than "Print".
void RelabelForSetup(QPrintDialog& dialog) {
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        // button() gives null for a box without a standard Ok button, and such a box keeps its
        // labels.
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    }
}

// The printing-progress dialog: the document, the printer and the page, and Cancel. The main
// window is disabled while it shows, and repaints where it was when it goes.
class QtPrintProgress : public PrintProgress {
public:
    QtPrintProgress(CWnd* owner, const std::string& docTitle, const std::string& printerName)
        : m_main(Host().TopLevelWidget(owner)),
          m_dialog(m_main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        m_dialog.setWindowTitle(QStringLiteral("Printing"));
        auto* layout = new QVBoxLayout(&m_dialog);
        auto* doc = new QLabel(QString::fromLatin1(docTitle.c_str()), &m_dialog);
        // Qt would otherwise guess the format, and a title that looks like HTML would lose its
        // tags.
        doc->setTextFormat(Qt::PlainText);
        layout->addWidget(doc, 0, Qt::AlignHCenter);
        auto* on = new QLabel(QStringLiteral("on the ") + QString::fromStdString(printerName), &m_dialog);
        on->setTextFormat(Qt::PlainText);
        layout->addWidget(on, 0, Qt::AlignHCenter);
        m_page = new QLabel(&m_dialog);
        layout->addWidget(m_page, 0, Qt::AlignHCenter);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &m_dialog);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        QObject::connect(cancel, &QPushButton::clicked, [this] { m_cancelled = true; });
        // The event processing below can also deliver input meant for the main window, so it is
        // disabled first.
        if (m_main) m_main->setEnabled(false);
        m_dialog.show();
        QCoreApplication::processEvents();
    }

    ~QtPrintProgress() override {
        // Both values are read before hide(), after which isVisible() is false and the repaint
        // would be skipped.
        const QRect covered = m_dialog.frameGeometry();
        const bool shown = m_dialog.isVisible();
        m_dialog.hide();
        if (m_main) m_main->setEnabled(true);
        if (shown) Host().InvalidateViewsUnder(covered);
    }

    void SetPage(UINT page) override {
        m_page->setText(QStringLiteral("Page %1").arg(page));
        QCoreApplication::processEvents();
    }

    bool Cancelled() override {
        // A click that came in while a page was being drawn is handled here first, so it counts in
        // this answer.
        QCoreApplication::processEvents();
        return m_cancelled;
    }

private:
    QPointer<QWidget> m_main;
    QDialog m_dialog;
    QLabel* m_page = nullptr;
    bool m_cancelled = false;
};

} // namespace

bool RunQtPrintDialog(CWnd* owner, PrintDialogKind kind, UINT minPage, UINT maxPage) {
    PrepareForDialog();
    if (Host().AnswersDialogsAtOnce()) {
        Host().RecordShownDialog(TitleOf(kind));
        MarkPrinterChosen();
        return true;
    }
    QPrintDialog dialog(&AppQPrinter(), Host().TopLevelWidget(owner));
    dialog.setWindowTitle(QString::fromLatin1(TitleOf(kind)));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    // True only for Print over more than one page: pages 1 to 5 pass true, pages 1 to 1 or Setup
    // pass false.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, kind == PrintDialogKind::Print && maxPage > minPage);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setMinMax(int(minPage), int(maxPage));
    if (kind == PrintDialogKind::Setup) RelabelForSetup(dialog);
    if (Host().RunCovering(dialog) != QDialog::Accepted) return false;
    MarkPrinterChosen();
    return true;
}

std::unique_ptr<PrintProgress> ShowQtPrintProgress(CWnd* owner, const std::string& docTitle,
                                                   const std::string& printerName) {
    return std::make_unique<QtPrintProgress>(owner, docTitle, printerName);
}

} // namespace platform
