// Entity properties by name or by puid, DoesPuidExist and EntityPuidsToDyn.
#include <string>

#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "platform/text.hpp"
#include "scene/entity/command_numbers.hpp"
#include "scene/entity/entity_command_support.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {


// A puid that is not a number finds no entity: the operation reports code 2.
ZyEntity* ByPuid(const EntityCommandContext& context, const CommandCall& call) {
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  // The command's own name goes into the log, so every puid variant reports under its own name.
  if (!puid) LogLinePair(std::u16string(call.Name()) + u" conversion to ULONG failed", call.Arg(0));
  // A parse failure and an unknown puid both return null, and the database call then reports that
  // as its failure code.
  return puid ? context.entities->FindByPuid(*puid) : nullptr;
}

ZyEntity* ByName(const EntityCommandContext& context, const CommandCall& call) {
  // No log is written here; a miss shows up only as the code the database call returns.
  return context.entities->FindByName(call.Arg(0));
}

template <ZyEntity* (*Find)(const EntityCommandContext&, const CommandCall&)>
void AddProperty(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  // The entity may be null, and the database call turns that into a failure code. Because the log
  // carries call.Name(), the by-name and by-puid variants are logged separately.
  const int code = context.entities->AddProperty(Find(context, call), call.Arg(1), call.Arg(2));
  if (code != kPropertyDone) {
    LogLineNumber(std::u16string(call.Name()) + u" entityDB::AddProperty failed error code", code);
  }
}

template <ZyEntity* (*Find)(const EntityCommandContext&, const CommandCall&)>
void SetProperty(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  const int code = context.entities->SetProperty(Find(context, call), call.Arg(1), call.Arg(2));
  // Unlike Add and Delete, this log uses fixed text, so both variants report the same words.
  if (code != kPropertyDone) LogLineNumber(u"SetProperty entityDB::SetProperty failed error code", code);
}

template <ZyEntity* (*Find)(const EntityCommandContext&, const CommandCall&)>
void DeleteProperty(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const int code = context.entities->DeleteProperty(Find(context, call), call.Arg(1));
  if (code != kPropertyDone) {
    LogLineNumber(std::u16string(call.Name()) + u" entityDB::DeleteProperty failed error code", code);
  }
}

// entity, key, dyn
void GetEntityProperty(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  std::u16string value;
  const int code = context.entities->GetProperty(ByName(context, call), call.Arg(1), value);
  if (code != kPropertyDone) {
    // The log line starts with the entity and the key, for example "Crate colour GetProperty ...",
    // followed by the numeric code.
    LogLinePair(call.Arg(0) + u" " + call.Arg(1) + u" GetProperty entityDB::GetProperty failed error code",
                FormatInt(code));
    return;
  }
  // The value is always stored as text, whatever the dyn's type.
  if (!CommandValues(call).SetValue(call.Arg(2), value)) {
    LogLinePair(u"GetProperty setvalue cannot find id", call.Arg(2));
  }
}

// puid, key, dyn [, found dyn]: with the found flag a missing key is no error.
void GetEntityPropertyPuid(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(3)) return;
  std::u16string value;
  const int code = context.entities->GetProperty(ByPuid(context, call), call.Arg(1), value);
  const bool with_flag = call.Count() >= 4;
  // The flag is written before the code is checked: 1 on success and 0 on any failure, including
  // an unparsable or unknown puid.
  if (with_flag && !CommandValues(call).SetFromInt(call.Arg(3), code == kPropertyDone ? 1 : 0)) {
    LogLinePair(u"GetEntityPropertyPuid setvalue cannot find id", call.Arg(3));
  }
  if (code != kPropertyDone) {
    // With a flag the failure is not logged, although ByPuid still logs a puid it cannot parse.
    if (!with_flag) {
      LogLineNumber(u"GetEntityPropertyPuid entityDB::GetEntityPropertyPuid failed error code", code);
    }
    return;
  }
  if (!CommandValues(call).SetValue(call.Arg(2), value)) {
    LogLinePair(u"GetEntityPropertyPuid setvalue cannot find id", call.Arg(2));
  }
}

