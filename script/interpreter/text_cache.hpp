// The compiled texts of one interpreter, least recently used first out once
// their bytes pass the bound. Keyed by the text itself: a text is found only
// by an equal text, whatever its hash. A run holds its compiled text while
// it lasts, so a text pushed out mid-run stays whole for that run.
// One thread: the interpreter's.
#pragma once

#include <cstddef>
#include <cstring>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "script/interpreter/compiled_text.hpp"

namespace zy {

class TextCache {
 public:
  using Hasher = size_t (*)(std::u16string_view);
  static constexpr size_t kDefaultByteLimit = size_t{8} << 20;

  explicit TextCache(size_t byte_limit = kDefaultByteLimit, Hasher hasher = DefaultHash);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // The compiled form of `text`, an empty one when it was not cached yet;
  // null when the cache is off or the text alone is larger than it may hold.
  std::shared_ptr<CompiledText> Find(std::u16string_view text);
  // Drops least recently used texts until the bytes are within the bound.
  void Trim();
  // True while `text` may take more statements (it is not over its share).
  bool MayGrow(const CompiledText& text) const { return text.Bytes() <= m_byteLimit / 4; }

  void SetByteLimit(size_t bytes);
  // Texts new to the cache have every statement read before they run, not
  // as each is reached (the tests run their tables this way, so that every
  // statement runs from the cache).
  void SetReadAhead(bool on) { m_readAhead = on; }
  bool ReadsAhead() const { return m_readAhead; }
  // Only while the cache is empty: texts are hashed by `hasher` from here on.
  void UseHasher(Hasher hasher);
  bool Contains(std::u16string_view text) const { return m_index.count(text) != 0; }
  size_t ByteLimit() const { return m_byteLimit; }
  size_t Bytes() const { return m_bytes; }
  size_t Count() const { return m_order.size(); }
  void Clear();

  static size_t DefaultHash(std::u16string_view text);

 private:
  using Order = std::list<std::shared_ptr<CompiledText>>;
  struct KeyHash {
    Hasher hasher;
    size_t operator()(std::u16string_view text) const { return hasher(text); }
  };
  // Whole texts compared as bytes (the character traits compare one unit at a time).
  struct KeyEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const {
      return a.size() == b.size() &&
             (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
    }
  };
  void Drop(Order::iterator it);

  size_t m_byteLimit;
  size_t m_bytes = 0;
  bool m_readAhead = false;
  Order m_order;  // most recently used first
  std::unordered_map<std::u16string_view, Order::iterator, KeyHash, KeyEqual> m_index;
};

}  // namespace zy
