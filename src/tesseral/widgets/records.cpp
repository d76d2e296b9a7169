#include "tesseral/widgets/records.h"

#include <algorithm>

#include "tesseral/core/toolkit.h"
#include "tesseral/state/button_slots.h"

namespace tesseral {

namespace {

constexpr int kLastSlot = kButtonSlots - 1;
constexpr int kHighStart = 139;  // below the message boxes' buttons
constexpr std::string_view kProgram = "the program";

const ReservedRecords* ReservedFor(int i) {
  for (const ReservedRecords& r : kReservedRecords) {
    if (r.first <= i && i <= r.last) return &r;
  }
  return nullptr;
}

const RecordClaim* ClaimOf(int i) {
  for (const RecordClaim& c : WidgetRecord().claims) {
    if (c.first <= i && i <= c.last) return &c;
  }
  return nullptr;
}

bool Free(int i) {
  return ReservedFor(i) == nullptr && ClaimOf(i) == nullptr;
}

// "record 5 is" or "records 5..7 are".
std::string Numbers(int first, int last) {
  return first == last ? "record " + std::to_string(first) + " is"
                       : "records " + std::to_string(first) + ".." + std::to_string(last) + " are";
}

// Who takes records: an empty name is the program, the default taker.
std::string OwnerOf(std::string_view owner) {
  return owner.empty() ? std::string(kProgram) : std::string(owner);
}

RecordRange Take(int count, std::string_view owner, RecordsFrom from, int lowest) {
  if (count < 1 || count > kLastSlot) return {};
  const bool high = from == RecordsFrom::kHigh;
  // Runs are tried by their first record, upwards from 1, or by their last, downwards from
  // 139 and then from 150, so that a form stays below the message boxes while it can.
  std::vector<int> starts;
  if (high) {
    for (int last = kHighStart; last >= count; --last) starts.push_back(last - count + 1);
    for (int last = kLastSlot; last > kHighStart; --last) {
      if (last - count + 1 >= 1) starts.push_back(last - count + 1);
    }
  } else {
    for (int first = 1; first + count - 1 <= kLastSlot; ++first) starts.push_back(first);
  }
  for (int first : starts) {
    if (first < lowest) continue;
    bool free = true;
    for (int i = first; i < first + count && free; ++i) free = Free(i);
    if (!free) continue;
    const RecordRange range{static_cast<std::int16_t>(first),
                            static_cast<std::int16_t>(first + count - 1)};
    WidgetRecord().claims.push_back({range.first, range.last, OwnerOf(owner)});
    return range;
  }
  return {};
}

}  // namespace

RecordRange TakeRecords(int count, std::string_view owner, RecordsFrom from) {
  return Take(count, owner, from, 1);
}

RecordRange TakeRecordsAbove(int count, std::string_view owner, int lowest) {
  return Take(count, owner, RecordsFrom::kHigh, lowest);
}

Outcome ClaimRecords(RecordRange records, std::string_view name) {
  const std::string owner = OwnerOf(name);
  if (records.Empty()) return Outcome::Refused("no records given");
  if (records.first < 0 || records.last >= kBtnRecords) {
    return Outcome::Refused(Numbers(records.first, records.last) + " outside 0.." +
                            std::to_string(kBtnRecords - 1));
  }
  // The widgets' reservations are named first: no owner can give those back.
  for (int i = records.first; i <= records.last; ++i) {
    if (const ReservedRecords* r = ReservedFor(i); r != nullptr && r->always) {
      return Outcome::Refused(Numbers(r->first, r->last) + " reserved for " + std::string(r->user));
    }
  }
  for (int i = records.first; i <= records.last; ++i) {
    if (const RecordClaim* c = ClaimOf(i); c != nullptr && c->owner != owner) {
      return Outcome::Refused(
          Numbers(std::max<int>(c->first, records.first), std::min<int>(c->last, records.last)) +
          " taken by " + c->owner);
    }
  }
  ReleaseRecords(records);  // the owner's own claims on the run become one
  WidgetRecord().claims.push_back({records.first, records.last, owner});
  return Outcome::Done();
}

void ReleaseRecords(RecordRange records) {
  std::vector<RecordClaim>& claims = WidgetRecord().claims;
  std::vector<RecordClaim> kept;
  for (const RecordClaim& c : claims) {
    if (c.last < records.first || c.first > records.last) {
      kept.push_back(c);
      continue;
    }
    // The parts of a claim outside the range stay taken.
    if (c.first < records.first) {
      kept.push_back({c.first, static_cast<std::int16_t>(records.first - 1), c.owner});
    }
    if (c.last > records.last) {
      kept.push_back({static_cast<std::int16_t>(records.last + 1), c.last, c.owner});
    }
  }
  claims = std::move(kept);
}

std::string RecordUser(std::int16_t i) {
  if (const RecordClaim* c = ClaimOf(i)) return c->owner;
  if (const ReservedRecords* r = ReservedFor(i)) return std::string(r->user);
  return {};
}

}  // namespace tesseral