void DoesPuidExist(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  const std::optional<uint32_t> puid = ParsePuid(call.Arg(0));
  // An unparsable puid leaves the dyn untouched. Only a valid number sets 1 or 0.
  if (!puid) {
    LogLinePair(u"DoesPuidExist conversion to ULONG failed", call.Arg(0));
    return;
  }
  const bool exists = context.entities->FindByPuid(*puid) != nullptr;
  if (!CommandValues(call).SetFromInt(call.Arg(1), exists ? 1 : 0)) {
    LogLinePair(u"DoesPuidExist setvalue cannot find id", call.Arg(1));
  }
}

// The fields of one entity for EntityPuidsToDyn, each followed by the
// separator. Animation playback is not tracked on entities yet, so "a"
// writes the four empty fields of an entity that plays nothing.
void AppendFields(const ZyEntity& entity, const CommandCall& call, std::u16string& out) {
  const std::u16string& separator = call.Arg(0);
  // Field letters start at argument 2, and only the first character of each counts. Empty or
  // unknown letters add nothing.
  for (int i = 2; i < call.Count(); ++i) {
    const char16_t letter = call.Arg(i).empty() ? u'\0' : call.Arg(i)[0];
    const Vector3 p = entity.Position();
    switch (letter) {
      case u'a': out += separator + separator + separator + separator; break;
      case u'm': out += MatrixToText(entity.Matrix()) + separator; break;
      case u'n': out += entity.Name() + separator; break;
      // For example, with separator ";" and letters "n" and "p", an entity named "Crate" with puid
      // 7 adds "Crate;7;".
      case u'p': out += FormatUnsigned(entity.Puid()) + separator; break;
      case u's':
        out += FormatDouble("%f", p.x) + u"," + FormatDouble("%f", p.y) + u"," +
               FormatDouble("%f", p.z) + separator;
        break;
      default: break;
    }
  }
}

// separator, dyn [, field letters ...] over the entities of type 1.
void EntityPuidsToDyn(const EntityCommandContext& context, const CommandCall& call) {
  if (!call.RequireArgs(2)) return;
  std::u16string text;
  // Fields of all matching entities are concatenated in ForEachOfType's order. With no such
  // entities, or no letters, the dyn gets empty text.
  context.entities->ForEachOfType(ZyEntity::kDefaultType,
                                  [&](const ZyEntity& entity) { AppendFields(entity, call, text); });
  if (!CommandValues(call).SetValue(call.Arg(1), text)) {
    LogLinePair(u"EntityPuidsToDyn setvalue cannot find id", call.Arg(1));
  }
}

}  // namespace

void RegisterEntityPropertyCommands(ZyCommandProcessor& commands, const EntityContextPtr& context) {
  // The templates make separate by-name and by-puid handlers from a single body, while the Get
  // commands have hand-written variants.
  RegisterEntityHandlers(commands, context,
                         {
                             {u"AddEntityProperty", AddProperty<ByName>},
                             {u"AddEntityPropertyPuid", AddProperty<ByPuid>},
                             {u"GetEntityProperty", GetEntityProperty},
                             {u"GetEntityPropertyPuid", GetEntityPropertyPuid},
                             {u"SetEntityProperty", SetProperty<ByName>},
                             {u"SetEntityPropertyPuid", SetProperty<ByPuid>},
                             {u"DeleteEntityProperty", DeleteProperty<ByName>},
                             {u"DeleteEntityPropertyPuid", DeleteProperty<ByPuid>},
                             {u"DoesPuidExist", DoesPuidExist},
                             {u"EntityPuidsToDyn", EntityPuidsToDyn},
                         });
}

}  // namespace zy
