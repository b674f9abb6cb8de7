// Where the story a reader names lives. A story is a folder that holds "dat\1.txt"
// (in any letter case, as the file-name resolver finds it); readers name it by that
// folder, by its "dat" folder or by the script file itself.
#pragma once

#include <optional>
#include <string>

namespace vor::platform {

// Whether anything at all is at `path`.
bool PathExists(const std::string& path);

// The story folder that `path` names, as an absolute path in the form the reader wrote
// it (links are not followed: a story whose "dat" folder or script is a link keeps its
// slots beside the link); empty when `path` names no story.
std::optional<std::string> FindStoryFolder(const std::string& path);

// The folder `path` stands for when it names no story: the folder itself, or the one
// that holds the file.
std::string FolderOf(const std::string& path);

// Makes `folder` the working directory, where the story's files and the slot files
// are found. Raises the input/output error when it cannot.
void EnterFolder(const std::string& folder);

}  // namespace vor::platform
