// The cursor dialog: a drop-down menu of the four cursor shapes below the menu bar's
// " Mouse" item. The chosen shape is installed at once and a question box asks whether to
// keep it.
#pragma once

namespace tesseral::demo {

// Up, Down and clicks move the highlight, Enter or a click on the highlighted item tries its
// shape; "OK" keeps it in CursorShape, "Cancel" installs the kept shape again. Only Escape
// or a choice closes the menu: clicks outside it are ignored. The items are deleted on
// leaving.
void MouseShapes();

}  // namespace tesseral::demo
