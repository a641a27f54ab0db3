// Malformed descriptions: each is rejected with the line, the column and
// what was expected there, and leaves no half-built window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "gui/reader/loader.h"
#include "gui/reader/parser.h"
#include "gui/resource.h"

namespace survey_test {
namespace {

// Makes a new string on every call, so a test can cut or edit its copy without touching what the
// next one reads.
std::string RealDescription() { return std::string(*gui::FindIn(gui::EmbeddedResources(), "TFORM1")); }

// The real description with one fragment replaced.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = RealDescription();
  // Only the first match is replaced. A fragment that occurs more than once therefore carries
  // neighbouring lines with it, as with ParentFont followed by "object Button1". A fragment that
  // is no longer there is reported, because the unedited text would be read without an error and
  // hide the reason.
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Success also becomes a text, so a description that is wrongly accepted shows up as "no error"
// against the expected message.
std::string ReadError(const std::string& text) {
  TForm1 form;
  const auto error = gui::ReadDescription(text, form, TForm1::ClassInfo());
  return error ? error->Format("TFORM1") : "no error";
}

// The base for the tests below: since the unedited text reads cleanly, an error there comes from
// the edit.
TEST(Reader, RealDescriptionReadsCleanly) { EXPECT_EQ(ReadError(RealDescription()), "no error"); }

TEST(Reader, RejectsMalformedDescriptionsWithPosition) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"syntax: missing '='", Edited("  Left = 520", "  Left 520"),
       "TFORM1:2:8: expected '=' after the property name 'Left', found integer 520"},
      {"unknown class", Edited("Button1: TButton", "Button1: TButon"),
       "TFORM1:26:19: unknown class 'TButon'; expected TButton, TLabel"},
      {"unknown property", Edited("    TabOrder = 0", "    TabOrdr = 0"),
       "TFORM1:33:5: unknown property 'TabOrdr' of TButton 'Button1'; expected one of Left, Top, Width, "
       "Height, Caption, ParentFont, ParentColor, OnMouseEnter, TabOrder, TabStop, OnClick, Font.Name, "
       "Font.Height, Font.CharSet, Font.Pitch, Font.Quality"},
      {"misspelt dotted property", Edited("Font.Height = -64", "Font.Heigth = -64"),
       "TFORM1:19:5: unknown property 'Font.Heigth' of TLabel 'Label1'; expected one of Left, Top, Width, "
       "Height, Caption, ParentFont, ParentColor, OnMouseEnter, AutoSize, Font.Name, Font.Height, "
       "Font.CharSet, Font.Pitch, Font.Quality"},
      {"string for an integer", Edited("  Width = 426", "  Width = '426'"),
       "TFORM1:5:11: expected an integer for 'Width', found string '426'"},
      {"integer for a string", Edited("Caption = 'Да'", "Caption = 12"),
       "TFORM1:31:15: expected a quoted string for 'Caption', found integer 12"},
      {"negative integer for a string, placed at its sign", Edited("Caption = 'Да'", "Caption = -5"),
       "TFORM1:31:15: expected a quoted string for 'Caption', found integer -5"},
      {"bad boolean",
       Edited("ParentFont = False\n  end\n  object Button1", "ParentFont = Nope\n  end\n  object Button1"),
       "TFORM1:24:18: expected True or False for 'ParentFont', found 'Nope'"},
      {"bad enum", Edited("bsNone", "bsNon"),
       "TFORM1:6:17: expected one of bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin "
       "for 'BorderStyle', found 'bsNon'"},
      {"unknown handler", Edited("OnClick = Button1Click", "OnClick = Button1Clik"),
       "TFORM1:32:15: unknown handler 'Button1Clik' for 'OnClick'; expected one of Button1Click, "
       "Button2Click, Button2MouseEnter, Button3Click"},
      {"handler as a string", Edited("OnClick = Button3Click", "OnClick = 'Button3Click'"),
       "TFORM1:51:15: expected a handler name of TForm1 for 'OnClick', found string 'Button3Click'"},
      {"duplicate name", Edited("object Label2: TLabel", "object Label1: TLabel"),
       "TFORM1:54:10: duplicate name 'Label1' (first on line 12); expected a name of its own"},
      {"duplicate name in another case",
       Edited("  end\nend\n", "  end\n  object label1: TLabel\n  end\nend\n"),
       "TFORM1:76:10: duplicate name 'label1' (first on line 12); expected a name of its own"},
      {"control named like the window", Edited("  end\nend\n", "  end\n  object FORM1: TLabel\n  end\nend\n"),
       "TFORM1:76:10: duplicate name 'FORM1' (first on line 1); expected a name of its own"},
      {"property set twice",
       Edited("    Top = 1000\n    Width = 75", "    Top = 1000\n    Top = 1\n    Width = 75"),
       "TFORM1:49:5: property 'Top' set twice (first on line 48); expected it once"},
      {"property set twice in another case",
       Edited("    Top = 1000\n    Width = 75", "    Top = 1000\n    TOP = 1\n    Width = 75"),
       "TFORM1:49:5: property 'TOP' set twice (first on line 48); expected it once"},
      {"unterminated string", Edited("'Соц. опрос'", "'Соц. опрос"),
       "TFORM1:7:13: unterminated string; expected a closing quote before the end of the line"},
      {"string over a lone CR", Edited("'Соц. опрос'", "'Соц.\r опрос'"),
       "TFORM1:7:13: unterminated string; expected a closing quote before the end of the line"},
      {"string over a CRLF", Edited("'Соц. опрос'", "'Соц.\r\n опрос'"),
       "TFORM1:7:13: unterminated string; expected a closing quote before the end of the line"},
      {"bad UTF-8", Edited("Соц.", "Со\xff."), "TFORM1:7:16: invalid UTF-8 (byte 0xFF); expected UTF-8 text"},
      {"truncated UTF-8 sequence", Edited("Соц.", "Со\xd1."),
       "TFORM1:7:16: invalid UTF-8 (byte 0xD1); expected UTF-8 text"},
      {"integer out of range", Edited("Left = 86\n    Height = 76", "Left = 2147483648\n    Height = 76"),
       "TFORM1:13:12: integer out of range; expected a value from -2147483648 to 2147483647"},
      {"negative integer out of range, placed at its sign",
       Edited("Left = 86\n    Height = 76", "Left = -2147483649\n    Height = 76"),
       "TFORM1:13:12: integer out of range; expected a value from -2147483648 to 2147483647"},
      {"TabStop is no integer", Edited("    TabOrder = 1\n", "    TabOrder = 1\n    TabStop = 0\n"),
       "TFORM1:44:15: expected True or False for 'TabStop', found integer 0"},
      {"wrong window class", Edited("Form1: TForm1", "Form1: TForm2"),
       "TFORM1:1:15: expected an object of class TForm1, found 'TForm2'"},
      {"missing control", Edited("object Button3: TButton", "object Button4: TButton"),
       "TFORM1:1:8: no control named 'Button3' in 'Form1'; expected an object Button3: TButton"},
      {"control of the wrong class", Edited("object Label2: TLabel", "object Label2: TButton"),
       "TFORM1:54:18: expected class TLabel for 'Label2', found 'TButton'"},
      {"control inside a control",
       Edited("    TabOrder = 2\n", "    TabOrder = 2\n    object X: TLabel\n    end\n"),
       "TFORM1:53:12: TButton 'Button3' cannot hold controls; expected 'end'"},
      {"missing end", RealDescription().substr(0, RealDescription().rfind("end")),
       "TFORM1:76:1: expected 'end' to close object 'Form1' (line 1), found end of description"},
      {"text after the end", RealDescription() + "object",
       "TFORM1:77:1: expected end of description after the last 'end', found 'object'"},
      {"stray character", Edited("  Left = 520", "  Left = 520;"),
       "TFORM1:2:13: unexpected ';'; expected a name, a number, a string, ':', '=' or '.'"},
      {"stray non-ASCII character", Edited("  Left = 520", "  Left = 520№"),
       "TFORM1:2:13: unexpected '№'; expected a name, a number, a string, ':', '=' or '.'"},
      {"empty", "", "TFORM1:1:1: expected 'object', found end of description"},
      {"missing value", Edited("  Left = 520", "  Left =\n"),
       "TFORM1:2:9: expected a value for 'Left', found the end of the line"},
      {"missing class", Edited("object Form1: TForm1", "object Form1:"),
       "TFORM1:1:14: expected a class name after 'Form1:', found the end of the line"},
  };
  // Uses EXPECT, so one wrong message does not keep the remaining cases from being judged.
  for (const Case& c : cases) {
    EXPECT_EQ(ReadError(c.text), c.message) << c.what;
  }
}

