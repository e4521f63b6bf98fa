// Stands in for <windows.h>'s basic types and constants: the names and values the game uses.
#pragma once
#include <cstdint>

using BOOL = int;
using BYTE = unsigned char;
using UINT = unsigned int;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT_PTR = uintptr_t;
using LPCSTR = const char*;
using LPSTR = char*;
using COLORREF = DWORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

// Rectangles are half-open: right and bottom are outside, as everywhere in GDI.
struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct POINT {
    LONG x = 0, y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0, cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// MFC's value wrappers.
struct CPoint : POINT {
    CPoint() = default;
    CPoint(int x_, int y_) { x = x_; y = y_; }
};
struct CSize : SIZE {
    CSize() = default;
    CSize(int cx_, int cy_) { cx = cx_; cy = cy_; }
};

// Opaque handles.
namespace platform {
struct Bitmap;
class DcImpl;
struct Module;
struct ResourceEntry;
} // namespace platform
using HBITMAP = platform::Bitmap*;
using HINSTANCE = const platform::Module*;
using HRSRC = const platform::ResourceEntry*;
using HGLOBAL = const platform::ResourceEntry*;

// Integer resource identifiers, as MAKEINTRESOURCE makes them.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<unsigned short>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#define RT_BITMAP MAKEINTRESOURCE(2)

// DrawText formats.
constexpr UINT DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002, DT_VCENTER = 0x0004,
               DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020, DT_NOPREFIX = 0x0800;

// Background modes, stretch modes, raster operations, pens.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int PS_SOLID = 0;

// CreateFont parameters.
constexpr int FW_NORMAL = 400, FW_MEDIUM = 500, FW_BOLD = 700, FW_BLACK = 900;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_DEVICE_PRECIS = 5;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0, PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;

// Window messages the platform delivers.
constexpr UINT WM_PAINT = 0x000F, WM_TIMER = 0x0113, WM_COMMAND = 0x0111, WM_LBUTTONDOWN = 0x0201,
               WM_LBUTTONDBLCLK = 0x0203, WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONDBLCLK = 0x00A3,
               WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONDBLCLK = 0x00A6, WM_CLOSE = 0x0010,
               WM_KEYDOWN = 0x0100, WM_CHAR = 0x0102;
// WM_KEYDOWN's virtual keys (wParam) and its flags' repeat bit (the key was already down);
// printable characters come as WM_CHAR with the character.
constexpr UINT VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
               VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
               VK_DOWN = 0x28, VK_F10 = 0x79;
constexpr UINT KF_REPEAT = 0x4000;
// Mouse messages' key flags (wParam).
constexpr UINT MK_LBUTTON = 0x0001, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008;
constexpr UINT HTCLIENT = 1, HTCAPTION = 2, HTMENU = 5;

// Window styles the frame asks for.
constexpr DWORD WS_MAXIMIZE = 0x01000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000,
                WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
                WS_OVERLAPPEDWINDOW = 0x00CF0000, FWS_ADDTOTITLE = 0x00008000, FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr int SW_SHOW = 5, SW_SHOWMAXIMIZED = 3;

// Message boxes.
constexpr UINT MB_OK = 0x0, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30;
constexpr int IDOK = 1, IDCANCEL = 2;

// sndPlaySound flags.
constexpr UINT SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_MEMORY = 0x0004;

// The framework's standard command identifiers.
constexpr UINT ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_PRINT_SETUP = 57606, ID_FILE_PRINT = 57607,
               ID_FILE_PRINT_DIRECT = 57608, ID_FILE_PRINT_PREVIEW = 57609, ID_APP_ABOUT = 57664,
               ID_APP_EXIT = 57665;
