// Entity properties: keyed add/replace, lookup, removal and the record.
#include "scene/entity/entity_properties.hpp"

#include "scene/records/record_stream.hpp"

namespace zy {

// The table is built with one key field, "name". Key index 0 in Find and Items refers to that
// field.
ZyProperties::ZyProperties() : m_table(kBuckets, {u"name"}) {}

ZyProperties::~ZyProperties() = default;

ZyProperty* ZyProperties::Find(std::u16string_view key) const {
  return m_table.Find(0, std::u16string(key));
}

void ZyProperties::Add(std::u16string_view key, std::u16string_view value) {
  // The lock is held across the lookup and the insert, so the key check and the Add happen as one
  // step.
  auto lock = m_table.Lock();
  if (ZyProperty* existing = Find(key)) {
    existing->value = value;
    return;
  }
  auto property = std::make_unique<ZyProperty>();
  property->name = key;
  property->value = value;
  m_table.Add(std::move(property), {std::u16string(key)});
}

const std::u16string* ZyProperties::Get(std::u16string_view key) const {
  const ZyProperty* property = Find(key);
  return property ? &property->value : nullptr;
}

// This only replaces an existing value and never adds a key.
bool ZyProperties::Set(std::u16string_view key, std::u16string_view value) {
  ZyProperty* property = Find(key);
  if (!property) return false;
  property->value = value;
  return true;
}

bool ZyProperties::Remove(std::u16string_view key) {
  auto lock = m_table.Lock();
  ZyProperty* property = Find(key);
  // The result is true only when the key was found and Take returned the item.
  return property && m_table.Take(property) != nullptr;
}

std::vector<const ZyProperty*> ZyProperties::All() const {
  std::vector<const ZyProperty*> all;
  for (ZyProperty* property : m_table.Items(0)) all.push_back(property);
  return all;
}

// A read adds to what is there, so a record with a key twice keeps one
// property with the later value.
bool ZyProperties::Serialize(ZyFileIO& file) {
  RecordStream s(file);
  if (s.Writing()) {
    const std::vector<const ZyProperty*> all = All();
    // The count and the pairs both come from one All() snapshot, so they match and are written in
    // All's order.
    int32_t count = static_cast<int32_t>(all.size());
    s.Int(count);
    for (const ZyProperty* property : all) {
      std::u16string key = property->name;
      std::u16string value = property->value;
      s.Text(key).Text(value);
    }
    return s.Ok();
  }
  int32_t count = 0;
  s.Count(count);
  // The loop stops at the first failed read. For example, with count 3 and a stream that breaks in
  // the second pair, only the first pair is added and the function returns false.
  for (int32_t i = 0; i < count && s.Ok(); ++i) {
    std::u16string key;
    std::u16string value;
    if (s.Text(key).Text(value).Ok()) Add(key, value);
  }
  return s.Ok();
}

}  // namespace zy
