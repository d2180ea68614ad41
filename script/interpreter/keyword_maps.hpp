// Keyword maps of the client command processor (keyword argument -> number),
// and the interpreter's control keyword and operator maps.
#pragma once

#include <vector>

#include "base/name_id_map.hpp"

namespace zy {

enum class KeywordMap {
  kControlTrigger,
  kControlAction,
  kForceKind,
  kPhysicsModel,
  kCollisionKind,
  kCameraType,
  kMovementModel,
  kEnvironmentState,
  kNavigationMode,
  kTextureEnvMode,
  kRenderPipelineEvent,
  kLanguage,
  kShaderConstantKind,
  kGlStateValue,
  kGlStateName,
  kBlendMode,
  kModifierKind,
  kFontEffect,
  kCount
};

const std::vector<NameIdEntry>& KeywordMapEntries(KeywordMap map);

// Control keywords of every interpreter.
enum ControlKeyword {
  kKwIf = 1,
  kKwIfElse = 2,
  kKwElse = 3,
  kKwEqual = 4,
  kKwGreater = 5,
  kKwLess = 6,
  kKwGreaterEqual = 7,
  kKwLessEqual = 8,
  kKwNotEqual = 9,
  kKwReturn = 10,
  kKwWhile = 11,
  kKwSwitch = 12,
  kKwBreak = 13,
};
const std::vector<NameIdEntry>& ControlKeywordEntries();

// Operators of arithmetic statements.
enum ArithmeticOperator {
  kOpAdd = 1,
  kOpSubtract = 2,
  kOpDivide = 3,
  kOpAssign = 4,
  kOpAddThis = 5,
  kOpSubtractThis = 6,
  kOpIncrement = 7,
  kOpDecrement = 8,
  kOpMultiply = 9,
};
const std::vector<NameIdEntry>& OperatorEntries();

}  // namespace zy
