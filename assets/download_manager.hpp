// ZyDownloadManager: URL downloads into compressed bins.
#pragma once

#include <string>

namespace zy {

class ZyDownloadManager {
 public:
  virtual ~ZyDownloadManager() = default;
  void SetBaseAddress(std::u16string address) {
    m_baseAddress = std::move(address);
    m_baseSet = true;
  }
  bool BaseAddressSet() const { return m_baseSet; }

 private:
  std::u16string m_baseAddress;
  bool m_baseSet = false;
};

}  // namespace zy
