// Drawing uids from getrandom().
#include "server/uid_source.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

#include "platform/log.hpp"

namespace zy {
namespace {

uint32_t RandomWord() {
  uint32_t word = 0;
  for (;;) {
    const ssize_t got = getrandom(&word, sizeof word, 0);
    if (got == static_cast<ssize_t>(sizeof word)) return word;
    if (got < 0 && errno != EINTR) {
      // No kernel random source: handing out guessable session ids instead
      // would let anyone take over sessions.
      LogLine(u"ZyServer cannot read the system random source, stopping");
      std::abort();
    }
  }
}

}  // namespace

uint32_t DrawUid(const std::function<bool(uint32_t)>& taken) {
  for (;;) {
    const uint32_t uid = RandomWord();
    if (uid != 0 && !taken(uid)) return uid;
  }
}

}  // namespace zy
