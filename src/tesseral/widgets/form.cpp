#include "tesseral/widgets/form.h"

#include <algorithm>
#include <utility>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/records.h"

namespace tesseral {

namespace {

constexpr std::string_view kFormOwner = "a form";
constexpr int kFieldHeight = 18;
// AddRadioGroup, OptionBounds and FormRows::RadioGroup all count in this height and must keep
// doing so, or options would fall outside the space reserved for them.
constexpr int kOptionHeight = 14;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 6;

// The cap keeps the width sums small and equals the longest text a field may hold.
int Length(std::string_view s) {
  return static_cast<int>(std::min<std::size_t>(s.size(), 4000));
}

// The options of a radio group, from record first: each in its normal look, the selected one
// pressed.
void PaintRadio(std::int16_t header, int options, int selected) {
  for (int k = 0; k < options; ++k) PaintButtonNormal(header + 1 + k);
  // A group without options has the choice -1, and nothing is pressed.
  if (selected >= 0) PaintButtonPressed(header + 1 + selected);
}

// The 1 added skips the header's own record: with header 100, option 2 is slot 103. A from of -1
// means that no option was selected before.
void SelectOption(std::int16_t header, int from, int to) {
  if (from >= 0) PressButton(Wrap16(-(header + 1 + from)));
  PressButton(Wrap16(header + 1 + to));
}

}  // namespace

Form::Form(Rect area, std::string title, FormColours colours)
    : area_(area), title_(std::move(title)), colours_(colours) {}

ControlId Form::AddLabel(std::int16_t x, std::int16_t y, std::string_view text) {
  Control c;
  c.kind = Kind::kLabel;
  c.value.text = std::string(text);
  c.rect = {x, y, Wrap16(x + kCharWidth * Length(text) - 1), Wrap16(y + 11)};
  controls_.push_back(std::move(c));
  // The id is the control's index in controls_, so ids run on in the order of the Add calls.
  return Count() - 1;
}

ControlId Form::AddTextField(std::int16_t x, std::int16_t y, int chars, std::string_view text,
                             int maxLength) {
  Control c;
  c.kind = Kind::kTextField;
  c.chars = std::clamp(chars, 1, 78);
  // A starting text longer than this is cut to fit. With 0 the field stays empty, because FieldKey
  // refuses characters once the length reaches maxLength.
  c.maxLength = std::clamp(maxLength, 0, 4000);
  c.value.text = std::string(text.substr(0, static_cast<std::size_t>(c.maxLength)));
  // The insertion point starts behind the last character, and Scroll brings that end into view at
  // the first drawing.
  c.caret = Length(c.value.text);
  // The text begins 4 pixels in from the left edge, and the 7 leaves 4 columns free behind the
  // last cell as well.
  c.rect = {x, y, Wrap16(x + kCharWidth * c.chars + 7), Wrap16(y + kFieldHeight - 1)};
  controls_.push_back(std::move(c));
  return Count() - 1;
}

ControlId Form::AddCheckBox(std::int16_t x, std::int16_t y, std::string_view label, bool checked) {
  Control c;
  c.kind = Kind::kCheckBox;
  c.value.text = std::string(label);
  c.value.checked = checked;
  // The label starts 14 pixels in, where Draw puts it. It is part of the rectangle, so a click on
  // the label works like one on the box.
  c.rect = {x, y, Wrap16(x + 14 + kCharWidth * Length(label) + 1), Wrap16(y + 12)};
  controls_.push_back(std::move(c));
  return Count() - 1;
}

ControlId Form::AddRadioGroup(std::int16_t x, std::int16_t y, std::vector<std::string> options,
                              int selected) {
  Control c;
  c.kind = Kind::kRadioGroup;
  int widest = 0;
  for (const std::string& o : options) widest = std::max(widest, Length(o));
  const int count = std::max(1, static_cast<int>(options.size()));
  c.options = std::move(options);
  c.value.choice = selected >= 0 && selected < static_cast<int>(c.options.size()) ? selected : 0;
  if (c.options.empty()) c.value.choice = -1;
  c.mark = std::max(c.value.choice, 0);
  c.rect = {x, y, Wrap16(x + 12 + kCharWidth * widest + 1), Wrap16(y + kOptionHeight * count - 2)};
  controls_.push_back(std::move(c));
  return Count() - 1;
}

ControlId Form::AddButtons(std::int16_t x, std::int16_t y, std::vector<std::string> labels,
                           int defaultButton, int cancelButton) {
  const ControlId first = Count();
  int left = x;
  for (std::string& label : labels) {
    Control c;
    c.kind = Kind::kButton;
    // The width has to be taken before the label is moved into the control below.
    const int width = kCharWidth * Length(label) + 16;
    c.rect = {Wrap16(left), y, Wrap16(left + width), Wrap16(y + kButtonHeight - 1)};
    c.value.text = std::move(label);
    controls_.push_back(std::move(c));
    left += width + kButtonGap;
  }
  const int count = Count() - first;
  // Both numbers count within this call's labels and are stored as control ids: with first = 5, a
  // cancelButton of 1 makes cancel_ 6. A number out of range, such as -1, leaves the earlier
  // setting alone.
  if (defaultButton >= 0 && defaultButton < count) default_ = first + defaultButton;
  if (cancelButton >= 0 && cancelButton < count) cancel_ = first + cancelButton;
  // The other buttons follow with consecutive ids, so the caller can tell them apart by adding the
  // label's position.
  return first;
}

namespace {

// The range check shared by the public lookups, which answer a null with none_ or an empty
// rectangle instead of failing.
const Form::Control* FormControl(const std::vector<Form::Control>& controls, ControlId id) {
  if (id < 0 || id >= static_cast<int>(controls.size())) return nullptr;
  return &controls[static_cast<std::size_t>(id)];
}

}  // namespace

const ControlValue& Form::Value(ControlId id) const {
  const Control* c = FormControl(controls_, id);
  return c != nullptr ? c->value : none_;
}

Rect Form::Bounds(ControlId id) const {
  const Control* c = FormControl(controls_, id);
  return c != nullptr ? c->rect : Rect{};
}

Rect Form::OptionBounds(ControlId id, int option) const {
  const Control* c = FormControl(controls_, id);
  if (c == nullptr || c->kind != Kind::kRadioGroup || option < 0 ||
      option >= static_cast<int>(c->options.size())) {
    return {};
  }
  // An option is 13 rows high and the next starts 14 further down, which leaves one free row
  // between them for the focus frame.
  const int y = c->rect.y1 + kOptionHeight * option;
  return {c->rect.x1, Wrap16(y), c->rect.x2, Wrap16(y + 12)};
}

// One run of a form: its records, what it covered, the focus.
class FormRun {
 public:
  // The controls added while the form runs (from a hook) join its next run: this one works
  // with those it opened with.
  explicit FormRun(Form& form)
      : f_(form),
        c_(form.controls_),
        n_(static_cast<int>(form.controls_.size())),
        default_(form.default_),
        cancel_(form.cancel_),
        serial_(Current().Serial()) {
    f_.running_ = true;
  }
  FormRun(const FormRun&) = delete;
  FormRun& operator=(const FormRun&) = delete;
  // However the run ends, also by an exception from a hook or with its toolkit destroyed or
  // no longer current, the clean-up happens on the form's own toolkit, or not at all when it
  // is gone: the slots deleted, what the form covered put back, the records given back.
  ~FormRun() {
    f_.running_ = false;
    CleanUpOnToolkit(serial_, [this] {
      if (open_) Close();
      if (!records_.Empty()) ReleaseRecords(records_);
    });
  }

