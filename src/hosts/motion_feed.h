// Mouse motion handed to the driver when the program next calls it.
//
// The toolkit parks the driver's pointer at (64, 64) after every read and again whenever it
// shows the cursor, so motion put into the driver at a retrace is lost when a park comes
// before the next read (the poll that redraws a moved cursor parks after its first retrace).
// A host that delivers input at retraces hands its motion to this feed instead; the feed
// puts it into the driver just before each call of the program and, when a park has wiped
// it out unread, puts it in again, so the program's next poll reads it. The driver clamps
// it there as always, and what the clamp cuts off is gone, as with a real mouse.
#pragma once

#include "tesseral/platform/mouse_driver.h"

namespace tesseral::hosts {

class MotionFeed {
 public:
  // The toolkit's parking place for the driver's pointer.
  static constexpr int kParkX = 64;
  static constexpr int kParkY = 64;

  // More motion for the program.
  void Add(int dx, int dy);
  // The motion owed becomes (dx, dy) less what the driver holds unread now (its offset
  // from the parking place), so that aiming again each frame never overshoots.
  void Aim(int dx, int dy, const platform::MouseDriver& driver);
  // The program is about to call the driver.
  void BeforeCall(platform::MouseDriver& driver);

 private:
  // Whether the motion last put in was read (the driver still holds it) or parked away.
  void Settle(const platform::MouseDriver& driver);

  int owedX_ = 0;
  int owedY_ = 0;
  bool sent_ = false;  // motion is in the driver, not known to be read yet
  int sentX_ = 0;      // the motion that went in
  int sentY_ = 0;
  int atX_ = 0;  // where it left the pointer
  int atY_ = 0;
};

}  // namespace tesseral::hosts
