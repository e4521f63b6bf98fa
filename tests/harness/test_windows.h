// Small windows of our own for the platform's window and application tests: a document, a
// frame and a view that log what reaches them, and an application that starts them the way
// the game's does (template on resource 128, shell command, shown maximised, painted at once).
#pragma once
#include "platform/afx.h"
#include "platform/shell_resources.h"
#include <functional>
#include <string>
#include <vector>

namespace testwin {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
inline int Count(const std::string& entry) {
    int n = 0;
    for (const std::string& e : Log()) n += e == entry;
    return n;
}
inline std::string At(const char* what, CPoint p) {
    return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

constexpr UINT kDocCommand = 1001;

class TestDoc : public CDocument {
public:
    BOOL OnCmdMsg(UINT nID) override {
        if (nID != kDocCommand) return FALSE;
        Log().push_back("doc command");
        return TRUE;
    }
};

// Logs non-client presses; passes menu-bar presses on to default processing unless told not to.
class TestFrame : public CFrameWnd {
public:
    static inline bool passMenuPresses = true;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override {
        Log().push_back("nc down " + std::to_string(nHitTest));
        if (passMenuPresses) CFrameWnd::OnNcLButtonDown(nHitTest, point);
    }
    void OnNcRButtonDown(UINT nHitTest, CPoint) override { Log().push_back("nc rdown " + std::to_string(nHitTest)); }
};

// Draws a black 10x10 box at (10, 10) on every paint.
class TestView : public CView {
public:
    std::function<void(CPoint)> onClick;

    void OnDraw(CDC* pDC) override {
        Log().push_back("draw");
        RECT box{10, 10, 20, 20};
        CBrush black(RGB(0, 0, 0));
        pDC->FillRect(&box, &black);
    }
    void OnLButtonDown(UINT, CPoint point) override {
        Log().push_back(At("down", point));
        if (onClick) onClick(point);
    }
    void OnLButtonDblClk(UINT, CPoint point) override { Log().push_back(At("dblclk", point)); }
    void OnTimer(UINT_PTR nIDEvent) override { Log().push_back("tick " + std::to_string(nIDEvent)); }
    BOOL OnCmdMsg(UINT nID) override {
        Log().push_back("view command " + std::to_string(nID));
        return CView::OnCmdMsg(nID);
    }
};

inline void RegisterTestResources() {
    platform::MenuItem file{"&File", 0, {}};
    file.items = {platform::MenuSeparator(),
                  {"&Print...\tCtrl+P", ID_FILE_PRINT, {}},
                  {"Print Pre&view", ID_FILE_PRINT_PREVIEW, {}},
                  {"P&rint Setup...", ID_FILE_PRINT_SETUP, {}},
                  platform::MenuSeparator(),
                  {"E&xit", ID_APP_EXIT, {}}};
    platform::MenuItem help{"&Help", 0, {}};
    help.items = {{"&About Sumbrix...", ID_APP_ABOUT, {}}};
    platform::RegisterMenu(128, platform::MenuResource{{file, help}});
    platform::RegisterAccelerators(128, {platform::Accelerator{'P', true, false, false, ID_FILE_PRINT}});
    platform::RegisterString(128, "Sumbrix\n\nSumbrix\n\n\nSumbrix.Document\nSumbrix Document");
    platform::RegisterString(platform::AFX_IDS_APP_TITLE, "Sumbrix");
}

class TestApp : public CWinApp {
public:
    BOOL InitInstance() override {
        RegisterTestResources();
        AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                              RUNTIME_CLASS(TestView)));
        CCommandLineInfo cmdInfo;
        ParseCommandLine(cmdInfo);
        if (!ProcessShellCommand(cmdInfo)) return FALSE;
        m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        m_pMainWnd->UpdateWindow();
        return TRUE;
    }
    void OnAppAbout() override { Log().push_back("about"); }
};

} // namespace testwin
