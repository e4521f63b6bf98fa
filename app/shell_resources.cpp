// The shell's resources, as the program's resource script would hold them.
#include "app/shell_resources.h"
#include "platform/shell_resources.h"

const char* const kMakersNoticeLine = "Copyright (C) 1998";

namespace {
using platform::DialogControl;
using platform::MenuItem;

platform::MenuResource MainMenu() {
    MenuItem file{"&File", 0, {}};
    file.items = {platform::MenuSeparator(),
                  MenuItem{"&Print...\tCtrl+P", ID_FILE_PRINT, {}},
                  MenuItem{"Print Pre&view", ID_FILE_PRINT_PREVIEW, {}},
                  MenuItem{"P&rint Setup...", ID_FILE_PRINT_SETUP, {}},
                  platform::MenuSeparator(),
                  MenuItem{"E&xit", ID_APP_EXIT, {}}};
    MenuItem help{"&Help", 0, {}};
    help.items = {MenuItem{"&About Sumbrix...", ID_APP_ABOUT, {}}};
    return platform::MenuResource{{file, help}};
}

platform::DialogTemplate AboutBox() {
    platform::DialogTemplate d;
    d.caption = "About Sumbrix";
    d.cx = 217;
    d.cy = 55;
    d.controls = {
        DialogControl{DialogControl::Icon, -1, "128", 11, 17, 20, 20},
        DialogControl{DialogControl::Static, -1, "Sumbrix  Version D509", 40, 10, 119, 8},
        DialogControl{DialogControl::Static, -1, kMakersNoticeLine, 40, 25, 119, 8},
        DialogControl{DialogControl::DefPushButton, IDOK, "OK", 178, 7, 32, 14},
    };
    return d;
}
} // namespace

void RegisterShellResources() {
    platform::RegisterMenu(128, MainMenu());
    platform::RegisterAccelerators(128, {platform::Accelerator{'P', true, false, false, ID_FILE_PRINT}});
    platform::RegisterString(128, "Sumbrix\n\nSumbrix\n\n\nSumbrix.Document\nSumbrix Document");
    platform::RegisterString(platform::AFX_IDS_APP_TITLE, "Sumbrix");
    platform::RegisterString(platform::AFX_IDS_IDLEMESSAGE, "Ready");
    platform::RegisterDialog(100, AboutBox());
}