  Outcome Take();
  void Open(ControlId focus);
  FormResult Loop();
  void Close();

 private:
  using Kind = Form::Kind;
  using Control = Form::Control;

  std::int16_t Index(Colour colour) const { return tesseral::Index(colour); }
  const FormColours& Colours() const { return f_.colours_; }
  Control& At(int id) { return c_[static_cast<std::size_t>(id)]; }
  // Labels and radio groups without options take no focus.
  bool Focusable(int id) const {
    const Control& c = c_[static_cast<std::size_t>(id)];
    return c.kind != Kind::kLabel && !(c.kind == Kind::kRadioGroup && c.options.empty());
  }
  int Options(int id) const {
    return static_cast<int>(c_[static_cast<std::size_t>(id)].options.size());
  }
  bool AnyButton() const {
    return std::any_of(c_.begin(), c_.begin() + n_,
                       [](const Control& c) { return c.kind == Kind::kButton; });
  }

  // The control and radio option of a button slot of the form; -1 when it is none.
  std::pair<int, int> ControlOf(std::int16_t slot) const;

  void Register(int id);
  void Draw(int id);
  void DrawField(int id);
  void DrawCheck(int id);
  void DrawFocus(bool shown);
  void MoveFocus(int to);
  void Step(int direction);
  void FieldKey(int id, std::int16_t key);
  void PlaceCaret(int id, int hx);
  void Scroll(Control& c);
  bool Key(std::int16_t key, FormResult& result);
  bool Click(std::int16_t hit, FormResult& result);
  void Choose(int id, FormResult& result);
  void Finish(FormResult& result);

