// The description as the page's build packs it: the same tree back, and a
// damaged packing named at its byte, never a crash or a wrong window.
#include "gui/reader/packed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gui/reader/loader.h"
#include "gui/reader/parser.h"
#include "tools/file_text.h"
#include "unit1.h"

namespace survey_test {
namespace {

// Packs a window's description tree into bytes and unpacks it again, expecting the same tree from
// sound bytes and a precise error from damaged ones. SurveyTree parses the window's text form; the
// tests send that tree, or one built by hand, through gui::PackDescription and
// gui::UnpackDescription, and ExpectSameTree walks the two trees side by side. The damage tests
// take a good packing or a short handmade one, change, lengthen or cut its bytes, and read the
// error message for the byte it names.
bool operator==(const gui::SourcePosition& a, const gui::SourcePosition& b) {
  return a.line == b.line && a.column == b.column;
}

// Everything the text reader put into the tree, positions included.
void ExpectSameTree(const gui::ObjectNode& a, const gui::ObjectNode& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.class_name, b.class_name);
  // Compared in place, since EXPECT_EQ compares inside gtest's own templates, where the operator==
  // of this unnamed namespace is not found for a gui type.
  EXPECT_TRUE(a.position == b.position) << a.name;
  EXPECT_TRUE(a.class_position == b.class_position) << a.name;
  // The loop indexes b by a's count, so unequal sizes have to stop here. ASSERT leaves the current
  // call only: a parent still goes on to its next child.
  ASSERT_EQ(a.properties.size(), b.properties.size()) << a.name;
  for (std::size_t i = 0; i < a.properties.size(); ++i) {
    const gui::PropertyNode& p = a.properties[i];
    const gui::PropertyNode& q = b.properties[i];
    EXPECT_EQ(p.name, q.name);
    EXPECT_TRUE(p.position == q.position) << p.name;
    EXPECT_EQ(p.value.kind, q.value.kind) << p.name;
    EXPECT_EQ(p.value.integer, q.value.integer) << p.name;
    EXPECT_EQ(p.value.text, q.value.text) << p.name;
    EXPECT_TRUE(p.value.position == q.value.position) << p.name;
  }
  ASSERT_EQ(a.children.size(), b.children.size()) << a.name;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    ExpectSameTree(a.children[i], b.children[i]);
  }
}

// ASSERT needs a function that returns void, so a failure here is recorded with EXPECT and an
// empty node is handed back.
gui::ObjectNode SurveyTree() {
  std::string text;
  EXPECT_TRUE(tools::ReadFile(SURVEY_SOURCE_DIR "/src/unit1.lfm", text));
  auto tree = gui::ParseDescription(text);
  EXPECT_TRUE(tree.HasValue()) << (tree ? "" : tree.Error().Format("unit1.lfm"));
  return tree ? tree.Value() : gui::ObjectNode{};
}

TEST(Packed, GivesBackTheTreeTheTextReaderMade) {
  const gui::ObjectNode tree = SurveyTree();
  ASSERT_FALSE(tree.children.empty());
  const std::string packed = gui::PackDescription(tree);
  const auto unpacked = gui::UnpackDescription(packed);
  ASSERT_TRUE(unpacked.HasValue()) << unpacked.Error().Format("packed");
  ExpectSameTree(unpacked.Value(), tree);
  // Packing the unpacked tree must give the same bytes, which also catches a loss that
  // ExpectSameTree does not compare.
  EXPECT_EQ(gui::PackDescription(unpacked.Value()), packed);

  TForm1 form;
  form.SetClass(TForm1::ClassInfo());
  const auto error = gui::ApplyDescription(unpacked.Value(), form, TForm1::ClassInfo());
  ASSERT_FALSE(error) << error->Format("unit1.lfm");
  EXPECT_EQ(form.Caption.Get(), "Соц. опрос");
  EXPECT_EQ(form.Controls().size(), 6U);
}

TEST(Packed, KeepsEveryIntegerAndNesting) {
  gui::ObjectNode root{"Form1", "TForm1", {1, 8}, {1, 15}, {}, {}};
  // -64 and 63 are the ends of a signed seven-bit number and 64 lies just past them; the last two
  // are the ends of 32 bits.
  for (const std::int32_t n : {0, 1, -1, 63, -64, 64, std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()}) {
    root.properties.push_back({"Tag", {2, 3}, {gui::ValueNode::Kind::Integer, n, "", {2, 9}}});
  }
  root.properties.push_back({"Font.Name", {3, 3}, {gui::ValueNode::Kind::String, 0, "Arial 'N'", {3, 15}}});
  root.properties.push_back(
      {"BorderStyle", {4, 3}, {gui::ValueNode::Kind::Identifier, 0, "bsNone", {4, 17}}});
  gui::ObjectNode* inner = &root;
  // Fifteen panels, each inside the one before, make 16 levels with the root. The pointer stays
  // good because each children vector gets a single element while the loop runs.
  for (int depth = 1; depth < 16; ++depth) {
    inner = &inner->children.emplace_back(
        gui::ObjectNode{"Panel", "TPanel", {depth + 4, 1}, {depth + 4, 9}, {}, {}});
  }
  const auto unpacked = gui::UnpackDescription(gui::PackDescription(root));
  ASSERT_TRUE(unpacked.HasValue()) << unpacked.Error().Format("packed");
  ExpectSameTree(unpacked.Value(), root);

  // One more level is more than the text reader reads.
  inner->children.push_back(gui::ObjectNode{"Panel", "TPanel", {40, 1}, {40, 9}, {}, {}});
  // The panel added through inner is the 17th level of root. Packing does not refuse it; the error
  // comes from unpacking.
  const auto deep = gui::UnpackDescription(gui::PackDescription(root));
  ASSERT_FALSE(deep.HasValue());
  EXPECT_NE(deep.Error().message.find("nested more than 16 deep"), std::string::npos) << deep.Error().message;
}

