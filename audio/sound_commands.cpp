// The sound effect commands: thin handlers over the sound host.
#include "audio/sound_host.hpp"
#include "platform/log.hpp"
#include "script/command_processor.hpp"

namespace zy {

namespace {

// The range given to a sound that Play3DSound loads. Load replaces the range of an already loaded
// sound, so every Play3DSound resets the range to 1000, even one set earlier by Load3DSound.
constexpr float kPlayedSoundRange = 1000.0f;

// Expects the file name and then the range as a float; any later arguments are ignored. A failed
// load is only logged, so a script that plays the sound later gets nothing played.
void Load3DSoundCommand(ZySoundHost& host, const CommandCall& call) {
  ZySoundSystem* sound = host.System();
  if (!sound) {
    LogLineNumber(u"ProcessPendingCommands Load3DSound openAL is not initialized:", call.Count());
    return;
  }
  if (call.Count() < 2) {
    LogLineNumber(u"ProcessPendingCommands Load3DSound incorrect parameter count:", call.Count());
    return;
  }
  if (!sound->Load(call.Arg(0), static_cast<float>(call.Float(1)))) {
    LogLinePair(u"ProcessPendingCommands Load3DSound failed to load", call.Arg(0));
  }
}

void Play3DSoundCommand(ZySoundHost& host, const CommandCall& call) {
  ZySoundSystem* sound = host.System();
  if (!sound) {
    LogLine(u"Play3DSound openAL is not initialized:");
    return;
  }
  if (call.Count() < 2) {
    LogLineNumber(u"Play3DSound incorrect parameter count:", call.Count());
    return;
  }
  // Only two arguments (name and loop flag) or six (adding x, y, z and a maximum distance) are
  // accepted; for example four are refused here, while zero and one are caught above with a
  // different message.
  if (call.Count() != 2 && call.Count() != 6) {
    LogLineNumber(u"Play3DSound incorrect param count:", call.Count());
    return;
  }
  if (!sound->Load(call.Arg(0), kPlayedSoundRange)) {
    LogLinePair(u"Play3DSound failed to load", call.Arg(0));
    return;
  }
  std::optional<Point3> position;
  std::optional<float> max_distance;
  if (call.Count() == 6) {
    position = Point3{static_cast<float>(call.Float(2)), static_cast<float>(call.Float(3)),
                      static_cast<float>(call.Float(4))};
    max_distance = static_cast<float>(call.Float(5));
  }
  // Without a position, Play starts the source at the listener. No owner is passed, so an owner's
  // slot is never reused, and the result of Play is ignored.
  sound->Play(call.Arg(0), call.Flag(1), position, nullptr, max_distance);
}

void ToggleSoundEffectsCommand(ZySoundHost& host, const CommandCall& call) {
  ZySoundSystem* sound = host.System();
  if (!sound) {
    LogLine(u"ProcessPendingCommands-CMD_ToggleSoundEffects openAL is not initialized:");
    return;
  }
  // With no argument this toggles the current setting; with one, the first argument's flag sets
  // it.
  sound->SetEffectsEnabled(call.Count() >= 1 ? call.Flag(0) : !sound->EffectsEnabled());
}

}  // namespace

void RegisterSoundCommands(ZyCommandProcessor& commands, ZySoundHost& host) {
  // The lambdas keep only this pointer, so the host must outlive every handler registered here.
  ZySoundHost* h = &host;
  // Takes no arguments, and any given are ignored; a second install only logs.
  commands.RegisterHandler(u"InstallOpenAlFromBin", [h](const CommandCall&) { h->Install(); });
  commands.RegisterHandler(u"Load3DSound",
                           [h](const CommandCall& call) { Load3DSoundCommand(*h, call); });
  commands.RegisterHandler(u"Play3DSound",
                           [h](const CommandCall& call) { Play3DSoundCommand(*h, call); });
  commands.RegisterHandler(u"ToggleSoundEffects",
                           [h](const CommandCall& call) { ToggleSoundEffectsCommand(*h, call); });
}

}  // namespace zy
