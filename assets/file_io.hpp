// ZyFileIO: the one way engine data is read and written. A read comes from
// the file bin when it holds the path, else from the loose file (through the
// host path mapping). The bytes are held in memory, or, for large record
// files, a loose file is read as the records ask for it; either way every
// read is bounds-checked through a RecordReader. Serialisable records derive
// from it and override Serialize.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "assets/byte_buffer.hpp"
#include "assets/byte_reader.hpp"
#include "assets/file_stream_reader.hpp"

namespace zy {

class ZyFileBin;

class ZyFileIO {
 public:
  static constexpr int kRead = 0;
  static constexpr int kWrite = 1;

  ZyFileIO() = default;
  virtual ~ZyFileIO();
  ZyFileIO(const ZyFileIO&) = delete;
  ZyFileIO& operator=(const ZyFileIO&) = delete;

  // Records read or write themselves through `file`; the base has nothing.
  virtual bool Serialize(ZyFileIO& file);

  // mode kWrite creates (truncates) the file; any other mode reads. The
  // binary flag only matters to line reads (a text file skips a UTF-8 BOM).
  bool Open(const ZyFileBin* bin, bool binary, std::u16string_view path, int mode);
  // Opens a record file for reading without holding it whole, for files of
  // tens of megabytes: a file bin entry is read from its inflated buffer, a
  // loose file is streamed (FileStreamReader) and a file cut short while it
  // is read fails its reads (logged). Folders and missing files do not open;
  // pipes and devices are read whole. Line reads and ReadWhole see nothing of
  // a streamed file.
  bool OpenStreamed(const ZyFileBin* bin, std::u16string_view path);
  // Reads from bytes the caller already holds (downloads, tests).
  void OpenMemory(ByteBuffer bytes, bool binary = true);
  // Flushes and closes a written file; false when the data did not all land.
  bool Close();
  bool IsOpen() const { return m_mode != Mode::kClosed; }
  bool IsWriting() const { return m_mode == Mode::kWrite; }

  // Reads fail past the end, leaving the destination unchanged.
  bool ReadInt32(int32_t& out) { return Reader().ReadInt32(out); }
  bool ReadInt16(int16_t& out) { return Reader().ReadInt16(out); }
  bool ReadByte(uint8_t& out) { return Reader().ReadByte(out); }
  bool ReadFloat(float& out) { return Reader().ReadFloat(out); }
  bool ReadText(std::u16string& out) { return Reader().ReadText(out); }
  // Bulk arrays: exactly out.size() bytes, or false.
  bool ReadBytes(std::span<uint8_t> out) { return Reader().ReadBytes(out); }
  // Bytes left to read; readers bound their counts by it before allocating.
  size_t Remaining() const { return m_stream ? m_stream->Remaining() : m_reader.Remaining(); }
  // Characters up to a CR or an LF (either ends a line, so CR LF gives an
  // empty line after each line); true when a line end was met, false when
  // the end of the data ended the line.
  bool ReadLine(std::u16string& line);
  // Everything that was read at open.
  std::span<const uint8_t> ReadWhole() const { return m_data; }

  bool WriteInt32(int32_t value);
  bool WriteInt16(int16_t value);
  bool WriteByte(uint8_t value);
  bool WriteFloat(float value);
  bool WriteText(std::u16string_view text);
  bool WriteBytes(std::span<const uint8_t> bytes);

 private:
  enum class Mode { kClosed, kRead, kWrite };

  bool OpenForWrite(std::u16string_view path);
  bool OpenForRead(const ZyFileBin* bin, std::u16string_view path);
  RecordReader& Reader() {
    if (m_stream) return *m_stream;
    return m_reader;
  }
  template <typename Encode>
  bool WriteEncoded(Encode encode);

  Mode m_mode = Mode::kClosed;
  bool m_binary = true;
  std::FILE* m_out = nullptr;
  bool m_writeFailed = false;
  ByteBuffer m_data;
  ByteReader m_reader;                        // over m_data
  std::unique_ptr<FileStreamReader> m_stream;  // reads instead of m_reader when set
  // The data as UTF-16, made on the first line read.
  std::u16string m_lineText;
  size_t m_linePosition = 0;
  bool m_lineTextReady = false;
};

}  // namespace zy
