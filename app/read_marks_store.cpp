#include "app/read_marks_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace vor {
namespace {

// A story is known by its folder: two copies of a story are two stories to a reader.
std::string StoryFolder() { return QFile::encodeName(QDir::current().canonicalPath()).toStdString(); }

QString MarksFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/v_or");
}

}  // namespace

ReadMarksStore::ReadMarksStore() : story_(StableHash(StoryFolder())) {
  const QString name = QStringLiteral("read-%1.marks").arg(story_, 16, 16, QLatin1Char('0'));
  path_ = QFile::encodeName(MarksFolder() + QLatin1Char('/') + name).toStdString();
  marks_ = ReadMarksFile(path_, story_);
  UseReadMarks(&marks_);
}

ReadMarksStore::~ReadMarksStore() {
  Write();
  UseReadMarks(nullptr);
}

void ReadMarksStore::Write() {
  if (!marks_.Changed()) return;
  if (!QDir().mkpath(MarksFolder())) return;
  WriteMarksFile(path_, story_, marks_);
}

}  // namespace vor
