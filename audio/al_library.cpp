// Opening the system's OpenAL library with dlopen.
#include "audio/al_library.hpp"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/log.hpp"
#include "platform/text.hpp"

namespace zy {

namespace {

// Owns one dlopen handle and the entry points taken from it. It is built only with a handle that
// dlopen returned as non-null.
class DlOpenAlLibrary : public AlLibrary {
 public:
  explicit DlOpenAlLibrary(void* handle) : m_handle(handle) {}
  // The library is closed only when this object is destroyed, so the entry points stay callable
  // for as long as the object lives.
  ~DlOpenAlLibrary() override { dlclose(m_handle); }
  const AlEntryPoints& Entries() const override { return m_entries; }
  AlEntryPoints& MutableEntries() { return m_entries; }

 private:
  void* m_handle;
  AlEntryPoints m_entries;
};

}  // namespace

std::string OpenAlLibraryName() {
  const char* given = std::getenv(kOpenAlLibraryVariable);
  // An unset or empty variable falls back to kOpenAlLibraryName.
  if (!given || !*given) return kOpenAlLibraryName;
  const std::string name = given;
  // A name holding any "/" is refused, so dlopen keeps to its own search path.
  if (name.find('/') != std::string::npos) {
    LogLinePair(u"OPENAL ERROR:library names with a path are refused, using the system's",
                Utf8ToUtf16(name));
    return kOpenAlLibraryName;
  }
  return name;
}

std::unique_ptr<AlLibrary> OpenSystemAlLibrary() {
  const std::string name = OpenAlLibraryName();
  // RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps the library's symbols out of
  // the global namespace.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    LogLine(u"OPENAL ERROR:Failed to LoadLibrary " + Utf8ToUtf16(name));
    return nullptr;
  }
  auto library = std::make_unique<DlOpenAlLibrary>(handle);
  // Entry i is stored at slot i, so kAlEntryPointNames decides the layout of AlEntryPoints.
  for (size_t i = 0; i < kAlEntryPointNames.size(); ++i) {
    void* address = dlsym(handle, kAlEntryPointNames[i]);
    if (!address) {
      LogLine(u"OPENAL ERROR:Failed to retrieve '" + Ascii(kAlEntryPointNames[i]) +
              u"' function address");
      // Returning here destroys `library`, and its destructor closes the handle.
      return nullptr;
    }
    SetAlEntryPoint(library->MutableEntries(), i, address);
  }
  return library;
}

}  // namespace zy