// Each error is placed where a person counts: lines at '\n' whatever ends
// them, columns in characters, a byte-order mark not counted. Both ways of
// failing are covered: bytes that are not UTF-8 (found before lexing) and
// tokens the reader does not expect.
TEST(Reader, PositionsCountCharactersAcrossMarksAndLineEnds) {
  // The UTF-8 form of the byte-order mark: three bytes that must not move any column.
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string text;
    std::int32_t line;
    std::int32_t column;
  };
  // The cases vary what comes before the error and keep the place a reader would count to. № has
  // three bytes and 😀 four, yet each counts as one character, like the two letters of 'Да'. In the
  // last case the second '=' is character 14, so the missing value is reported at 15, where the CR
  // ends the line.
  const std::vector<Case> cases = {
      // object F: T C = 'Да' ;   the ';' is character 22 (byte 24)
      {"ASCII only, line 1", "object F: T C = 'ab' ;", 1, 22},
      {"mark, line 1", bom + "object F: T C = 'ab' ;", 1, 22},
      {"two-byte characters, line 1", "object F: T C = 'Да' ;", 1, 22},
      {"three- and four-byte characters, line 1", "object F: T C = '№😀' ;", 1, 22},
      {"mark and two-byte characters, line 1", bom + "object F: T C = 'Да' ;", 1, 22},
      {"invalid byte after two-byte characters, line 1", "object F: T C = 'Да\xFF'", 1, 20},
      {"invalid byte after the mark and two-byte characters, line 1", bom + "object F: T C = 'Да\xFF'", 1,
       20},
      // "  C = 'Да' ;"   the ';' is character 12
      {"two-byte characters, line 2", "object F: T\n  C = 'Да' ;\nend\n", 2, 12},
      {"CRLF, line 2", "object F: T\r\n  C = 'Да' ;\r\nend\r\n", 2, 12},
      {"mark, CRLF and characters on line 1, line 2",
       bom + "object F: T C = 'Ты дурак?'\r\n  C = 'Да' ;\r\nend\r\n", 2, 12},
      {"tab counted as one", "object F: T\n\tC = 'Да' ;\nend\n", 2, 11},
      {"invalid byte, CRLF, line 2", "object F: T\r\n  C = 'Да\xFF'\r\nend\r\n", 2, 10},
      {"invalid byte after the mark, CRLF and characters, line 3",
       bom + "object F: T\r\n  C = '№😀'\r\n  C = 'Да\xFF'\r\nend\r\n", 3, 10},
      {"value missing at a CRLF line end", "object F: T\r\n  C = 'Да' C =\r\nend\r\n", 2, 15},
  };
  for (const Case& c : cases) {
    // Only the text is parsed and no class is passed in, so the names F, T and C can be made up.
    const auto result = gui::ParseDescription(c.text);
    ASSERT_FALSE(result.HasValue()) << c.what;
    const gui::SourcePosition at = result.Error().position;
    // Compared as "line:column", so that a failure shows the whole position at once.
    EXPECT_EQ(std::to_string(at.line) + ":" + std::to_string(at.column),
              std::to_string(c.line) + ":" + std::to_string(c.column))
        << c.what << ": " << result.Error().message;
  }

  // The same through the loader: a checked value in the real description,
  // rewritten with a mark and CRLF line ends, is placed as in the original.
  std::string crlf = bom;
  for (const char ch : Edited("Caption = 'Да'", "Caption = -5")) {
    // Both branches are strings because the conditional needs one type. Every '\n' gains a CR
    // before it, which lengthens the lines by a byte but must leave 31:15 as it was.
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  }
  EXPECT_EQ(ReadError(crlf), "TFORM1:31:15: expected a quoted string for 'Caption', found integer -5");
}

