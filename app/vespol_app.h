// The application: start-up of the single-document program.
#pragma once
#include "platform/afx.h"

class CVespolApp : public CWinApp {
public:
    BOOL InitInstance() override;
    void OnAppAbout() override;
};
