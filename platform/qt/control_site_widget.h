// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace platform {
class ControlSite;
}

namespace platform::qt {

// Shows a hosted component control on `parent`: its circle and caption as the
// site's parts say, antialiased, with the surface outside the circle left
// transparent so that what lies beneath shows through. A click (press and
// release) inside the caption's box becomes the control's click through the
// site; anywhere else it does nothing.
//
// The widget attaches itself to the site as its peer and follows every
// change of geometry, visibility and look. Either may go first: the widget
// lets go of the site when it is destroyed, and forgets the site when the
// site goes.
QWidget* createControlSiteWidget(ControlSite& site, QWidget* parent);

}  // namespace platform::qt
