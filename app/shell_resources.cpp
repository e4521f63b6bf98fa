// The shell's resources, as the program's resource script would hold them.
#include "app/shell_resources.h"
#include "platform/program_identity.h"
#include "platform/shell_resources.h"
#include "res/resource_ids.h"

const char* const kMakersNoticeLine = "Copyright (C) 1998";

namespace {
using platform::DialogControl;
using platform::MenuItem;

// A popup has command 0 and a list of items; an item has a command and an empty list. The "Ctrl+P"
// after the tab is only a label: the key itself works through the accelerator registered below.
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

// The texts end at 40 + 119 = 159, clear of the button at 178, which ends at 210 of the 217 width.
platform::DialogTemplate AboutBox() {
    platform::DialogTemplate d;
    d.caption = "About Sumbrix";
    d.cx = 217;
    d.cy = 55;
    d.controls = {
        DialogControl{DialogControl::Icon, -1, std::to_string(IDR_MAINFRAME), 11, 17, 20, 20},
        DialogControl{DialogControl::Static, -1, platform::kVersionLine, 40, 10, 119, 8},
        DialogControl{DialogControl::Static, -1, kMakersNoticeLine, 40, 25, 119, 8},
        DialogControl{DialogControl::DefPushButton, IDOK, "OK", 178, 7, 32, 14},
    };
    return d;
}
} // namespace

void RegisterShellResources() {
    platform::RegisterMenu(IDR_MAINFRAME, MainMenu());
    platform::RegisterAccelerators(IDR_MAINFRAME, {platform::Accelerator{'P', true, false, false, ID_FILE_PRINT}});
    // Seven fields parted by newlines, which the document template reads by position, so an empty
    // field must keep its newline. The first is the window title.
    platform::RegisterString(IDR_MAINFRAME, "Sumbrix\n\nSumbrix\n\n\nSumbrix.Document\nSumbrix Document");
    platform::RegisterString(platform::AFX_IDS_APP_TITLE, "Sumbrix");
    platform::RegisterString(platform::AFX_IDS_IDLEMESSAGE, "Ready");
    // The number must equal CAboutDlg::IDD, by which the dialog finds its template.
    platform::RegisterDialog(100, AboutBox());
}
