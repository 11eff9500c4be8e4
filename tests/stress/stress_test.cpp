// SPDX-License-Identifier: MIT
// Stress on the manual clock: seeded runs that send random clicks, key presses and
// exposes to both windows at random times. One checker holds every run to the tables:
// the counters at each moment, the Exit button 20.18 s after Load, the program ended
// only by Exit once it is visible, nothing after the end, and no gradient or dial painted
// except by a background click or the next countdown step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "colours.h"
#include "run_tables.h"
#include "scenario_fixture.h"

namespace {

using forms::ColorValue;
using forms::RGB;

constexpr QPoint kSplashSample(5, 5);  // gradient column 5, clear of the panel
constexpr QPoint kDialSample(76, 38);  // inside the dial at angle 0.25 rad, 30 px out

enum class Kind { Click, Key, Expose };
const Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_X,
                         Qt::Key_F4,    Qt::Key_A,      Qt::Key_Q,     Qt::Key_L};

struct Event {
  double at;  // ms on the clock
  Kind kind;
  QPoint point;             // clicks; exposes: the top-left corner
  QSize size;               // exposes
  Qt::Key key = Qt::Key_A;  // keys
  bool alt = false;
  std::string Describe() const {
    std::ostringstream out;
    out << at << " ms: "
        << (kind == Kind::Click ? "click"
            : kind == Kind::Key ? "key"
                                : "expose")
        << " (" << point.x() << "," << point.y() << ")";
    if (kind == Kind::Key) out << (alt ? " Alt+" : " ") << key;
    if (kind == Kind::Expose) out << " " << size.width() << "x" << size.height();
    return out.str();
  }
};

