// The application's printer and its print jobs on Qt PrintSupport (CUPS queues, or a PDF file
// when there is no printer); see print.h. A job is one QPainter on the printer: StartDoc begins
// it, and its success is checked, since a printer that is gone or a file that cannot be written
// only shows there.
#include "hosts/desktop/print_module/qt_print.h"
#include "platform/dc.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <memory>

namespace platform {
namespace {
// Made on first use and deleted as Qt ends (a post routine). A program that leaves without
// ending Qt (the X server gone) leaves it alone: deleting it after Qt would crash.
QPrinter* g_printer = nullptr;
bool g_chosen = false;   // a destination is set: chosen in a dialog, by name, or the default

void DropPrinter() {
    delete g_printer;
    g_printer = nullptr;
    g_chosen = false;
}

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

bool IsPdf(const QPrinter& printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

QPageSize PageSizeNamed(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = QPageSize::PageSizeId(id);
        if (QPageSize::key(pageId).compare(wanted, Qt::CaseInsensitive) == 0) return QPageSize(pageId);
    }
    return QPageSize();
}

// An empty name is the default print-out in the documents folder, which is made if the desktop
// has none yet (the print dialog refuses a file it cannot write).
void UsePdfFile(QPrinter& printer, const std::string& file) {
    const QString name = QString::fromStdString(file.empty() ? DefaultPdfFile() : file);
    if (file.empty()) QDir().mkpath(QFileInfo(name).path());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(name);
}

void UseQueue(QPrinter& printer, const QString& name) {
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

// Why a PDF file cannot be written, in the file system's words.
QString WhyNotWritable(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) return QStringLiteral("it is a folder");
    if (!info.dir().exists()) return QStringLiteral("the folder %1 does not exist").arg(info.dir().path());
    const bool existed = info.exists();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return file.errorString();
    file.close();
    if (!existed) file.remove();
    return QStringLiteral("it cannot be written");
}

class QtPrintJob : public PrintJob {
public:
    explicit QtPrintJob(QPrinter& printer) : m_printer(printer), m_dc(Host().MakePrinterDC(m_painter)) {}
    ~QtPrintJob() override {
        if (m_painter.isActive()) AbortDoc();
    }

    std::string PrinterName() const override {
        return (IsPdf(m_printer) ? m_printer.outputFileName() : m_printer.printerName()).toStdString();
    }
    PageGeometry Geometry() const override { return GeometryOf(m_printer); }

    bool StartDoc(const std::string& docName) override {
        m_printer.setDocName(Latin1(docName));
        const QString file = m_printer.outputFileName();
        if (m_painter.begin(&m_printer) && m_printer.printerState() != QPrinter::Error) return true;
        if (m_painter.isActive()) m_painter.end();
        if (IsPdf(m_printer)) {
            m_error = "Could not start print job: the file \"" + file.toStdString() + "\" cannot be written (" +
                      WhyNotWritable(file).toStdString() + ").";
        } else {
            m_error = "Could not start print job on the printer \"" + m_printer.printerName().toStdString() + "\".";
        }
        return false;
    }

    bool StartPage() override {
        if (m_pages++ > 0 && !m_printer.newPage()) {
            m_error = "The printer could not start page " + std::to_string(m_pages) + ".";
            return false;
        }
        return true;
    }

    CDC* DC() override { return m_dc.get(); }

    bool EndPage() override {
        if (m_printer.printerState() != QPrinter::Error) return true;
        m_error = "The printer stopped while printing page " + std::to_string(m_pages) + ".";
        return false;
    }

    bool EndDoc() override {
        const bool ended = m_painter.end();
        if (ended && m_printer.printerState() != QPrinter::Error && (!IsPdf(m_printer) || Written())) return true;
        m_error = "The print-out could not be finished on \"" + PrinterName() + "\".";
        return false;
    }

    void AbortDoc() override {
        m_printer.abort();
        if (m_painter.isActive()) m_painter.end();
    }

    std::string Error() const override { return m_error; }

private:
    bool Written() const { return QFileInfo(m_printer.outputFileName()).size() > 0; }

