// SPDX-License-Identifier: MIT
#include "session.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "application.h"
#include "color.h"
#include "control_access.h"
#include "dispatcher.h"
#include "form.h"
#include "form_runtime.h"
#include "frm_splash.h"
#include "frm_talvor.h"
#include "manual_clock.h"
#include "program.h"
#include "program_state.h"
#include "registry.h"
#include "twips.h"
#include "window_instance.h"
#include "window_loaded.h"

namespace recorder {
namespace {

std::string Seconds(Micros t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(t) / kSecond);
  return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The launch window's state, as the moments check it. Referring to frmTalvor() would
// create the window, so the checks ask first whether it exists.
std::string NeedLaunchWindow() {
  if (!forms::IsLoaded<FrmTalvor>()) return "the launch window is not open";
  if (!frmTalvor().Visible()) return "the launch window is not shown";
  return "";
}

// Returns an empty string when the count is shown as asked, otherwise the reason it is not; Record
// puts that reason into its error message.
std::string ExpectCount(const char* caption, forms::ColorValue color) {
  if (std::string why = NeedLaunchWindow(); !why.empty()) return why;
  const FrmTalvor& t = frmTalvor();
  if (!t.lblCount.Visible()) return "the count is hidden";
  // The caption must match exactly, leading space included: " 2" passes where "2" would not.
  if (t.lblCount.Caption() != caption)
    return "the count reads " + Quoted(t.lblCount.Caption()) + ", not " + Quoted(caption);
  if (t.lblCount.ForeColor() != color) return "the count is not in the colour expected";
  return "";
}

}  // namespace

// The order matters: Record walks the list with one index, so times must not decrease. The list is
// static because each shot in the summary keeps a pointer to its moment.
const std::vector<Moment>& KeyMoments() {
  using forms::RGB;
  static const std::vector<Moment> moments = {
      {"splash", "The splash", std::nullopt,
       [] {
         if (forms::IsLoaded<FrmTalvor>()) return std::string("the launch window is already open");
         return std::string(frmSplash().Visible() ? "" : "the splash is not shown");
       }},
      {"countdown-opens", "The countdown opens at 10", 0, [] { return ExpectCount("10", RGB(0, 0, 0)); }},
      {"two-in-red", "\u201c2\u201d turns red", 9 * kSecond,
       [] { return ExpectCount(" 2", RGB(255, 0, 0)); }},
      {"full-disc", "The dial is a full disc", 10 * kSecond,
       [] {
         // ExpectCount has already made sure that the launch window exists, so reading downTurns
         // below cannot create it.
         if (std::string why = ExpectCount(" 1", RGB(255, 0, 0)); !why.empty()) return why;
         return std::string(frmTalvor().downTurns == 10 ? "" : "the countdown is not at its tenth step");
       }},
      {"lift-off", "Lift-off: flame and clouds", 11'100'000,
       [] {
         if (std::string why = NeedLaunchWindow(); !why.empty()) return why;
         const FrmTalvor& t = frmTalvor();
         if (t.fraCount.Visible()) return std::string("the countdown is still shown");
         if (!t.imgFire.Visible()) return std::string("there is no flame");
         if (!t.imgCloudLeft.Visible() || !t.imgCloudRight.Visible())
           return std::string("there are no clouds");
         return std::string();
       }},
      {"ascent", "Mid-ascent", 15 * kSecond,
       [] {
         if (std::string why = NeedLaunchWindow(); !why.empty()) return why;
         const FrmTalvor& t = frmTalvor();
         if (t.upTurns < 2 || !t.imgFire.Visible()) return std::string("the spacecraft is not climbing");
         if (t.cmdExit.Visible()) return std::string("the Exit button is already shown");
         return std::string();
       }},
      {"exit-button", "The Exit button appears", 20'200'000,
       [] {
         if (std::string why = NeedLaunchWindow(); !why.empty()) return why;
         return std::string(frmTalvor().cmdExit.Visible() ? "" : "the Exit button is not shown");
       }},
  };
  return moments;
}

// Takes the larger width and the larger height separately, so layouts of 400 x 300 and 300 x 350
// pixels would give 400 x 350. A default QSize is -1 x -1, so the first layout replaces it.
QSize CanvasSize() {
  QSize size;
  for (const forms::FormLayout* layout : {&FrmSplash::StoredLayout(), &FrmTalvor::StoredLayout()})
    size = size.expandedTo(QSize(forms::TwipsExtentToPixels(layout->clientWidth),
                                 forms::TwipsExtentToPixels(layout->clientHeight)));
  return size;
}

// Works from the index instead of adding up a rounded step, so rounding errors do not build up: at
// 30 fps, frames 1, 2 and 3 fall at 33333, 66667 and 100000 microseconds. fps must not be zero.
Micros FrameTime(int index, int fps) {
  return static_cast<Micros>(std::llround(static_cast<double>(index) * kSecond / fps));
}

namespace {

class Run {
 public:
  explicit Run(const SessionOptions& options) : options_(options), canvas_(CanvasSize()) {
    auto clock = std::make_unique<forms::ManualClock>();
    // The program takes ownership of the clock on the next line; this plain pointer is valid only
    // while program_ lives.
    clock_ = clock.get();
    program_ = std::make_unique<forms::ProgramState>(std::move(clock));
    // Errors are only collected here; the next Pump throws for the first one. The callback holds
    // this, so a Run must stay at one address.
    program_->Events().SetErrorReporter([this](const forms::RuntimeError& e) { errors_.push_back(e); });
  }

