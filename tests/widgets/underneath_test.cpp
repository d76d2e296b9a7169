// Widgets asked to put back what they covered: the screen after they close is the screen
// before they opened, to the bit, while the default leaves their area cleared.
#include <functional>
#include <string>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/choose_list.h"
#include "tesseral/widgets/drop_down.h"
#include "tesseral/widgets/menus.h"
#include "tesseral/widgets/text_box.h"

namespace tesseral {
namespace {

using testing::DialogTest;

using namespace testing::key;

class UnderneathTest : public DialogTest {
 protected:
  UnderneathTest() {
    ClearScreen(3);
    SetBackColor(3);
    PaintBusy(0, 0, 590, 430);
    SetBtn(0, 300, 100, 560, 260, 11, 1, "Read me");  // the text box's
  }
};

TEST_F(UnderneathTest, TheTextBoxTheListAndADropDownPutBackWhatTheyCovered) {
  struct Case {
    const char* what;
    std::function<void(Underneath)> run;
    int x, y;  // a pixel each covers
  };
  const Case cases[] = {
      {"the text box", [](Underneath u) { TextBox("Some text to read.", u); }, 400, 200},
      {"the selection list", [](Underneath u) { (void)ChooseList("Colorselect", 1, u); }, 60,
       200},
      {"a drop-down",
       [](Underneath u) {
         (void)MenuCatalogue("Main");
         const DropDown menu = RunDropDown("MainBoxes", OutsideClick::kCloses, u);
         CloseDropDown(menu);
       },
       200, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Planes before = Screen();
    Key(kEscape);
    Run([&] { c.run(Underneath::kRestored); });
    EXPECT_TRUE(Screen() == before);

    Key(kEscape);
    Run([&] { c.run(Underneath::kCleared); });
    EXPECT_EQ(Pixel(c.x, c.y), 3) << "cleared, as by default";
    PaintBusy(0, 0, 590, 430);
  }
}

}  // namespace
}  // namespace tesseral
