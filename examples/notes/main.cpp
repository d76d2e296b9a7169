// notes: a list of notes kept in notes.txt in the current folder.
//
// Pinned notes come first. Click a note to select it (or PgUp, PgDn), click it again (or
// Space) to read it; Note > Add (Insert) adds one through a form, Note > Rename (F2) renames
// it and pins or unpins it, Note > Delete (Delete) asks before it deletes. The status line
// at the bottom counts the notes and says whether they are changed, and the clock beside it
// keeps running under every box. Changed notes are saved on eXit and when the window is
// closed, the toolkit's way (hosts::KeptFile): the file replaced whole or not at all, its
// permissions kept, and never over another run's save. A file this program cannot read or
// keep is refused at the start and left as it is; a save that fails is said and ends the
// program with exit status 1.
//
// `notes` opens a window, `notes --script FILE` runs it headless, `notes --help` says more;
// built with Emscripten the same main runs it in a web page.
#include <tesseral/app.h>
#include <tesseral/tesseral.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace tesseral;

namespace {

constexpr const char* kFile = "notes.txt";
constexpr Colour kPaper = Colour::kCyan;
constexpr int kRows = 24;  // notes in view at once
constexpr std::int16_t kListTop = 44;
constexpr std::int16_t kRowHeight = 15;
constexpr int kTitleLength = 30;
constexpr int kTextLength = 400;

struct Note {
  std::string title;
  std::string text;
  bool pinned = false;
};

// One note a line: '*' (pinned) or '-', a tab, the title (1 to 30 characters), a tab, the
// text (at most 400). A file with any other line is not one this program can keep without
// losing part of it: the reason, or "" with the notes.
std::string Parse(const std::string& text, std::vector<Note>& notes) {
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const std::string where = "line " + std::to_string(number) + " ";
    const std::size_t tab = line.size() > 2 ? line.find('\t', 2) : std::string_view::npos;
    if (line.size() < 3 || (line[0] != '*' && line[0] != '-') || line[1] != '\t' ||
        tab == std::string_view::npos || tab == 2 ||
        line.find_first_of("\t\r", tab + 1) != std::string_view::npos) {
      return where + "is not a note";
    }
    if (tab - 2 > kTitleLength) {
      return where + "has a title longer than " + std::to_string(kTitleLength) + " characters";
    }
    if (line.size() - tab - 1 > kTextLength) {
      return where + "has a text longer than " + std::to_string(kTextLength) + " characters";
    }
    notes.push_back(
        {std::string(line.substr(2, tab - 2)), std::string(line.substr(tab + 1)), line[0] == '*'});
  }
  return {};
}

std::string Text(const std::vector<Note>& notes) {
  std::string text;
  for (const Note& note : notes) {
    text += (note.pinned ? "*\t" : "-\t") + note.title + '\t' + note.text + '\n';
  }
  return text;
}