  RunSummary Record(const std::function<void(int, const QImage&)>& onFrame) {
    forms::StartProgram(*program_, TheProgram());
    Settle(frmSplash());  // the first display and the gradient its first Resize paints
    origin_ = clock_->Now();
    pressAt_ = origin_ + options_.splashLead;

    const std::vector<Moment>& moments = KeyMoments();
    RunSummary summary;
    summary.pressedAt = options_.splashLead;
    size_t nextMoment = 0;
    // The loop has no end condition of its own: it stops at the tail after the Exit button, or by
    // an exception.
    for (int index = 0;; ++index) {
      const Micros at = origin_ + FrameTime(index, options_.fps);
      // Shots are taken at their own times, between frames if need be. With a splash lead of 2 s
      // at 8 fps, lift-off is due at 13.1 s, so it is taken after frame 104 (13.0 s) and before
      // frame 105 (13.125 s).
      for (; nextMoment < moments.size() && MomentTime(moments[nextMoment]) <= at; ++nextMoment) {
        const Moment& moment = moments[nextMoment];
        AdvanceTo(MomentTime(moment));
        if (std::string why = moment.check(); !why.empty())
          throw RecordingError("at " + Seconds(clock_->Now() - origin_) + ", for " + Quoted(moment.title) +
                               ": " + why);
        summary.shots.push_back({&moment, clock_->Now() - origin_, Picture()});
      }
      if (at > origin_ + options_.limit)
        throw RecordingError("no Exit button within " + Seconds(options_.limit) + " of the start");
      AdvanceTo(at);
      // A frame exactly at the end of the tail is still kept; the first one past it is dropped.
      if (exitShownAt_ && at > *exitShownAt_ + options_.tail) break;
      onFrame(index, Picture());
      summary.frames = index + 1;
      summary.lastFrameAt = at - origin_;
    }
    // A moment later than the last frame time reached is never taken. Shots are added in order, so
    // their number is the index of the first one left out.
    if (summary.shots.size() != moments.size())
      throw RecordingError(Quoted(moments[summary.shots.size()].title) + " comes after the end of the run");
    if (!liftOffAt_) throw RecordingError("the Exit button came without a lift-off");
    summary.liftOffAt = *liftOffAt_ - origin_;
    // Needs no check of its own, since the loop breaks only once exitShownAt_ is set.
    summary.exitShownAt = *exitShownAt_ - origin_;
    return summary;
  }

 private:
  // Gives a time on the clock, not one counted from the start; a moment without afterLaunch
  // belongs to the very beginning.
  Micros MomentTime(const Moment& moment) const {
    return moment.afterLaunch ? pressAt_ + *moment.afterLaunch : origin_;
  }

  // Lets the window system's events through (exposes, activation) without moving the clock.
  void Settle(const forms::Form& form) {
    if (!QTest::qWaitForWindowExposed(forms::RuntimeOf(form).Widget()))
      throw RecordingError(form.Name() + " was never shown on the screen");
    for (int i = 0; i < 3; ++i) Pump();
  }

  // "Launch!" pressed where a user presses it: a click in the middle of the button.
  void PressLaunch() {
    QWidget* button = forms::WidgetOf(frmSplash().cmdLaunch);
    if (!button->isVisible()) throw RecordingError("the Launch! button is not shown");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Keeps AdvanceTo from clicking a second time.
    pressed_ = true;
    Pump();
    if (!forms::IsLoaded<FrmTalvor>() || !frmTalvor().Visible())
      throw RecordingError("pressing Launch! did not open the launch window");
    Settle(frmTalvor());
  }

