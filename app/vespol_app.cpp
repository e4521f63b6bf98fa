/*
 * Starts the program: the shell's resources are registered, one template ties document, frame and
 * view together, and the command line then opens the first window.
 */
#include "app/vespol_app.h"
#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "app/shell_resources.h"
#include "app/vespol_doc.h"
#include "game/vespol_view.h"
#include "res/resource_ids.h"

BOOL CVespolApp::InitInstance() {
    // The menu, keys, strings and about box the frame is created from.
    RegisterShellResources();
    Enable3dControlsStatic();
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(0);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVespolDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CVespolView)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // This creates the frame, so m_pMainWnd may be used only after it succeeds; FALSE ends the
    // program before its message loop.
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CVespolApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
