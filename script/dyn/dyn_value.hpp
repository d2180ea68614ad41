// One dynamic value: a named, typed variable of an interpreter. Each value
// keeps the storage of every type as a plain field; its type says which one
// is live.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zy {

enum DynType : int32_t {
  DYN_INT = 1,
  DYN_UINT = 2,
  DYN_FLOAT = 3,
  DYN_ULONG = 4,  // unsigned 32-bit, used for millisecond time stamps
  DYN_STRING = 5,
  DYN_VECTOR = 6,
  DYN_MATRIX = 7,
  DYN_BINARY = 8,
  DYN_TEXTLIST = 9,
};

struct DynVector {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// 4 x 4, row-vector convention: translation in elements 12, 13, 14.
using DynMatrix = std::array<float, 16>;
constexpr DynMatrix kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class CZyDynList;

struct DynValue {
  DynValue();
  ~DynValue();
  DynValue(const DynValue&) = delete;
  DynValue& operator=(const DynValue&) = delete;

  std::u16string name;
  int32_t uid = 0;
  DynType type = DYN_INT;

  int32_t intValue = 0;        // DYN_INT
  uint32_t uintValue = 0;      // DYN_UINT, DYN_ULONG
  float floatValue = 0.0f;     // DYN_FLOAT
  std::u16string text;         // DYN_STRING
  DynVector vector;            // DYN_VECTOR
  DynMatrix matrix = kIdentityMatrix;  // DYN_MATRIX
  std::vector<uint8_t> binary;         // DYN_BINARY
  std::unique_ptr<CZyDynList> list;    // DYN_TEXTLIST

  // The text of an INT, UINT or ULONG value as last formatted, and the value
  // it was formatted from: a counter read several times between changes is
  // formatted once.
  struct NumberText {
    std::u16string text;
    DynType type = DYN_STRING;  // DYN_STRING: nothing formatted yet
    uint32_t bits = 0;
  };
  mutable NumberText numberText;
};

}  // namespace zy
