// The fixed records a widget takes (kReservedRecords) may be in use when it opens: by the
// same widget opened beneath it, from a hook (a message box over a message box). They are
// kept at the opening and given back, record and slot, when it closes, so that the one
// beneath still works. A helper of the widget layer, not part of the front door.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

class KeptSlots {
 public:
  KeptSlots(std::int16_t first, std::int16_t last) {
    for (int i = first; i <= last; ++i) {
      const ButtonSlot& slot = Current().buttons[static_cast<std::size_t>(i)];
      if (slot.kind != 0) kept_.push_back({static_cast<std::int16_t>(i), slot, Widgets().Btns[i]});
    }
  }

  // After the widget deleted its slots: those defined at the opening are defined again.
  void Restore() const {
    for (const Kept& k : kept_) {
      WidgetRecord().Btns[k.index] = k.record;
      const ButtonSlot& s = k.slot;
      const std::string_view label(reinterpret_cast<const char*>(s.text.data()),
                                   static_cast<std::size_t>(s.textLength));
      DefineButton(k.index, s.kind, s.x1, s.y1, s.x2, s.y2, s.textColor, s.fillColor, label);
    }
  }

 private:
  struct Kept {
    std::int16_t index;
    ButtonSlot slot;
    BtnRec record;
  };
  std::vector<Kept> kept_;
};

}  // namespace tesseral
