// The framebuffer's pixels as the canvas takes them, for the page's presents.
//
// The page presents a rectangle of the framebuffer (0xFFRRGGBB words) a band of rows at a time:
// it asks the program how many rows of the rectangle's width a band holds
// (`sumbrix_band_rows`), has each band converted here into RGBA bytes (`sumbrix_rgba_band`),
// and puts it on the canvas straight from the program's memory, with no loop over pixels in
// script.
#pragma once
#include <cstdint>

extern "C" {
int sumbrix_band_rows(int width);
const uint32_t* sumbrix_rgba_band(const uint32_t* pixels, int stride, int width, int rows);
}
