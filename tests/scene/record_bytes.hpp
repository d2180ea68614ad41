// Hand-built bytes of scene records for tests and fuzz seeds. It encodes the
// primitives itself (little-endian, counted UTF-16 text) instead of using the
// engine's writer, so the layouts are checked against what the files hold.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/byte_buffer.hpp"

namespace zy::testing {

// Builds a record byte by byte in m_bytes. Every writer appends at the end and returns *this, so a
// chain of calls writes the fields in the order they are called.
class RecordBytes {
 public:
  // The cast to uint32_t writes a negative value in two's complement, so -1 becomes FF FF FF FF.
  RecordBytes& I32(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
  RecordBytes& U8(uint8_t v) { return Put(v, 1); }
  // Writes the float's IEEE bit pattern rather than a converted integer, so 1.0f is stored as 00
  // 00 80 3F.
  RecordBytes& F32(float v) { return Put(std::bit_cast<uint32_t>(v), 4); }
  RecordBytes& Floats(std::span<const float> values) {
    for (float v : values) F32(v);
    return *this;
  }
  // The braced list's backing array lives until the end of the full expression, so the span stays
  // valid for the whole call.
  RecordBytes& Floats(std::initializer_list<float> values) {
    return Floats(std::span<const float>(values.begin(), values.size()));
  }
  // The count is in UTF-16 code units, not bytes. Each unit follows as two little-endian bytes, so
  // u"Hip" takes 4 + 6 = 10 bytes and an empty text takes only its four-byte zero count.
  RecordBytes& Text(std::u16string_view text) {
    I32(static_cast<int32_t>(text.size()));
    for (char16_t c : text) Put(c, 2);
    return *this;
  }
  // Nests one record inside another by copying its bytes as they are, with no length prefix added.
  RecordBytes& Append(const RecordBytes& other) {
    m_bytes += other.m_bytes;
    return *this;
  }

  const std::string& Str() const { return m_bytes; }
  size_t Size() const { return m_bytes.size(); }
  // substr clamps the length to the bytes that exist. The default npos gives the whole record, and
  // a smaller length gives the prefix that the cut tests read.
  ByteBuffer Buffer(size_t length = std::string::npos) const {
    const std::string part = m_bytes.substr(0, length);
    return ByteBuffer(part.begin(), part.end());
  }

 private:
  // Emits the low `bytes` bytes of value, least significant first, and drops any higher bytes. U8
  // and the char16_t units of Text rely on this.
  RecordBytes& Put(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) m_bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return *this;
  }

