// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace platform::qt {

// The font a control's caption is drawn in: its own font when the caption
// fits `area` drawn with `flags` (Qt::TextWordWrap lets it take more lines),
// else the largest smaller size that fits, down to two thirds of its own.
// Captions are laid out for their English texts; a translation that is
// longer shrinks here, for every control of its kind, instead of spilling
// out of its control. Each shrink is logged in the category wadeway.fit
// (QT_LOGGING_RULES="wadeway.fit.debug=true" lists them).
QFont fittedFont(const QFont& font, const QString& text, const QSize& area, int flags);

}  // namespace platform::qt
