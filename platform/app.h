// Stands in for MFC's CWinApp, CSingleDocTemplate, CCommandLineInfo and CDialog: start-up,
// the single-document template, the shell commands and modal dialogs.
#pragma once
#include "platform/window.h"
#include <functional>
#include <memory>
#include <vector>

// RUNTIME_CLASS(T): how a document template creates its document, frame and view.
struct CRuntimeClass {
    // Returns a new object that the caller owns. CreateAs casts it to the wanted base, and an
    // empty function or a wrong type gives null, which stops the creation of the windows.
    std::function<CCmdTarget*()> create;
    const char* name;
};
template <class T> CRuntimeClass RuntimeClassOf(const char* name) {
    return CRuntimeClass{[] { return static_cast<CCmdTarget*>(new T); }, name};
}
#define RUNTIME_CLASS(T) RuntimeClassOf<T>(#T)

class CSingleDocTemplate {
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass docClass, CRuntimeClass frameClass, CRuntimeClass viewClass);
    UINT ResourceId() const { return m_nIDResource; }
    const CRuntimeClass& DocClass() const { return m_doc; }
    const CRuntimeClass& FrameClass() const { return m_frame; }
    const CRuntimeClass& ViewClass() const { return m_view; }

private:
    UINT m_nIDResource;
    CRuntimeClass m_doc, m_frame, m_view;
};

class CCommandLineInfo {
public:
    enum Shell { FileNew, FileOpen, FilePrint, FilePrintTo, Nothing };
    // Stays FileNew without arguments. ParseCommandLine turns only FileNew into FileOpen when a
    // file is named, so "/pt a.txt P" keeps FilePrintTo, with a.txt as the file and P as the
    // printer.
    Shell m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
};

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    BOOL OnCmdMsg(UINT nID) override;

    void Enable3dControlsStatic() {}
    // Reads m_pszAppName for the profile's part name, so a title set later does not reach it.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU);
    // Takes ownership; a second call deletes the earlier template.
    void AddDocTemplate(CSingleDocTemplate* pTemplate);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // FALSE also after a successful print: the quit message is already posted, with exit code 0 or
    // 1.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    void OnFileNew();
    void OnFilePrintSetup();
    virtual void OnAppAbout();

    // Not owned. The first frame created is put here only if it is still null.
    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;       // string 57344
    CString m_pszRegistryKey;

    CSingleDocTemplate* DocTemplate() const { return m_pTemplate.get(); }
    CDocument* Document() const { return m_pDocument.get(); }

private:
    // The single-document template's OpenDocumentFile: null path for a new document.
    bool OpenDocumentFile(const char* lpszPathName);
    // Fills the members below only once every step has succeeded, so after a failure m_pDocument
    // stays null and the next open tries again.
    bool CreateDocumentAndWindows();

    std::unique_ptr<CSingleDocTemplate> m_pTemplate;
    std::unique_ptr<CDocument> m_pDocument;
    std::unique_ptr<CFrameWnd> m_pFrame;
    std::unique_ptr<CView> m_pView;
};

CWinApp* AfxGetApp();

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate);
    // Returns -1 when the template is not found.
    virtual int DoModal();

private:
    UINT m_nIDTemplate;
};
