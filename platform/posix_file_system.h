// The desktop's files: slots are replaced so that the old record survives any failure,
// keeping their mode, owner and symbolic links, and reach the disk before the player
// reports them saved.
#pragma once

#include "common/file_system.h"

namespace vor::platform {

FileSystem& PosixFileSystem();

}  // namespace vor::platform
