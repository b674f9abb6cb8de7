/*
 * Serves the story's files for reading and the slot records for writing, all through the page
 * bridge. PageEntrySize is the one probe for every path: -2 marks a folder, any other negative
 * value a missing entry, and anything else is the byte count. Opening a file captures that count
 * in a PageFile, which checks each read against it before asking the page for the bytes.
 */
#include "web/web_file_system.h"

#include "web/page_bridge.h"

namespace vor::web {
namespace {

class PageFile : public ReadableFile {
 public:
  PageFile(std::string path, std::uint64_t size) : path_(std::move(path)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  int ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) override {
    // Compares count with the room left rather than adding offset and count, so a huge count
    // cannot wrap: with size 100 and offset 90, a count of 20 fails and 10 passes.
    if (offset > size_ || count > size_ - offset) return InOutError::kReadPastEnd;
    if (count == 0) return 0;
    return PageReadFile(path_, static_cast<double>(offset), count, out);
  }
  int Close() override { return 0; }

 private:
  std::string path_;
  std::uint64_t size_;
};

// Only the working folder takes new files, and only slot records: the story itself is
// what the server has.
bool IsSlotName(const std::string& path) { return path.find('/') == std::string::npos; }

class Page : public FileSystem {
 public:
  int OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
    const double size = PageEntrySize(path);
    if (size == -2) return InOutError::kAccessDenied;
    if (size < 0) return InOutError::kFileNotFound;
    file = std::make_unique<PageFile>(path, static_cast<std::uint64_t>(size));
    return 0;
  }

  int ReplaceFile(const std::string& path, std::string_view data) override {
    // A name without '/' that the page reports as a folder is refused as well.
    if (!IsSlotName(path) || PageEntrySize(path) == -2) return InOutError::kAccessDenied;
    return PageWriteSlot(path, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  }

  EntryKind KindOf(const std::string& path) override {
    const double size = PageEntrySize(path);
    if (size == -2) return EntryKind::Folder;
    return size < 0 ? EntryKind::Missing : EntryKind::File;
  }

  std::vector<std::string> ListFolder(const std::string& folder) override { return PageListFolder(folder); }
};

}  // namespace

FileSystem& PageFileSystem() {
  // Built on first call and shared by every caller.
  static Page files;
  return files;
}

}  // namespace vor::web
