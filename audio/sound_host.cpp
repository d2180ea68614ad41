// Installing the sound system.
#include "audio/sound_host.hpp"

#include "platform/log.hpp"

namespace zy {

// A library found in a file bin is never written out or loaded: the system's
// OpenAL library is used either way.
void ZySoundHost::Install() {
  LogLine(u"InstallOpenAlFromBin Initializing");
  if (m_system) {
    LogLinePair(u"InstallOpenAlFromBin OpenAL already initialized", u"InstallOpenAlFromBin");
    return;
  }
  const bool bin = m_settings.fileBinActive && m_settings.fileBinActive();
  const std::u16string folder = m_settings.soundsFolder ? *m_settings.soundsFolder : u"Sounds\\";
  if (bin) {
    LogLinePair(u"InstallOpenAlFromBin ignores the file bin's library and uses the system's",
                u"OPENAL32.DLL");
  }
  Clock& clock = m_settings.clock ? *m_settings.clock : ProcessClock();
  std::unique_ptr<AlLibrary> library = m_settings.openLibrary ? m_settings.openLibrary() : nullptr;
  m_system = std::make_unique<ZySoundSystem>(std::move(library), folder, m_settings.reader, clock);
  m_current = m_system.get();
  if (bin) {
    LogLinePair(u"InstallOpenAlFromBin OpenAL initialized", u"InstallOpenAlFromBin");
  } else {
    LogLinePair(
        u"InstallOpenAlFromBin ignoring because bin system is not being used but attempt "
        u"was made to init openAL anyway",
        u"OPENAL32.DLL");
  }
}

}  // namespace zy
