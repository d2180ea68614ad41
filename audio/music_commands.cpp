// The music and Ogg stream commands: thin handlers over the music player
// and the sound system's streamer.
#include "audio/music_commands.hpp"

#include "audio/music.hpp"
#include "audio/sound_host.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"

namespace zy {

namespace {

// With no sound system there is nothing to stop.
void StopOggStream(ZySoundHost& host) {
  if (ZySoundSystem* sound = host.System()) sound->StopStream();
}

// This flips the music player and the Ogg stream's enabled flag separately; each one's new state
// is the inverse of its own old state.
void ToggleMusicOnOffCommand(ZyMusic& music, ZySoundHost& host) {
  music.Toggle();
  ZySoundSystem* sound = host.System();
  if (!sound) return;
  sound->SetStreamEnabled(!sound->StreamEnabled());
  // Turning the stream off also stops any stream that is playing now.
  if (!sound->StreamEnabled()) sound->StopStream();
}

void EnableDisableMusicCommand(ZySoundHost& host, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  ZySoundSystem* sound = host.System();
  if (!sound) return;
  // Argument 0 sets the stream's enabled flag directly.
  sound->SetStreamEnabled(call.Flag(0));
  if (!sound->StreamEnabled()) sound->StopStream();
}

void StreamOggCommand(ZySoundHost& host, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  ZySoundSystem* sound = host.System();
  if (!sound) {
    LogLine(u"StreamOgg because openAL was not initialized:");
    return;
  }
  // The name is taken relative to the sound system's sounds folder.
  const std::u16string path = sound->SoundsFolder() + call.Arg(0);
  // Without a reader, the empty SoundFileBytes counts as not found.
  SoundFileBytes read = sound->Reader() ? sound->Reader()(path) : SoundFileBytes{};
  // No bytes means the file was not found; an empty byte vector means the copy failed. Each case
  // logs its own line.
  if (!read.bytes) {
    LogLinePair(u"StreamOgg cannot find file data", call.Arg(0));
    return;
  }
  if (read.bytes->empty()) {
    LogLinePair(u"StreamOgg GetDataCopy failed", call.Arg(0));
    return;
  }
  // The bytes are moved to the sound system along with argument 1's flag.
  sound->StreamRequest(path, std::move(*read.bytes), call.Flag(1));
}

void SetOggStreamVolumeCommand(ZySoundHost& host, const CommandCall& call) {
  if (!call.RequireArgs(1)) return;
  if (ZySoundSystem* sound = host.System())
    sound->SetStreamVolume(static_cast<float>(call.Float(0)));
}

}  // namespace

// Each handler holds raw pointers to `music` and `host`, so both must outlive the registered
// handlers.
void RegisterMusicCommands(ZyCommandProcessor& commands, ZyMusic& music, ZySoundHost& host) {
  ZyMusic* m = &music;
  ZySoundHost* h = &host;
  commands.RegisterHandler(u"PlayMusicFile", [m](const CommandCall& call) {
    if (call.RequireArgsOld(1)) m->Play(call.Arg(0));
  });
  commands.RegisterHandler(u"StopMusicFile", [m](const CommandCall&) { m->Stop(); });
  commands.RegisterHandler(u"DisableMusic", [m](const CommandCall&) { m->Disable(); });
  commands.RegisterHandler(u"EnableMusic", [m](const CommandCall&) { m->Enable(); });
  commands.RegisterHandler(u"ToggleMusicOnOff",
                           [m, h](const CommandCall&) { ToggleMusicOnOffCommand(*m, *h); });
  commands.RegisterHandler(u"EnableDisableMusic",
                           [h](const CommandCall& call) { EnableDisableMusicCommand(*h, call); });
  commands.RegisterHandler(u"StreamOgg",
                           [h](const CommandCall& call) { StreamOggCommand(*h, call); });
  commands.RegisterHandler(u"SetOggStreamVolume",
                           [h](const CommandCall& call) { SetOggStreamVolumeCommand(*h, call); });
  commands.RegisterHandler(u"StopOgg", [h](const CommandCall&) { StopOggStream(*h); });
}

}  // namespace zy
