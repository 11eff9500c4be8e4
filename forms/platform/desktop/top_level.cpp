// SPDX-License-Identifier: MIT
#include "top_level.h"

#include <QObject>
#include <QWidget>

#include "title_bar.h"
#include "titled_window.h"

namespace forms {

namespace {

// The client is the top-level, in whatever frame the window system gives it.
class WindowSystemFrame : public TopLevelKind {
 public:
  explicit WindowSystemFrame(QWidget& client) : client_(client) {}
  QWidget& Widget() const override { return client_; }
  void FirstShow(QObject&) override {}
  QSize OuterFor(const QSize& client) const override { return client; }
  void Fit(bool) override {}
  void Resized() override {}
  bool PlacedByTheProgram() const override { return true; }
  void GiveClientBack() override {}

 private:
  QWidget& client_;
};

// A window of ours around the client, with the title bar over it; on Wayland, where the
// compositor places windows.
class OwnTitleBar : public TopLevelKind {
 public:
  explicit OwnTitleBar(QWidget& client) : client_(client) {}

  QWidget& Widget() const override { return titled_ ? *titled_ : client_; }
  void FirstShow(QObject& watcher) override {
    titled_ = std::make_unique<TitledWindow>(&client_);
    Fit(fixed_);
    titled_->installEventFilter(&watcher);
  }
  QSize OuterFor(const QSize& client) const override {
    return client + QSize(0, titled_ ? TitleBar::kHeight : 0);
  }
  // The client area and the bar, of one size where the client has one.
  void Fit(bool fixed) override {
    fixed_ = fixed;
    if (!titled_) return;
    const QSize outer = client_.size() + QSize(0, TitleBar::kHeight);
    if (fixed)
      titled_->setFixedSize(outer);
    else
      titled_->resize(outer);
  }
  void Resized() override {
    if (titled_) client_.resize(titled_->width(), titled_->height() - TitleBar::kHeight);
  }
  bool PlacedByTheProgram() const override { return !titled_; }
  void GiveClientBack() override { titled_.reset(); }

 private:
  QWidget& client_;
  std::unique_ptr<TitledWindow> titled_;
  bool fixed_ = false;
};

}  // namespace

std::unique_ptr<TopLevelKind> MakeTopLevel(QWidget& client, bool ownTitleBar) {
  if (ownTitleBar) return std::make_unique<OwnTitleBar>(client);
  return std::make_unique<WindowSystemFrame>(client);
}

}  // namespace forms