// Tabs and line ends would break the file's lines; a field cannot type them, but keep them out.
std::string Clean(std::string_view text) {
  std::string clean(text);
  std::replace_if(
      clean.begin(), clean.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return clean;
}

class NotesProgram {
 public:
  // Refuses to start, with the reason, when the file cannot be read or holds what this
  // program cannot keep: saving would lose it.
  explicit NotesProgram(platform::Host& host) : host_(host) {
    std::string error;
    if (!file_.Read(read_, error)) {
      throw std::runtime_error(std::string(kFile) + " cannot be read: " + error +
                               ". It is left as it is.");
    }
    if (const std::string problem = Parse(read_, notes_); !problem.empty()) {
      throw std::runtime_error(std::string(kFile) + " is not a notes file: " + problem +
                               ". It is left as it is.");
    }
    Order();
    if (!notes_.empty()) selected_ = 0;
  }

  void Run() {
    Toolkit toolkit(host_);
    ClearScreen(kPaper);
    SetBackColor(Index(kPaper));
    DefaultCursor();
    MenuDefinition bar{
        .name = "NotesBar", .labels = {" eXit", " Note"}, .x1 = 1, .y1 = 1, .x2 = 638, .y2 = 12};
    PlaceMenu(bar);
    AddMenu(bar);
    noteItem_ = static_cast<std::int16_t>(bar.header + 2);
    MenuDefinition menu{
        .name = "NoteMenu",
        .labels = {" Add       Ins", " Rename     F2", " Read    Space", " Delete    Del"},
        .layout = MenuLayout::kDropDown,
        .below = noteItem_,
        .width = 128};
    PlaceMenu(menu);
    AddMenu(menu);
    rows_ = TakeRecords(kRows, "the list of notes");
    {
      CursorHidden hidden;
      DrawText("Notes", 16, 24, Colour::kBlack);
      DrawText("pinned first; a second click reads a note", 64, 24, Colour::kDarkGrey);
      FillRect(Rect{.x1 = 0, .y1 = 464, .x2 = 639, .y2 = 479}, Colour::kLightGrey);
    }
    DrawList();

    EventLoop loop;
    loop.menuBar = "NotesBar";
    loop.onButton = [this](std::int16_t record) { return Pressed(record); };
    loop.onKey = [this](std::int16_t key) { return Key(key); };
    loop.onIdle = [this] { DrawStatus(); };
    loop.timers.push_back({.retraces = 60, .action = [this] { ++seconds_; }});
    try {
      RunEventLoop(loop);
    } catch (const platform::HostClosed&) {
      // The window was closed, a signal came or the script ended: save, then end as asked.
      Save();
      throw;
    }
    const bool saved = Save();
    host_.SetDisplayMode(platform::DisplayMode::kText);
    const std::string count =
        std::to_string(notes_.size()) + (notes_.size() == 1 ? " note" : " notes");
    if (!saved) {
      host_.PrintLine(count + ", no change to " + kFile);
    } else if (hosts::SavedFilesLast()) {
      host_.PrintLine(count + " saved in " + kFile);
    } else {
      host_.PrintLine(count + " kept until the page is reloaded");
    }
  }

 private:
  BarAction Pressed(std::int16_t record) {
    if (rows_.Holds(record)) {
      const int index = top_ + (record - rows_.first);
      if (index >= static_cast<int>(notes_.size())) return BarAction::kStay;
      if (index == selected_) {
        Read();
      } else {
        Select(index);
      }
      return BarAction::kStay;
    }
    if (BtnLabel(Widgets().Btns[record]) == " eXit") return BarAction::kLeave;
    if (record != noteItem_) return BarAction::kStay;
    const DropDown menu = RunDropDown("NoteMenu", OutsideClick::kCloses, Underneath::kRestored);
    const std::string chosen(menu.chosen != 0 ? BtnLabel(Widgets().Btns[menu.chosen]) : "");
    CloseDropDown(menu);
    if (chosen.starts_with(" Add")) Add();
    if (chosen.starts_with(" Rename")) Rename();
    if (chosen.starts_with(" Read")) Read();
    if (chosen.starts_with(" Delete")) Delete();
    return BarAction::kStay;
  }

  BarAction Key(std::int16_t key) {
    // The bar keeps Enter, Left, Right and Down for itself.
    const bool up = key == keys::kUp || key == keys::kPageUp;
    if (up && selected_ > 0) Select(selected_ - 1);
    if (key == keys::kPageDown && selected_ + 1 < static_cast<int>(notes_.size())) {
      Select(selected_ + 1);
    }
    if (key == keys::kSpace) Read();
    if (key == keys::kInsert) Add();
    if (key == keys::kF2) Rename();
    if (key == keys::kDelete) Delete();
    return BarAction::kStay;
  }

  void Add() {
    Form form(Rect{.x1 = 130, .y1 = 150, .x2 = 509, .y2 = 289}, "New note");
    FormRows rows(form, 142, 180, 72);
    const ControlId title = rows.TextField("Title", kTitleLength, "", kTitleLength);
    const ControlId text = rows.TextField("Text", 34, "", kTextLength);
    const ControlId pinned = rows.CheckBox("Pinned");
    const ControlId ok = rows.Buttons({"Add", "Cancel"}, 0, 1);
    const FormResult result = form.Run();
    if (result.button != ok || Clean(form.Text(title)).empty()) return;
    notes_.push_back({Clean(form.Text(title)), Clean(form.Text(text)), form.Checked(pinned)});
    Changed(static_cast<int>(notes_.size()) - 1);
  }

  void Rename() {
    if (selected_ < 0) return;
    Note& note = notes_[selected_];
    Form form(Rect{.x1 = 130, .y1 = 170, .x2 = 509, .y2 = 283}, "Rename note");
    FormRows rows(form, 142, 200, 72);
    const ControlId title = rows.TextField("Title", kTitleLength, note.title, kTitleLength);
    const ControlId pinned = rows.CheckBox("Pinned", note.pinned);
    const ControlId ok = rows.Buttons({"Rename", "Cancel"}, 0, 1);
    const FormResult result = form.Run();
    if (result.button != ok || Clean(form.Text(title)).empty()) return;
    note.title = Clean(form.Text(title));
    note.pinned = form.Checked(pinned);
    Changed(selected_);
  }

  void Read() {
    if (selected_ < 0) return;
    const Note& note = notes_[selected_];
    SetBtn(0, Rect{.x1 = 120, .y1 = 110, .x2 = 519, .y2 = 369}, Colour::kBlack, Colour::kWhite,
           note.title);
    TextBox(note.text.empty() ? "(no text)" : note.text, Underneath::kRestored);
  }

  void Delete() {
    if (selected_ < 0) return;
    if (!Ask(Colour::kBlack, Colour::kLightGrey, "Delete \"" + notes_[selected_].title + "\"?",
             "Delete", "Keep")) {
      return;
    }
    notes_.erase(notes_.begin() + selected_);
    Changed(std::min(selected_, static_cast<int>(notes_.size()) - 1));
  }

  // After a change: pinned notes first, the note at `index` (none if -1) found again by its
  // title and text and selected, unsaved until eXit.
  void Changed(int index) {
    const std::optional<Note> kept = index >= 0 ? std::optional<Note>(notes_[index]) : std::nullopt;
    Order();
    selected_ = -1;
    for (int i = 0; kept && i < static_cast<int>(notes_.size()); ++i) {
      if (notes_[i].title == kept->title && notes_[i].text == kept->text) selected_ = i;
    }
    unsaved_ = true;
    DrawList();
  }

  // Saves the notes if they were changed, and says whether it did. A save that fails ends
  // the program with the reason (exit status 1): the file is left as it is.
  bool Save() {
    const std::string text = Text(notes_);
    if (!unsaved_ || text == read_) return false;
    std::string error;
    if (!file_.Save(text, error)) {
      throw std::runtime_error(std::string("The notes could not be saved in ") + kFile + ": " +
                               error + ". The file is left as it is; this run's changes are lost.");
    }
    read_ = text;
    unsaved_ = false;
    return true;
  }

  void Order() {
    std::stable_partition(notes_.begin(), notes_.end(), [](const Note& n) { return n.pinned; });
  }

  void Select(int index) {
    selected_ = index;
    DrawList();
  }

  // The rows in view, the selected one lit; the view follows the selection.
  void DrawList() {
    if (selected_ >= 0 && selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + kRows) top_ = selected_ - kRows + 1;
    CursorHidden hidden;
    FillRect(Rect{.x1 = 8, .y1 = kListTop - 2, .x2 = 631, .y2 = kListTop + kRows * kRowHeight},
             kPaper);
    for (int row = 0; row < kRows; ++row) {
      const std::int16_t record = static_cast<std::int16_t>(rows_.first + row);
      const int index = top_ + row;
      if (index >= static_cast<int>(notes_.size())) {
        SetBtn(record, Rect{}, Colour::kBlack, Colour::kBlack, "");
        DeleteButton(record);
        continue;
      }
      const Note& note = notes_[index];
      const bool lit = index == selected_;
      const std::int16_t y = static_cast<std::int16_t>(kListTop + row * kRowHeight);
      SetBtn(record,
             Rect{.x1 = 16, .y1 = y, .x2 = 16 + 8 * 33, .y2 = static_cast<std::int16_t>(y + 12)},
             lit ? Colour::kWhite : Colour::kBlack, lit ? Colour::kBlue : Colour::kLightGrey,
             (note.pinned ? "*" : " ") + note.title);
      RegisterBtn(record, ButtonKind::kMenuItem);
      PaintButtonNormal(record);
      DrawText(note.text.substr(0, 40), 16 + 8 * 35, static_cast<std::int16_t>(y + 1),
               Colour::kBlack);
    }
    if (notes_.empty()) {
      DrawText("No notes yet: Note > Add, or the Insert key.", 16, kListTop, Colour::kBlack);
    }
  }

  // Called at every poll, under the boxes and forms too: redraws the status line when it
  // says something new.
  void DrawStatus() {
    const int pinned = static_cast<int>(
        std::count_if(notes_.begin(), notes_.end(), [](const Note& n) { return n.pinned; }));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%d:%02d", seconds_ / 60, seconds_ % 60);
    const std::string status = std::to_string(notes_.size()) +
                               (notes_.size() == 1 ? " note, " : " notes, ") +
                               std::to_string(pinned) + " pinned, " + Changes();
    const std::string line =
        status + std::string(std::max<std::size_t>(status.size(), 70) - status.size(), ' ') + clock;
    if (line == shown_) return;
    shown_ = line;
    // At every poll, so beneath the shown cursor rather than with it hidden.
    DrawTextBeneathCursor(line, 8, 466, Colour::kBlack, Colour::kLightGrey);
  }

  // What the status line says of the changes: a page's files last only until it is reloaded.
  const char* Changes() const {
    if (!unsaved_) return "no changes";
    return hosts::SavedFilesLast() ? "saved on eXit" : "kept until reload";
  }

  platform::Host& host_;
  hosts::KeptFile file_{kFile};
  std::string read_;  // the file as read, or as last saved
  std::vector<Note> notes_;
  RecordRange rows_;
  std::int16_t noteItem_ = 0;
  int selected_ = -1;
  int top_ = 0;
  bool unsaved_ = false;
  int seconds_ = 0;
  std::string shown_;
};

}  // namespace

int main(int argc, char** argv) {
  return hosts::RunFromCommandLine([](platform::Host& host) { NotesProgram(host).Run(); }, argc,
                                   argv, {.title = "Notes"});
}
