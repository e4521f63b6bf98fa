// The lines the board's prompt line shows: painted with the board and again as a hand goes on.
#pragma once

inline constexpr const char* kPickPrompt = "PICK A CARD BY CLICKING ON IT";
inline constexpr const char* kSecondPickPrompt = "PICK A SECOND CARD BY CLICKING ON IT";
inline constexpr const char* kSetupPrompt = "ADJUST WHEEL SPEED OR PICK A CARD BY CLICKING ON IT";
