#include "hosts/motion_feed.h"

namespace tesseral::hosts {

void MotionFeed::Add(int dx, int dy) {
  owedX_ += dx;
  owedY_ += dy;
}

void MotionFeed::Aim(int dx, int dy, const platform::MouseDriver& driver) {
  Settle(driver);
  owedX_ = dx - (driver.X() - kParkX);
  owedY_ = dy - (driver.Y() - kParkY);
}

void MotionFeed::Settle(const platform::MouseDriver& driver) {
  if (!sent_) return;
  sent_ = false;
  // A call since the motion went in left the pointer where it was: that call read it (only
  // a park moves the pointer). Otherwise the motion is owed again.
  if (driver.X() != atX_ || driver.Y() != atY_) Add(sentX_, sentY_);
}

void MotionFeed::BeforeCall(platform::MouseDriver& driver) {
  Settle(driver);
  if (owedX_ == 0 && owedY_ == 0) return;
  const int x = driver.X();
  const int y = driver.Y();
  driver.Move(owedX_, owedY_);
  sentX_ = owedX_;
  sentY_ = owedY_;
  owedX_ = owedY_ = 0;
  atX_ = driver.X();
  atY_ = driver.Y();
  // Motion the clamp took away entirely never reaches the program.
  sent_ = atX_ != x || atY_ != y;
}

}  // namespace tesseral::hosts
