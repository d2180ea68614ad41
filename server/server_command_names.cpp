// Server command names with their identifiers, and the trust rules. Six
// identifiers carry two spellings.
#include "server/server_command_names.hpp"

#include <array>

namespace zy {

// Builds the name table once, on the first call, and returns the same instance afterwards. Six
// identifiers have two spellings that differ only in case: 2009, 2033, 2040, 2041, 2042 and 2046.
// That gives 65 entries for the 59 identifiers 2000..2058, and both spellings of a pair map to the
// same identifier.
const std::vector<NameIdEntry>& ServerCommandNames() {
  // Every identifier here must lie in 2000..2058. ServerRule gives any identifier outside that
  // range the open default rule, so such a command would never be refused.
  static const std::vector<NameIdEntry> names = {
      {u"SetClientAttributeValue", 2000}, {u"SetClientAttributeMatrix", 2001},
      {u"AddClientAttribute", 2002}, {u"DeleteClientAttribute", 2003},
      {u"ClearAttribSubList", 2004}, {u"BroadcastText", 2005}, {u"BroadcastScript", 2006},
      {u"SendCollection", 2007}, {u"ProcessCannedOdbcCom", 2008}, {u"AddDynString", 2009},
      {u"AddDynSTRING", 2009}, {u"AddDynList", 2010}, {u"RunMacro", 2011},
      {u"OdbcQryToDyn", 2012}, {u"SyncRDBtoAttribute", 2013}, {u"SyncBaseAttributes", 2014},
      {u"AttributeToDyn", 2015}, {u"AttribChildCountToDyn", 2016}, {u"OdbcQryToDyn1USP", 2017},
      {u"SendScriptToClient", 2018}, {u"SendScriptToPuid", 2019}, {u"SendCmdToClient", 2020},
      {u"Log", 2021}, {u"AttribCollectionToDyn", 2022}, {u"DYNSetText", 2023},
      {u"VerifyAttribute", 2024}, {u"SvrDbSyncInsert", 2025}, {u"SvrDbSyncInsertNoDup", 2026},
      {u"SvrDbSyncUpdate", 2027}, {u"SvrDbSyncValueToDyn", 2028}, {u"SvrDbSyncDelete", 2029},
      {u"SvrDbSyncIncrement", 2030}, {u"SvrDbSyncDecrement", 2031},
      {u"RandomizeDynValueByID", 2032}, {u"AddDynMatrix", 2033}, {u"AddDynMATRIX", 2033},
      {u"SendClientBinaryStream", 2034}, {u"PublicUIDtoDyn", 2035},
      {u"PuidAttributeToDyn", 2036}, {u"ParseToDyn", 2037}, {u"ParseToDynD", 2038},
      {u"DBSyncCollectionToDyn", 2039}, {u"AddDynInt", 2040}, {u"AddDynINT", 2040},
      {u"AddDynFloat", 2041}, {u"AddDynFLOAT", 2041}, {u"AddDynULong", 2042},
      {u"AddDynULONG", 2042}, {u"AddSvrTimeEvent", 2043}, {u"CloseSvrTimeEvent", 2044},
      {u"PuidAttribUpdTimeToDyn", 2045}, {u"AddDynUInt", 2046}, {u"AddDynUINT", 2046},
      {u"BinaryStreamToDyn", 2047}, {u"GetUIntFromBinary", 2048},
      {u"SetAttribValueByPuid", 2049}, {u"UpdateAttribTimeStamp", 2050}, {u"AddAiZone", 2051},
      {u"CloseAiZone", 2052}, {u"PostScriptToAiZone", 2053}, {u"PostFunctionToAiZone", 2054},
      {u"AddClientAttribByPUID", 2055}, {u"RemoveByElapsedTime", 2056},
      {u"GenerateNewPublicUID", 2057}, {u"RunCmd", 2058},
  };
  // The table lives until the program ends, so callers may keep the reference.
  return names;
}

namespace {

// Open is the default rule: not trusted-only and with an empty refusal, so any run may use the
// command.
constexpr ServerCommandRule Open() { return {}; }
// Refuse marks a command trusted-only and sets the refusal text. With names_argument true, the
// refusal is logged with the call's first argument after it (the attribute being touched);
// otherwise the text is logged alone.
constexpr ServerCommandRule Refuse(std::u16string_view text, bool names_argument = false) {
  return {true, text, names_argument};
}

// Indexed by identifier - 2000.
const std::array<ServerCommandRule, kServerCommandCount>& Rules() {
  // Position, not name, decides which command a rule belongs to: element i is the rule of
  // identifier 2000 + i. For example, element 13 is SyncRDBtoAttribute (2013), a Refuse. Inserting
  // or removing a line moves every later rule onto the next or previous command. The trailing name
  // comments are the only check on that order.
  static const std::array<ServerCommandRule, kServerCommandCount> rules = {
      Refuse(u"SetClientAttributeValue client trying to set an attribute from unsecure source", true),
      Refuse(u"SVR_SetClientAttributeMatrix client trying to overwrite a secure value:", true),
      Refuse(u"SVR_AddClientAttribute client trying to add an attribute from unsecure source", true),
      Refuse(u"SVR_DeleteClientAttribute client trying to delete an attribute from unsecure source",
             true),
      Refuse(u"SVR_ClearAttribSubList client trying to delete an attribute from unsecure source",
             true),
      Refuse(u"BroadcastText is restricted to server side calls"),
      Refuse(u"!!BroadcastScript must be called from server, like a svr macro"),
      Open(),  // SendCollection
      Open(),  // ProcessCannedOdbcCom
      Open(),  // AddDynString
      Open(),  // AddDynList
      Open(),  // RunMacro
      Open(),  // OdbcQryToDyn
      Refuse(u"!!SVR_SyncRDBtoAttribute must be called from server, like a svr macro"),
      Refuse(u"!!SVR_SyncBaseAttributes must be called from server, like a svr macro"),
      Open(),  // AttributeToDyn
      Open(),  // AttribChildCountToDyn
      Refuse(u"!! OdbcQryToDyn1USP request must be called from server, like a svr macro"),
      Refuse(u"!!SendScriptToClient request must be called from server, like a svr macro"),
      Refuse(u"!!SendScriptToPuid request must be called from server, like a svr macro"),
      Open(),  // SendCmdToClient
      Open(),  // Log
      Refuse(u"!!AttribCollectionToDyn request must be called from server, like a svr macro"),
      Refuse(u"!! DYNSetText request must be called from server, like a svr macro"),
      Refuse(u"!! VerifyAttribute request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncInsert request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncInsertNoDup request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncUpdate request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncValueToDyn request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncDelete request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncIncrement request must be called from server, like a svr macro"),
      Refuse(u"!! SvrDbSyncDecrement request must be called from server, like a svr macro"),
      Refuse(u"!! RandomizeDynValueByID request must be called from server, like a svr macro"),
      Open(),  // AddDynMatrix
      Refuse(u"!! SendClientGameState request must be called from server, like a svr macro"),
      Refuse(u"!! PublicUIDtoDyn request must be called from server, like a svr macro"),
      Refuse(u"!! PuidAttributeToDyn request must be called from server, like a svr macro"),
      Refuse(u"!! ParseToDyn request must be called from server, like a svr macro"),
      Refuse(u"!! ParseToDynD request must be called from server, like a svr macro"),
      Refuse(u"!!DBSyncCollectionToDyn request must be called from server, like a svr macro"),
      Open(),  // AddDynInt
      Open(),  // AddDynFloat
      Open(),  // AddDynULong
      Refuse(u"!! AddSvrTimeEvent request must be called from server, like a svr macro"),
      Refuse(u"!! CloseSvrTimeEvent request must be called from server, like a svr macro"),
      Refuse(u"!! PuidAttribUpdTimeToDyn request must be called from server, like a svr macro"),
      Open(),  // AddDynUInt
      Refuse(u"!! BinaryStreamToDyn request must be called from server, like a svr macro"),
      Open(),  // GetUIntFromBinary
      Refuse(u"SetAttribValueByPuid client trying to add an attribute from unsecure source", true),
      Refuse(u"UpdateAttribTimeStamp client trying to add an attribute from unsecure source", true),
      Refuse(u"!! AddAiZone request must be called from server, like a svr macro"),
      Refuse(u"!! CloseAiZone request must be called from server, like a svr macro"),
      Refuse(u"!! PostScriptToAiZone request must be called from server, like a svr macro"),
      Refuse(u"!! PostFunctionToAiZone request must be called from server, like a svr macro"),
      Refuse(u"AddClientAttribByPUID client trying to add an attribute from unsecure source", true),
      Refuse(u"!! RemoveByElapsedTime request must be called from server, like a svr macro"),
      Refuse(u"!! GenerateNewPublicUID request must be called from server, like a svr macro"),
      Open(),  // RunCmd
  };
  // Built once on first use, like the name table, and shared by every caller.
  return rules;
}

}  // namespace

// Maps an identifier to its rule by offset. For example, 2013 gives index 13, the
// SyncRDBtoAttribute refusal. 1999 gives index -1 and 2059 gives index 59, and both get the static
// default rule. The default is not trusted-only, so identifiers outside the set are never refused
// here.
const ServerCommandRule& ServerRule(int id) {
  static const ServerCommandRule none;
  // The index is a signed int, so an id below 2000 becomes negative and is caught by the first
  // test before it is cast to size_t.
  const int index = id - kFirstServerCommandId;
  if (index < 0 || index >= kServerCommandCount) return none;
  return Rules()[static_cast<size_t>(index)];
}

}  // namespace zy
