// Stands in for MFC's CWinApp, CSingleDocTemplate and CDialog (first version: start-up wiring
// follows).
#include "platform/app.h"

namespace {
CWinApp* g_app = nullptr;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass docClass, CRuntimeClass frameClass,
                                       CRuntimeClass viewClass)
    : m_nIDResource(nIDResource), m_doc(std::move(docClass)), m_frame(std::move(frameClass)),
      m_view(std::move(viewClass)) {}

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}
CWinApp* AfxGetApp() { return g_app; }

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
BOOL CWinApp::OnCmdMsg(UINT) { return FALSE; }
void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) { m_pszRegistryKey = lpszRegistryKey; }
void CWinApp::LoadStdProfileSettings(UINT) {}
void CWinApp::AddDocTemplate(CSingleDocTemplate* pTemplate) { m_pTemplate.reset(pTemplate); }
void CWinApp::ParseCommandLine(CCommandLineInfo&) {}
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo&) { return TRUE; }
void CWinApp::OnFileNew() {}
void CWinApp::OnFilePrintSetup() {}
void CWinApp::OnAppAbout() {}

CDialog::CDialog(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
int CDialog::DoModal() { return IDOK; }
