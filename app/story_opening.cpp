#include "app/story_opening.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

#include "engine/application.h"
#include "common/errors.h"
#include "platform/story_folder.h"

namespace vor {
namespace {

constexpr const char* kCaption = "v_or";
constexpr int kFailed = 1;

// In the user's configuration: $XDG_CONFIG_HOME/v_or/v_or.conf.
const QString kLastFolderKey = QStringLiteral("lastStoryFolder");
QSettings UserSettings() { return QSettings(QStringLiteral("v_or"), QStringLiteral("v_or")); }

std::string Shown(const std::string& path) { return QFile::decodeName(path.c_str()).toStdString(); }

void Say(const std::string& textUtf8) { App().ShowMessage(textUtf8, kCaption); }

void RememberStoryFolder(const std::string& folder) {
  UserSettings().setValue(kLastFolderKey, QFile::decodeName(folder.c_str()));
}

// The demo story installed with the player, found from the player's own folder (see
// app/CMakeLists.txt); empty when it is not there, as in the build tree.
QString InstalledDemo() {
#ifdef VOR_DEMO_FROM_PROGRAM
  const QString demo =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VOR_DEMO_FROM_PROGRAM));
  if (platform::FindStoryFolder(QFile::encodeName(demo).toStdString())) return demo;
#endif
  return {};
}

// Where the chooser opens: in the story folder played last, where Choose plays it
// again. On a first start, in the demo when it is installed, so that a new reader has
// a story one click away; otherwise at home.
QString ChooserStart() {
  const QString folder = UserSettings().value(kLastFolderKey).toString();
  if (!folder.isEmpty() && QDir(folder).exists()) return folder;
  const QString demo = InstalledDemo();
  return demo.isEmpty() ? QDir::homePath() : demo;
}

std::optional<int> Enter(const std::string& folder, bool isStory) {
  try {
    platform::EnterFolder(folder);
  } catch (const Error& error) {
    Say("『" + Shown(folder) + "』を開けません（" + error.what() + "）。終了します。");
    return kFailed;
  }
  if (isStory) RememberStoryFolder(folder);
  return std::nullopt;
}

std::optional<int> OpenNamedStory(const std::string& path) {
  if (!platform::PathExists(path)) {
    Say("『" + Shown(path) + "』が見つかりません。終了します。");
    return kFailed;
  }
  // A folder without a story is entered all the same: the player then says what is
  // missing, as it does when started there.
  if (const std::optional<std::string> story = platform::FindStoryFolder(path)) return Enter(*story, true);
  return Enter(platform::FolderOf(path), false);
}

std::optional<int> ChooseStory() {
  QString start = ChooserStart();
  for (;;) {
    const QString chosen =
        QFileDialog::getExistingDirectory(nullptr, QStringLiteral("物語のフォルダーを選んでください"), start);
    if (chosen.isEmpty()) return 0;  // the reader changed their mind
    const std::string path = QFile::encodeName(chosen).toStdString();
    if (const std::optional<std::string> story = platform::FindStoryFolder(path)) return Enter(*story, true);
    Say("『" + chosen.toStdString() + "』には物語（dat/1.txt）がありません。物語のフォルダーを選んでください。");
    start = chosen;
  }
}

}  // namespace

std::optional<int> OpenStory(const CommandLine& command) {
  if (command.story) return OpenNamedStory(*command.story);
  if (command.choose) return ChooseStory();
  return std::nullopt;
}

}  // namespace vor
