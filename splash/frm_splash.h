// SPDX-License-Identifier: MIT
// The start-up window: a borderless blue gradient with the "Launch!" button.
#pragma once

#include "form.h"

class FrmSplash : public forms::Form {
 public:
  FrmSplash();
  static const forms::FormLayout& StoredLayout();

  forms::CommandButton& cmdLaunch;
  forms::Frame& fraName;
  forms::Label& Label3;
  forms::Label& Label1;
  forms::Label& Label2;

  // Paints the left-to-right gradient, one line per twip of width.
  void PaintGradient();

 private:
  void cmdLaunch_Click();
};

// The one splash window, created on first reference.
FrmSplash& frmSplash();
