// A hook of the program's, called at every poll of the mouse: by every loop of the toolkit,
// the modal ones (message boxes, lists, the text box, forms) included, so that a status
// line or a clock keeps running under a dialog. RunEventLoop (widgets/event_loop.h) sets it
// for its own run; a program may set it itself.
#pragma once

#include <cstdint>
#include <functional>

namespace tesseral {

using PollHook = std::function<void()>;

// Sets the hook that each poll calls after its second retrace, once the cursor is drawn at
// its new place; returns the hook set before. An empty hook calls nothing. Text it redraws
// at every poll goes beneath the shown cursor (DrawTextBeneathCursor); other drawing hides
// the cursor (CursorHidden) like any drawing over the screen. Polls made while the hook
// runs (a message box it opens) do not call it again.
PollHook SetPollHook(PollHook hook);
// Retraces waited for since the toolkit was created (two a poll).
std::uint64_t RetraceCount();

}  // namespace tesseral
