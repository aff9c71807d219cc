// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "platform/types.h"

namespace platform::qt {

// A colour as the programs keep it (0x00BBGGRR, or a system colour index) as
// Qt draws it. System colours come from a fixed classic table, so a window
// looks the same whatever desktop theme the machine runs.
QColor toQColor(Color color);

// Font sizes are points at 96 dots per inch. The pixel size is worked out here
// through the twips scale rather than left to the screen's logical dpi, so text
// takes the same room on every display, offscreen included, and grows with the
// scale factor like everything else.
int pointsToPixels(float points);
QFont toQFont(const FontDesc& font);

// Registers the faces that stand in for fonts this machine lacks. Call once,
// after the application object exists.
void installFontSubstitutions();

// Text for the screen: UTF-8 as it stands, a single-byte code page decoded.
QString toQString(const std::string& text);
std::string toStdString(const QString& text);

// "\r\n" and a lone "\r" become "\n", as Qt breaks lines.
QString toDisplayText(const std::string& text);

}  // namespace platform::qt