  Form& f_;
  std::vector<Control>& c_;
  const int n_;  // the controls of this run
  const ControlId default_;
  const ControlId cancel_;
  const std::uint64_t serial_;  // the toolkit the form runs on
  bool open_ = false;           // drawn and registered, not yet closed
  RecordRange records_;
  std::vector<std::int16_t> record_;  // each control's record; a radio group's header
  SavedRect covered_;
  int focus_ = -1;
};

// A form opened over a running one (from a hook) takes records above every running form's,
// so that what is drawn on top wins the hit test, as the highest slot does.
Outcome FormRun::Take() {
  int count = 0;
  for (int i = 0; i < n_; ++i) count += 1 + Options(i);
  if (count == 0) return Outcome::Refused("the form has no controls");
  if (count > kFormMostControls) {
    return Outcome::Refused("the form has " + std::to_string(count) +
                            " controls and options, labels included; a form holds at most " +
                            std::to_string(kFormMostControls));
  }
  int beneath = 0;
  for (const RecordClaim& c : Widgets().claims) {
    if (c.owner == kFormOwner) beneath = std::max<int>(beneath, c.last);
  }
  records_ = TakeRecordsAbove(count, kFormOwner, beneath + 1);
  if (records_.Empty()) {
    if (beneath > 0) {
      return Outcome::Refused("no " + std::to_string(count) +
                              " consecutive free records above record " + std::to_string(beneath) +
                              ", the top of the form beneath, for the form's controls");
    }
    return Outcome::Refused("no " + std::to_string(count) +
                            " consecutive free records for the form's controls");
  }
  int next = records_.first;
  for (int i = 0; i < n_; ++i) {
    record_.push_back(Wrap16(next));
    next += 1 + Options(static_cast<int>(i));
  }
  return Outcome::Done();
}

std::pair<int, int> FormRun::ControlOf(std::int16_t slot) const {
  if (!records_.Holds(slot)) return {-1, -1};
  for (auto i = static_cast<std::size_t>(n_); i-- > 0;) {
    if (record_[i] <= slot) {
      const int option = slot - record_[i] - 1;
      return {static_cast<int>(i), option};
    }
  }
  return {-1, -1};
}

// The records of a control: a label's and a radio group's header are never registered.
void FormRun::Register(int id) {
  const Control& c = At(id);
  const std::int16_t rec = record_[static_cast<std::size_t>(id)];
  const std::int16_t text = Index(Colours().text), face = Index(Colours().face);
  if (c.kind == Kind::kRadioGroup) {
    SetBtn(rec, c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, Wrap16(rec + 1),
           Wrap16(rec + Options(id)), "");
    for (int k = 0; k < Options(id); ++k) {
      const Rect r = f_.OptionBounds(id, k);
      const std::int16_t option = Wrap16(rec + 1 + k);
      SetBtn(option, r.x1, r.y1, r.x2, r.y2, text, face, c.options[static_cast<std::size_t>(k)]);
      RegisterBtn(option, ButtonKind::kRadio);
    }
    return;
  }
  // A text field's record holds the field colour and no label; the others their label.
  const bool field = c.kind == Kind::kTextField;
  SetBtn(rec, c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, text,
         field ? Index(Colours().field) : face, field ? std::string_view() : c.value.text);
  switch (c.kind) {
    case Kind::kTextField:
      RegisterBtn(rec, ButtonKind::kTextField);
      break;
    case Kind::kCheckBox:
      RegisterBtn(rec, ButtonKind::kCheckBox);
      break;
    case Kind::kButton:
      RegisterBtn(rec, ButtonKind::kText);
      break;
    default:
      break;
  }
}

void FormRun::Open(ControlId focus) {
  const Rect a = f_.area_;
  // What the form covers: its area, and each control with its focus frame and outline.
  int x1 = a.x1, y1 = a.y1, x2 = a.x2, y2 = a.y2;
  for (int id = 0; id < n_; ++id) {
    const Control& c = At(id);
    x1 = std::min(x1, c.rect.x1 - 2);
    y1 = std::min(y1, c.rect.y1 - 2);
    x2 = std::max(x2, c.rect.x2 + 2);
    y2 = std::max(y2, c.rect.y2 + 2);
  }
  HideCursor();
  covered_ = SaveRect(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2));
  open_ = true;
  FillRect(a.x1, a.y1, a.x2, a.y2, Index(Colours().face));
  SunkenBox(a.x1, a.y1, a.x2, a.y2);
  if (!f_.title_.empty()) {
    FillRect(Wrap16(a.x1 + 2), Wrap16(a.y1 + 2), Wrap16(a.x2 - 2), Wrap16(a.y1 + 13),
             Index(Colours().title));
    SunkenBox(a.x1, a.y1, a.x2, Wrap16(a.y1 + 15));
    DrawText(f_.title_, Wrap16(a.x1 + 4), Wrap16(a.y1 + 2), Index(Colours().face));
  }
  for (int id = 0; id < n_; ++id) Register(id);
  if (focus >= 0 && focus < n_ && Focusable(focus)) {
    focus_ = focus;
  } else {
    for (int id = 0; id < n_ && focus_ < 0; ++id) {
      if (Focusable(id)) focus_ = id;
    }
  }
  for (int id = 0; id < n_; ++id) Draw(id);
  ShowCursor();
  DrawFocus(true);
}