std::vector<Event> MakeEvents(uint32_t seed) {
  std::mt19937 random(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<Event> events;
  const int count = uniform(10, 60);
  for (int i = 0; i < count; ++i) {
    Event e;
    e.at = uniform(0, 26000) + uniform(0, 999) / 1000.0;
    const int kind = uniform(0, 9);
    e.kind = kind < 5 ? Kind::Click : kind < 8 ? Kind::Key : Kind::Expose;
    e.point = QPoint(uniform(0, 470), uniform(0, 457));
    e.size = QSize(uniform(1, 200), uniform(1, 200));
    e.key = kKeys[uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
    e.alt = e.key == Qt::Key_X || e.key == Qt::Key_F4 ? uniform(0, 3) > 0 : uniform(0, 5) == 0;
    events.push_back(e);
  }
  // Most runs press "Launch!" early on, and some try Exit around the time it appears.
  if (uniform(0, 9) < 7) events.push_back({uniform(0, 4000) + 0.5, Kind::Click, QPoint(364, 224), {}});
  if (uniform(0, 9) < 4) events.push_back({uniform(20000, 27000) + 0.25, Kind::Click, QPoint(384, 424), {}});
  if (uniform(0, 9) < 4)
    events.push_back({uniform(20000, 27000) + 0.75, Kind::Key, QPoint(), {}, Qt::Key_X, true});
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  return events;
}

class StressTest : public ScenarioFixture {
 protected:
  // What the checker expects, kept alongside the program.
  struct Model {
    std::optional<double> loadAt;   // when "Launch!" was pressed
    std::optional<double> endedAt;  // when Exit ended the program
    bool splashSampleGradient = true;
    bool dialSampleFilled = false;
  };

  forms::Form* Shown() {
    if (frmSplash().Visible()) return &frmSplash();
    if (forms::IsLoaded<FrmTalvor>() && frmTalvor().Visible()) return &frmTalvor();
    return nullptr;
  }

  static ColorValue SurfaceAt(const forms::Form& form, QPoint p) {
    const QImage& s = forms::RuntimeOf(form).Surface();
    return forms::FromQColor(s.pixelColor(static_cast<int>(p.x() * s.devicePixelRatio()),
                                          static_cast<int>(p.y() * s.devicePixelRatio())));
  }

  // Moves the clock to `to`, step by step, keeping the model in line with the ticks.
  void AdvanceModel(Model& m, double to) {
    if (m.loadAt && !m.endedAt) {
      // The countdown steps that fill the dial (2 to 10) repaint the sample.
      for (int step = 2; step <= 10; ++step) {
        const double at = *m.loadAt + 1000.0 * step;
        if (at > NowMs() && at <= to) {
          Clock().AdvanceTo(static_cast<forms::Micros>(std::llround(at * 1000)));
          m.dialSampleFilled = true;
        }
      }
    }
    Clock().AdvanceTo(static_cast<forms::Micros>(std::llround(to * 1000)));
  }

  void Deliver(Model& m, const Event& e) {
    forms::Form* form = Shown();
    if (!form) return;  // the program has ended: there is nothing to click
    const bool onSplash = form == &frmSplash();
    const QRect client = forms::RuntimeOf(*form).Widget()->rect();
    switch (e.kind) {
      case Kind::Click: {
        const QPoint p(std::min(e.point.x(), client.width() - 1), std::min(e.point.y(), client.height() - 1));
        QWidget* target = forms::RuntimeOf(*form).Widget()->childAt(p);
        if (onSplash) {
          if (!target) m.splashSampleGradient = true;  // the bare background paints again
          if (target == forms::WidgetOf(frmSplash().cmdLaunch)) m.loadAt = NowMs();
        } else if (target == forms::WidgetOf(frmTalvor().cmdExit)) {
          m.endedAt = NowMs();
        }
        ClickAt(*form, p);
        break;
      }
      case Kind::Key: {
        const Qt::KeyboardModifiers mods = e.alt ? Qt::AltModifier : Qt::NoModifier;
        if (onSplash && !e.alt &&
            (e.key == Qt::Key_Space || e.key == Qt::Key_Return || e.key == Qt::Key_Enter))
          m.loadAt = NowMs();  // the focused "Launch!"
        QWidget* focus = QApplication::focusWidget();
        const bool press = e.key == Qt::Key_Space || e.key == Qt::Key_Return || e.key == Qt::Key_Enter;
        if (!onSplash && frmTalvor().cmdExit.Visible() &&
            ((e.alt && e.key == Qt::Key_X) ||
             (!e.alt && press && focus == forms::WidgetOf(frmTalvor().cmdExit))))
          m.endedAt = NowMs();  // its access key, or the keys that press a focused button
        QTest::keyClick(focus && focus->window() == forms::RuntimeOf(*form).Widget()
                            ? focus
                            : forms::RuntimeOf(*form).Widget(),
                        e.key, mods);
        break;
      }
      case Kind::Expose: {
        const QRect area = QRect(e.point, e.size) & client;
        if (onSplash && area.contains(kSplashSample)) m.splashSampleGradient = false;
        if (!onSplash && area.contains(kDialSample)) m.dialSampleFilled = false;
        Expose(*form, area);
        break;
      }
    }
    if (m.loadAt && *m.loadAt == NowMs() && forms::IsLoaded<FrmTalvor>()) Settle(frmTalvor());
  }

  void Check(const Model& m, const std::string& after) {
    SCOPED_TRACE("after " + after);
    ASSERT_TRUE(errors_.empty()) << errors_.front().Text();
    ASSERT_EQ(Program().Ended(), m.endedAt.has_value());
    if (m.endedAt) {
      EXPECT_EQ(Program().Status(), 0);
      EXPECT_FALSE(frmSplash().Visible());
      EXPECT_FALSE(frmTalvor().Visible());
    }
    if (!m.loadAt) {
      ASSERT_FALSE(forms::IsLoaded<FrmTalvor>());
      ASSERT_TRUE(frmSplash().Visible());
    } else {
      ASSERT_TRUE(forms::IsLoaded<FrmTalvor>());
      ASSERT_FALSE(frmSplash().Visible());
      // Nothing runs after the end, so the counters stand where they were then.
      const Counters expected = CountersAt((m.endedAt ? *m.endedAt : NowMs()) - *m.loadAt);
      EXPECT_EQ(frmTalvor().downTurns, expected.downTurns);
      EXPECT_EQ(frmTalvor().upTurns, expected.upTurns);
      EXPECT_EQ(frmTalvor().cmdExit.Visible(), expected.upTurns == 76);
    }
    const ColorValue splash = SurfaceAt(frmSplash(), kSplashSample);
    EXPECT_EQ(splash == kDarkBlue, !m.splashSampleGradient) << "splash sample " << std::hex << splash;
    if (m.loadAt) {
      EXPECT_EQ(SurfaceAt(frmTalvor(), kDialSample) == kDarkRed, m.dialSampleFilled);
    }
  }

  void RunSeed(uint32_t seed) {
    Model m;
    const std::vector<Event> events = MakeEvents(seed);
    Check(m, "start-up");
    for (const Event& e : events) {
      AdvanceModel(m, e.at);
      Check(m, "the time before " + e.Describe());
      Deliver(m, e);
      Check(m, e.Describe());
      if (HasFatalFailure()) return;
    }
    if (m.loadAt && !m.endedAt) {
      const double exitAt = *m.loadAt + 20180;
      if (NowMs() < exitAt) {
        AdvanceModel(m, exitAt - 0.001);
        ASSERT_FALSE(frmTalvor().cmdExit.Visible()) << "Exit not before 20.18 s";
        AdvanceModel(m, exitAt);
        ASSERT_TRUE(frmTalvor().cmdExit.Visible()) << "Exit at 20.18 s after Load";
      }
    }
    AdvanceModel(m, std::max(NowMs(), m.loadAt.value_or(0)) + 30000);
    Check(m, "the end of the run");
    if (m.loadAt && !m.endedAt) {
      const FrmTalvor& t = frmTalvor();
      EXPECT_EQ(t.imgTalvor.Left(), 2760 + 355);
      EXPECT_EQ(t.imgTalvor.Top(), 5880 - 7300);
      EXPECT_FALSE(t.imgCloudLeft.Visible());
      EXPECT_FALSE(t.fraCount.Visible());
      EXPECT_EQ(t.lblCount.Caption(), " 0");
    }
  }
};

TEST_F(StressTest, SeededRunsOfRandomInputKeepToTheTables) {
  const int runs = std::getenv("STRESS_RUNS") ? std::atoi(std::getenv("STRESS_RUNS")) : 500;
  const uint32_t first =
      std::getenv("STRESS_SEED") ? std::strtoul(std::getenv("STRESS_SEED"), nullptr, 0) : 1;
  int launched = 0, exited = 0, ran = 0;
  std::vector<uint32_t> failing;
  for (int i = 0; i < runs; ++i) {
    const uint32_t seed = first + static_cast<uint32_t>(i);
    if (i > 0) {
      TearDown();
      SetUp();
    }
    const bool failedBefore = HasFailure();
    {
      SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun alone: STRESS_SEED=" + std::to_string(seed) +
                   " STRESS_RUNS=1)");
      RunSeed(seed);
    }
    if (HasFailure() && !failedBefore) failing.push_back(seed);
    launched += forms::IsLoaded<FrmTalvor>();
    exited += Program().Ended();
    ran = i + 1;
    if (failing.size() >= 3) break;
  }
  std::printf("stress: %d runs from seed %u: %d launched, %d ended by Exit\n", ran, first, launched, exited);
  for (uint32_t seed : failing) std::printf("stress: seed %u failed\n", seed);
  // How far the random input reaches is held to a floor, so that input that no longer gets
  // past the splash, or never to Exit, cannot pass for a stress of both windows. Seeds 1 to
  // 500 in ranges of 50 launch in 45 to 50 runs and end by Exit in 18 to 33. A few runs
  // (one seed again, STRESS_RUNS=1) are too few to be held to it.
  if (ran >= 50) {
    EXPECT_GE(4 * launched, 3 * ran) << "the launch window reached in fewer than 3 runs in 4";
    EXPECT_GE(5 * exited, ran) << "Exit reached in fewer than 1 run in 5";
  }
}

}  // namespace