// The real description with one of the window's lines taken out and
// another put in before its Position line.
std::string Restated(const std::string& line, const std::string& added) {
  std::string text = Edited(line, "");
  return text.insert(text.find("  Position"), added);
}

// Works on its own copy of the text. The 6 is the length of "bsNone", which has to be present.
std::string Bordered(std::string text) { return text.replace(text.find("bsNone"), 6, "bsSingle"); }

// Width and ClientWidth (Height and ClientHeight) set the one client size:
// without a border a description where they differ is rejected at the one
// stated second, naming both; with a border the client size is ClientWidth
// wherever it stands.
TEST(Reader, ClientSizeAgreesWithTheSizeOfABorderlessWindow) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // "" for none
    std::int32_t width;
    std::int32_t height;
  };
  // The error sits at whichever of the two is stated second and spells the name as written there,
  // hence the lower-case "width". With a border, Width = 426 and ClientWidth = 400 may differ, and
  // the form reads back 400; a Height of 230 stated after ClientHeight = 191 still leaves 191.
  const std::vector<Case> cases = {
      {"both agree", RealDescription(), "", 426, 191},
      {"ClientWidth differs", Edited("ClientWidth = 426", "ClientWidth = 400"),
       "TFORM1:9:17: ClientWidth = 400 differs from Width = 426 (line 5); expected the same width for a "
       "window without a border",
       0, 0},
      {"ClientHeight differs", Edited("ClientHeight = 191", "ClientHeight = 200"),
       "TFORM1:8:18: ClientHeight = 200 differs from Height = 191 (line 3); expected the same height for a "
       "window without a border",
       0, 0},
      {"Width differs, stated after ClientWidth", Restated("  Width = 426\n", "  width = 500\n"),
       "TFORM1:9:11: width = 500 differs from ClientWidth = 426 (line 8); expected the same width for a "
       "window without a border",
       0, 0},
      {"ClientWidth alone", Edited("  Width = 426\n", ""), "", 426, 191},
      {"a border, ClientWidth stated last", Bordered(Edited("ClientWidth = 426", "ClientWidth = 400")), "",
       400, 191},
      {"a border, Height stated last", Bordered(Restated("  Height = 191\n", "  Height = 230\n")), "", 426,
       191},
  };
  for (const Case& c : cases) {
    TForm1 form;
    const auto error = gui::ReadDescription(c.text, form, TForm1::ClassInfo());
    EXPECT_EQ(error ? error->Format("TFORM1") : "", c.error) << c.what;
    // The sizes count only for a description that was accepted, so the zeros in the rejected cases
    // are never compared.
    if (!error) {
      EXPECT_EQ(form.Width, c.width) << c.what;
      EXPECT_EQ(form.Height, c.height) << c.what;
    }
  }
}

