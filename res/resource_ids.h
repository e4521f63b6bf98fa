// The numbers of the program's resources, named once, as a resource script's header names
// them: res/catalogue.h says what each number is made from, and the game loads pictures and
// plays sounds by these names. Plain constants only, so the game may include it.
#pragma once

// The program: its icon, menu, accelerators and document template string; and the document's icon.
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDR_DOCUMENT = 129;

// Pictures.
inline constexpr unsigned IDB_CARD_FACE = 130;
inline constexpr unsigned IDB_CARD_BACK = 131;
inline constexpr unsigned IDB_SCORE_PANEL = 133;
inline constexpr unsigned IDB_COUNTDOWN_PANEL = 134;
inline constexpr unsigned IDB_WILD_STRIP = 147;
inline constexpr unsigned IDB_VALUE_GRID = 148;   // stored, never shown
inline constexpr unsigned IDB_GAME_OVER = 150;
inline constexpr unsigned IDB_PLUS_KEY = 152;
inline constexpr unsigned IDB_MINUS_KEY = 153;
inline constexpr unsigned IDB_WILD_CARD = 154;

// The operation wheel, frames 0 to 13: frame 0 rests on PLUS, frame 7 on TIMES. The numbers
// are not in frame order.
inline constexpr unsigned IDB_WHEEL_FRAME_00 = 137;
inline constexpr unsigned IDB_WHEEL_FRAME_01 = 141;
inline constexpr unsigned IDB_WHEEL_FRAME_02 = 156;
inline constexpr unsigned IDB_WHEEL_FRAME_03 = 157;
inline constexpr unsigned IDB_WHEEL_FRAME_04 = 138;
inline constexpr unsigned IDB_WHEEL_FRAME_05 = 142;
inline constexpr unsigned IDB_WHEEL_FRAME_06 = 158;
inline constexpr unsigned IDB_WHEEL_FRAME_07 = 159;
inline constexpr unsigned IDB_WHEEL_FRAME_08 = 139;
inline constexpr unsigned IDB_WHEEL_FRAME_09 = 143;
inline constexpr unsigned IDB_WHEEL_FRAME_10 = 162;
inline constexpr unsigned IDB_WHEEL_FRAME_11 = 161;
inline constexpr unsigned IDB_WHEEL_FRAME_12 = 140;
inline constexpr unsigned IDB_WHEEL_FRAME_13 = 144;
inline constexpr unsigned kWheelFramePictures[14] = {
    IDB_WHEEL_FRAME_00, IDB_WHEEL_FRAME_01, IDB_WHEEL_FRAME_02, IDB_WHEEL_FRAME_03, IDB_WHEEL_FRAME_04,
    IDB_WHEEL_FRAME_05, IDB_WHEEL_FRAME_06, IDB_WHEEL_FRAME_07, IDB_WHEEL_FRAME_08, IDB_WHEEL_FRAME_09,
    IDB_WHEEL_FRAME_10, IDB_WHEEL_FRAME_11, IDB_WHEEL_FRAME_12, IDB_WHEEL_FRAME_13};

// Sounds.
inline constexpr unsigned IDW_STARTUP = 132;      // the tune of the first paint
inline constexpr unsigned IDW_REFUSAL = 135;      // the buzz of a click that is refused
inline constexpr unsigned IDW_TIME_UP = 149;      // the countdown has run out
inline constexpr unsigned IDW_SET_END = 151;      // seven hands played; the row refills after it
inline constexpr unsigned IDW_WHEEL_CLICK = 163;  // one frame of the wheel
