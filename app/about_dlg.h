// The about box, dialog 100.
#pragma once
#include "platform/afx.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialog(IDD) {}
};