// Draws a control; the cursor is hidden by the caller (the paint calls leave it as it is).
void FormRun::Draw(int id) {
  Control& c = At(id);
  const std::int16_t rec = record_[static_cast<std::size_t>(id)];
  switch (c.kind) {
    case Kind::kLabel:
      DrawText(c.value.text, c.rect.x1, c.rect.y1, Index(Colours().text));
      break;
    case Kind::kTextField:
      DrawField(id);
      break;
    case Kind::kCheckBox:
      DrawText(c.value.text, Wrap16(c.rect.x1 + 14), c.rect.y1, Index(Colours().text));
      DrawCheck(id);
      break;
    case Kind::kRadioGroup:
      PaintRadio(rec, Options(id), c.value.choice);
      break;
    case Kind::kButton:
      PaintButtonNormal(rec);
      if (id == default_) {
        DrawRect(Wrap16(c.rect.x1 - 1), Wrap16(c.rect.y1 - 1), Wrap16(c.rect.x2 + 1),
                 Wrap16(c.rect.y2 + 1), Index(Colours().text));
      }
      break;
  }
}

// The sunken box, the visible part of the text, and the insertion point while focused.
void FormRun::DrawField(int id) {
  Control& c = At(id);
  // Brings the caret and the scroll position into range before they are used below, so callers may
  // change the text or the caret and then just redraw.
  Scroll(c);
  const Rect r = c.rect;
  const std::int16_t ink = Index(Colours().text), paper = Index(Colours().field);
  FillRect(Wrap16(r.x1 + 2), Wrap16(r.y1 + 2), Wrap16(r.x2 - 2), Wrap16(r.y2 - 2), paper);
  SunkenBox(r.x1, r.y1, r.x2, r.y2);
  std::string shown = c.value.text.substr(std::min<std::size_t>(c.scroll, c.value.text.size()),
                                          static_cast<std::size_t>(c.chars));
  shown.resize(static_cast<std::size_t>(c.chars), ' ');
  DrawTextOpaque(shown, Wrap16(r.x1 + 4), Wrap16(r.y1 + 3), ink, paper);
  if (id == focus_) {
    // The line stands in the column just before a cell: with caret 5 and scroll 3 it is two cells
    // along, at x1 + 3 + 2 * kCharWidth. A caret behind the last visible cell still falls inside
    // the box.
    const int x = r.x1 + 3 + kCharWidth * (c.caret - c.scroll);
    VLine(Wrap16(x), Wrap16(r.y1 + 3), Wrap16(r.y1 + 14), ink);
  }
}

