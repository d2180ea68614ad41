// PlayMusicFile, StopMusicFile, DisableMusic, EnableMusic, ToggleMusicOnOff,
// EnableDisableMusic, StreamOgg, SetOggStreamVolume and StopOgg.
#pragma once

namespace zy {

class ZyCommandProcessor;
class ZyMusic;
class ZySoundHost;

void RegisterMusicCommands(ZyCommandProcessor& commands, ZyMusic& music, ZySoundHost& host);

}  // namespace zy
