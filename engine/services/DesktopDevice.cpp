/*
 * Carries out the device steps on a desktop using a log line, the interface list and a detached
 * xdg-open process. Launch forks twice and learns the outcome through a pipe: an error number
 * means exec failed, end of file means it succeeded.
 */
#include "engine/services/DesktopDevice.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace sf {

void DesktopDevice::Vibrate(HapticType type) {
  Log::Debug(std::string("Haptic: ") + HapticTypeName(type));
}

bool DesktopDevice::QueryReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
    // An interface can be listed without an address, so this check must precede reading the
    // family.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable;
}

bool DesktopDevice::Launch(const std::string& address) {
  // Two forks, so the opener is adopted by init and never lingers as our zombie; a pipe that
  // closes on exec tells us whether xdg-open could be started at all.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Error(std::string("Cannot open a web address: ") + std::strerror(errno));
    return false;
  }
  char program[] = "xdg-open";
  std::string argument = address;
  char* argv[] = {program, argument.data(), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) {
      execvp(program, argv);
      // Saved at once, because the write below may change errno.
      const int failure = errno;
      (void)!write(report[1], &failure, sizeof failure);
      // _exit skips the exit handlers and stream buffers copied from the parent.
      _exit(127);
    }
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would never see end of file.
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    Log::Error(std::string("Cannot open a web address: ") + std::strerror(errno));
    return false;
  }
  // Reaps the intermediate child, which exits right after its fork, so this wait is short.
  waitpid(child, nullptr, 0);
  int failure = 0;
  const ssize_t got = read(report[0], &failure, sizeof failure);
  close(report[0]);
  if (got > 0) {
    Log::Error("Cannot start xdg-open for '" + address + "': " + std::strerror(failure));
    return false;
  }
  return true;
}

}  // namespace sf
