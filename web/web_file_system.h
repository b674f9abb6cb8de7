// The files of a packed story, as the page lists them in its manifest, and the three
// slot records the page keeps in the browser's storage, under the names the desktop
// gives their files. The story's files are fetched the first time they are read.
#pragma once

#include "common/file_system.h"

namespace vor::web {

FileSystem& PageFileSystem();

}  // namespace vor::web
