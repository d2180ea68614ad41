// RecordStream: reads or writes the fields of one scene record, in record
// order, in the direction of the archive's mode, so each record lists its
// layout once. It stops at the first field that does not fit (or does not
// write): every later field is skipped, so a short file can never shift a
// later, smaller field onto the wrong bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "assets/file_io.hpp"

namespace zy {

class RecordStream {
 public:
  explicit RecordStream(ZyFileIO& file) : m_file(file), m_writing(file.IsWriting()) {}

  bool Writing() const { return m_writing; }
  bool Reading() const { return !m_writing; }
  bool Ok() const { return m_ok; }
  ZyFileIO& File() { return m_file; }

  RecordStream& Int(int32_t& value);
  RecordStream& Unsigned(uint32_t& value);  // stored as an int
  RecordStream& Byte(uint8_t& value);
  RecordStream& Float(float& value);
  RecordStream& Floats(std::span<float> values);
  RecordStream& Text(std::u16string& value);
  // A nested record, through its own Serialize.
  RecordStream& Record(ZyFileIO& record);
  // Reading: a count, negative counts read as 0. Writing: `count` as is.
  RecordStream& Count(int32_t& count);

 private:
  template <typename T, typename Read, typename Write>
  RecordStream& Field(T& value, Read read, Write write);

  ZyFileIO& m_file;
  bool m_writing;
  bool m_ok = true;
};

}  // namespace zy
