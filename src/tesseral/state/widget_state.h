// State owned by the widget layer: the Btns records, the variables all screens share, and the
// menus and pictures a program adds to the catalogues.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tesseral {

inline constexpr int kBtnRecords = 152;
inline constexpr int kBtnTextLength = 32;

struct BtnRec {
  std::int16_t x1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y1 = 0;
  std::int16_t y2 = 0;
  std::int16_t paramA = 0;
  std::int16_t paramB = 0;
  std::array<char, kBtnTextLength> text{};  // fixed length: blank-padded once assigned
};

// How the items of a menu lie.
enum class MenuLayout {
  kBar,       // side by side in the area, from 8 pixels right of its left edge, each 8 pixels a
              // character of its label plus 8 wide, as tall as the area
  kColumn,    // one below the other from the area's top, 13 rows each, as wide as the area
  kDropDown,  // a column hanging below an item of a bar, from its left edge, `width` pixels wide
};

// A menu of a program's own: its header record, followed by one item record per label.
struct MenuDefinition {
  std::string name{};  // compared exactly, as the catalogue's names are
  std::int16_t header = 0;
  std::vector<std::string> labels{};  // each begins with one blank; its first capital letter is
                                    // its Alt shortcut in a bar
  std::int16_t labelColor = 1;
  std::int16_t backColor = 7;
  MenuLayout layout = MenuLayout::kBar;
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the area of a bar or a column
  std::int16_t below = 0;                       // a drop-down's bar item record
  std::int16_t width = 0;                       // a drop-down's width in pixels (x2 - x1)
};

// A picture of a program's own, as the catalogue holds its pictures.
struct PictureDefinition {
  std::string name{};  // contains "~"
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::string letters{};  // rows top to bottom, width x height colour letters
};

// Records taken by a menu, a form or the program (widgets/records.h).
struct RecordClaim {
  std::int16_t first = 0;
  std::int16_t last = -1;
  std::string owner{};
};

struct WidgetState {
  std::array<BtnRec, kBtnRecords> Btns{};
  std::int16_t MouseX = 0;
  std::int16_t MouseY = 0;
  std::int16_t LeftBtn = 0;
  std::int16_t RightBtn = 0;
  std::int16_t HotX = 0;
  std::int16_t HotY = 0;
  std::int16_t BackColor = 0;
  std::string SchemeName;
  std::int16_t CursorShape = 0;
  std::vector<MenuDefinition> ownMenus;
  std::vector<PictureDefinition> ownPictures;
  std::vector<RecordClaim> claims;
};

}  // namespace tesseral
