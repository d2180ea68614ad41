// Opening, line reads and writes of ZyFileIO.
#include "assets/file_io.hpp"

#include <string_view>

#include "assets/byte_writer.hpp"
#include "assets/file_bin.hpp"
#include "assets/host_bytes.hpp"
#include "platform/paths.hpp"
#include "platform/text.hpp"

namespace zy {

// Any write failure found by Close here goes unreported; call Close directly to learn of it.
ZyFileIO::~ZyFileIO() { Close(); }

bool ZyFileIO::Serialize(ZyFileIO&) { return true; }

bool ZyFileIO::Open(const ZyFileBin* bin, bool binary, std::u16string_view path, int mode) {
  // Closing first lets one object be reused: the previous file, buffer, stream and line state all
  // go.
  Close();
  m_binary = binary;
  return mode == kWrite ? OpenForWrite(path) : OpenForRead(bin, path);
}

bool ZyFileIO::OpenForWrite(std::u16string_view path) {
  // Creates or truncates the file. m_writeFailed starts clean for each written file.
  m_out = std::fopen(ToHostPath(path).c_str(), "wb");
  if (!m_out) return false;
  m_mode = Mode::kWrite;
  m_writeFailed = false;
  return true;
}

bool ZyFileIO::OpenForRead(const ZyFileBin* bin, std::u16string_view path) {
  // A bin entry shadows a loose file at the same path.
  if (bin) {
    if (auto bytes = bin->Read(path)) {
      OpenMemory(std::move(*bytes), m_binary);
      return true;
    }
  }
  auto data = ReadHostBytes(ToHostPath(path));
  if (!data) return false;
  OpenMemory(std::move(*data), m_binary);
  return true;
}

bool ZyFileIO::OpenStreamed(const ZyFileBin* bin, std::u16string_view path) {
  Close();
  m_binary = true;
  if (bin) {
    if (auto bytes = bin->Read(path)) {
      OpenMemory(std::move(*bytes));
      return true;
    }
  }
  // kNotAFile (pipes, devices) falls back to a whole read. The bin was already searched, hence the
  // null bin.
  auto stream = std::make_unique<FileStreamReader>();
  switch (stream->Open(ToHostPath(path), path)) {
    case StreamOpen::kOk:
      m_stream = std::move(stream);
      m_mode = Mode::kRead;
      return true;
    case StreamOpen::kCannotOpen:
      return false;
    case StreamOpen::kNotAFile:
      break;
  }
  return OpenForRead(nullptr, path);
}

void ZyFileIO::OpenMemory(ByteBuffer bytes, bool binary) {
  // Close clears m_data. The reader is built only after the move, because it reads m_data.
  Close();
  m_binary = binary;
  m_data = std::move(bytes);
  m_reader = ByteReader(m_data);
  m_mode = Mode::kRead;
}

bool ZyFileIO::Close() {
  bool ok = true;
  if (m_out) {
    // fclose flushes buffered data, so a failure may show only here. Any earlier short fwrite also
    // makes Close return false.
    ok = std::fclose(m_out) == 0 && !m_writeFailed;
    m_out = nullptr;
  }
  m_mode = Mode::kClosed;
  m_data.clear();
  // Releases the memory of a large read rather than keeping it until the next open.
  m_data.shrink_to_fit();
  m_reader = ByteReader();
  m_stream.reset();
  m_lineText.clear();
  m_linePosition = 0;
  m_lineTextReady = false;
  return ok;
}

bool ZyFileIO::ReadLine(std::u16string& line) {
  line.clear();
  if (m_mode != Mode::kRead) return false;
  // The whole buffer is converted once, on the first line read. A streamed file has an empty
  // m_data, so its line reads find nothing.
  if (!m_lineTextReady) {
    std::string_view bytes(reinterpret_cast<const char*>(m_data.data()), m_data.size());
    if (!m_binary && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    m_lineText = Utf8ToUtf16(bytes);
    m_lineTextReady = true;
  }
  // The position persists across calls. Once at the end, every call returns false with an empty
  // line.
  while (m_linePosition < m_lineText.size()) {
    const char16_t c = m_lineText[m_linePosition++];
    if (c == u'\r' || c == u'\n') return true;
    line += c;
  }
  return false;
}

template <typename Encode>
bool ZyFileIO::WriteEncoded(Encode encode) {
  if (!m_out) return false;
  // Each value is encoded into a fresh ByteWriter, then written with one fwrite. A short write
  // sets m_writeFailed, so Close fails even if later writes succeed.
  ByteWriter writer;
  encode(writer);
  const auto& bytes = writer.Bytes();
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), m_out) == bytes.size();
  if (!ok) m_writeFailed = true;
  return ok;
}

bool ZyFileIO::WriteInt32(int32_t v) {
  return WriteEncoded([v](ByteWriter& w) { w.WriteInt32(v); });
}
bool ZyFileIO::WriteInt16(int16_t v) {
  return WriteEncoded([v](ByteWriter& w) { w.WriteInt16(v); });
}
bool ZyFileIO::WriteByte(uint8_t v) {
  return WriteEncoded([v](ByteWriter& w) { w.WriteByte(v); });
}
bool ZyFileIO::WriteFloat(float v) {
  return WriteEncoded([v](ByteWriter& w) { w.WriteFloat(v); });
}
bool ZyFileIO::WriteText(std::u16string_view text) {
  return WriteEncoded([text](ByteWriter& w) { w.WriteText(text); });
}

// Raw bytes skip encoding but mark failure the same way.
bool ZyFileIO::WriteBytes(std::span<const uint8_t> bytes) {
  if (!m_out) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), m_out) == bytes.size();
  if (!ok) m_writeFailed = true;
  return ok;
}

}  // namespace zy
