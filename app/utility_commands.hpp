// General script utilities: small text files in the per-user folder, frame
// speed scaling, folder and configuration values, and commands accepted for
// compatibility.
#pragma once

namespace zy {

class ZyEngine;
void RegisterUtilityCommands(ZyEngine& engine);

}  // namespace zy
