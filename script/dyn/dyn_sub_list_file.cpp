// SaveToFile and LoadFromFile of TEXTLIST values. The file name must be a
// plain name; it is resolved inside the system's file folder (the current
// directory when none is set), so scripts cannot reach other folders.
#include <fstream>

#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/text_file.hpp"
#include "script/dyn/dyn_list.hpp"
#include "script/dyn/dyn_list_file.hpp"
#include "script/dyn/dyn_sub_call.hpp"

namespace zy {
namespace {

std::optional<std::string> ListFilePath(const SubContext& c, std::u16string_view operation) {
  const std::u16string& name = c.call.Arg(0);
  // File access is checked before the name, so a script without access gets that refusal whatever
  // name it gives.
  if (!c.system.FileAccess()) {
    LogLinePair(u"SubFunctionProcess DYN_TEXTLIST " + std::u16string(operation) +
                    u" refused, this script may not use files",
                name);
    return std::nullopt;
  }
  if (!IsPlainFileName(name)) {
    LogLinePair(u"SubFunctionProcess DYN_TEXTLIST " + std::u16string(operation) +
                    u" refuses a file name that is not a plain name",
                name);
    return std::nullopt;
  }
  std::u16string path = c.system.FileFolder();
  // An empty folder leaves the plain name, relative to the current directory; "/" is added only
  // when it is missing.
  if (!path.empty() && !EndsWithSeparator(path)) path += u'/';
  return ToHostPath(path + name);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // trunc replaces an existing file; if the file cannot be opened, write does nothing and the
  // stream tests false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::u16string SaveToFile(const SubContext& c) {
  const auto path = ListFilePath(c, u"SaveToFile");
  if (!path) return u"FAIL";
  // The optional second argument caps the elements written; zero, negative or absent saves all of
  // them.
  const int32_t limit = c.call.Count() >= 2 ? c.call.Int(1) : 0;
  const auto bytes = EncodeListFile(*c.value.list, limit > 0 ? static_cast<size_t>(limit) : 0);
  // Success and failure are reported in the text "OK" or "FAIL"; the read itself still returns
  // kDone.
  if (WriteBytes(*path, bytes)) return u"OK";
  LogLinePair(u"SubFunctionProcess DYN_TEXTLIST SaveToFile cannot write file", c.call.Arg(0));
  return u"FAIL";
}

std::u16string LoadFromFile(const SubContext& c) {
  const auto path = ListFilePath(c, u"LoadFromFile");
  if (!path) return u"FAIL";
  const std::optional<std::string> data = ReadHostFile(*path);
  if (!data) {
    LogLinePair(u"SubFunctionProcess DYN_TEXTLIST LoadFromFile cannot read file", c.call.Arg(0));
    return u"FAIL";
  }
  auto elements =
      DecodeListFile(std::span(reinterpret_cast<const uint8_t*>(data->data()), data->size()));
  // A damaged file leaves the list and its cursor untouched; only a full decode replaces them.
  if (!elements) {
    LogLinePair(u"SubFunctionProcess DYN_TEXTLIST LoadFromFile damaged file", c.call.Arg(0));
    return u"FAIL";
  }
  // Assign also clears the cursor, so the next GetNext starts at the first loaded element.
  c.value.list->Assign(std::move(*elements));
  return u"OK";
}

}  // namespace

std::optional<DynRead> ReadListFileSub(const SubContext& c, std::u16string& out) {
  switch (c.call.id) {
    case SubId::kSaveToFile: out = SaveToFile(c); break;
    case SubId::kLoadFromFile: out = LoadFromFile(c); break;
    // nullopt lets ReadListSub fall through to its unknown sub-function line.
    default: return std::nullopt;
  }
  return DynRead::kDone;
}

}  // namespace zy
