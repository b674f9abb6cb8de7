// Program start and end: the toolkit, the window and its creation, the run until
// termination, then the window and the engine go away.
#include <QApplication>
#include <QScreen>

#include "app/error_report.h"
#include "app/main_loop.h"
#include "app/qt_application.h"
#include "app/main_window.h"
#include "app/window_zoom.h"
#include "engine/application.h"
#include "engine/story_engine.h"
#include "media/picture_files.h"
#include "platform/audio_device.h"

int main(int argc, char* argv[]) {
  // The window is laid out for 96 dpi and follows the screen's scale factor, rounded to
  // a whole number so that its pixels stay sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication toolkit(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(vor::kApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("v_or"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/v_or.png")));
  // Only a termination request ends the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  if (QScreen* screen = QGuiApplication::primaryScreen()) vor::SetDisplayBitsPerPixel(screen->depth());

  vor::QtApplication application;
  vor::SetApplication(&application);
  vor::SetMainLoopPlatform(&application, [](const std::exception& e) { vor::ShowErrorReport(e); });
  {
    vor::MainWindow window;
    window.SetZoom(vor::StoredZoom());
    window.show();
    // The toolkit's dispatch until the first paint starts the main loop, which then
    // runs until termination; what is left here only sees the request delivered.
    while (!application.Terminated())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  vor::ReleaseEngine();
  vor::platform::ShutdownAudio();
  vor::SetMainLoopPlatform(nullptr, {});
  vor::SetApplication(nullptr);
  return 0;
}
