// The menu bar's loop a poll at a time, shared by RunMenuBar and RunEventLoop; a helper of the
// widget layer, not part of the front door.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tesseral/gfx/screen_rect.h"
#include "tesseral/widgets/menu_bar.h"

namespace tesseral {

class BarLoop {
 public:
  using Handler = std::function<BarAction(std::int16_t)>;

  // The handler is called with each activated item; it must outlive the loop.
  // The name is copied: a handler may change the string it came from.
  BarLoop(std::string_view name, const Handler& onActivate);

  // Opens the bar with OpenMenu; false for a name outside the catalogue. A bar already open
  // (a loop run from a handler of a loop with the same bar) is noted, with what its area
  // shows, so that Close gives it back to the loop beneath as it was.
  bool Open();
  // What the key does to the bar: it may choose an item (`chosen`) and set the click flag.
  // False for a key the bar does not take.
  bool TakeKey(std::int16_t key, std::int16_t& chosen);
  // Whether a press (the click flag set) on `chosen` is the bar's: an item of the bar, or a
  // key that chose the selected item.
  bool Owns(std::int16_t chosen) const { return OnBar(chosen) || chosen == current_; }
  // Acts on a press the bar owns: selects another item, or activates the selected one. False
  // when the handler leaves.
  bool Press(std::int16_t chosen);
  // Opens the bar again and shows the selected item pressed (after the screen was cleared).
  void Rebuild();
  // The items vanish into the background; the rest of the bar stays painted. A bar that was
  // open already keeps its items, and its area shows again what it showed at the opening.
  void Close() const;

 private:
  bool OnBar(int item) const { return item >= first_ && item <= last_; }
  void Select(std::int16_t chosen);
  bool Activate();

  std::string name_;
  const Handler& onActivate_;
  std::uint64_t serial_;      // the toolkit the bar runs on
  bool opened_ = false;       // Open has run: a Rebuild is not a first opening
  bool openBeneath_ = false;  // open already when this loop opened it
  SavedRect beneath_;         // its area then
  std::int16_t first_ = 0;
  std::int16_t last_ = -1;
  std::int16_t current_ = 0;  // the selected item, shown pressed; 0 while none is
};

}  // namespace tesseral
