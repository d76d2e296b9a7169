// The menu bar's loop a poll at a time, shared by RunMenuBar and RunEventLoop; a helper of the
// widget layer, not part of the front door.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "tesseral/widgets/menu_bar.h"

namespace tesseral {

class BarLoop {
 public:
  using Handler = std::function<BarAction(std::int16_t)>;

  // The handler is called with each activated item; it must outlive the loop.
  BarLoop(std::string_view name, const Handler& onActivate) : name_(name), onActivate_(onActivate) {}

  // Opens the bar with OpenMenu; false for a name outside the catalogue.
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
  // The items vanish into the background; the rest of the bar stays painted.
  void Close() const;

 private:
  bool OnBar(int item) const { return item >= first_ && item <= last_; }
  void Select(std::int16_t chosen);
  bool Activate();

  std::string_view name_;
  const Handler& onActivate_;
  std::int16_t first_ = 0;
  std::int16_t last_ = -1;
  std::int16_t current_ = 0;  // the selected item, shown pressed; 0 while none is
};

}  // namespace tesseral
