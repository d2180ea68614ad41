// Seed inputs of the network fuzz targets: server datagrams of every
// message type (alone and packed together) and binary blocks with offsets
// for the readers, written from the wire layouts.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/wire_fixture.hpp"

namespace zy::fuzz {

inline void WriteNetSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteNetSeeds(const std::filesystem::path& out) {
  using namespace zy::testing;
  const auto dir = out / "client_datagram";
  auto reliable_script = ServerScript(u"Log(hello)");
  reliable_script[6] = 3;
  WriteNetSeed(dir / "login.bin", LoginReply(0x1234, 1, 1500, 2048));
  WriteNetSeed(dir / "script.bin", reliable_script);
  WriteNetSeed(dir / "binary.bin", BinaryBlock(0x1234, "pos", {1, 2, 3, 4, 5}));
  WriteNetSeed(dir / "mixed.bin", Concat({LoginReply(7, 1, 20, 4096), reliable_script, Ack(7, 2),
                                          BinaryBlock(7, "b_1", {}), KeepAlive(7),
                                          WireFixture().Header(0, 103, 0).U16(2).U8(1).U8(0)
                                              .U8('o').U8('k').U8(0).bytes}));
  // Readers: int32 offset, a command selector byte, then the binary value.
  const auto readers = out / "binary_readers";
  std::vector<uint8_t> matrix = WireFixture().U32(2).U8(0).U8(0xAA).U8(0xBB).bytes;
  const std::vector<uint8_t> identity = {0, 0, 0x81, 0, 0x7F, 0, 0, 0, 0, 0, 0x80, 0x3F,
                                         0, 0, 0,    0, 0,    0, 0, 0};
  matrix.insert(matrix.end(), identity.begin(), identity.end());
  WriteNetSeed(readers / "matrix.bin", matrix);
  WriteNetSeed(readers / "int.bin", WireFixture().U32(4).U8(1).U32(7).U32(0xFFFFFFFE).bytes);
  WriteNetSeed(readers / "uint.bin", WireFixture().U32(0).U8(2).U32(0x80000000).bytes);
}

}  // namespace zy::fuzz