  // Moves the clock on, stopping at each due tick, and presses "Launch!" on the way.
  void AdvanceTo(Micros until) {
    // The clock is brought to exactly pressAt_ before the click, so whatever the click starts is
    // timed from there, as the moments are.
    if (!pressed_ && until >= pressAt_) {
      StepTo(pressAt_);
      PressLaunch();
    }
    StepTo(until);
  }
  void StepTo(Micros until) {
    // The next due time is read again after every step because a tick can start or stop timers. A
    // tick due exactly at `until` is included.
    for (auto due = clock_->NextDue(); due && *due <= until; due = clock_->NextDue()) {
      clock_->AdvanceTo(*due);
      // If the due time has not changed after the clock reached it, the loop would stay at this
      // instant forever.
      if (clock_->NextDue() == due)
        throw RecordingError("a timer keeps ticking at " + Seconds(*due - origin_));
      // Pumping after each tick lets lift-off and the Exit button be recorded at the tick that
      // caused them, not at `until`.
      Pump();
    }
    if (clock_->Now() < until) clock_->AdvanceTo(until);
    Pump();
  }

  // Delivers what the ticks posted (repaints above all) and sees what came of them.
  void Pump() {
    QCoreApplication::processEvents();
    const std::string when = " at " + Seconds(clock_->Now() - origin_);
    if (!errors_.empty())
      throw RecordingError("the program reported an error" + when + ": " +
                           forms::ErrorReportText(errors_.front()));
    if (program_->Ended()) throw RecordingError("the program ended" + when);
    // Leaves before frmTalvor() is called below, which would open the window too early.
    if (!forms::IsLoaded<FrmTalvor>()) return;
    // Only the first sighting counts; a flame that goes out and returns does not move the time.
    if (!liftOffAt_ && frmTalvor().imgFire.Visible()) liftOffAt_ = clock_->Now();
    if (!exitShownAt_ && frmTalvor().cmdExit.Visible()) exitShownAt_ = clock_->Now();
  }

  // What the user sees now: the window that is shown, centred on the canvas.
  QImage Picture() const {
    const forms::Form* shown = nullptr;
    // If several windows are visible, the last one in Instances() is taken.
    for (const forms::Form* form : program_->Windows().Instances())
      if (form->Visible()) shown = form;
    if (!shown) throw RecordingError("no window is shown at " + Seconds(clock_->Now() - origin_));
    QImage window = forms::RuntimeOf(*shown).Widget()->grab().toImage();
    // At another ratio the grabbed image would have more or fewer pixels than the layout sizes the
    // canvas is built from.
    if (window.devicePixelRatio() != 1.0)
      throw RecordingError("the screen has a device pixel ratio other than 1");
    if (window.width() > canvas_.width() || window.height() > canvas_.height())
      throw RecordingError(shown->Name() + " is larger than the canvas");
    QImage canvas(canvas_, QImage::Format_RGB32);
    canvas.fill(options_.background);
    {
      // The inner scope ends the painter before the canvas is returned.
      QPainter painter(&canvas);
      // An odd remainder leaves the extra pixel at the right or bottom: 139 spare pixels split
      // into 69 and 70.
      painter.drawImage((canvas_.width() - window.width()) / 2, (canvas_.height() - window.height()) / 2,
                        window);
    }
    return canvas;
  }

  // A reference, so the caller's options must outlive the Run.
  const SessionOptions& options_;
  const QSize canvas_;
  forms::ManualClock* clock_ = nullptr;
  // Declared before program_ and so destroyed after it, which keeps the error callback's target
  // alive while the program shuts down.
  std::vector<forms::RuntimeError> errors_;
  // Both are clock times; Record subtracts origin_ before times go into the summary.
  Micros origin_ = 0, pressAt_ = 0;
  bool pressed_ = false;
  std::optional<Micros> liftOffAt_, exitShownAt_;
  // Declared last: the windows and the clock go first.
  std::unique_ptr<forms::ProgramState> program_;
};

}  // namespace

// Each call builds its own program and clock and destroys them on return or on an exception.
// Frames reach onFrame in order, from index 0.
RunSummary RecordRun(const SessionOptions& options,
                     const std::function<void(int index, const QImage& frame)>& onFrame) {
  Run run(options);
  return run.Record(onFrame);
}

}  // namespace recorder
