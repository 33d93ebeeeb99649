/*
 * Checks how a skin turns attribute texts into points, colours, flags, numbers and paths, and what
 * each read leaves in the property store. Most tests build a one-element skin file through
 * skin_with, call a reader, then look with stored at the record of the language manager. The order
 * behind the readers is store first, then file, then default, and a value taken from the file or
 * the default is recorded. The last two tests need no skin, as they call the replacement and
 * path-splitting functions directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinTestKit.h"

namespace lumora = zorel::lumora;
using skintest::SkinWorld;

namespace {

// A main skin over one element "root/e" with the given attributes.
lumora::Skin* skin_with(SkinWorld& world, const std::string& attributes) {
  // The attributes go into the XML as they stand, so a caller supplies its own quotes. SkinWorld
  // releases the skin in its destructor, so the returned pointer must not be used after the world
  // is gone.
  lumora::set_skin_file(world.write("skin.xml", "<root><e " + attributes + "/></root>"));
  lumora::create_skin(&world.resources);
  return lumora::skin();
}

std::string stored(SkinWorld& world, const std::string& name) {
  auto record = world.managers.lang->find_properties("root/e");
  if (!record || !record->find_property(name)) return "<none>";
  return record->find_property(name)->value();
}

}  // namespace

// Spaces around the semicolon and a minus sign are accepted. A third number, a fraction or a lone
// number turns the whole pair into 0, 0, while "10 20" without a semicolon keeps its 10 and gets 0
// for the second.
TEST(SkinReaders, PairTextsReadAsTwoNumbersOrZero) {
  struct Case {
    const char* text;
    int x, y;
  } cases[] = {{"10;20", 10, 20}, {"10 ; 20", 10, 20}, {"10 20", 10, 0}, {"10; 20; 30", 0, 0},
               {"1.5; 2", 0, 0},  {"10", 0, 0},        {"-3;4", -3, 4},  {"", 0, 0}};
  for (const Case& c : cases) {
    // Each case needs a new world: the store takes precedence over the file, so the value recorded
    // by the case before would hide the new text.
    SkinWorld world;
    lumora::Skin* skin = skin_with(world, std::string("position=\"") + c.text + "\" dimensions=\"" + c.text +
                                              "\" offset=\"" + c.text + "\"");
    zorel::math::Point2I p = skin->position("root/e");
    EXPECT_EQ(p.x(), c.x) << c.text;
    EXPECT_EQ(p.y(), c.y) << c.text;
    EXPECT_EQ(skin->dimensions("root/e").width(), c.x) << c.text;
    EXPECT_EQ(skin->offset("root/e").y(), c.y) << c.text;
    // The record holds the parsed pair in one fixed form, not the file's text: "10;20" is stored
    // as "10; 20" and the unreadable "1.5; 2" as "0; 0".
    EXPECT_EQ(stored(world, "position"), std::to_string(c.x) + "; " + std::to_string(c.y)) << c.text;
  }
}

// A missing fourth number means alpha 255, and a fifth is ignored, unlike the third number of a
// pair, which spoils it. Fewer than three numbers give opaque black.
TEST(SkinReaders, ColourTextsReadThreeOrFourNumbers) {
  struct Case {
    const char* text;
    int r, g, b, a;
  } cases[] = {{"255; 0; 0", 255, 0, 0, 255}, {"1; 2; 3; 4; 5", 1, 2, 3, 4}, {"1; 2", 0, 0, 0, 255},
               {"9;8;7;6", 9, 8, 7, 6}};
  for (const Case& c : cases) {
    SkinWorld world;
    Nimb::Color color = skin_with(world, std::string("color=\"") + c.text + "\"")->color("root/e");
    EXPECT_EQ(color, Nimb::Color(c.r, c.g, c.b, c.a)) << c.text;
  }
}

TEST(SkinReaders, FlagsAreTrueForTrueInAnyCaseAndRecordAnAbsentDefault) {
  SkinWorld world;
  lumora::Skin* skin = skin_with(world, "a=\"TRUE\" b=\"yes\" c=\"\"");
  EXPECT_TRUE(skin->bool_value("root/e", "a", false));
  // A text that is present but not "true" reads as false, even where the default is true.
  EXPECT_FALSE(skin->bool_value("root/e", "b", true));
  EXPECT_TRUE(skin->bool_value("root/e", "c", true));  // empty: the default
  EXPECT_EQ(stored(world, "c"), "true");
  EXPECT_TRUE(skin->bool_value("root/e", "absent", true));
  EXPECT_EQ(stored(world, "absent"), "true");
}

TEST(SkinReaders, NumbersAreStrictAndRaiseTheCastError) {
  SkinWorld world;
  lumora::Skin* skin = skin_with(world, "f=\"1.5\" n=\"-1.5\" blank=\" 1.5\" tail=\"1.5x\"");
  EXPECT_FLOAT_EQ(skin->float_value("root/e", "f"), 1.5f);
  // The fraction is cut off towards zero: 1.5 gives 1 and -1.5 gives -1, where rounding down would
  // give -2.
  EXPECT_EQ(skin->int_value("root/e", "f"), 1);
  EXPECT_EQ(skin->int_value("root/e", "n"), -1);
  const std::string cast = "Attempt to read incorrect value of parameter 'blank' on a path 'root/e'";
  try {
    skin->float_value("root/e", "blank");
    // Without this line the test would pass when nothing is thrown, since the message is compared
    // only in the handler.
    ADD_FAILURE() << "no cast error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), cast);
  }
  EXPECT_ANY_THROW(skin->int_value("root/e", "tail"));
  EXPECT_ANY_THROW(skin->int_value("root/e", "absent"));
  // With a default, a file text that is no number gives the default, recorded.
  EXPECT_EQ(skin->int_value("root/e", "tail", 7), 7);
  EXPECT_FLOAT_EQ(skin->float_value("root/e", "absent", 2.5f), 2.5f);
  EXPECT_EQ(stored(world, "absent"), "2.5");
  // A store text that is no number raises even with a default.
  lumora::LumoraPropertyHolder(std::string("root/e"), false).get_value("bad", "abc");
  // The get_value call above puts "abc" into the store by recording its default for a property
  // that was not there.
  EXPECT_ANY_THROW(skin->float_value("root/e", "bad", 1.0f));
}

TEST(SkinReaders, TheStoreTakesPrecedenceAndTheFileValueIsRecorded) {
  SkinWorld world;
  lumora::Skin* skin = skin_with(world, "title=\"From file\"");
  // Creating the skin records nothing; the first read of a value does.
  EXPECT_EQ(stored(world, "title"), "<none>");
  EXPECT_EQ(skin->value("root/e", "title", "dflt"), "From file");
  EXPECT_EQ(stored(world, "title"), "From file");
  world.managers.lang->find_properties("root/e")->find_property("title")->set_value("Edited");
  EXPECT_EQ(skin->value("root/e", "title", "dflt"), "Edited");
  EXPECT_EQ(skin->value("root/e", "missing", "dflt"), "dflt");
  EXPECT_EQ(stored(world, "missing"), "dflt");
  // This reader looks at the file alone: it returns its own default "x" although the store already
  // holds "dflt" for the same name.
  EXPECT_EQ(skin->xml_value_("root/e", "missing", "x"), "x");
}

// The same path can exist in both managers, so the test also makes sure that reading through the
// common skin leaves no record in the language manager.
TEST(SkinReaders, TheCommonSkinWorksWithTheCommonManager) {
  SkinWorld world;
  lumora::set_common_skin_file(world.write("common.xml", "<root><e v=\"1\"/></root>"));
  lumora::create_common_skin(&world.resources);
  EXPECT_EQ(lumora::common_skin()->value("root/e", "v", ""), "1");
  EXPECT_TRUE(world.managers.common->find_properties("root/e"));
  EXPECT_FALSE(world.managers.lang->find_properties("root/e"));
}

TEST(SkinReaders, PathValuesGetTheirReplacementsAndTheDataFolder) {
  SkinWorld world;
  lumora::Skin* skin = skin_with(world, "path=\"buttons/%state%_%size%.png\" id=\"\"");
  lumora::PathParams params{{"%size%", "big"}, {"%state%", "active"}};
  EXPECT_EQ(skin->image_path("root/e", params), "data/buttons/active_big.png");
  // Recording the raw text lets a later call fill the same path with other parameters.
  EXPECT_EQ(stored(world, "path"), "buttons/%state%_%size%.png");  // the raw value
  EXPECT_EQ(skin->image_path("root/none"), "data/");
  EXPECT_FALSE(skin->image_by_path("root/none"));
  EXPECT_EQ(skin->font_by_path("root/e"), nullptr);
}

TEST(SkinReaders, ReplacementsNeverSearchAnInsertedValueAgain) {
  std::string text = "%a% and %a%";
  // The search continues behind the inserted text. Starting again from the front would find the
  // %a% inside "[%a%]" and never end.
  lumora::replace_path_params({{"%a%", "[%a%]"}}, text);
  EXPECT_EQ(text, "[%a%] and [%a%]");
  text = "%a%";
  lumora::replace_path_params({{"%a%", "%b%"}, {"%b%", "x"}}, text);
  EXPECT_EQ(text, "x");  // a later key sees what an earlier one wrote
  text = "%b%";
  lumora::replace_path_params({{"%a%", "y"}, {"%b%", "%a%"}}, text);
  EXPECT_EQ(text, "%a%");  // an earlier key is not searched again
  text = "abc";
  // An empty key matches at every position, so it is skipped and the text stays as it was.
  lumora::replace_path_params({{"", "x"}}, text);
  EXPECT_EQ(text, "abc");
}

// The split is at "/@". Without it the whole path names the element and the attribute name is
// empty.
TEST(SkinReaders, PathSplitting) {
  EXPECT_EQ(lumora::Skin::element_path_("root/a/@b"), "root/a");
  EXPECT_EQ(lumora::Skin::attribute_name_("root/a/@b"), "b");
  EXPECT_EQ(lumora::Skin::element_path_("root/a"), "root/a");
  EXPECT_EQ(lumora::Skin::attribute_name_("root/a"), "");
}
