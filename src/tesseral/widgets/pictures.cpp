/*
 * Looks up letter-coded pictures by name, first in a constant table and then in the program's own
 * list in the widget state, and draws them into the rectangles of Btns records. Adding checks a
 * definition and stores a copy of it; placing writes the picture's name and rectangle into a
 * record. Drawing a range of records later reads those names back and looks the letters up again,
 * so a picture that has been replaced shows its new letters at the next draw. The rectangle is not
 * updated by a replacement, so a picture of another size has to be placed again before it is
 * drawn.
 */
#include "tesseral/widgets/pictures.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "tesseral/core/toolkit.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/text/picture.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

namespace {

// The name and letters are views that own nothing. For a program's own picture they point into its
// stored definition, so an entry is used at once and not kept across a change to that list.
struct CataloguePicture {
  std::string_view name;
  int width;
  int height;
  std::string_view letters;  // rows one after the other
};

// The catalogue, in the order names are compared.
constexpr std::array<CataloguePicture, 7> kCatalogue = {{
    // the word "color" above a 4 x 4 grid of the 16 colours, 7 columns and 5 rows a cell
    {"~colorcontrol", 29, 29,
     "'''''''''''''''''''''''''''''"
     "''''''''''''''b''''''''''''''"
     "'''bbb'''bbb''b''bbb''b'bb'''"
     "''b'''''b'''b'b'b'''b'bb''b''"
     "''b'''''b'''b'b'b'''b'b''''''"
     "'''bbb'''bbb''b''bbb''b''''''"
     "'''''''''''''''''''''''''''''"
     "'''''''''''''''''''''''''''''"
     "opopopopopopopopopopopopopopo"
     "pppppppoaaaaaapbbbbbboccccccp"
     "opppppppaaaaaaobbbbbbpcccccco"
     "pppppppoaaaaaapbbbbbboccccccp"
     "opppppppaaaaaaobbbbbbpcccccco"
     "popopopopopopopopopopopopopop"
     "oddddddpeeeeeeoffffffpggggggo"
     "pddddddoeeeeeepffffffoggggggp"
     "oddddddpeeeeeeoffffffpggggggo"
     "pddddddoeeeeeepffffffoggggggp"
     "opopopopopopopopopopopopopopo"
     "phhhhhhoiiiiiipjjjjjjokkkkkkp"
     "ohhhhhhpiiiiiiojjjjjjpkkkkkko"
     "phhhhhhoiiiiiipjjjjjjokkkkkkp"
     "ohhhhhhpiiiiiiojjjjjjpkkkkkko"
     "popopopopopopopopopopopopopop"
     "ollllllpmmmmmmonnnnnnpooooooo"
     "pllllllommmmmmpnnnnnnooooooop"
     "ollllllpmmmmmmonnnnnnpooooooo"
     "pllllllommmmmmpnnnnnnooooooop"
     "opopopopopopopopopopopopopopo"},
    // green icon, light grey frame, black pattern
    {"~menu", 16, 13,
     "bjbjbjbjbjbjbjbj"
     "jjjjjjjjjjjjjjjb"
     "bjggggggggggggjj"
     "jjgjjjjjjjjjjgjb"
     "bjgjppppppppjgjj"
     "jjgjpjjppjjpjgjb"
     "jjgjpjjppjjpjgjb"
     "bjgjppjjjjppjgjj"
     "jjgjppjjjjppjgjb"
     "jjgjjjjjjjjjjgjb"
     "bjggggggggggggjj"
     "jjjjjjjjjjjjjjjb"
     "bjbjbjbjbjbjbjbj"},
    // raised key, black triangle pointing up
    {"~scrollup", 7, 8,
     "oooooog"
     "ogggggh"
     "oggpggh"
     "ogpppgh"
     "oppppph"
     "ogggggh"
     "ogggggh"
     "ghhhhhh"},
    // raised key, black triangle pointing down
    {"~scrolldown", 7, 8,
     "oooooog"
     "ogggggh"
     "ogggggh"
     "oppppph"
     "ogpppgh"
     "oggpggh"
     "ogggggh"
     "ghhhhhh"},
    // red X on white, 2-pixel black (blank) margin
    {"~redex", 10, 12,
     "          "
     "          "
     "  ddoodd  "
     "  ddoodd  "
     "  oddddo  "
     "  ooddoo  "
     "  ooddoo  "
     "  oddddo  "
     "  ddoodd  "
     "  ddoodd  "
     "          "
     "          "},
    // yellow ring on black
    {"~circledemo", 8, 8,
     "pppnnppp"
     "ppnppnpp"
     "pnnppnnp"
     "pnppppnp"
     "pnppppnp"
     "pnnppnnp"
     "ppnppnpp"
     "pppnnppp"},
    // white square outline in a black border
    {"~squaredemo", 8, 8,
     "pppppppp"
     "poooooop"
     "poppppop"
     "poppppop"
     "poppppop"
     "poppppop"
     "poooooop"
     "pppppppp"},
}};

// Runs at compile time: "~menu", for example, needs 16 x 13 = 208 letters, and a row one letter
// short stops the build instead of shifting the rows below it.
constexpr bool SizesMatch() {
  for (const CataloguePicture& p : kCatalogue) {
    if (p.letters.size() != static_cast<std::size_t>(p.width * p.height)) return false;
  }
  return true;
}
static_assert(SizesMatch(), "every picture is exactly width x height letters");

// Guards each index into Btns in the functions below; a negative number fails as well as one past
// the end.
bool IsRecord(int i) {
  return i >= 0 && i < kBtnRecords;
}

// The named picture of the built-in catalogue or of the program's own; nothing when unknown.
std::optional<CataloguePicture> Find(std::string_view name) {
  for (const CataloguePicture& p : kCatalogue) {
    if (p.name == name) return p;
  }
  if (!HasToolkit()) return std::nullopt;  // the built-in catalogue answers without a toolkit
  for (const PictureDefinition& p : Widgets().ownPictures) {
    // The loop variable is a reference, so these views point at the stored strings and stay good
    // after the return.
    if (p.name == name) return CataloguePicture{p.name, p.width, p.height, p.letters};
  }
  return std::nullopt;
}

}  // namespace

