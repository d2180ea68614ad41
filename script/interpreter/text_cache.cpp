/*
 * Keeps one CompiledText per distinct text, most recently found first in m_order, with m_index
 * mapping each text's view to its node in that list. Find either moves a known text to the front
 * or creates and charges a new one, then links it to m_bytes with AccountTo; Drop unlinks it
 * before erasing. Trim evicts from the back until m_bytes fits m_byteLimit.
 */
#include "script/interpreter/text_cache.hpp"

#include <functional>

namespace zy {

TextCache::TextCache(size_t byte_limit, Hasher hasher)
    : m_byteLimit(byte_limit), m_index(16, KeyHash{hasher}) {}

TextCache::~TextCache() { Clear(); }

size_t TextCache::DefaultHash(std::u16string_view text) {
  return std::hash<std::u16string_view>{}(text);
}

std::shared_ptr<CompiledText> TextCache::Find(std::u16string_view text) {
  // A zero byte limit turns the cache off entirely.
  if (m_byteLimit == 0) return nullptr;
  if (const auto it = m_index.find(text); it != m_index.end()) {
    m_order.splice(m_order.begin(), m_order, it->second);
    return *it->second;
  }
  auto compiled = std::make_shared<CompiledText>(text);
  if (!MayGrow(*compiled)) return nullptr;
  m_order.push_front(compiled);
  // The key is a view of the text the CompiledText owns, so the index entry must go before the
  // object does.
  m_index.emplace(compiled->Text(), m_order.begin());
  m_bytes += compiled->Bytes();
  compiled->AccountTo(&m_bytes);
  Trim();
  return compiled;
}

void TextCache::Trim() {
  // The text just found or grown stands first; it goes last of all.
  while (m_bytes > m_byteLimit && !m_order.empty()) Drop(std::prev(m_order.end()));
}

void TextCache::SetByteLimit(size_t bytes) {
  m_byteLimit = bytes;
  Trim();
}

void TextCache::UseHasher(Hasher hasher) {
  // Entries are cleared first because they were placed with the old hasher.
  Clear();
  m_index = decltype(m_index)(16, KeyHash{hasher});
}

void TextCache::Clear() {
  while (!m_order.empty()) Drop(m_order.begin());
}

void TextCache::Drop(Order::iterator it) {
  CompiledText& compiled = **it;
  m_bytes -= compiled.Bytes();
  compiled.AccountTo(nullptr);
  m_index.erase(std::u16string_view(compiled.Text()));
  m_order.erase(it);
}

}  // namespace zy
