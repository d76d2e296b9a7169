#include "tesseral/widgets/text_box.h"

#include <algorithm>
#include <string>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/kept_slots.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/pictures.h"
#include "tesseral/widgets/records.h"
#include "tesseral/widgets/text_wrap.h"

namespace tesseral {

namespace {

constexpr std::int16_t kDownArrow = records::kTextBoxDown;
constexpr std::int16_t kUpArrow = records::kTextBoxUp;
constexpr std::int16_t kCloseBox = records::kTextBoxClose;

// The smallest box: x2 - x1 and y2 - y1.
constexpr int kMinSpanX = 240;
constexpr int kMinSpanY = 80;
constexpr int kMaxCoordinate = 32767;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 12;

// Key codes of GetKey.
using namespace keys;

constexpr char kLineFeed = '\n';

// FillRect over the part of the rectangle on the screen: the same pixels, without walking
// the off-screen ones of a box larger than the screen.
void FillOnScreen(int x1, int y1, int x2, int y2, std::int16_t colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, int{kScreenMaxX});
  y2 = std::min(y2, int{kScreenMaxY});
  if (x1 > x2 || y1 > y2) return;
  FillRect(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2), colour);
}

// DrawTextOpaque of the cells of a row that reach the screen, for the same reason.
void DrawRowOnScreen(std::string_view row, int x, int y, std::int16_t foreground,
                     std::int16_t background) {
  if (y > kScreenMaxY || y + kCellHeight <= 0 || x > kScreenMaxX) return;
  const auto first = static_cast<std::size_t>(x < 0 ? -x / kCellWidth : 0);
  const auto end = static_cast<std::size_t>((kScreenMaxX - x) / kCellWidth + 1);
  if (first >= row.size()) return;
  DrawTextOpaque(row.substr(first, end - first), Wrap16(x + kCellWidth * static_cast<int>(first)),
                 Wrap16(y), foreground, background);
}

// Names and places a control picture, keeping the entry's parameters, and makes it clickable.
void PlaceControl(std::int16_t i, int x1, int y1, int x2, int y2, std::string_view name) {
  const BtnRec& rec = Widgets().Btns[i];
  SetBtn(i, Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2), rec.paramA, rec.paramB, name);
  RegisterBtn(i, ButtonKind::kPicture);
}

// One open box: its layout, its lines and where the user is in them.
class OpenBox {
 public:
  OpenBox(const BtnRec& box, std::string_view text)
      : text_(text), textColour_(box.paramA), backColour_(box.paramB), l_(TextBoxLayoutOf(box)) {}

  void Open(const BtnRec& box);
  void Run();
  void Close(const SavedRect* covered);

 private:
  void Redraw();
  void MoveTo(int topLine) { TopLine_ = std::clamp(topLine, 1, MaxTop_); }
  bool OnBar(int hx, int hy) const {
    return l_.x2 - 8 <= hx && hx <= l_.x2 - 2 && l_.y1 + 24 < hy && hy < l_.y2 - 9;
  }

  std::string_view text_;
  std::int16_t textColour_;
  std::int16_t backColour_;
  TextBoxLayout l_;
  LineTable lines_;
  int TopLine_ = 1;
  int MaxTop_ = 1;
  TextBoxThumb thumb_;
};

