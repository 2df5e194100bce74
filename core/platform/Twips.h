// Window geometry is given in twips (1440 to the inch), a unit independent
// of the screen, and laid out in pixels at 15 twips to a pixel: a screen of
// 96 pixels to the inch, at which the windows' sizes were chosen.
#pragma once

#include <QRect>
#include <cmath>

constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
inline QRect TwipsRect(double left, double top, double width, double height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// Window sizes are given for the whole window, borders and caption
// included; these are taken off to size its inside. A fixed allowance: the
// real frame is the window manager's and differs between desktops.
constexpr int FrameWidthTwips = 120;
constexpr int FrameHeightTwips = 465;
// The inside of a window whose outer size is given in twips, in pixels.
inline QSize ClientSizeForOuterTwips(double outerWidth, double outerHeight) {
    return {TwipsToPixels(outerWidth - FrameWidthTwips), TwipsToPixels(outerHeight - FrameHeightTwips)};
}
