// Stands in for MFC's CWinApp, CSingleDocTemplate, CCommandLineInfo and CDialog: the
// application object, the single-document template that creates the document, frame and view,
// the shell commands and modal dialogs. Differs from MFC: there is one template and one
// document for the run; the profile is an INI file (settings.h).
#include "platform/app.h"
#include "platform/host.h"
#include "platform/command_line.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/settings.h"
#include "platform/shell_resources.h"
#include "platform/test_api.h"
#include <filesystem>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {
CWinApp* g_app = nullptr;

// Whether the file opens for reading (errno says why not). C's stdio rather than a stream: in
// the browser's program the streams bring their locale machinery, a quarter of its code.
bool Readable(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

template <class T> std::unique_ptr<T> CreateAs(const CRuntimeClass& rc) {
    std::unique_ptr<CCmdTarget> object(rc.create ? rc.create() : nullptr);
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed) return nullptr;
    object.release();
    return std::unique_ptr<T>(typed);
}

std::string AppTitle(const CWinApp& app) {
    return app.m_pszAppName.IsEmpty() ? platform::LoadShellString(platform::AFX_IDS_APP_TITLE) : app.m_pszAppName.str();
}

bool g_stdProfileLoaded = false;

CString DefaultTitle(UINT nIDResource) {
    const std::string name = platform::DocStringField(platform::LoadShellString(nIDResource), platform::DocString::DocName);
    return CString(name.empty() ? platform::LoadShellString(platform::AFX_IDS_UNTITLED) : name);
}
} // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass docClass, CRuntimeClass frameClass,
                                       CRuntimeClass viewClass)
    : m_nIDResource(nIDResource), m_doc(std::move(docClass)), m_frame(std::move(frameClass)),
      m_view(std::move(viewClass)) {}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    // The view goes before its frame, and both before the document they show.
    m_pView.reset();
    m_pFrame.reset();
    m_pDocument.reset();
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    // SaveStdProfileSettings: the print preview's page count is the one value kept.
    if (g_stdProfileLoaded && platform::PreviewPages() != 0) {
        platform::WriteProfileInt("Settings", "PreviewPages", int(platform::PreviewPages()));
    }
    const std::optional<int> code = platform::TheMessageLoop().queue.QuitCode();
    return code.value_or(0);
}

BOOL CWinApp::OnCmdMsg(UINT nID) {
    switch (nID) {
    case ID_FILE_NEW: OnFileNew(); return TRUE;
    case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return TRUE;
    case ID_APP_ABOUT: OnAppAbout(); return TRUE;
    case ID_APP_EXIT:
        // The framework's OnAppExit: the main window is asked to close.
        if (m_pMainWnd) m_pMainWnd->OnClose();
        return TRUE;
    default: return FALSE;
    }
}

// The profile: under the key, a part named after the application title.
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    m_pszRegistryKey = lpszRegistryKey;
    platform::SetProfileKey(lpszRegistryKey ? lpszRegistryKey : "", AppTitle(*this));
}

// No recent-file list is kept; the framework's own value is the preview's page count.
void CWinApp::LoadStdProfileSettings(UINT) {
    platform::SetPreviewPages(UINT(std::max(0, platform::GetProfileInt("Settings", "PreviewPages", 0))));
    g_stdProfileLoaded = true;
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* pTemplate) { m_pTemplate.reset(pTemplate); }