void FormRun::DrawCheck(int id) {
  const Control& c = At(id);
  const int x = c.rect.x1, y = c.rect.y1 + 1;
  // The tick stays within this square of 6 by 6 pixels, so the fill also wipes an earlier tick
  // when the box is cleared.
  FillRect(Wrap16(x + 2), Wrap16(y + 2), Wrap16(x + 7), Wrap16(y + 7), Index(Colours().field));
  SunkenBox(Wrap16(x), Wrap16(y), Wrap16(x + 9), Wrap16(y + 9));
  if (!c.value.checked) return;
  // A tick, two pixels thick.
  const std::int16_t ink = Index(Colours().text);
  for (int d = 0; d < 2; ++d) {
    DrawLine(Wrap16(x + 2), Wrap16(y + 4 + d), Wrap16(x + 4), Wrap16(y + 6 + d), ink);
    DrawLine(Wrap16(x + 4), Wrap16(y + 6 + d), Wrap16(x + 7), Wrap16(y + 2 + d), ink);
  }
}

// The frame around the focused control, or around the framed option of a radio group; a
// push button's inside its face, as the message boxes frame theirs. Drawn in the face colour
// it is taken away.
void FormRun::DrawFocus(bool shown) {
  if (focus_ < 0) return;
  const Control& c = At(focus_);
  const std::int16_t colour = Index(shown ? Colours().focus : Colours().face);
  Rect r = c.rect;
  int grow = 2;
  if (c.kind == Kind::kButton) {
    grow = -4;
  } else if (c.kind == Kind::kRadioGroup) {
    // The frame goes round one option, not the group. Growing by 1 puts its edges in the free rows
    // between options; growing by 2 would cut into the neighbours.
    r = f_.OptionBounds(focus_, c.mark);
    grow = 1;
  }
  const CursorHidden hidden;
  DrawRect(Wrap16(r.x1 - grow), Wrap16(r.y1 - grow), Wrap16(r.x2 + grow), Wrap16(r.y2 + grow),
           colour);
  if (c.kind == Kind::kTextField) DrawField(focus_);  // the insertion point comes and goes
}

void FormRun::MoveFocus(int to) {
  if (to == focus_) return;
  DrawFocus(false);
  focus_ = to;
  DrawFocus(true);
}

// Tab (+1) and Shift-Tab (-1): the next control that takes the focus, round the form.
void FormRun::Step(int direction) {
  const int n = n_;
  for (int k = 1; k <= n; ++k) {
    const int id = ((focus_ + direction * k) % n + n) % n;
    if (Focusable(id)) {
      MoveFocus(id);
      return;
    }
  }
}

// Keeps the insertion point in the field: at most `chars` characters left of it are shown,
// and no more blank cells at the end than a short text needs.
void FormRun::Scroll(Control& c) {
  const int length = static_cast<int>(c.value.text.size());
  // The caret is clamped first because the lines below measure the scroll position against it.
  c.caret = std::clamp(c.caret, 0, length);
  // With 12 characters in a field of 10 the scroll position is at most 2, so text deleted at the
  // end pulls the rest back into view.
  c.scroll = std::min(c.scroll, std::max(0, length - c.chars));
  if (c.caret < c.scroll) c.scroll = c.caret;
  // A caret at 15 in a field of 10 scrolls to 5 and then stands just behind the last visible
  // character.
  if (c.caret > c.scroll + c.chars) c.scroll = c.caret - c.chars;
}

void FormRun::FieldKey(int id, std::int16_t key) {
  Control& c = At(id);
  std::string& text = c.value.text;
  // The caret lies between 0 and the text's length here, since AddTextField sets it so and
  // DrawField passes it through Scroll. The erase and insert positions below depend on it.
  const auto at = static_cast<std::size_t>(c.caret);
  switch (key) {
    case keys::kBackspace:
      // Keys that change nothing return at once and spare the redraw at the end.
      if (c.caret == 0) return;
      text.erase(at - 1, 1);
      --c.caret;
      break;
    case keys::kDelete:
      if (at >= text.size()) return;
      text.erase(at, 1);
      break;
    case keys::kLeft:
      if (c.caret == 0) return;
      --c.caret;
      break;
    case keys::kRight:
      if (at >= text.size()) return;
      ++c.caret;
      break;
    case keys::kHome:
      c.caret = 0;
      break;
    case keys::kEnd:
      c.caret = static_cast<int>(text.size());
      break;
    default:
      // Every character code but those the form acts on; code 0 is no key.
      if (key < 1 || key > 255 || static_cast<int>(text.size()) >= c.maxLength) return;
      text.insert(at, 1, static_cast<char>(key));
      ++c.caret;
      break;
  }
  const CursorHidden hidden;
  DrawField(id);
}

