// SPDX-License-Identifier: MIT
// A program of one window whose Load fails with a run-time error (an overflow), run
// through the layer's own Run: its report shows, and the program waits on it. The test
// ends it from outside while the report is on the screen.
#include "basic.h"
#include "form.h"
#include "program_run.h"
#include "window_instance.h"

namespace {

class FrmFailing : public forms::Form {
 public:
  FrmFailing() : Form(Layout()) {
    OnLoad([] { forms::RoundToInt16(1e9); });  // 16 bits cannot hold it
  }

 private:
  static const forms::FormLayout& Layout() {
    static const forms::FormLayout layout{.name = "frmFailing", .clientWidth = 3000, .clientHeight = 2000};
    return layout;
  }
};

}  // namespace

int main() {
  static const forms::ProgramDescription program{
      .name = "failing-program",
      .versionText = "1.00",
      .summary = "",
      .appId = "",
      .iconResource = "",
      .windows = {{"frmFailing", []() -> forms::Form& { return forms::Instance<FrmFailing>(); }}},
  };
  forms::Run(program);
}
