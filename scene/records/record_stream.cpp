// Field-by-field record reading and writing that stops at the first failure.
#include "scene/records/record_stream.hpp"

namespace zy {

template <typename T, typename Read, typename Write>
RecordStream& RecordStream::Field(T& value, Read read, Write write) {
  // After the first failure nothing touches the file again.
  if (m_ok) m_ok = m_writing ? (m_file.*write)(value) : (m_file.*read)(value);
  return *this;
}

RecordStream& RecordStream::Int(int32_t& value) {
  return Field(value, &ZyFileIO::ReadInt32, &ZyFileIO::WriteInt32);
}

RecordStream& RecordStream::Unsigned(uint32_t& value) {
  // Passes through a 32-bit int: kNoUid (0xFFFFFFFF) is stored as -1 and reads back as 0xFFFFFFFF.
  int32_t stored = static_cast<int32_t>(value);
  Int(stored);
  // Only on success, so a failed read leaves `value` unchanged.
  if (m_ok) value = static_cast<uint32_t>(stored);
  return *this;
}

RecordStream& RecordStream::Byte(uint8_t& value) {
  return Field(value, &ZyFileIO::ReadByte, &ZyFileIO::WriteByte);
}

RecordStream& RecordStream::Float(float& value) {
  return Field(value, &ZyFileIO::ReadFloat, &ZyFileIO::WriteFloat);
}

RecordStream& RecordStream::Floats(std::span<float> values) {
  // Each Float checks m_ok, so after a failure the remaining values stay as they were.
  for (float& value : values) Float(value);
  return *this;
}

RecordStream& RecordStream::Text(std::u16string& value) {
  if (!m_ok) return *this;
  m_ok = m_writing ? m_file.WriteText(value) : m_file.ReadText(value);
  return *this;
}

RecordStream& RecordStream::Record(ZyFileIO& record) {
  // A failure inside the nested record stops this stream as well.
  if (m_ok) m_ok = record.Serialize(m_file);
  return *this;
}

RecordStream& RecordStream::Count(int32_t& count) {
  Int(count);
  // Only reading clamps; a negative count is written unchanged.
  if (m_ok && !m_writing && count < 0) count = 0;
  return *this;
}

}  // namespace zy
