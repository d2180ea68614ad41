// Texture name rules: the prefixes and what they switch, the alpha map's
// name, and which names stay inside the folder they are joined to.
#include "render/texture/texture_name.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.hpp"

namespace zy {
namespace {

// The three switches a name's prefix can set, as TextureRulesOf reports them.
struct RulesCase {
  const char16_t* name;
  bool neverCompress;
  bool swapRedAlpha;
  bool noMipmaps;
};

TEST(TextureNameTest, PrefixesOfTheFileNameSwitchTheirRules) {
  // A prefix counts only at the start of the part after the last '/' or '\', in exact case and
  // with its underscore; NM_ switches off both compression and mipmaps.
  const RulesCase cases[] = {
      {u"rock.png", false, false, false},
      {u"NC_rock.png", true, false, false},
      {u"NX_rock.png", false, true, false},
      {u"NM_rock.png", true, false, true},
      {u"nc_rock.png", false, false, false},      // case matters
      {u"rock_NC_.png", false, false, false},     // only at the start
      {u"NCrock.png", false, false, false},       // the underscore belongs to it
      {u"Textures\\NX_rock.png", false, true, false},
      {u"NM_folder/rock.png", false, false, false},  // a folder's name is no prefix
      {u"a/b\\NM_rock.png", true, false, true},
  };
  for (const RulesCase& c : cases) {
    const TextureNameRules rules = TextureRulesOf(c.name);
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    EXPECT_EQ(rules.neverCompress, c.neverCompress);
    EXPECT_EQ(rules.swapRedAlpha, c.swapRedAlpha);
    EXPECT_EQ(rules.noMipmaps, c.noMipmaps);
  }
}

TEST(TextureNameTest, AlphaMapNamePrefixesTheFileName) {
  EXPECT_EQ(AlphaMapName(u"rock.png"), u"A_rock.png");
  EXPECT_EQ(AlphaMapName(u"NX_rock.png"), u"A_NX_rock.png");
  EXPECT_EQ(AlphaMapName(u"Textures\\rock.png"), u"Textures\\A_rock.png");
  EXPECT_EQ(AlphaMapName(u"a/b/rock.png"), u"a/b/A_rock.png");
}

TEST(TextureNameTest, NamesThatWouldLeaveTheirFolderAreRefused) {
  // Refused are empty names, rooted or drive paths, any whole .. component, a scheme, a newline
  // and a NUL. The NUL case gives its length, 6, because a char16_t* would end at the zero.
  const std::u16string refused[] = {
      u"",
      u"/etc/passwd.png",
      u"\\share\\x.png",
      u"C:\\Windows\\x.png",
      u"..\\x.png",
      u"../x.png",
      u"Textures/../../x.png",
      u"Textures\\..\\x.png",
      u"a/..",
      u"http://host/x.png",
      u"x\n.png",
      std::u16string(u"x\0.png", 6),
  };
  for (const std::u16string& name : refused) {
    EXPECT_FALSE(IsConfinedTextureName(name)) << Utf16ToUtf8(name);
  }
  // Dots count only as a whole .. component, so ..x.png, x..png and ... pass; a lone . and a
  // trailing separator pass too.
  const char16_t* accepted[] = {u"x.png", u"Textures\\x.png", u"a/b/x.png", u"..x.png",
                                u"x..png", u"a/.../x.png", u"./x.png", u"Textures\\"};
  for (const char16_t* name : accepted) {
    EXPECT_TRUE(IsConfinedTextureName(name)) << Utf16ToUtf8(name);
  }
}

}  // namespace
}  // namespace zy