// The nearest boundary between two characters to the hot spot's column.
void FormRun::PlaceCaret(int id, int hx) {
  Control& c = At(id);
  const int column = (hx - (c.rect.x1 + 4) + kCharWidth / 2) / kCharWidth;
  const int caret =
      std::clamp(c.scroll + std::max(column, 0), 0, static_cast<int>(c.value.text.size()));
  if (caret == c.caret) return;
  c.caret = caret;
  const CursorHidden hidden;
  DrawField(id);
}

// A push button chosen: its pressed look until the mouse button is up, and the form ends.
void FormRun::Choose(int id, FormResult& result) {
  const std::int16_t rec = record_[static_cast<std::size_t>(id)];
  PressButton(rec);
  WaitRelease();
  result.button = id;
  result.label = At(id).value.text;
  result.cancelled = id == cancel_;
}

// True when the key ended the form.
bool FormRun::Key(std::int16_t key, FormResult& result) {
  const Kind kind = focus_ >= 0 ? At(focus_).kind : Kind::kLabel;
  if (key == keys::kTab || key == keys::kShiftTab) {
    Step(key == keys::kTab ? 1 : -1);
    return false;
  }
  if (key == keys::kEnter) {
    const int target = kind == Kind::kButton ? focus_ : default_;
    if (target >= 0) {
      Choose(target, result);
      return true;
    }
    if (AnyButton()) return false;
    WaitRelease();
    return true;
  }
  if (key == keys::kEscape) {
    if (cancel_ >= 0) {
      Choose(cancel_, result);
      return true;
    }
    if (AnyButton()) return false;
    result.cancelled = true;
    WaitRelease();
    return true;
  }
  if (focus_ < 0) return false;
  Control& c = At(focus_);
  switch (kind) {
    case Kind::kTextField:
      FieldKey(focus_, key);
      return false;
    case Kind::kCheckBox:
      if (key == keys::kSpace) {
        c.value.checked = !c.value.checked;
        const CursorHidden hidden;
        DrawCheck(focus_);
      }
      return false;
    case Kind::kRadioGroup:
      if (Options(focus_) == 0) return false;
      if (key == keys::kUp || key == keys::kDown) {
        DrawFocus(false);
        const int n = Options(focus_);
        c.mark = (c.mark + (key == keys::kDown ? 1 : n - 1)) % n;
        DrawFocus(true);
      } else if (key == keys::kSpace && c.mark != c.value.choice) {
        SelectOption(record_[static_cast<std::size_t>(focus_)], c.value.choice, c.mark);
        c.value.choice = c.mark;
      }
      return false;
    case Kind::kButton:
      if (key == keys::kSpace) {
        Choose(focus_, result);
        return true;
      }
      return false;
    case Kind::kLabel:
      return false;
  }
  return false;
}

// True when the click ended the form. A click moves the focus to what it lands on.
bool FormRun::Click(std::int16_t hit, FormResult& result) {
  const auto [id, option] = ControlOf(hit);
  // A click on no button, or on a slot outside the form's records, gives -1 and is ignored.
  if (id < 0 || !Focusable(id)) return false;
  Control& c = At(id);
  // The mark moves before MoveFocus, so a group that gains the focus is framed at the clicked
  // option. A group that already has it gets its frame redrawn here, because MoveFocus then
  // returns at once.
  if (c.kind == Kind::kRadioGroup && option >= 0 && option != c.mark) {
    if (id == focus_) DrawFocus(false);
    c.mark = option;
    if (id == focus_) DrawFocus(true);
  }
  MoveFocus(id);
  const WidgetState& w = Widgets();
  switch (c.kind) {
    case Kind::kTextField:
      PlaceCaret(id, w.MouseX + w.HotX);
      return false;
    case Kind::kCheckBox: {
      c.value.checked = !c.value.checked;
      {
        const CursorHidden hidden;
        DrawCheck(id);
      }
      // Without the wait a held button would switch the box back and forth at every poll.
      WaitRelease();
      return false;
    }
    case Kind::kRadioGroup:
      // No wait is needed here: at the next poll a held button finds its option already chosen,
      // and dragging over the group selects along the way.
      if (option >= 0 && option != c.value.choice) {
        SelectOption(record_[static_cast<std::size_t>(id)], c.value.choice, option);
        c.value.choice = option;
      }
      return false;
    case Kind::kButton:
      Choose(id, result);
      return true;
    case Kind::kLabel:
      return false;
  }
  return false;
}