// The framework's shell commands: "/p FILE" prints, "/pt FILE PRINTER" prints to a printer,
// a plain argument opens FILE. Differs from MFC: only the framework's own flag names are flags
// (not case-sensitive), since a Linux path begins with '/' too.
namespace {
std::string ShellFlag(const std::string& arg) {
    if (arg.size() < 2 || arg[0] != '/') return {};
    std::string flag = arg.substr(1);
    for (char& c : flag) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* known : {"p", "pt", "dde", "automation", "embedding"}) {
        if (flag == known) return flag;
    }
    return {};
}
} // namespace

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    std::vector<std::string> params;
    for (const std::string& arg : platform::ShellArguments()) {
        const std::string flag = ShellFlag(arg);
        if (flag == "p") rCmdInfo.m_nShellCommand = CCommandLineInfo::FilePrint;
        else if (flag == "pt") rCmdInfo.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        else if (flag.empty()) params.push_back(arg);
    }
    if (params.empty()) return;
    rCmdInfo.m_strFileName = params[0];
    if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) rCmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
    if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo && params.size() > 1) {
        rCmdInfo.m_strPrinterName = params[1];
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(rCmdInfo.m_strFileName) ? TRUE : FALSE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Print the document without a dialog and with the window never shown, then end the
        // program; its exit code says whether the page was printed.
        platform::ClearLastPrintJob();
        bool ready = OpenDocumentFile(rCmdInfo.m_strFileName) && m_pFrame;
        // Without a print path, the print command below says why rather than blame the printer.
        if (ready && rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo &&
            platform::ThePrintUi().Unavailable().empty() &&
            !platform::ThePrintUi().SelectPrinter(rCmdInfo.m_strPrinterName.str())) {
            AfxMessageBox(("There is no printer named \"" + rCmdInfo.m_strPrinterName.str() + "\".").c_str(),
                          MB_ICONEXCLAMATION | MB_OK);
            ready = false;
        }
        if (ready) m_pFrame->OnCmdMsg(ID_FILE_PRINT_DIRECT);
        AfxPostQuitMessage(platform::LastPrintJob().outcome == platform::PrintOutcome::Printed ? 0 : 1);
        return FALSE;
    }
    case CCommandLineInfo::Nothing: return TRUE;
    }
    return FALSE;
}

void CWinApp::OnFileNew() { OpenDocumentFile(nullptr); }

bool CWinApp::OpenDocumentFile(const char* lpszPathName) {
    if (!m_pTemplate) return false;
    if (!m_pDocument && !CreateDocumentAndWindows()) return false;
    if (!lpszPathName) {
        if (!m_pDocument->OnNewDocument()) return false;
        m_pDocument->SetTitle(DefaultTitle(m_pTemplate->ResourceId()));
        return true;
    }
    // CFile::Open's failure, reported by the framework: the name and the system's reason.
    // A pipe or a device is refused before it is opened: opening a FIFO would block start-up.
    std::error_code ec;
    const auto status = std::filesystem::status(lpszPathName, ec);
    const bool folder = std::filesystem::is_directory(status);
    const bool special = std::filesystem::exists(status) && !folder && !std::filesystem::is_regular_file(status);
    errno = 0;
    if (folder || special || !Readable(lpszPathName)) {
        const std::string why = folder    ? "it is a folder"
                                : special ? "it is not a regular file"
                                : errno   ? std::strerror(errno)
                                          : "it cannot be read";
        AfxMessageBox((std::string("Cannot open the file ") + lpszPathName + ": " + why + ".").c_str(),
                      MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    if (!m_pDocument->OnOpenDocument(lpszPathName)) return false;
    m_pDocument->SetTitle(std::filesystem::path(lpszPathName).filename().string().c_str());
    return true;
}

// CSingleDocTemplate's creation of the one document, its frame and its view.
bool CWinApp::CreateDocumentAndWindows() {
    std::unique_ptr<CDocument> doc = CreateAs<CDocument>(m_pTemplate->DocClass());
    std::unique_ptr<CFrameWnd> frame = CreateAs<CFrameWnd>(m_pTemplate->FrameClass());
    std::unique_ptr<CView> view = CreateAs<CView>(m_pTemplate->ViewClass());
    if (!doc || !frame || !view) return false;
    if (!frame->LoadFrame(m_pTemplate->ResourceId(), WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return false;
    view->AttachDocument(doc.get());
    doc->AttachView(view.get());
    if (!view->Create(frame.get())) return false;
    frame->SetActiveView(view.get());
    m_pDocument = std::move(doc);
    m_pFrame = std::move(frame);
    m_pView = std::move(view);
    if (!m_pMainWnd) m_pMainWnd = m_pFrame.get();
    return true;
}

void CWinApp::OnFilePrintSetup() { platform::RunPrintSetup(m_pMainWnd); }
void CWinApp::OnAppAbout() {}

// ---- CDialog

CDialog::CDialog(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

int CDialog::DoModal() {
    const platform::DialogTemplate* dialog = platform::FindDialog(m_nIDTemplate);
    if (!dialog) return -1;   // as DoModal does when the template cannot be loaded
    if (platform::test::AnswersBoxesAtOnce()) {
        platform::test::RecordShownBox({dialog->caption, dialog->caption, 0, m_nIDTemplate});
        return IDOK;
    }
    return platform::TheHost().DialogBox(AfxGetMainWnd(), *dialog);
}
