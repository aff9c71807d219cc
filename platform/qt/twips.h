// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRectF>

#include "platform/types.h"

namespace platform::qt {

// The one place where twips become pixels. Everything the Qt backend draws or
// places goes through here, so a scale factor (a projector) applies everywhere.
class TwipsScale {
  public:
    // Pixels per twip: 1/15 at 96 dots per inch, times the scale factor.
    static double pixelsPerTwip();
    static void setScaleFactor(double factor);
    static double scaleFactor();

    static double toPixels(Twips t);
    static int toPixelsRounded(Twips t);
    static Twips toTwips(double pixels);
    static QRect toPixels(const TwipsRect& r);
    static QRectF toPixelsF(const TwipsRect& r);
};

}  // namespace platform::qt