// Where a packing goes wrong, by the byte: the message says what and where,
// and the error has no line, so that it names the file alone.
TEST(Packed, NamesTheByteWhereItIsDamaged) {
  const std::string good = gui::PackDescription(SurveyTree());
  // The packing starts: "SVD1", then the window's name "Form1" at 1:8.
  ASSERT_EQ(good.substr(0, 10), std::string("SVD1\x05"
                                            "Form1",
                                            10));
  struct Case {
    const char* what;
    // A std::string, because some packings hold zero bytes; those are built with an explicit
    // length, as a plain literal would end at the first zero.
    std::string packed;
    std::string message;
  };
  std::string kind = good;
  // The length byte in front makes the search match a whole name of seven bytes. The literal is
  // split because "\x07C" would be read as one hex escape.
  const std::string caption_name = std::string("\x07") + "Caption";
  const std::size_t caption = kind.find(caption_name);
  ASSERT_NE(caption, std::string::npos);
  // Line and column take one byte each here, so the kind lies 8 + 2 = 10 bytes after the start of
  // the match.
  const std::size_t caption_kind = caption + caption_name.size() + 2;  // after its position
  kind[caption_kind] = '\x07';
  std::string text = good;
  // The byte FF occurs nowhere in valid UTF-8, so it spoils the text whatever its neighbours are.
  text[caption_kind + 2] = '\xFF';  // inside the caption's bytes
  // The signature fills bytes 0 to 3, so the first name's length is at 4. Lengths hold seven bits
  // a byte, lowest first, the top bit saying that more follow: FF FF FF FF 7F runs to 35 bits, and
  // 85 00 is 5 with an empty group behind it. After "F" at byte 5 the position starts at 6, the
  // byte named for a bad line and a bad column alike. In the last case "T" and its position end at
  // 11, which puts the property count at 12.
  const std::vector<Case> cases = {
      {"empty", "", "packed form, byte 0: not a packed description"},
      {"a text description", "object Form1: TForm1\nend\n", "packed form, byte 0: not a packed description"},
      {"one more byte", good + "x", "more bytes after the description"},
      {"unknown kind", kind,
       "packed form, byte " + std::to_string(caption_kind) + ": unknown kind of value 7"},
      {"not UTF-8", text, "a value is not UTF-8"},
      {"a name longer than the rest", std::string("SVD1\x7F", 5) + "Form1",
       "packed form, byte 4: an object's name of 127 bytes, more than the bytes left"},
      {"a count past 32 bits", std::string("SVD1\xFF\xFF\xFF\xFF\x7F", 9),
       "packed form, byte 4: an object's name's length does not fit in 32 bits"},
      {"a count with needless bytes", std::string("SVD1\x85\x00", 6),
       "packed form, byte 4: an object's name's length written with needless bytes"},
      {"a line 0",
       std::string("SVD1\x01"
                   "F\x00\x01",
                   8),
       "packed form, byte 6: a position outside any text"},
      {"a column 0",
       std::string("SVD1\x01"
                   "F\x01\x00",
                   8),
       "packed form, byte 6: a position outside any text"},
      {"more properties than bytes",
       std::string("SVD1\x01"
                   "F\x01\x01\x01"
                   "T\x01\x01\x7F",
                   13),
       "packed form, byte 12: 127 properties, more than the bytes left"},
  };
  for (const Case& c : cases) {
    const auto result = gui::UnpackDescription(c.packed);
    ASSERT_FALSE(result.HasValue()) << c.what;
    EXPECT_EQ(result.Error().position.line, 0) << c.what;
    EXPECT_NE(result.Error().message.find(c.message), std::string::npos)
        << c.what << ": " << result.Error().message;
  }
  EXPECT_EQ(gui::UnpackDescription("").Error().Format("unit1.lfm"),
            "unit1.lfm: packed form, byte 0: not a packed description (it starts with no \"SVD1\")");
}

// Cut anywhere, a packing is damaged at or before the cut, never read on.
TEST(Packed, EveryCutIsDamaged) {
  const std::string good = gui::PackDescription(SurveyTree());
  // The full size is left out, since the whole packing is valid.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const auto result = gui::UnpackDescription(std::string_view(good).substr(0, size));
    ASSERT_FALSE(result.HasValue()) << "cut at " << size;
    const std::string& message = result.Error().message;
    // Adding 5 skips "byte " itself, and stoul stops at the first character that is no digit.
    const std::size_t at = std::stoul(message.substr(message.find("byte ") + 5));
    // The error may name the start of an item rather than the cut: a name of 5 bytes cut off right
    // after its length is reported at byte 4, with size 5.
    EXPECT_LE(at, size) << message;
  }
}

}  // namespace
}  // namespace survey_test
