// A button slot's and a widget record's fields as one value, so that one comparison checks
// them all and a failure prints every field; a slot's label as a string.
#pragma once

#include <ostream>
#include <string>

#include "tesseral/state/button_slots.h"
#include "tesseral/state/widget_state.h"

namespace tesseral::testing {

struct SlotFields {
  int kind, x1, y1, x2, y2, textColor, fillColor;
  bool operator==(const SlotFields&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const SlotFields& f) {
    return out << "kind " << f.kind << ", corners " << f.x1 << "," << f.y1 << " " << f.x2 << ","
               << f.y2 << ", colours " << f.textColor << " on " << f.fillColor;
  }
};

struct RecordFields {
  int x1, y1, x2, y2, paramA, paramB;
  bool operator==(const RecordFields&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const RecordFields& f) {
    return out << "corners " << f.x1 << "," << f.y1 << " " << f.x2 << "," << f.y2 << ", params "
               << f.paramA << " " << f.paramB;
  }
};

inline SlotFields FieldsOf(const ButtonSlot& b) {
  return {b.kind, b.x1, b.y1, b.x2, b.y2, b.textColor, b.fillColor};
}

inline RecordFields FieldsOf(const BtnRec& r) {
  return {r.x1, r.y1, r.x2, r.y2, r.paramA, r.paramB};
}

// The slot's label: its first textLength bytes.
inline std::string LabelOf(const ButtonSlot& b) {
  return std::string(b.text.begin(), b.text.begin() + b.textLength);
}

}  // namespace tesseral::testing