    QPrinter& m_printer;
    QPainter m_painter;
    std::unique_ptr<CDC> m_dc;   // draws through m_painter, so it is declared after it
    int m_pages = 0;
    std::string m_error;
};

class QtPrintUiImpl : public PrintUi {
public:
    bool HasPrinter() override { return UseDefaultPrinter(); }
    bool RunPrintDialog(CWnd* owner, PrintDialogKind kind, UINT minPage, UINT maxPage) override {
        return RunQtPrintDialog(owner, kind, minPage, maxPage);
    }
    bool SelectPrinter(const std::string& name) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
        if (info.isNull()) return false;
        UseQueue(AppQPrinter(), info.printerName());
        g_chosen = true;
        return true;
    }
    std::unique_ptr<PrintJob> CreateJob() override {
        if (!UseDefaultPrinter()) PrepareForDialog();
        return std::make_unique<QtPrintJob>(AppQPrinter());
    }
    std::unique_ptr<PrintProgress> ShowProgress(CWnd* owner, const std::string& docTitle,
                                                const std::string& printerName) override {
        return ShowQtPrintProgress(owner, docTitle, printerName);
    }
    PreviewEnd RunPreview(CWnd* owner, UINT minPage, UINT maxPage, UINT& pages, const DrawPage& drawPage) override {
        return RunQtPrintPreview(owner, minPage, maxPage, pages, drawPage);
    }
    void ShowError(CWnd* owner, const std::string& text) override { Host().ShowError(owner, text); }
};
} // namespace

QPrinter& AppQPrinter() {
    static bool dropAtExit = false;
    if (!dropAtExit) {
        qAddPostRoutine(DropPrinter);
        dropAtExit = true;
    }
    if (!g_printer) g_printer = new QPrinter(QPrinter::HighResolution);
    return *g_printer;
}

// With no print queue at all, the PDF file in the documents folder is the default printer, as a
// PDF printer is on a Windows machine without one; a queue, once there, must be chosen.
bool UseDefaultPrinter() {
    if (g_chosen) return true;
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull()) UseQueue(AppQPrinter(), def.printerName());
    else if (QPrinterInfo::availablePrinterNames().isEmpty()) UsePdfFile(AppQPrinter(), {});
    else return false;
    g_chosen = true;
    return true;
}

void PrepareForDialog() {
    QPrinter& printer = AppQPrinter();
    if (!g_chosen) UseDefaultPrinter();
    if (IsPdf(printer) && printer.outputFileName().isEmpty()) UsePdfFile(printer, {});
}

void MarkPrinterChosen() { g_chosen = true; }

PageGeometry GeometryOf(const QPrinter& printer) {
    const int dpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paint = layout.paintRectPixels(dpi);
    const QRect full = layout.fullRectPixels(dpi);
    PageGeometry g;
    g.printable = RECT{0, 0, paint.width(), paint.height()};
    g.dotsPerInch = dpi;
    g.origin = POINT{paint.left() - full.left(), paint.top() - full.top()};
    return g;
}

PrintUi& QtPrintUi() {
    static QtPrintUiImpl ui;
    return ui;
}

PrinterSettings AppPrinter() {
    const QPrinter& printer = AppQPrinter();
    PrinterSettings s;
    if (IsPdf(printer)) s.pdfFile = printer.outputFileName().toStdString();
    else s.printer = printer.printerName().toStdString();
    s.paper = QPageSize::key(printer.pageLayout().pageSize().id()).toStdString();
    s.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return s;
}

void SetAppPrinter(const PrinterSettings& settings) {
    QPrinter& printer = AppQPrinter();
    if (settings.printer.empty()) UsePdfFile(printer, settings.pdfFile);
    else UseQueue(printer, QString::fromStdString(settings.printer));
    if (!settings.paper.empty()) printer.setPageSize(PageSizeNamed(settings.paper));
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    g_chosen = true;
}

void ResetAppPrinter() { DropPrinter(); }

std::string DefaultPdfFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return (folder + QStringLiteral("/Sumbrix instructions.pdf")).toStdString();
}

} // namespace platform
