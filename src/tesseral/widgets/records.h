// Which Btns records (and button slots, which share their numbers) the toolkit's widgets
// use, and how a program takes records of its own without choosing numbers by hand.
//
// Record i and button slot i describe the same button; slots exist for 1..150 only, so a
// record that is to be clicked lies in 1..150. Where rectangles overlap the highest slot
// wins a hit test, so dialogs take high numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tesseral/core/types.h"

namespace tesseral {

// A run of records of the widgets.
struct ReservedRecords {
  std::int16_t first;
  std::int16_t last;
  std::string_view user;
  // Always: the widget takes the records whenever it opens, so no definition of a program's
  // may use them. Otherwise the records are those of the built-in catalogue's menus, used only
  // while a program builds those menus (the demo does): a program's own definitions may use
  // them, but TakeRecords never hands them out.
  bool always;
};

// The numbers the widgets use, by name.
namespace records {
inline constexpr std::int16_t kTextBoxParameters = 0;
inline constexpr std::int16_t kMainBar = 20;       // the header of "Main"; its items follow
inline constexpr std::int16_t kDropDown = 30;      // the header of the built-in drop-downs and list
inline constexpr std::int16_t kDropDownLast = 46;  // the colour list's last item
inline constexpr std::int16_t kListOk = 121;
inline constexpr std::int16_t kListQuit = 122;
inline constexpr std::int16_t kTextBoxDown = 123;
inline constexpr std::int16_t kTextBoxUp = 124;
inline constexpr std::int16_t kTextBoxClose = 125;
inline constexpr std::int16_t kMessageFirst = 140;
inline constexpr std::int16_t kMessageSecond = 141;
}  // namespace records

// Every record number a widget of the toolkit uses.
inline constexpr std::array<ReservedRecords, 6> kReservedRecords = {{
    {records::kTextBoxParameters, records::kTextBoxParameters, "the text box's parameters", true},
    {records::kMainBar, records::kMainBar + 5, "the built-in menu bar \"Main\"", false},
    {records::kDropDown, records::kDropDownLast, "the built-in drop-down menus and colour list",
     false},
    {records::kListOk, records::kListQuit, "the selection list's OK and Quit buttons", true},
    {records::kTextBoxDown, records::kTextBoxClose, "the text box's arrows and close box", true},
    {records::kMessageFirst, records::kMessageSecond, "the message boxes' buttons", true},
}};

// The longest run of clickable records (1..150) that no widget reserves: the most TakeRecords
// can hand out at once, 74 (47..120).
inline constexpr int kLongestFreeRun = [] {
  int longest = 0, run = 0;
  for (int i = 1; i <= 150; ++i) {
    bool reserved = false;
    for (const ReservedRecords& r : kReservedRecords)
      reserved = reserved || (r.first <= i && i <= r.last);
    run = reserved ? 0 : run + 1;
    longest = run > longest ? run : longest;
  }
  return longest;
}();

// The first and last record of a run taken; empty (last < first) when none could be taken.
struct RecordRange {
  std::int16_t first = 0;
  std::int16_t last = -1;

  constexpr int Count() const { return last < first ? 0 : last - first + 1; }
  constexpr bool Empty() const { return last < first; }
  constexpr bool Holds(int i) const { return first <= i && i <= last; }
};

// Where TakeRecords looks first.
enum class RecordsFrom {
  kLow,   // from record 1 upwards: a program's screens
  kHigh,  // from record 139 downwards: what opens over a screen and must win its hit tests
          // (forms), below the message boxes
};

// Takes `count` consecutive clickable records (1..150) that no widget reserves and nothing
// has taken, for `owner` (named in refusals of later definitions; an empty name is "the
// program", so a record taken never reads as free). An empty range when there is no such
// run; nothing taken then.
RecordRange TakeRecords(int count, std::string_view owner = "the program",
                        RecordsFrom from = RecordsFrom::kLow);
// The same from the top (as RecordsFrom::kHigh), every record of the run at or above
// `lowest`: what opens over something that took records and must win its hit tests.
RecordRange TakeRecordsAbove(int count, std::string_view owner, int lowest);
// Takes the given records for `owner`. Refused, taking nothing, when the run leaves 0..151,
// or when one of its records is reserved always (kReservedRecords) or taken by another owner;
// the reason names the record and its user.
Outcome ClaimRecords(RecordRange records, std::string_view owner = "the program");
// Gives back the records of the range that were taken; they are free again.
void ReleaseRecords(RecordRange records);
// Who uses record i: the taker, the reserving widget, or an empty string for a free record.
std::string RecordUser(std::int16_t i);

}  // namespace tesseral
