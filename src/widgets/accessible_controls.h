// What a screen reader sees of the program's own controls, and what it can do with them:
// a SpinEdit (and its editor) is a spin box with its value, minimum, maximum and step of 1,
// which the reader may set or step as the arrows do, but not write as text; a Gauge is a
// progress bar with its percentage, and nothing to do; a Notice is a notification; a
// LinkLabel is a link whose Press action clicks it; the main window (a FixedWindow that is
// not a dialog) is a frame.
#pragma once

namespace zellupo {

// Makes these known to the accessibility framework through the program's one factory; the
// application's set-up calls it, before any control is made. Later calls do nothing.
void installAccessibleControls();

}  // namespace zellupo
