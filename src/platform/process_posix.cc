#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <langinfo.h>
#include <malloc.h>
#endif

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/process.h"

namespace ornix {

#ifdef __GLIBC__
namespace {
constexpr int kHeapPadBytes = 32 << 20;
}  // namespace
#endif

void prepareProcess() {
  // A standard stream the caller closed (ornix >&-) would be the number of
  // the first file the run opens, the error log say, which would then take
  // the report. Each closed one becomes /dev/null opened for reading: what
  // is written to it fails, as to no stream at all, and is reported so;
  // standard input is /dev/null opened for writing, whose reads fail.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
      if (opened >= 0 && opened != fd) close(opened);  // fd was taken meanwhile
    }
  }
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
#ifdef __GLIBC__
  // The C library's heaps grow and shrink by this much at least, not by
  // what each allocation lacks: the counting threads' stores, made and
  // freed chunk after chunk, otherwise grew their heaps thousands of times
  // a run, each a change of the memory map that holds up the page faults
  // of every thread, and gave back memory the next store touched anew.
  mallopt(M_TOP_PAD, kHeapPadBytes);
#endif
}

unsigned long processId() { return static_cast<unsigned long>(getpid()); }

bool collationIsByteOrder() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  if (name == nullptr) return false;
  if (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return true;
#ifdef __GLIBC__
  // A locale of the GNU C library without collation rules: its strcoll is
  // strcmp and its strxfrm a copy. The count is a 32-bit word that the
  // library hands back in the place of the pointer, in its first bytes.
  const char* item = nl_langinfo(_NL_COLLATE_NRULES);
  uint32_t rules = 0;
  std::memcpy(&rules, &item, sizeof rules);
  return rules == 0;
#else
  return false;
#endif
}

}  // namespace ornix