// "default", and no name at all, is the system's face; any other name is a
// face of its own.
TEST(Reader, FontNameDefaultIsTheSystemsFace) {
  struct Case {
    const char* name;
    std::optional<std::string> face;
  };
  // Case matters here, unlike in property names: 'default' leaves the name unset, while 'Default'
  // is kept as a face called Default.
  const std::vector<Case> cases = {
      {"'default'", std::nullopt}, {"''", std::nullopt}, {"'Default'", "Default"}, {"'Arial'", "Arial"}};
  for (const Case& c : cases) {
    TForm1 form;
    ASSERT_EQ(gui::ReadDescription(Edited("Font.Name = 'Arial Narrow'", std::string("Font.Name = ") + c.name),
                                   form, TForm1::ClassInfo()),
              std::nullopt)
        << c.name;
    // The first 'Arial Narrow' in the description belongs to Label1, and that is the one Edited
    // replaces.
    EXPECT_EQ(form.Label1->Font.Params().name, c.face) << c.name;
  }
}

TEST(Reader, TabStopFalseTakesAButtonOutOfTheFocusChain) {
  TForm1 form;
  ASSERT_EQ(gui::ReadDescription(Edited("    TabOrder = 1\n", "    TabOrder = 1\n    TabStop = False\n"),
                                 form, TForm1::ClassInfo()),
            std::nullopt);
  // Two things are checked: the value reached the button, and the tab order leaves the button out.
  // Button2 itself stays on the form.
  EXPECT_FALSE(form.Button2->TabStop);
  std::vector<std::string> chain;
  for (const auto* control : form.TabOrderList()) {
    chain.push_back(control->Name);
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"Button1", "Button3"}));
}

