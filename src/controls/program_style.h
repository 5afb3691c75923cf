// The look the windows are drawn for: Qt's Fusion style, whatever style the desktop or the
// command line chooses (QT_STYLE_OVERRIDE, -style), in the colours of the chosen one - a
// user who chose a dark style gets dark windows. A desktop theme's palette (Plasma, qt6ct)
// goes on following the desktop's changes.
#pragma once

namespace zellupo {

// Sets the Fusion style with the colours of the style chosen before it. Needs the
// application object.
void useFusionStyle();

}  // namespace zellupo