void OpenBox::Open(const BtnRec& box) {
  const int x1 = l_.x1, y1 = l_.y1, x2 = l_.x2, y2 = l_.y2;
  PlaceControl(kDownArrow, x2 - 8, y2 - 9, x2 - 2, y2 - 2, "~scrolldown");
  PlaceControl(kUpArrow, x2 - 8, y1 + 17, x2 - 2, y1 + 24, "~scrollup");
  PlaceControl(kCloseBox, x2 - 11, y1 + 2, x2 - 2, y1 + 13, "~redex");

  {
    const CursorHidden hidden;
    FillOnScreen(x1, y1, x2, y2, backColour_);
    SunkenBox(l_.x1, l_.y1, l_.x2, l_.y2);
    FillOnScreen(x1 + 2, y1 + 2, x2 - 2, y1 + 13, textColour_);
    SunkenBox(l_.x1, l_.y1, l_.x2, Wrap16(y1 + 15));
    // The whole field: its trailing blanks draw nothing.
    DrawText(std::string_view(box.text.data(), box.text.size()), Wrap16(x1 + 4), Wrap16(y1 + 2),
             backColour_);
    SunkenBox(Wrap16(x2 - 10), Wrap16(y1 + 15), l_.x2, l_.y2);
  }

  // The bevel covers the close picture's blank margin and frames the X as a raised key.
  DrawPictures(kDownArrow, kCloseBox);
  {
    const CursorHidden hidden;
    RaisedBox(Wrap16(x2 - 11), Wrap16(y1 + 2), Wrap16(x2 - 2), Wrap16(y1 + 13));
  }

  lines_ = WrapText(text_, l_.LineChars);
  MaxTop_ = std::max(lines_.LineCount() - l_.PageLines + 1, 1);
  TopLine_ = 1;
  Redraw();
}

void OpenBox::Redraw() {
  const CursorHidden hidden;
  std::string row;
  for (int r = 0; r < l_.PageLines; ++r) {
    std::string_view s = LineText(lines_, text_, TopLine_ + r);
    // The line feed of a carriage return and line feed pair is not shown.
    if (!s.empty() && s.front() == kLineFeed) s.remove_prefix(1);
    row.assign(s.substr(0, static_cast<std::size_t>(l_.LineChars)));
    row.resize(static_cast<std::size_t>(l_.LineChars), ' ');
    DrawRowOnScreen(row, l_.x1 + 4, l_.y1 + 18 + kCellHeight * r, textColour_, backColour_);
  }
  thumb_ = TextBoxThumbOf(l_, TopLine_, lines_.LineCount());
  const int thumbBottom = thumb_.ThumbTop + thumb_.ThumbLen;
  FillOnScreen(l_.x2 - 8, l_.y1 + 25, l_.x2 - 2, l_.y2 - 10, backColour_);
  FillOnScreen(l_.x2 - 8, thumb_.ThumbTop, l_.x2 - 2, thumbBottom, textColour_);
  SunkenBox(Wrap16(l_.x2 - 8), Wrap16(thumb_.ThumbTop), Wrap16(l_.x2 - 2), Wrap16(thumbBottom));
}

void OpenBox::Run() {
  WidgetState& w = WidgetRecord();
  for (;;) {
    std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    // Keys act as left clicks: on a button, or with the cursor put on row y of the bar.
    const auto click = [&](std::int16_t button) {
      hit = button;
      w.LeftBtn = 1;
    };
    const auto clickBar = [&](int y) {
      w.MouseX = Wrap16(l_.x2 - 7 - w.HotX);
      w.MouseY = Wrap16(y - w.HotY);
      click(0);
    };
    switch (GetKey()) {
      case kEscape:
        click(kCloseBox);
        break;
      case kHome:
        TopLine_ = 1;
        click(kUpArrow);
        break;
      case kUp:
        click(kUpArrow);
        break;
      case kPageUp:
        clickBar(l_.y1 + 25);
        break;
      case kEnd:
        TopLine_ = MaxTop_;
        click(kDownArrow);
        break;
      case kDown:
        click(kDownArrow);
        break;
      case kPageDown:
        clickBar(l_.y2 - 10);
        break;
      default:
        break;
    }
    if (w.LeftBtn == 0 && w.RightBtn == 0) continue;

    if (hit == kCloseBox) return;
    if (hit == kDownArrow) {
      if (w.LeftBtn == 1 && TopLine_ < MaxTop_) ++TopLine_;
      if (w.RightBtn == 1) TopLine_ = MaxTop_;
      Redraw();
      continue;
    }
    if (hit == kUpArrow) {
      if (w.LeftBtn == 1 && TopLine_ > 1) --TopLine_;
      if (w.RightBtn == 1) TopLine_ = 1;
      Redraw();
      continue;
    }
    const int hx = w.MouseX + w.HotX;
    const int hy = w.MouseY + w.HotY;
    if (!OnBar(hx, hy)) continue;
    // Both page tests use the thumb of the last redraw: a click on the thumb does nothing.
    if (w.LeftBtn == 1) {
      if (hy < thumb_.ThumbTop) MoveTo(TopLine_ - l_.PageLines);
      if (hy > thumb_.ThumbTop + thumb_.ThumbLen) MoveTo(TopLine_ + l_.PageLines);
    }
    if (w.RightBtn == 1) {
      const int percent = (hy - (l_.y1 + 24)) * 100 / ((l_.y2 - 9) - (l_.y1 + 24));
      MoveTo(percent * lines_.LineCount() / 100 + 1);
    }
    Redraw();
  }
}

