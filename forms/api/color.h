// SPDX-License-Identifier: MIT
// Colour values are 0x00BBGGRR, as stored with the layouts.
#pragma once

#include <array>
#include <cstdint>

namespace forms {

using ColorValue = uint32_t;

constexpr ColorValue RGB(int red, int green, int blue) {
  return static_cast<ColorValue>(red) + 256u * static_cast<ColorValue>(green) +
         65536u * static_cast<ColorValue>(blue);
}

// The 16-colour palette, by number: 0 black, 1 dark blue, ... 4 dark red, ... 15 white.
inline constexpr std::array<ColorValue, 16> kPalette = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};

constexpr ColorValue PaletteColor(int number) { return kPalette.at(static_cast<size_t>(number & 15)); }

// Colours a window or control has when its layout stores none.
inline constexpr ColorValue kDefaultForeColor = RGB(0, 0, 0);
inline constexpr ColorValue kDefaultBackColor = RGB(212, 208, 200);

constexpr int RedOf(ColorValue c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorValue c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorValue c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace forms
