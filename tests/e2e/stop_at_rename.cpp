// Preloaded into a program under test: kills the process with SIGKILL at the moment it renames a
// file onto a name ending in $KARVO_STOP_AT_RENAME, before the rename happens. This is the last
// instant of replacing a result file, so whatever a kill can leave behind, this leaves. With
// KARVO_STOP_WITH=SIGSTOP the process stops there instead, until a SIGCONT lets it rename, so that
// a test can run another program in that very instant.
#include <dlfcn.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool names_the_target(const char* path) {
  const char* suffix = std::getenv("KARVO_STOP_AT_RENAME");
  if (suffix == nullptr || *suffix == '\0' || path == nullptr) return false;
  const std::size_t length = std::strlen(path);
  const std::size_t suffix_length = std::strlen(suffix);
  return length >= suffix_length && std::strcmp(path + length - suffix_length, suffix) == 0;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  if (names_the_target(to)) {
    const char* with = std::getenv("KARVO_STOP_WITH");
    ::raise(with != nullptr && std::strcmp(with, "SIGSTOP") == 0 ? SIGSTOP : SIGKILL);
  }
  using Rename = int (*)(const char*, const char*);
  static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  return next(from, to);
}
