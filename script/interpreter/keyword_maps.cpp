// The keyword maps that command handlers use to turn keyword arguments into
// numbers. Entries are registered in this order; where a map lists a name twice
// (NONE in the physics models) the later entry is the one a lookup finds.
#include "script/interpreter/keyword_maps.hpp"

namespace zy {

// Returns the entry list for `map`. Each list is a function-local static, built on the first call
// and shared after that, so the returned reference stays valid for the whole run. kCount, or any
// value outside the enumeration, gets an empty list.
const std::vector<NameIdEntry>& KeywordMapEntries(KeywordMap map) {
  // Ids 0 to 4, in listing order.
  static const std::vector<NameIdEntry> controlTrigger = {
      {u"NoChange", 0}, {u"OnDown", 1}, {u"OnRelease", 2}, {u"WhenDown", 3}, {u"WhenUp", 4},
  };
  // Unlike the trigger list, ids start at 1 here and run without gaps to DoScript at 29, so no
  // name gives 0.
  static const std::vector<NameIdEntry> controlAction = {
      {u"MoveFoward", 1}, {u"StopFoward", 2}, {u"MoveBackwards", 3}, {u"StopBackwards", 4},
      {u"MoveRight", 5}, {u"StopMoveRight", 6}, {u"MoveLeft", 7}, {u"StopMoveLeft", 8},
      {u"TurnRight", 9}, {u"StopTurnRight", 10}, {u"TurnLeft", 11}, {u"StopTurnLeft", 12},
      {u"Jump", 13}, {u"Fire", 14}, {u"MoveUp", 15}, {u"StopMoveUp", 16}, {u"MoveDown", 17},
      {u"StopMoveDown", 18}, {u"RollLeft", 19}, {u"StopRollLeft", 20}, {u"RollRight", 21},
      {u"StopRollRight", 22}, {u"PitchUp", 23}, {u"StopPitchUp", 24}, {u"PitchDown", 25},
      {u"StopPitchDown", 26}, {u"PlayAnimation", 27}, {u"OvrdAnimManager", 28}, {u"DoScript", 29},
  };
  // Ids 0 to 21 without gaps; DEFAULT_ANIM shares this list with the force and vector names.
  static const std::vector<NameIdEntry> forceKind = {
      {u"POS_XAXIS_FORCE", 0}, {u"POS_YAXIS_FORCE", 1}, {u"POS_ZAXIS_FORCE", 2},
      {u"NEG_XAXIS_FORCE", 3}, {u"NEG_YAXIS_FORCE", 4}, {u"NEG_ZAXIS_FORCE", 5},
      {u"POS_XROT_FORCE", 6}, {u"POS_YROT_FORCE", 7}, {u"POS_ZROT_FORCE", 8},
      {u"NEG_XROT_FORCE", 9}, {u"NEG_YROT_FORCE", 10}, {u"NEG_ZROT_FORCE", 11},
      {u"POS_XAXIS_VVECT", 12}, {u"POS_YAXIS_VVECT", 13}, {u"POS_ZAXIS_VVECT", 14},
      {u"NEG_XAXIS_VVECT", 15}, {u"NEG_YAXIS_VVECT", 16}, {u"NEG_ZAXIS_VVECT", 17},
      {u"BURST_XAXIS_FORCE", 18}, {u"BURST_YAXIS_FORCE", 19}, {u"BURST_ZAXIS_FORCE", 20},
      {u"DEFAULT_ANIM", 21},
  };
  // NONE is listed as both 0 and 8. The lookup finds 8, and no other name carries 0, so id 0
  // cannot be reached by name in this map.
  static const std::vector<NameIdEntry> physicsModel = {
      {u"NONE", 0}, {u"SPHERE", 1}, {u"BIPED", 2}, {u"CHICKEN", 3}, {u"BOX", 4}, {u"NETWORK", 5},
      {u"DEATH", 6}, {u"4POINT", 7}, {u"NONE", 8}, {u"PERPOLY", 9}, {u"BASICSPHERE", 10},
      {u"SPHEREOBJS", 11}, {u"4LEG_SIMPLE", 12}, {u"PROJECTILE", 13}, {u"DEATH_4LEG", 14},
  };
  // Names are looked up only within their own map: SPHERE gives 0 here but 1 among the physics
  // models.
  static const std::vector<NameIdEntry> collisionKind = {
      {u"SPHERE", 0}, {u"SPHERE_RAYONLY", 1}, {u"RAY", 2}, {u"STANDRAY", 3}, {u"TANDEM", 4},
      {u"WHEEL", 5}, {u"BYTYPE", 6}, {u"BYNAME", 7}, {u"ALL", 8}, {u"BYID", 9},
      {u"REPEAT_NONE", 10}, {u"REPEAT_TIME", 11}, {u"REPEAT_DIFF_ID", 12}, {u"REPEAT_ALWAYS", 13},
      {u"LEG_FRONT", 14}, {u"LEG_BACK", 15},
  };
  // NONE is 6 here, not 0: the id a name yields depends on the map it is looked up in.
  static const std::vector<NameIdEntry> cameraType = {
      {u"BASIC", 0}, {u"FLOATING", 1}, {u"MOUSECONTROLLED", 2}, {u"WATCHSTATIC", 3},
      {u"FOLLOW", 4}, {u"FIRSTPERSON", 5}, {u"NONE", 6}, {u"ZOOMINHARD", 7},
      {u"ZOOMIN_INFLUENCE", 8},
  };
  // Starts at 1, so no name yields 0 in this map.
  static const std::vector<NameIdEntry> movementModel = {
      {u"SIMPLE", 1}, {u"BIPED", 2}, {u"WALKING_2LEG", 3}, {u"ROLLINGSPHERE", 4},
      {u"FLOATING", 5}, {u"4POINT", 6}, {u"4LEG_SIMPLE", 7}, {u"PROJECTILE", 8},
  };
  // Ids 0 to 3, with NONE as 0.
  static const std::vector<NameIdEntry> environmentState = {
      {u"NONE", 0}, {u"ENTITY_ON_GROUND", 1}, {u"ENTITY_IN_WATER", 2}, {u"ENTITY_IN_AIR", 3},
  };
  // A single name, with id 1.
  static const std::vector<NameIdEntry> navigationMode = {
      {u"NAVIGATE", 1},
  };
  // These ids are neither small nor consecutive, so listing order says nothing about them; each
  // must be kept exactly as written.
  static const std::vector<NameIdEntry> textureEnvMode = {
      {u"ADD", 260}, {u"MODULATE", 8448}, {u"SUBTRACT", 34023},
  };
  // Ids 1 to 19 in listing order.
  static const std::vector<NameIdEntry> renderPipelineEvent = {
      {u"SetRenderTarget", 1}, {u"CompoundTransform", 2}, {u"DrawScene", 3},
      {u"DrawSceneShadowView", 4}, {u"DrawGUI", 5}, {u"SetViewToOrtho", 6},
      {u"SetViewToPerspective", 7}, {u"SwapBuffers", 8}, {u"CommitFPLights", 9},
      {u"DrawScreenQuad", 10}, {u"Clear", 11}, {u"ClearDepthOnly", 12}, {u"SetShader", 13},
      {u"SetViewPort", 14}, {u"SetShadowMat", 15}, {u"ClearGlobalMat", 16},
      {u"SetShadowViewport", 17}, {u"SetGlobalShader", 18}, {u"ClearGlobalShader", 19},
  };
  // Ids 0 to 12, with NONE as 0.
  static const std::vector<NameIdEntry> language = {
      {u"NONE", 0}, {u"ENGLISH", 1}, {u"ASIAN", 2}, {u"ARABIC", 3}, {u"ETHIOPIAN", 4},
      {u"ARMENIAN", 5}, {u"BENGALI", 6}, {u"GREEK", 7}, {u"GUJARATI", 8}, {u"GURMUKHI", 9},
      {u"HEBREW", 10}, {u"KANNADA", 11}, {u"KHMER", 12},
  };
  // Ids 1 to 19. LIGHT and DIFFUSE also appear among the modifier kinds, where they carry 2 and 3.
  static const std::vector<NameIdEntry> shaderConstantKind = {
      {u"TIME", 1}, {u"LIGHT", 2}, {u"LIGHTCOUNT", 3}, {u"VIEWPOSITION", 4}, {u"EYEVECT", 5},
      {u"AMBIENT", 6}, {u"DIFFUSE", 7}, {u"SPECULAR", 8}, {u"EMISSIVE", 9},
      {u"ENSURETANGENTS", 10}, {u"ENSURETANGENTS_UV2", 11}, {u"ENSURETANGENTS_UV3", 12},
      {u"TANGENTS_BINORMALS", 13}, {u"TANGENTS_BINORMALS_UV2", 14}, {u"WINDVECT", 15},
      {u"WORLDMATRIX", 16}, {u"VIEWMATRIX", 17}, {u"WINDCOMPONENTS", 18},
      {u"SHADOWTEXTUREMATRIX", 19},
  };
  // There is no 13: NOTEQUAL is 12 and ALWAYS is 14. NEAREST and LINEAR then jump to 9728 and
  // 9729. Adding a name means picking its id by hand, not counting on its position.
  static const std::vector<NameIdEntry> glStateValue = {
      {u"FRONT", 1}, {u"BACK", 2}, {u"FRONT_AND_BACK", 3}, {u"FILL", 4}, {u"LINES", 5},
      {u"POINTS", 6}, {u"NEVER", 7}, {u"LESS", 8}, {u"LEQUAL", 9}, {u"EQUAL", 10},
      {u"GREATER", 11}, {u"NOTEQUAL", 12}, {u"ALWAYS", 14}, {u"NEAREST", 9728}, {u"LINEAR", 9729},
  };
  // Ids 1 to 6.
  static const std::vector<NameIdEntry> glStateName = {
      {u"CULLMODE", 1}, {u"DEPTHENABLE", 2}, {u"DEPTHFUNCTION", 3}, {u"LINESMOOTH", 4},
      {u"LINEWIDTH", 5}, {u"POLYBACKMODE", 6},
  };
  // ADD is 2 here but 260 among the texture environment modes.
  static const std::vector<NameIdEntry> blendMode = {
      {u"NONE", 0}, {u"ALPHA", 1}, {u"ADD", 2}, {u"INV", 3}, {u"BLT", 4},
  };
  // Ids 0 to 16 in listing order; several names begin with a digit, such as 3DTRAIL_EFFECT.
  static const std::vector<NameIdEntry> modifierKind = {
      {u"TRANSFORM", 0}, {u"MATERIAL", 1}, {u"LIGHT", 2}, {u"DIFFUSE", 3}, {u"SOUND_TRIGGER", 4},
      {u"FORCE", 5}, {u"COL_ALLAXISROLL", 6}, {u"SCRIPT_TRIGGER", 7}, {u"PARTICLE", 8},
      {u"SCRIPT_SPEED_TRIGGER", 9}, {u"3DTRAIL_EFFECT", 10}, {u"COLLISION_DETECT", 11},
      {u"COL_AXISROLL_ANIM", 12}, {u"CHARONA", 13}, {u"VV_TWIST", 14},
      {u"TRANSFORMAFTER_ROT", 15}, {u"VF_TURN", 16},
  };
  // Ids 0 to 4.
  static const std::vector<NameIdEntry> fontEffect = {
      {u"BLACKBORDER", 0}, {u"BLACKBORDERBOLD", 1}, {u"GLOW", 2}, {u"DROPSHADOW", 3},
      {u"DROPSHADOWBOLD", 4},
  };
  // The switch has no default, so a compiler can warn when a new KeywordMap value is added without
  // a case here.
  switch (map) {
    case KeywordMap::kControlTrigger: return controlTrigger;
    case KeywordMap::kControlAction: return controlAction;
    case KeywordMap::kForceKind: return forceKind;
    case KeywordMap::kPhysicsModel: return physicsModel;
    case KeywordMap::kCollisionKind: return collisionKind;
    case KeywordMap::kCameraType: return cameraType;
    case KeywordMap::kMovementModel: return movementModel;
    case KeywordMap::kEnvironmentState: return environmentState;
    case KeywordMap::kNavigationMode: return navigationMode;
    case KeywordMap::kTextureEnvMode: return textureEnvMode;
    case KeywordMap::kRenderPipelineEvent: return renderPipelineEvent;
    case KeywordMap::kLanguage: return language;
    case KeywordMap::kShaderConstantKind: return shaderConstantKind;
    case KeywordMap::kGlStateValue: return glStateValue;
    case KeywordMap::kGlStateName: return glStateName;
    case KeywordMap::kBlendMode: return blendMode;
    case KeywordMap::kModifierKind: return modifierKind;
    case KeywordMap::kFontEffect: return fontEffect;
    // kCount counts the maps and has no list of its own, so it falls through to the empty list.
    case KeywordMap::kCount: break;
  }
  // Also reached by any value outside the enumeration, so callers always get a list, at worst an
  // empty one.
  static const std::vector<NameIdEntry> none;
  return none;
}

}  // namespace zy
namespace zy {

// Holds both the control keywords and the comparison operators. The condition code compares an
// operator's id with the kKwEqual to kKwNotEqual ids, and the control dispatch switches on the
// keyword ids, so any id changed here must stay in step with both.
const std::vector<NameIdEntry>& ControlKeywordEntries() {
  static const std::vector<NameIdEntry> entries = {
      {u"if", kKwIf},         {u"ifelse", kKwIfElse},       {u"else", kKwElse},
      {u"==", kKwEqual},      {u">", kKwGreater},           {u"<", kKwLess},
      {u">=", kKwGreaterEqual}, {u"<=", kKwLessEqual},      {u"!=", kKwNotEqual},
      {u"return", kKwReturn}, {u"while", kKwWhile},         {u"switch", kKwSwitch},
      {u"break", kKwBreak},
  };
  return entries;
}

// The operators of arithmetic statements. Compound forms such as "+=" and "++" are entries of
// their own, not built from "+", so each is matched as a whole name.
const std::vector<NameIdEntry>& OperatorEntries() {
  static const std::vector<NameIdEntry> entries = {
      {u"+", kOpAdd},         {u"-", kOpSubtract},           {u"/", kOpDivide},
      {u"=", kOpAssign},      {u"+=", kOpAddThis},           {u"-=", kOpSubtractThis},
      {u"++", kOpIncrement},  {u"--", kOpDecrement},         {u"*", kOpMultiply},
  };
  return entries;
}

}  // namespace zy
