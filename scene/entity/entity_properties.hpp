// ZyProperties: an entity's text key/value pairs, filed by key in 30
// buckets. Record: int count, then per property its key and value strings.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/file_io.hpp"
#include "base/keyed_table.hpp"
#include "script/dyn/dyn_list.hpp"

namespace zy {

class ZyProperties : public ZyFileIO {
 public:
  static constexpr uint32_t kBuckets = 30;

  ZyProperties();
  ~ZyProperties() override;
  bool Serialize(ZyFileIO& file) override;

  // Adds the key, or replaces its value when it is there.
  void Add(std::u16string_view key, std::u16string_view value);
  // Nullptr when the key is not there.
  const std::u16string* Get(std::u16string_view key) const;
  // False when the key is not there.
  bool Set(std::u16string_view key, std::u16string_view value);
  bool Remove(std::u16string_view key);
  size_t Count() const { return m_table.Size(); }
  // Bucket order of the key, newest first within a bucket.
  std::vector<const ZyProperty*> All() const;

 private:
  ZyProperty* Find(std::u16string_view key) const;

  ZyKeyedTable<ZyProperty> m_table;
};

}  // namespace zy
