// Program start and end: the command line, the toolkit, the story's folder, the window
// and its creation, the run until termination, then the window and the engine go away.
#include <QApplication>
#include <QScreen>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_devices.h"
#include "app/command_line.h"
#include "app/error_report.h"
#include "frontend/main_loop.h"
#include "app/qt_application.h"
#include "app/story_opening.h"
#include "app/toolkit_language.h"
#include "app/main_window.h"
#include "app/read_marks_store.h"
#include "app/reading_controls.h"
#include "app/user_preferences.h"
#include "app/window_zoom.h"
#include "app/display_settings.h"
#include "engine/application.h"
#include "common/file_names.h"
#include "engine/start_place.h"
#include "engine/story_engine.h"
#include "media/picture_files.h"
#include "platform/audio_device.h"

namespace {

// Answers that need no window, and so no display; empty to go on.
std::optional<int> AnswerWithoutWindow(const vor::CommandLine& command) {
  switch (command.action) {
    case vor::CommandLine::Action::Help:
      std::cout << vor::UsageText();
      return 0;
    case vor::CommandLine::Action::Version:
      std::cout << "v_or " << VOR_VERSION << '\n';
      return 0;
    case vor::CommandLine::Action::Invalid:
      std::cerr << "v_or: " << command.error << '\n' << vor::UsageText();
      return 2;
    case vor::CommandLine::Action::Play:
      break;
  }
  return std::nullopt;
}

// A start place the script does not have is a command-line error, told before any
// window. A script that does not load is left to the window, which reports it.
std::optional<int> CheckStartPlace(const vor::CommandLine& command) {
  if (!command.at || !vor::FileExists(vor::kScriptFileName)) return std::nullopt;
  std::vector<std::string> table;
  try {
    table = vor::ReadScriptTable(vor::kScriptFileName);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  try {
    vor::FindStartPlace(table, static_cast<std::int32_t>(table.size()), *command.at);
  } catch (const vor::Error& e) {
    std::cerr << "v_or: " << e.what() << '\n';
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  vor::platform::InstallDesktopDevices();
  const vor::CommandLine command = vor::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<int> status = AnswerWithoutWindow(command)) return *status;

  // The window is laid out for 96 dpi and follows the screen's scale factor, rounded to
  // a whole number so that its pixels stay sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // The arguments are the player's own; the toolkit takes none of them.
  int toolkitArgc = 1;
  QApplication toolkit(toolkitArgc, argv);
  QApplication::setApplicationName(QString::fromUtf8(vor::kApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("v_or"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/v_or.png")));
  // Before any dialog: the folder chooser is the first window when --choose is given.
  vor::InstallToolkitTranslations();
  // Only a termination request ends the program, not the last window closing.
  QApplication::setQuitOnLastWindowClosed(false);
  if (QScreen* screen = QGuiApplication::primaryScreen()) vor::SetDisplayBitsPerPixel(screen->depth());

  vor::QtApplication application;
  vor::SetApplication(&application);
  if (const std::optional<int> status = vor::OpenStory(command)) {
    vor::SetApplication(nullptr);
    return *status;
  }
  if (const std::optional<int> status = CheckStartPlace(command)) {
    vor::SetApplication(nullptr);
    return *status;
  }
  vor::SetMainLoopPlatform(&application, [](const std::exception& e) { vor::ShowErrorReport(e); });
  vor::ThePreferences() = vor::StoredPreferences();
  vor::ApplySoundLevels(vor::ThePreferences());
  {
    // Before the window: its start-up already shows the story's first lines.
    vor::ReadMarksStore readMarks;
    vor::MainWindow window(vor::StartOptions{command.at, command.watch});
    new vor::ReadingControls(window);
    window.SetZoom(vor::StoredZoom());
    if (vor::StoredFullScreen())
      window.SetFullScreen(true);
    else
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