// Equal TabOrders are no error: the controls keep the order they are stored in.
TEST(Reader, EqualTabOrdersKeepTheStoredOrder) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> chain;
  };
  // The stored order is Button1, Button2, Button3, with TabOrder 0, 1 and 2. Three of the ties
  // leave the chain as it was, which an unstable sort could upset. In the last one the values
  // become 0, 1, 0, so Button3 moves ahead of Button2 but stays behind Button1, which is stored
  // first.
  const std::vector<Case> cases = {
      {"No ties with Yes",
       Edited("    TabOrder = 1\n", "    TabOrder = 0\n"),
       {"Button1", "Button2", "Button3"}},
      {"Yes ties with No",
       Edited("    TabOrder = 0\n", "    TabOrder = 1\n"),
       {"Button1", "Button2", "Button3"}},
      {"Exit ties with No",
       Edited("    TabOrder = 2\n", "    TabOrder = 1\n"),
       {"Button1", "Button2", "Button3"}},
      {"Exit ties with Yes, both before No",
       Edited("    TabOrder = 2\n", "    TabOrder = 0\n"),
       {"Button1", "Button3", "Button2"}},
  };
  for (const Case& c : cases) {
    TForm1 form;
    ASSERT_EQ(gui::ReadDescription(c.text, form, TForm1::ClassInfo()), std::nullopt) << c.what;
    std::vector<std::string> chain;
    for (const auto* control : form.TabOrderList()) {
      chain.push_back(control->Name);
    }
    EXPECT_EQ(chain, c.chain) << c.what;
  }
}

TEST(Reader, IntegersReachBothEndsOfTheirRange) {
  TForm1 form;
  ASSERT_EQ(gui::ReadDescription(
                Edited("Left = 86\n    Height = 76", "Left = -2147483648\n    Height = 2147483647"), form,
                TForm1::ClassInfo()),
            std::nullopt);
  // The lower end can be read only together with its sign: 2147483648 alone is one more than the
  // largest value and is rejected.
  EXPECT_EQ(form.Label1->Left, -2147483648);
  EXPECT_EQ(form.Label1->Height, 2147483647);
}

TEST(Reader, DeepNestingIsRejectedNotRecursedInto) {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += "object A: TForm1\n";
  }
  const auto result = gui::ParseDescription(text);
  ASSERT_FALSE(result.HasValue());
  EXPECT_EQ(result.Error().position.line, 17);
  EXPECT_EQ(result.Error().message, "objects nested too deeply; expected 'end'");
}

// One description carries an upper-case keyword, an upper-case property name and a doubled quote,
// and has to read as the ordinary spelling would.
TEST(Reader, NamesAndKeywordsIgnoreCaseStringsKeepQuotes) {
  const std::string text = Edited("  Caption = 'Соц. опрос'", "  CAPTION = 'It''s'");
  std::string lower = text;
  // Replaces the six letters of the first "object" and leaves the rest of the line alone.
  lower.replace(lower.find("object Form1"), 6, "OBJECT");
  TForm1 form;
  ASSERT_EQ(gui::ReadDescription(lower, form, TForm1::ClassInfo()), std::nullopt);
  EXPECT_EQ(form.Caption.Get(), "It's");
}

}  // namespace
}  // namespace survey_test