// Without a saved area the box's area is left in BackColor.
void OpenBox::Close(const SavedRect* covered) {
  DeleteButton(kDownArrow);
  DeleteButton(kUpArrow);
  DeleteButton(kCloseBox);
  const CursorHidden hidden;
  if (covered != nullptr) {
    RestoreRect(*covered);
  } else {
    FillOnScreen(l_.x1, l_.y1, l_.x2, l_.y2, Widgets().BackColor);
  }
}

}  // namespace

void EnlargeTextBox(BtnRec& box) {
  if (box.x2 < box.x1 + kMinSpanX) {
    box.x1 = std::min(box.x1, Wrap16(kMaxCoordinate - kMinSpanX));
    box.x2 = Wrap16(box.x1 + kMinSpanX);
  }
  if (box.y2 < box.y1 + kMinSpanY) {
    box.y1 = std::min(box.y1, Wrap16(kMaxCoordinate - kMinSpanY));
    box.y2 = Wrap16(box.y1 + kMinSpanY);
  }
}

// The minimums matter only for a rectangle that was not enlarged.
TextBoxLayout TextBoxLayoutOf(const BtnRec& box) {
  TextBoxLayout l;
  l.x1 = box.x1;
  l.y1 = box.y1;
  l.x2 = box.x2;
  l.y2 = box.y2;
  l.LineChars = std::max((box.x2 - box.x1 - 16) / kCellWidth, 28);
  l.PageLines = std::max((box.y2 - box.y1 - 20) / kCellHeight, 5);
  l.BarLen = std::max(box.y2 - box.y1 - 34, 46);
  return l;
}

TextBoxThumb TextBoxThumbOf(const TextBoxLayout& l, int topLine, int lineCount) {
  const std::int64_t count = std::max(lineCount, 1);
  TextBoxThumb t;
  t.ThumbLen = static_cast<int>(std::int64_t{l.BarLen} * l.PageLines / count);
  if (t.ThumbLen < 4) t.ThumbLen = 4;
  if (t.ThumbLen > l.BarLen - 1) t.ThumbLen = l.BarLen - 1;
  t.ThumbTop = static_cast<int>(l.y1 + 25 + std::int64_t{topLine - 1} * l.BarLen / count);
  // The thumb's last row stays above the down arrow's top row.
  t.ThumbTop = std::min(t.ThumbTop, l.y2 - 10 - t.ThumbLen);
  return t;
}

void TextBox(std::string_view text) {
  TextBox(text, Underneath::kCleared);
}

void TextBox(std::string_view text, Underneath underneath) {
  BtnRec& box = WidgetRecord().Btns[0];
  EnlargeTextBox(box);
  SavedRect covered;
  if (underneath == Underneath::kRestored) {
    const CursorHidden hidden;
    covered = SaveRect(box.x1, box.y1, box.x2, box.y2);
  }
  const KeptSlots kept(kDownArrow, kCloseBox);
  OpenBox open(box, text);
  open.Open(box);
  // An exception from the poll hook closes the box as its close box does.
  const OnUnwind closing([&] {
    open.Close(underneath == Underneath::kRestored ? &covered : nullptr);
    kept.Restore();
  });
  open.Run();
  open.Close(underneath == Underneath::kRestored ? &covered : nullptr);
  kept.Restore();
}

}  // namespace tesseral
