// The whole public toolkit: include this one header.
//
// Every operation is a free function in namespace tesseral acting on the current Toolkit, which
// a program creates on a Host before it draws anything.
#pragma once

// Below C++20 the build stops here, with one message.
#include "tesseral/core/cxx20.h"
#if __cplusplus >= 202002L

// The machine beneath: the Host interface, and PcMachine with the models a host derives from.
#include "tesseral/platform/host.h"
#include "tesseral/platform/pc_machine.h"
// The context that owns all toolkit state, and the 16-bit arithmetic of its values.
#include "tesseral/core/toolkit.h"
#include "tesseral/core/types.h"
#include "tesseral/core/wrap16.h"
// Drawing: pixels and the screen, lines and boxes, bevels and schemes, ellipses, saved areas.
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/ellipses.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/screen_rect.h"
// Text in the built-in font, and pictures written as colour letters.
#include "tesseral/text/picture.h"
#include "tesseral/text/text.h"
// The mouse: driver calls, the software cursor and polling, a scope with the cursor hidden.
#include "tesseral/mouse/cursor.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/mouse/mouse_driver_calls.h"
#include "tesseral/mouse/poll_hook.h"
// Buttons: the table of clickable slots, hit testing, and their looks.
#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
// Widgets: Btns records and input, the records the widgets use and taking free ones, key
// codes, menus and their loops, pictures, cursor shapes, the text box, message boxes, the
// selection list, forms and their controls, the program's event loop.
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/choose_list.h"
#include "tesseral/widgets/drop_down.h"
#include "tesseral/widgets/event_loop.h"
#include "tesseral/widgets/form.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menu_bar.h"
#include "tesseral/widgets/menus.h"
#include "tesseral/widgets/message_box.h"
#include "tesseral/widgets/mouse_shapes.h"
#include "tesseral/widgets/pictures.h"
#include "tesseral/widgets/records.h"
#include "tesseral/widgets/text_box.h"
// The typed face: the operations above with named colours, rectangles and bool.
#include "tesseral/widgets/typed.h"

#endif  // C++20
