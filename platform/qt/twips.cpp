// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/twips.h"

#include <cmath>

namespace platform::qt {

namespace {
// The one scale factor of the whole backend (a projector may want 1.5): set
// once at start, before any window is shown.
double scale = 1.0;
}  // namespace

double TwipsScale::pixelsPerTwip() {
    return scale / 15.0;
}

void TwipsScale::setScaleFactor(double factor) {
    if (std::isfinite(factor) && factor > 0) {
        scale = factor;
    }
}

double TwipsScale::scaleFactor() {
    return scale;
}

double TwipsScale::toPixels(Twips t) {
    return static_cast<double>(t) * pixelsPerTwip();
}

int TwipsScale::toPixelsRounded(Twips t) {
    return static_cast<int>(std::lround(toPixels(t)));
}

Twips TwipsScale::toTwips(double pixels) {
    return static_cast<Twips>(pixels / pixelsPerTwip());
}

QRect TwipsScale::toPixels(const TwipsRect& r) {
    // Both edges are rounded, not the size, so that neighbours that touch in
    // twips touch on screen too.
    const int left = toPixelsRounded(r.left);
    const int top = toPixelsRounded(r.top);
    const int right = toPixelsRounded(r.left + r.width);
    const int bottom = toPixelsRounded(r.top + r.height);
    return QRect(left, top, right - left, bottom - top);
}

QRectF TwipsScale::toPixelsF(const TwipsRect& r) {
    return QRectF(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

}  // namespace platform::qt
