// The numbered resources of the program in one table: every picture, sound and icon with its
// number, size or wave format, the file tools/resgen writes under the build's res/ folder,
// the source it is made from and how it is embedded in the executable.
//
// Embedded types: "BITMAP" holds a whole .bmp file (file header included), "sound" a whole
// RIFF WAVE file, "ICON" the 32x32 PNG of an icon and "ICON_16" its 16x16 PNG, "ICON_PIXELS"
// the icon at each of kWindowIconSizes as raw pixels for the window manager (below). Rows with
// no embedded type are files for the desktop (installed icons).
#pragma once
#include "res/artwork.h"
#include "res/resource_ids.h"

namespace res {

enum class Kind { Picture, Sound, Icon, ScalableIcon, IconPixels };
enum class Wave { None, Pcm8, Pcm16, MsAdpcm };

struct Entry {
    unsigned id;
    Kind kind;
    int width, height;   // pixels (pictures, icons)
    Wave wave;           // sounds
    int samples;         // sounds: length in samples at 22,050 Hz
    const char* embedAs; // resource type in the executable, or nullptr
    const char* file;    // path under the build's res/ folder
    const char* source;  // where it is made, under res/
    DrawFn draw;
    int variant;         // passed to draw (the wheel frame number)
    SoundFn sound;
};

constexpr Entry Picture(unsigned id, int w, int h, const char* file, const char* source, DrawFn draw, int variant = 0) {
    return {id, Kind::Picture, w, h, Wave::None, 0, "BITMAP", file, source, draw, variant, nullptr};
}
constexpr Entry Sound(unsigned id, Wave wave, int samples, const char* file, const char* source, SoundFn sound) {
    return {id, Kind::Sound, 0, 0, wave, samples, "sound", file, source, nullptr, 0, sound};
}
constexpr Entry Icon(unsigned id, int size, const char* embedAs, const char* file, const char* source, DrawFn draw) {
    return {id, Kind::Icon, size, size, Wave::None, 0, embedAs, file, source, draw, 0, nullptr};
}

// The sizes the frame offers the window manager (title bars, task bars, Alt+Tab switchers).
// An ICON_PIXELS resource holds them in this order, each as _NET_WM_ICON lays an icon out:
// width and height, then width x height pixels, every one a 32-bit little-endian word of
// non-premultiplied ARGB, rows from the top. Raw pixels need no image decoder at start-up.
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

constexpr Entry IconPixels(unsigned id, const char* file, const char* source, DrawFn draw) {
    return {id, Kind::IconPixels, 64, 64, Wave::None, 0, "ICON_PIXELS", file, source, draw, 0, nullptr};
}

inline constexpr Entry kCatalogue[] = {
    // Cards, panels and keys.
    Picture(IDB_CARD_FACE, 98, 134, "130_card_face.bmp", "pictures/card_face.cpp", DrawCardFace),
    Picture(IDB_CARD_BACK, 98, 134, "131_card_back.bmp", "pictures/card_back.cpp", DrawCardBack),
    Picture(IDB_SCORE_PANEL, 108, 58, "133_score_panel.bmp", "pictures/panels.cpp", DrawScorePanel),
    Picture(IDB_COUNTDOWN_PANEL, 108, 58, "134_countdown_panel.bmp", "pictures/panels.cpp", DrawCountdownPanel),
    Picture(IDB_WILD_STRIP, 684, 20, "147_wild_strip.bmp", "pictures/wild_strip.cpp", DrawWildStrip),
    Picture(IDB_VALUE_GRID, 690, 134, "148_value_grid.bmp", "pictures/value_grid.cpp", DrawValueGrid),
    Picture(IDB_GAME_OVER, 300, 200, "150_game_over.bmp", "pictures/game_over.cpp", DrawGameOver),
    Picture(IDB_PLUS_KEY, 31, 31, "152_plus_key.bmp", "pictures/keys.cpp", DrawPlusKey),
    Picture(IDB_MINUS_KEY, 31, 31, "153_minus_key.bmp", "pictures/keys.cpp", DrawMinusKey),
    Picture(IDB_WILD_CARD, 98, 134, "154_wild_card.bmp", "pictures/wild_card.cpp", DrawWildCard),
    // The operation wheel, frames 0 to 13: frame 0 rests on PLUS, frame 7 on TIMES.
    Picture(IDB_WHEEL_FRAME_00, 110, 131, "137_wheel_frame_00.bmp", "pictures/wheel.cpp", DrawWheelFrame, 0),
    Picture(IDB_WHEEL_FRAME_01, 110, 131, "141_wheel_frame_01.bmp", "pictures/wheel.cpp", DrawWheelFrame, 1),
    Picture(IDB_WHEEL_FRAME_02, 110, 131, "156_wheel_frame_02.bmp", "pictures/wheel.cpp", DrawWheelFrame, 2),
    Picture(IDB_WHEEL_FRAME_03, 110, 131, "157_wheel_frame_03.bmp", "pictures/wheel.cpp", DrawWheelFrame, 3),
    Picture(IDB_WHEEL_FRAME_04, 110, 131, "138_wheel_frame_04.bmp", "pictures/wheel.cpp", DrawWheelFrame, 4),
    Picture(IDB_WHEEL_FRAME_05, 110, 131, "142_wheel_frame_05.bmp", "pictures/wheel.cpp", DrawWheelFrame, 5),
    Picture(IDB_WHEEL_FRAME_06, 110, 131, "158_wheel_frame_06.bmp", "pictures/wheel.cpp", DrawWheelFrame, 6),
    Picture(IDB_WHEEL_FRAME_07, 110, 131, "159_wheel_frame_07.bmp", "pictures/wheel.cpp", DrawWheelFrame, 7),
    Picture(IDB_WHEEL_FRAME_08, 110, 131, "139_wheel_frame_08.bmp", "pictures/wheel.cpp", DrawWheelFrame, 8),
    Picture(IDB_WHEEL_FRAME_09, 110, 131, "143_wheel_frame_09.bmp", "pictures/wheel.cpp", DrawWheelFrame, 9),
    Picture(IDB_WHEEL_FRAME_10, 110, 131, "162_wheel_frame_10.bmp", "pictures/wheel.cpp", DrawWheelFrame, 10),
    Picture(IDB_WHEEL_FRAME_11, 110, 131, "161_wheel_frame_11.bmp", "pictures/wheel.cpp", DrawWheelFrame, 11),
    Picture(IDB_WHEEL_FRAME_12, 110, 131, "140_wheel_frame_12.bmp", "pictures/wheel.cpp", DrawWheelFrame, 12),
    Picture(IDB_WHEEL_FRAME_13, 110, 131, "144_wheel_frame_13.bmp", "pictures/wheel.cpp", DrawWheelFrame, 13),
    // Sounds, mono 22,050 Hz.
    Sound(IDW_STARTUP, Wave::Pcm8, 41057, "132_startup.wav", "sounds/startup.cpp", StartupTune),
    Sound(IDW_REFUSAL, Wave::Pcm16, 11248, "135_refusal.wav", "sounds/refusal.cpp", RefusalBuzz),
    // 46 whole ADPCM blocks of 1012 samples (2.11 s): decoders differ on a short last block.
    Sound(IDW_TIME_UP, Wave::MsAdpcm, 46552, "149_time_up.wav", "sounds/time_up.cpp", TimeUpSound),
    Sound(IDW_SET_END, Wave::Pcm8, 16539, "151_set_end.wav", "sounds/set_end.cpp", SetEndSound),
    Sound(IDW_WHEEL_CLICK, Wave::Pcm16, 242, "163_wheel_click.wav", "sounds/wheel_click.cpp", WheelClick),
    // Icons: 128 the program's (frame, about box, desktop), 129 the document's.
    Icon(IDR_MAINFRAME, 32, "ICON", "128_icon_32.png", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_MAINFRAME, 16, "ICON_16", "128_icon_16.png", "pictures/icons.cpp", DrawProgramIcon),
    IconPixels(IDR_MAINFRAME, "128_icon_pixels.argb", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_DOCUMENT, 32, "ICON", "129_document_icon_32.png", "pictures/icons.cpp", DrawDocumentIcon),
    Icon(IDR_DOCUMENT, 16, "ICON_16", "129_document_icon_16.png", "pictures/icons.cpp", DrawDocumentIcon),
    Icon(IDR_MAINFRAME, 16, nullptr, "icons/hicolor/16x16/apps/sumbrix.png", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_MAINFRAME, 32, nullptr, "icons/hicolor/32x32/apps/sumbrix.png", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_MAINFRAME, 48, nullptr, "icons/hicolor/48x48/apps/sumbrix.png", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_MAINFRAME, 64, nullptr, "icons/hicolor/64x64/apps/sumbrix.png", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_MAINFRAME, 128, nullptr, "icons/hicolor/128x128/apps/sumbrix.png", "pictures/icons.cpp", DrawProgramIcon),
    Icon(IDR_MAINFRAME, 256, nullptr, "icons/hicolor/256x256/apps/sumbrix.png", "pictures/icons.cpp", DrawProgramIcon),
    {IDR_MAINFRAME, Kind::ScalableIcon, 256, 256, Wave::None, 0, nullptr, "icons/hicolor/scalable/apps/sumbrix.svg",
     "pictures/icons.cpp", DrawProgramIcon, 0, nullptr},
};

} // namespace res
