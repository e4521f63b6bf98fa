// The browser edition's entry point: the emulated 1024x768 screen, the browser host, then the
// application's InitInstance and the message loop, which sleeps through asyncify between events.
#include "platform/app.h"
#include "platform/emulated_screen.h"
#include "platform/host/browser/browser_host.h"
#include "platform/message_pump.h"
#include "platform/messages.h"

int main() {
    platform::InstallBrowserHost();
    platform::SetEmulatedScreen(platform::kDefaultScreen);
    CWinApp* app = AfxGetApp();
    if (!app || !app->InitInstance()) return 1;
    platform::RunMessageLoop();
    return app->ExitInstance();
}
