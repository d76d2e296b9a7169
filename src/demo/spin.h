// The launch screen's line animation: two squares turning inside the 160 x 160 square with
// corners (240, 160) and (400, 320), in the middle of the screen.
#pragma once

namespace tesseral::demo {

// Runs while the left button is held (LeftBtn 1; the caller starts it so); each pass draws the
// figure, polls the mouse (the pass's only pacing) and erases the figure in BackColor.
// Expects the cursor shown and leaves it shown; the screen is left as it was found.
void Spin();

}  // namespace tesseral::demo
