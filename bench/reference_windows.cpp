// SPDX-License-Identifier: MIT
#include "reference_windows.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <thread>

#include "splash_look.h"

namespace bench {

namespace {

// A QApplication given only a name, as the program's is; the window centred on the screen.
int RunWindow(QWidget& (*make)(), void (*meanwhile)() = nullptr) {
  static char name[] = "talvor-launch";
  // QApplication keeps references to argc and argv, so they must stay valid for as long as it
  // lives.
  static char* argv[] = {name, nullptr};
  static int argc = 1;
  QApplication app(argc, argv);
  QFont::insertSubstitutions("Tahoma", {"Liberation Sans", "DejaVu Sans"});
  std::thread worker;
  // Started once the QApplication exists, since the font work needs it, and before the window is
  // made, so that the two overlap.
  if (meanwhile) worker = std::thread(meanwhile);
  QWidget& window = make();
  window.setFixedSize(splash::kSize);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Half the space left over goes on each side: a 429-pixel window on a 1920-pixel screen starts
  // at (1920 - 429) / 2 = 745.
  window.move(screen.x() + (screen.width() - splash::kSize.width()) / 2,
              screen.y() + (screen.height() - splash::kSize.height()) / 2);
  window.show();
  const int status = app.exec();
  // Destroying a thread that is still joinable would terminate the process, and the worker must be
  // done with Qt before app goes.
  if (worker.joinable()) worker.join();
  // The make function hands over a heap window; it has to go while app still exists.
  delete &window;
  return status;
}

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), splash::kBackColor); }
};

// Both SetUpFonts and the floor window's painting build fonts here, so the worker prepares the
// very ones that are drawn. A size in pixels does not vary with the screen's resolution.
QFont FontOf(const splash::Caption& caption) {
  QFont font("Tahoma");
  font.setPixelSize(caption.pixelSize);
  font.setBold(caption.bold);
  return font;
}

// On the worker thread: fontconfig's set-up and the font database filled, then the
// captions' fonts resolved, while the main thread creates and maps the window.
void SetUpFonts() {
  QFontDatabase::families();
  for (const splash::Caption& caption : splash::kCaptions)
    QFontMetrics(FontOf(caption)).horizontalAdvance(QString::fromLatin1(caption.text));
}

class FloorWindow : public QWidget {
 public:
  FloorWindow() {
    // Qt no longer clears the background first, so paintEvent must cover every pixel itself; the
    // gradient columns do that before anything is drawn over them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int x = 0; x < width(); ++x) p.fillRect(x, 0, 1, height(), splash::GradientColumn(x));
    // The frame: its back colour and an etched border.
    const QRect frame = splash::kFrame;
    p.fillRect(frame, splash::kFrameBack);
    // A one-pixel pen makes drawRect reach one pixel past the rectangle's width and height. For a
    // frame 100 wide at x = 0, the grey outline spans columns 0 to 98 and the white one 1 to 99;
    // white comes second and wins where they cross.
    const QRect border = frame.adjusted(0, 0, -1, -1);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(border.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(border.adjusted(1, 1, 0, 0));
    // The button: its face, a raised two-pixel edge, and the focus marks once active.
    const QRect button = splash::kButton;
    p.fillRect(button, splash::kLaunchFace);
    QRect edge = button;
    const bool focused = isActiveWindow();
    if (focused) {
      p.setPen(Qt::black);
      p.drawRect(edge.adjusted(0, 0, -1, -1));
      // The raised edge moves in by one pixel to leave the black outline visible.
      edge.adjust(1, 1, -1, -1);
    }
    // Outer ring first, then inner; in each, the first colour is for the top and left, the second
    // for the bottom and right.
    const QColor rings[2][2] = {{Qt::white, Qt::black}, {QColor(227, 227, 227), QColor(128, 128, 128)}};
    for (const auto& ring : rings) {
      // The top and left strips stop one pixel short, leaving the shared corners to the bottom and
      // right colour.
      p.fillRect(QRect(edge.left(), edge.top(), edge.width() - 1, 1), ring[0]);
      p.fillRect(QRect(edge.left(), edge.top(), 1, edge.height() - 1), ring[0]);
      p.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), ring[1]);
      p.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), ring[1]);
      edge.adjust(1, 1, -1, -1);
    }
    p.setPen(Qt::black);
    for (const splash::Caption& caption : splash::kCaptions) {
      p.setFont(FontOf(caption));
      const bool onButton = button.contains(caption.rect);
      // A caption inside the button is centred on the whole button, not on its own rectangle.
      p.drawText(onButton ? button : caption.rect, onButton ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop,
                 QString::fromLatin1(caption.text));
    }
    if (focused) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      // Four pixels in on every side: the extra one at right and bottom offsets drawRect's
      // overhang.
      p.drawRect(button.adjusted(4, 4, -5, -5));
    }
  }
  void changeEvent(QEvent* event) override {
    // The focus marks depend on isActiveWindow, so gaining or losing activation needs a repaint.
    if (event->type() == QEvent::ActivationChange) update();
    QWidget::changeEvent(event);
  }
};

}  // namespace

int RunBareWindow() {
  return RunWindow([]() -> QWidget& {
    auto* window = new BareWindow;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    return *window;
  });
}

int RunFloorWindow() {
  return RunWindow(
      []() -> QWidget& {
        auto* window = new FloorWindow;
        window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        return *window;
      },
      SetUpFonts);
}

}  // namespace bench
