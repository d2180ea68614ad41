// The client command names whose subsystems are not built yet: a script
// that uses one logs "cannot find function". Each name leaves this list
// with the change that gives it a handler.
#pragma once

#include <string_view>

namespace zy {

// The coverage test turns this array into a std::set and compares it with the names that have no
// handler, in both directions. So the order here does not matter, and a repeated name collapses
// into one. Matching is exact and case-sensitive on the UTF-16 text. A name that stays here after
// it gets a handler fails that test as "built now". A client command that loses its handler and is
// not listed here fails it too.
inline constexpr std::u16string_view kClientCommandsNotYetBuilt[] = {
    u"AddCharona", u"AddColAxisRollModifier", u"AddEntityAutoTaskByPuid",
    u"AddEntityAutomationTask", u"AddForceModifier", u"AddInverse", u"AddMapMarkerByEntity",
    u"AddMapMarkerType", u"AddParticleToWorld", u"AddTextToList",
    u"AddTextToListSorted", u"AddTextToListTail", u"AddTrailToNode", u"AddTrailToNodeByPuid",
    u"AddVFTurnModifier", u"AddVVTwistModifier", u"AddWayPointToDynMap",
    u"ApplyEmmisiveByTextureName", u"ApplyZAxisForceFromEntity", u"BakeFloraToFolder",
    u"BakeReferences", u"BrushFloraType", u"BrushRefType", u"CenterVisualXZ", u"CharonaScaleTo",
    u"ClearTempBrushObjects", u"CollisionFilterByFolder", u"CreateSpline", u"DeleteNavNodeByUid",
    u"DeleteSrcVisual", u"DeleteWayPointDynMap", u"DynVisualSelToDyn",
    u"EntToWld_DistanceToDyn", u"EntToWld_EleveationToDyn", u"EntitySplineAlignCheck",
    u"EntityToEntityDist", u"EntityToEntityDistPuid", u"EntityToNavNode", u"EntityWayPointToDynMap",
    u"FloodNavNodes", u"FlushDynVisualTextures", u"ForceBoundingBox", u"GetClosestNode",
    u"GetClosestNodePosition", u"GetNavNodeData", u"GetPathDistance", u"GolfAlignPlayerToHole",
    u"GolfAlignPlayerToNodeSPT", u"GolfAlignUIDynVisualToWind", u"HandleCollection",
    u"InitDynMapWayPoints", u"InvisibleProjectile", u"LocalRotateX", u"LocalRotateY",
    u"LocalRotateZ", u"LookAtEntityUseYAxis", u"LookAtXYZUseYAxis", u"MoveEntityOnRayYTest",
    u"NavNodeToMatrix", u"OffsetEntityFromEntity", u"OffsetEntityFromEntityLocal",
    u"OrientateEntity", u"PaintTerrainVertexColor", u"PauseLocalAi", u"PostScriptToLocalAi",
    u"PreviewDynVisual", u"PuidPrimaryVisualToDyn", u"RadiusSetAiState", u"RegenNavGraphOnly",
    u"RegenerateNavNodeSearchTree", u"ResetMatrix",
    u"RotateEntityFromEntity", u"SVRAddCollisionSystem", u"SVRSetAttributeSearchBasis",
    u"SeedWorldObject", u"SetAnimationByLink", u"SetDistEntityToDyn", u"SetEntityBetweenObjectsXZ",
    u"SetEntityMidEntObjXZ", u"SetEntityPositionByNode", u"SetEntityToEntity", u"SetEntityToFloor",
    u"SetEntityToObjMatrix", u"SetEntityToObject", u"SetFogFilter", u"SetListSelection",
    u"SetMapWLDtoDyn", u"SetNavNodeData", u"SetNavNodeLinkDist", u"SetPreviewReinitDuration",
    u"SetProgressBarOscilate", u"SetProgressToGlobal", u"SetServerDvbData", u"SetSlideBarMinMax",
    u"SetTextListFontState", u"SetTextureOnDynVisual", u"SetUISetUpDownHoverScripts",
    u"SetUIToEndOfProgressBar", u"SetUIToPercOfProgressBar", u"ToggleProgressBarOscilate",
    u"UIAddText", u"UIAppendText", u"UIBackSpace", u"UIClearText", u"UICreateButton",
    u"UICreateCheckBox", u"UICreateCustomButton", u"UICreateCustomCheckBox",
    u"UICreateCustomProgressBar", u"UICreateDynVisual", u"UICreateDynamicMap", u"UICreateEditBox",
    u"UICreateFixedMap", u"UICreateProgressBar", u"UICreateSlideBar", u"UICreateStaticImage",
    u"UICreateStdButton", u"UICreateTextList", u"UIGetSel", u"UIPageDown", u"UIPageUp",
    u"UIPhaseEmmisive", u"UISetCheckBoxState", u"UISetDynMapWldMatrix", u"UISetListColors",
    u"UISetProgress", u"UISetValue", u"UIShowDownStateOnly", u"UITextToDyn", u"UIValueToDyn",
    u"VisMeshToEntity", u"VisMeshToEntityABC", u"WeldObjNormalsByFolder",
};

}  // namespace zy
