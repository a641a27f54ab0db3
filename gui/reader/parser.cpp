// Recursive-descent reading of the component tree.
#include "gui/reader/parser.h"

#include <utility>

#include "gui/reader/found.h"
#include "gui/reader/lexer.h"
#include "gui/text.h"

namespace gui {

namespace {

// Deep nesting is never meaningful; the limit keeps hostile input from
// exhausting the stack.
constexpr int kMaxDepth = 16;

// Works with one token of lookahead, current_. Parse loads the first token; after that each
// parsing method begins with current_ on its first token and on success leaves it just past its
// last. An error returns at once through every level, so the first problem in the text is the one
// reported.
class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  Expected<ObjectNode> Parse() {
    if (auto error = Advance()) {
      return *error;
    }
    ObjectNode root;
    if (auto error = ParseObject(root, 0)) {
      return *error;
    }
    if (current_.kind != Token::Kind::End) {
      return ReadError{current_.position,
                       "expected end of description after the last 'end', found " + Found(current_)};
    }
    return root;
  }

 private:
  using MaybeError = std::optional<ReadError>;

  // Saves where the old token ended before replacing it, as EndOfLine compares against that. When
  // the lexer fails, current_ keeps the old token.
  MaybeError Advance() {
    last_end_ = current_.end;
    auto next = lexer_.Next();
    if (!next) {
      return next.Error();
    }
    current_ = std::move(next.Value());
    return std::nullopt;
  }

  // Keywords reach the parser as ordinary identifiers and match in any letter case. A quoted 'end'
  // is a String token and does not match.
  [[nodiscard]] bool AtKeyword(std::string_view keyword) const {
    return current_.kind == Token::Kind::Identifier && EqualsIgnoreCase(current_.text, keyword);
  }

  // A header or a property stands on one line: what is missing at the end
  // of a line is reported there, not at whatever the next line holds.
  [[nodiscard]] MaybeError EndOfLine(std::string_view what) const {
    // For "Width =" with "Height = 5" on the next line, the error stands just after the '=' and
    // not at Height. The end of the description is left to the caller, whose message says so.
    if (current_.kind != Token::Kind::End && current_.position.line != last_end_.line) {
      return ReadError{last_end_, "expected " + std::string(what) + ", found the end of the line"};
    }
    return std::nullopt;
  }

  MaybeError Expect(Token::Kind kind, std::string_view what, Token* out = nullptr) {
    if (auto error = EndOfLine(what)) {
      return error;
    }
    if (current_.kind != kind) {
      return ReadError{current_.position, "expected " + std::string(what) + ", found " + Found(current_)};
    }
    // Copied before Advance replaces current_.
    if (out != nullptr) {
      *out = current_;
    }
    return Advance();
  }

  // Reads from 'object' through the matching 'end'. Properties and nested objects may come in any
  // order, but they go into separate lists, so their order relative to each other is not kept.
  MaybeError ParseObject(ObjectNode& node, int depth) {
    // Nested calls come here only after seeing 'object'; the test matters for the root.
    if (!AtKeyword("object")) {
      return ReadError{current_.position, "expected 'object', found " + Found(current_)};
    }
    // The root has depth 0, so sixteen levels pass and the seventeenth 'object' is refused.
    if (depth >= kMaxDepth) {
      return ReadError{current_.position, "objects nested too deeply; expected 'end'"};
    }
    // Kept so that a missing 'end' can name the line of the object left open.
    const SourcePosition start = current_.position;
    if (auto error = Advance()) {
      return error;
    }
    Token name;
    Token class_name;
    if (auto error = Expect(Token::Kind::Identifier, "a component name after 'object'", &name)) {
      return error;
    }
    if (auto error = Expect(Token::Kind::Colon, "':' after the component name '" + name.text + "'")) {
      return error;
    }
    if (auto error =
            Expect(Token::Kind::Identifier, "a class name after '" + name.text + ":'", &class_name)) {
      return error;
    }
    node.name = name.text;
    node.position = name.position;
    node.class_name = class_name.text;
    node.class_position = class_name.position;

    while (!AtKeyword("end")) {
      // Tested before the general identifier case, which would otherwise read 'object' as a
      // property name.
      if (AtKeyword("object")) {
        node.children.emplace_back();
        if (auto error = ParseObject(node.children.back(), depth + 1)) {
          return error;
        }
      } else if (current_.kind == Token::Kind::Identifier) {
        if (auto error = ParseProperty(node)) {
          return error;
        }
      } else if (current_.kind == Token::Kind::End) {
        return ReadError{current_.position, "expected 'end' to close object '" + node.name + "' (line " +
                                                std::to_string(start.line) + "), found end of description"};
      } else {
        return ReadError{current_.position,
                         "expected a property name, 'object' or 'end', found " + Found(current_)};
      }
    }
    return Advance();
  }

  MaybeError ParseProperty(ObjectNode& node) {
    PropertyNode property;
    property.position = current_.position;
    property.name = current_.text;
    if (auto error = Advance()) {
      return error;
    }
    // Joins a dotted name into one string: Font, '.', Size becomes "Font.Size", looked up later as
    // a single property. The position stays that of the first part.
    while (current_.kind == Token::Kind::Dot) {
      if (auto error = Advance()) {
        return error;
      }
      Token part;
      if (auto error =
              Expect(Token::Kind::Identifier, "a property name after '" + property.name + ".'", &part)) {
        return error;
      }
      property.name += "." + part.text;
    }
    if (auto error = Expect(Token::Kind::Equals, "'=' after the property name '" + property.name + "'")) {
      return error;
    }
    ValueNode& value = property.value;
    value.position = current_.position;
    if (auto error = EndOfLine("a value for '" + property.name + "'")) {
      return error;
    }
    switch (current_.kind) {
      case Token::Kind::Integer:
        value.kind = ValueNode::Kind::Integer;
        value.integer = current_.integer;
        break;
      case Token::Kind::String:
        value.kind = ValueNode::Kind::String;
        value.text = current_.text;
        break;
      case Token::Kind::Identifier:
        // These words are identifiers too. Without the test, the 'end' in "Width = end" would be
        // taken as the value and the object would stay open.
        if (AtKeyword("object") || AtKeyword("end")) {
          return ReadError{current_.position,
                           "expected a value for '" + property.name + "', found " + Found(current_)};
        }
        value.kind = ValueNode::Kind::Identifier;
        value.text = current_.text;
        break;
      default:
        return ReadError{current_.position,
                         "expected a value for '" + property.name + "', found " + Found(current_)};
    }
    node.properties.push_back(std::move(property));
    return Advance();
  }

  // Holds a view of the text, which must outlive the parser; tokens carry their own copies of
  // names and strings.
  Lexer lexer_;
  Token current_;
  SourcePosition last_end_;
};

}  // namespace

Expected<ObjectNode> ParseDescription(std::string_view text) {
  // The Lexer requires valid UTF-8, so the whole text is checked before the first token is read.
  if (auto error = Lexer::CheckText(text)) {
    return *error;
  }
  return Parser(text).Parse();
}

}  // namespace gui
