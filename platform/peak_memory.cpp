#include "platform/peak_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace vor::platform {
namespace {

// A forked child inherits its parent's high-water mark, and memory its parent freed
// but kept: the free memory goes back to the system and the kernel resets the mark to
// the present resident size, so that the child's peak is its own.
bool ResetPeak() {
  ::malloc_trim(0);
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = ::write(fd, "5", 1) == 1;
  ::close(fd);
  return done;
}

std::int64_t PeakResidentKiB() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  std::int64_t peak = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    long long kib = 0;
    if (std::sscanf(line, "VmHWM: %lld kB", &kib) == 1) peak = kib;
  }
  std::fclose(status);
  return peak;
}

}  // namespace

std::int64_t PeakMemoryOfChildKiB(const std::function<void()>& action) {
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return -1;
  }
  if (child == 0) {
    ::close(channel[0]);
    std::int64_t peak = -1;
    try {
      if (ResetPeak()) {
        action();
        peak = PeakResidentKiB();
      }
    } catch (const std::exception&) {
    }
    const ssize_t written = ::write(channel[1], &peak, sizeof peak);
    ::_exit(written == static_cast<ssize_t>(sizeof peak) ? 0 : 1);
  }
  ::close(channel[1]);
  std::int64_t peak = -1;
  ssize_t got = 0;
  do {
    got = ::read(channel[0], &peak, sizeof peak);
  } while (got < 0 && errno == EINTR);
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof peak) ? peak : -1;
}

}  // namespace vor::platform