// Returns a copy, which the caller may keep even if the picture is replaced afterwards.
std::string PictureData(std::string_view name) {
  const std::optional<CataloguePicture> p = Find(name);
  return p ? std::string(p->letters) : std::string();
}

Outcome AddPicture(std::string_view name, std::int16_t width, std::int16_t height,
                   std::string_view letters) {
  // Also refuses an empty name, which the call to back() below relies on.
  if (name.find('~') == std::string_view::npos) {
    return Outcome::Refused("a picture's name contains \"~\"");
  }
  if (name.size() > kBtnTextLength) {
    return Outcome::Refused("the name is longer than a label's " +
                            std::to_string(kBtnTextLength) + " characters");
  }
  // Trailing blanks do not count in a record's text, so such a name could not be found again from
  // its label.
  if (name.back() == ' ') return Outcome::Refused("the name ends in a blank");
  if (width < 1 || height < 1) return Outcome::Refused("the picture's sides are at least 1");
  // Both sides are known to be positive here, so the casts cannot turn a negative side into a huge
  // size.
  if (letters.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return Outcome::Refused("the letters are not width x height: " +
                            std::to_string(letters.size()) + " for " + std::to_string(width) +
                            " x " + std::to_string(height));
  }
  // The lookup tries the built-in table first, so an own picture under one of its names would
  // never be found.
  for (const CataloguePicture& p : kCatalogue) {
    if (p.name == name) return Outcome::Refused("a built-in picture has that name");
  }
  // Copied before the list is touched, so the arguments may even be views of the entry being
  // replaced.
  PictureDefinition picture{std::string(name), width, height, std::string(letters)};
  for (PictureDefinition& own : WidgetRecord().ownPictures) {
    // Replacing in place keeps one entry for a name.
    if (own.name == name) {
      own = std::move(picture);
      return Outcome::Done();
    }
  }
  WidgetRecord().ownPictures.push_back(std::move(picture));
  return Outcome::Done();
}

std::int16_t PlacePicture(std::int16_t i, std::int16_t x, std::int16_t y, std::string_view name) {
  const std::optional<CataloguePicture> p = Find(name);
  if (!p || !IsRecord(i)) return 0;
  // Corners are inclusive, hence the - 1: a picture 16 wide at x = 100 ends at column 115.
  SetBtn(i, x, y, Wrap16(x + p->width - 1), Wrap16(y + p->height - 1), 0, 0, name);
  return -1;
}

void DrawPictureBtn(std::int16_t i, std::string_view picture) {
  if (!IsRecord(i)) return;
  const BtnRec& rec = Widgets().Btns[i];
  const CursorHidden hidden;
  DrawPicture(rec.x1, rec.y1, rec.x2, rec.y2, picture);
}

void DrawPictures(std::int16_t first, std::int16_t last) {
  // Counted wide so that a last of 32767 cannot wrap the loop around.
  for (int i = first; i <= last; ++i) {
    // Skips rather than stops, so a range from -3 to 2 still reaches records 0, 1 and 2.
    if (!IsRecord(i)) continue;
    const std::string_view name = BtnLabel(Widgets().Btns[i]);
    if (name.find('~') == std::string_view::npos) continue;
    // The temporary string lives until the call returns, so the view passed on stays valid while
    // drawing.
    DrawPictureBtn(static_cast<std::int16_t>(i), PictureData(name));
  }
}

void DrawKeyedBtn(std::int16_t i, std::string_view key, std::string_view picture) {
  // The empty key is turned away here because front() below needs a first character.
  if (!IsRecord(i) || key.empty()) return;
  const BtnRec& rec = Widgets().Btns[i];
  DrawPictureKeyed(rec.x1, rec.y1, rec.x2, rec.y2, static_cast<std::uint8_t>(key.front()), picture);
}

}  // namespace tesseral