FormResult FormRun::Loop() {
  FormResult result;
  WidgetState& w = WidgetRecord();
  for (;;) {
    const std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    const std::int16_t key = GetKey();
    // A key goes before the mouse. The click is looked at in polls that bring no key, so one poll
    // does not act on both.
    if (key != 0 && Key(key, result)) break;
    if (key == 0 && w.LeftBtn == 1 && Click(hit, result)) break;
  }
  return result;
}

// The slots go first, each leaving ScreenBackground; then everything the form covered
// comes back as it was.
void FormRun::Close() {
  open_ = false;
  for (int i = 0; i < n_; ++i) {
    const std::int16_t rec = record_[static_cast<std::size_t>(i)];
    DeleteButton(rec);
    for (int k = 0; k < Options(i); ++k) DeleteButton(Wrap16(rec + 1 + k));
  }
  const CursorHidden hidden;
  RestoreRect(covered_);
}

FormResult Form::Run(ControlId focus) {
  if (running_) {
    FormResult refused;
    refused.outcome = Outcome::Refused("the form is already running");
    return refused;
  }
  FormRun run(*this);
  if (Outcome taken = run.Take(); !taken) {
    FormResult refused;
    refused.outcome = std::move(taken);
    return refused;
  }
  run.Open(focus);
  FormResult result = run.Loop();
  run.Close();
  for (const Control& c : controls_) result.values.push_back(c.value);
  return result;
}

FormRows::FormRows(Form& form, std::int16_t x, std::int16_t y, std::int16_t labelWidth,
                   std::int16_t rowHeight)
    : form_(form), x_(x), y_(y), labelWidth_(labelWidth), rowHeight_(rowHeight) {}

ControlId FormRows::TextField(std::string_view label, int chars, std::string_view text,
                              int maxLength) {
  // The caption is set 3 pixels lower to share a line with the field's text, which DrawField
  // starts 3 below the top edge. It is a control of its own and uses up an id before the field's.
  if (!label.empty()) form_.AddLabel(x_, Wrap16(y_ + 3), label);
  const ControlId id = form_.AddTextField(Wrap16(x_ + labelWidth_), y_, chars, text, maxLength);
  Skip(rowHeight_);
  return id;
}

ControlId FormRows::CheckBox(std::string_view label, bool checked) {
  const ControlId id = form_.AddCheckBox(Wrap16(x_ + labelWidth_), Wrap16(y_ + 3), label, checked);
  Skip(rowHeight_);
  return id;
}

ControlId FormRows::RadioGroup(std::string_view label, std::vector<std::string> options,
                               int selected) {
  if (!label.empty()) form_.AddLabel(x_, Wrap16(y_ + 3), label);
  // Counted before the options are moved into the form by the next call.
  const int count = std::max<int>(1, static_cast<int>(options.size()));
  const ControlId id =
      form_.AddRadioGroup(Wrap16(x_ + labelWidth_), Wrap16(y_ + 3), std::move(options), selected);
  // A group takes the larger of the row height and what its options need: three options ask for 14
  // * 3 + 6 = 48 pixels.
  Skip(Wrap16(std::max<int>(rowHeight_, kOptionHeight * count + 6)));
  return id;
}

ControlId FormRows::Label(std::string_view text) {
  const ControlId id = form_.AddLabel(x_, Wrap16(y_ + 3), text);
  Skip(rowHeight_);
  return id;
}

ControlId FormRows::Buttons(std::vector<std::string> labels, int defaultButton, int cancelButton) {
  const ControlId id = form_.AddButtons(Wrap16(x_ + labelWidth_), y_, std::move(labels),
                                        defaultButton, cancelButton);
  Skip(rowHeight_);
  return id;
}

// The row methods call this after placing their controls, so y_ is the top of the next row.
void FormRows::Skip(std::int16_t pixels) {
  y_ = Wrap16(y_ + pixels);
}

}  // namespace tesseral
