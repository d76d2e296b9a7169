#include "tesseral/widgets/form.h"

#include <algorithm>
#include <utility>

#include "tesseral/core/wrap16.h"

namespace tesseral {

namespace {

constexpr int kCharWidth = 8;
constexpr int kFieldHeight = 18;
constexpr int kOptionHeight = 14;
constexpr int kButtonHeight = 20;
constexpr int kButtonGap = 6;

int Length(std::string_view s) {
  return static_cast<int>(std::min<std::size_t>(s.size(), 4000));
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
  return Count() - 1;
}

ControlId Form::AddTextField(std::int16_t x, std::int16_t y, int chars, std::string_view text,
                             int maxLength) {
  Control c;
  c.kind = Kind::kTextField;
  c.chars = std::clamp(chars, 1, 78);
  c.maxLength = std::clamp(maxLength, 0, 4000);
  c.value.text = std::string(text.substr(0, static_cast<std::size_t>(c.maxLength)));
  c.caret = Length(c.value.text);
  c.rect = {x, y, Wrap16(x + kCharWidth * c.chars + 7), Wrap16(y + kFieldHeight - 1)};
  controls_.push_back(std::move(c));
  return Count() - 1;
}

ControlId Form::AddCheckBox(std::int16_t x, std::int16_t y, std::string_view label, bool checked) {
  Control c;
  c.kind = Kind::kCheckBox;
  c.value.text = std::string(label);
  c.value.checked = checked;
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
  c.rect = {x, y, Wrap16(x + 12 + kCharWidth * widest + 1),
            Wrap16(y + kOptionHeight * count - 2)};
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
    const int width = kCharWidth * Length(label) + 16;
    c.rect = {Wrap16(left), y, Wrap16(left + width), Wrap16(y + kButtonHeight - 1)};
    c.value.text = std::move(label);
    controls_.push_back(std::move(c));
    left += width + kButtonGap;
  }
  const int count = Count() - first;
  if (defaultButton >= 0 && defaultButton < count) default_ = first + defaultButton;
  if (cancelButton >= 0 && cancelButton < count) cancel_ = first + cancelButton;
  return first;
}

namespace {

const Form::Control* FormControl(const std::vector<Form::Control>& controls, ControlId id) {
  if (id < 0 || id >= static_cast<int>(controls.size())) return nullptr;
  return &controls[static_cast<std::size_t>(id)];
}

}  // namespace

const ControlValue& Form::Value(ControlId id) const {
  static const ControlValue kNone;
  const Control* c = FormControl(controls_, id);
  return c != nullptr ? c->value : kNone;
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
  const int y = c->rect.y1 + kOptionHeight * option;
  return {c->rect.x1, Wrap16(y), c->rect.x2, Wrap16(y + 12)};
}

FormResult Form::Run(ControlId focus) {
  (void)focus;
  FormResult result;
  result.outcome = Outcome::Refused("not yet");
  return result;
}

FormRows::FormRows(Form& form, std::int16_t x, std::int16_t y, std::int16_t labelWidth,
                   std::int16_t rowHeight)
    : form_(form), x_(x), y_(y), labelWidth_(labelWidth), rowHeight_(rowHeight) {}

ControlId FormRows::TextField(std::string_view label, int chars, std::string_view text,
                              int maxLength) {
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
  const int count = std::max<int>(1, static_cast<int>(options.size()));
  const ControlId id =
      form_.AddRadioGroup(Wrap16(x_ + labelWidth_), Wrap16(y_ + 3), std::move(options), selected);
  Skip(Wrap16(std::max<int>(rowHeight_, kOptionHeight * count + 6)));
  return id;
}

ControlId FormRows::Label(std::string_view text) {
  const ControlId id = form_.AddLabel(x_, Wrap16(y_ + 3), text);
  Skip(rowHeight_);
  return id;
}

ControlId FormRows::Buttons(std::vector<std::string> labels, int defaultButton,
                            int cancelButton) {
  const ControlId id =
      form_.AddButtons(Wrap16(x_ + labelWidth_), y_, std::move(labels), defaultButton, cancelButton);
  Skip(rowHeight_);
  return id;
}

void FormRows::Skip(std::int16_t pixels) {
  y_ = Wrap16(y_ + pixels);
}

}  // namespace tesseral
