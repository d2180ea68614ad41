// The folders the engine reads and writes, as one value: the engine keeps
// it and hands it by reference to every part that needs a folder, so no
// part keeps a copy that can go stale.
#pragma once

#include <string>

namespace zy {

struct EngineFolders {
  std::u16string images = u"Images\\";
  std::u16string sounds = u"Sounds\\";
  std::u16string assets = u"Assets\\";
  std::u16string user;  // per-user folder; ends in a separator once the engine has it
  std::u16string downloadBase;
  std::u16string scripts;  // empty: scripts load from the current directory
  std::u16string tools;    // nothing sets it; scripts read it with ToolsDirToDyn
  bool useFileBins = false;
};

}  // namespace zy
