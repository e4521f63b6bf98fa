// The program's entry point: what WinMain and MFC's AfxWinMain do (first version).
#include "platform/app.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app || !app->InitInstance()) return 1;
    return app->ExitInstance();
}
