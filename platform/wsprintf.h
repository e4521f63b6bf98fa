// Stands in for USER's wsprintfA: the subset of conversions the game formats numbers with
// (%i, %d with flags, width and precision; %s; %c; %%). Writes at most 1024 characters.
#pragma once
int wsprintfA(char* lpOut, const char* lpFmt, ...);
#define wsprintf wsprintfA