  std::string m_bytes;
};

using Floats16 = std::array<float, 16>;

// Gives sixteen consecutive values so any reordering of matrix elements shows.
// CountingMatrix(0.5f) runs from 0.5 to 15.5.
inline Floats16 CountingMatrix(float first) {
  Floats16 m{};
  for (size_t i = 0; i < m.size(); ++i) m[i] = first + static_cast<float>(i);
  return m;
}

// The record of a box; the axes interleave min and max.
inline RecordBytes BoxRecord(std::array<float, 3> min, std::array<float, 3> max) {
  // Six floats (24 bytes) in the order min x, max x, min y, max y, min z, max z.
  return RecordBytes().Floats({min[0], max[0], min[1], max[1], min[2], max[2]});
}

// A leading I32 of 1, then both texts, then 16 floats. With u"A" and u"B" that is 4 + 6 + 6 + 64 =
// 80 bytes.
inline RecordBytes FrameRecord(std::u16string_view base, std::u16string_view name,
                               const Floats16& matrix) {
  return RecordBytes().I32(1).Text(base).Text(name).Floats(matrix);
}

struct ColorFixture {
  std::array<float, 4> ambient{0.1f, 0.2f, 0.3f, 0.4f};
  std::array<float, 4> diffuse{0.5f, 0.6f, 0.7f, 0.8f};
  std::array<float, 4> specular{0.9f, 1.0f, 1.1f, 1.2f};
  std::array<float, 4> emission{1.3f, 1.4f, 1.5f, 1.6f};
  float shininess = 7.5f;
  int32_t blendMode = 2;
};

// Component-major: the red of all four colours, then the green, ...
inline RecordBytes ColorRecord(const ColorFixture& c = {}) {
  // Layout: I32 1, then 16 floats, then shininess and blend mode (76 bytes). With the defaults the
  // first four floats are 0.1, 0.5, 0.9 and 1.3.
  RecordBytes b;
  b.I32(1);
  for (size_t i = 0; i < 4; ++i)
    b.F32(c.ambient[i]).F32(c.diffuse[i]).F32(c.specular[i]).F32(c.emission[i]);
  return b.F32(c.shininess).I32(c.blendMode);
}

struct SlotFixture {
  int32_t envMode = 8448;
  int32_t coordSet = -1;
  std::u16string name;
};

// Sixteen slots as the engine writes them: the given ones, then empty ones.
inline std::vector<SlotFixture> SixteenSlots(std::vector<SlotFixture> first) {
  // resize pads with default slots (envMode 8448, coordSet -1, empty name) and drops any given
  // past the sixteenth.
  first.resize(16);
  return first;
}

// Layout: I32 1, the colour record, byte 0, the slot count, byte 5, floats 10 and 20, then for
// each slot envMode, coordSet and its text. The count is slots.size(), so a list of 20 writes 20.
inline RecordBytes MaterialRecord(const std::vector<SlotFixture>& slots,
                                  const ColorFixture& color = {}) {
  RecordBytes b;
  b.I32(1).Append(ColorRecord(color)).U8(0).I32(static_cast<int32_t>(slots.size())).U8(5);
  b.F32(10.0f).F32(20.0f);
  for (const auto& slot : slots) b.I32(slot.envMode).I32(slot.coordSet).Text(slot.name);
  return b;
}

inline RecordBytes DefaultMaterialRecord() {
  return MaterialRecord(SixteenSlots({{7681, 0, u"Wood"}, {8448, 1, u"Detail"}}));
}

inline RecordBytes LightPlacement() {
  // Two groups of four floats, then 50 and 30. The layout tests read these as spot direction,
  // position, range and spot cutoff.
  return RecordBytes().Floats({0, 0, -1, 0}).Floats({1, 2, 3, 1}).F32(50.0f).F32(30.0f);
}

inline RecordBytes LightRecordV3(const RecordBytes& material, int32_t version = 3) {
  // After the material come two I32s, 0 and 2, which the tests expect as the enabled flag and the
  // kind.
  return RecordBytes().I32(version).Append(LightPlacement()).Append(material).I32(0).I32(2);
}

// Versions 1 and 2: the diffuse and emission colours inline; kind only in 2.
inline RecordBytes LightRecordOld(int32_t version) {
  // Two inline colours of four floats each, then an I32 0. Version 2 adds one more I32 (3).
  RecordBytes b;
  b.I32(version).Append(LightPlacement()).Floats({0.25f, 0.5f, 0.75f, 1.0f});
  b.Floats({0.1f, 0.2f, 0.3f, 0.4f}).I32(0);
  if (version == 2) b.I32(3);
  return b;
}

struct KeyFixture {
  float value;
  int32_t timeMs;
};

// Counts come before the name; then every track's keys in track order.
inline RecordBytes ChannelRecord(int32_t id, std::u16string_view name,
                                 const std::array<std::vector<KeyFixture>, 10>& tracks) {
  // The ten track counts come right after the id. Any negative or too-large count in these bytes
  // is what the short-read tests vary.
  RecordBytes b;
  b.I32(1).I32(id);
  for (const auto& track : tracks) b.I32(static_cast<int32_t>(track.size()));
  b.Text(name);
  for (const auto& track : tracks) {
    for (const auto& key : track) b.F32(key.value).I32(key.timeMs);
  }
  return b;
}

inline RecordBytes WalkChannelRecord() {
  // Only tracks 1 and 9 carry keys, three keys in all.
  std::array<std::vector<KeyFixture>, 10> tracks;
  tracks[1] = {{0.0f, 0}, {90.0f, 1000}};
  tracks[9] = {{0.5f, 250}};
  return ChannelRecord(7, u"Walk", tracks);
}

inline RecordBytes ParticleKeyRecord() {
  // An I32 3, then the time 250, then twelve floats of values 1 to 12.
  return RecordBytes().I32(3).I32(250).Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

// A node without a mesh.
inline RecordBytes NodeRecord(std::u16string_view base, std::u16string_view name,
                              const std::vector<RecordBytes>& channels = {},
                              const Floats16& bind = CountingMatrix(0.0f)) {
  RecordBytes b;
  // The second I32, 0, is what the tests read as having no mesh. The frame always uses
  // CountingMatrix(1.0f) and the scale is always 2, whatever the bind matrix is.
  b.I32(1).I32(0).I32(static_cast<int32_t>(channels.size()));
  b.Append(FrameRecord(base, name, CountingMatrix(1.0f))).F32(2.0f);
  for (const auto& channel : channels) b.Append(channel);
  return b.Floats(bind);
}

inline RecordBytes VisualRecord(int32_t uid, std::u16string_view name,
                                const std::vector<RecordBytes>& nodes) {
  RecordBytes b;
  // Every visual built here has the fixed bounds (-1,-2,-3)..(1,2,3), so the tests can check
  // particular axes.
  b.I32(1).I32(uid).Text(name).Append(BoxRecord({-1, -2, -3}, {1, 2, 3}));
  b.I32(static_cast<int32_t>(nodes.size()));
  for (const auto& node : nodes) b.Append(node);
  return b;
}

inline RecordBytes VisualListRecord(const std::vector<RecordBytes>& visuals) {
  // An I32 1, the visual count, then the visuals one after another.
  RecordBytes b;
  b.I32(1).I32(static_cast<int32_t>(visuals.size()));
  for (const auto& visual : visuals) b.Append(visual);
  return b;
}

}  // namespace zy::testing
