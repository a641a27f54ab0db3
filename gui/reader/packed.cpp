// Packs and unpacks the description tree (the layout is in packed.h).
#include "gui/reader/packed.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "gui/text.h"

namespace gui {

namespace {

// Turns a description tree into bytes and back. The Put functions append to one string, and
// PutObject calls itself for the children, so each object is followed directly by its subtree.
// Unpacker reads the same fields in the same order with one cursor, at_, and each step returns
// false on the first damage so that its callers stop at once. The bytes carry no field tags, so
// any change of order in PutObject needs the same change in Unpacker's Object or Value.
constexpr std::string_view kMagic = "SVD1";
// As deep as the text reader lets objects nest.
constexpr int kMaxDepth = 16;

// Writes seven bits at a time, lowest first, with the top bit set while more follow. 300 becomes
// 0xAC 0x02. The loop tests at its end so that 0 still yields one byte.
void PutCount(std::string& out, std::uint32_t value) {
  do {
    auto byte = static_cast<unsigned char>(value & 0x7FU);
    value >>= 7U;
    if (value != 0) {
      byte |= 0x80U;
    }
    out.push_back(static_cast<char>(byte));
  } while (value != 0);
}

// The length counts bytes, not characters, so a reader can skip the string without decoding it.
void PutString(std::string& out, std::string_view text) {
  PutCount(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

void PutPosition(std::string& out, const SourcePosition& position) {
  PutCount(out, static_cast<std::uint32_t>(position.line));
  PutCount(out, static_cast<std::uint32_t>(position.column));
}

void PutObject(std::string& out, const ObjectNode& node) {
  PutString(out, node.name);
  PutPosition(out, node.position);
  PutString(out, node.class_name);
  PutPosition(out, node.class_position);
  PutCount(out, static_cast<std::uint32_t>(node.properties.size()));
  for (const PropertyNode& property : node.properties) {
    PutString(out, property.name);
    PutPosition(out, property.position);
    const ValueNode& value = property.value;
    // The kind is stored as the enumerator's number, so reordering ValueNode::Kind changes the
    // format.
    out.push_back(static_cast<char>(value.kind));
    if (value.kind == ValueNode::Kind::Integer) {
      const auto bits = static_cast<std::uint32_t>(value.integer);
      // Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. For -3 the
      // shift gives 0xFFFFFFFA, and the flip leaves 5.
      PutCount(out, (bits << 1U) ^ (value.integer < 0 ? 0xFFFFFFFFU : 0U));
    } else {
      PutString(out, value.text);
    }
    PutPosition(out, value.position);
  }
  PutCount(out, static_cast<std::uint32_t>(node.children.size()));
  for (const ObjectNode& child : node.children) {
    PutObject(out, child);
  }
}

class Unpacker {
 public:
  explicit Unpacker(std::string_view packed) : packed_(packed) {}

  Expected<ObjectNode> Unpack() {
    ObjectNode root;
    // The cursor must pass the magic before Object reads. Leftover bytes are looked at only when
    // Object succeeded, so a damage message it left in error_ is not overwritten.
    if (!packed_.starts_with(kMagic)) {
      Damaged("not a packed description (it starts with no \"SVD1\")");
    } else if (at_ = kMagic.size(); Object(root, 0) && at_ != packed_.size()) {
      Damaged("more bytes after the description");
    }
    if (error_) {
      return *std::move(error_);
    }
    return root;
  }

 private:
  // Each step returns false once it finds the packing damaged, and error_
  // says how: one message, one place that keeps it.

  // Named at the first byte of what is wrong.
  bool Damaged(std::size_t at, std::string_view what) {
    error_ = ReadError{{0, 0}, "packed form, byte " + std::to_string(at) + ": " + std::string(what)};
    return false;
  }
  bool Damaged(std::string_view what) { return Damaged(at_, what); }

  [[nodiscard]] bool Count(std::uint32_t& value, std::string_view what) {
    value = 0;
    const std::size_t start = at_;
    for (unsigned shift = 0;; shift += 7) {
      if (at_ == packed_.size()) {
        return Damaged(start, "ends inside " + std::string(what));
      }
      const auto byte = static_cast<unsigned char>(packed_[at_]);
      // Four 7-bit groups fill 28 bits, so a fifth byte has room for four more. Refusing its high
      // half also refuses a continuation bit there, which ends the loop before a shift of 35 could
      // exceed the 32-bit type.
      if (shift == 28 && (byte & 0xF0U) != 0) {
        return Damaged(start, std::string(what) + " does not fit in 32 bits");
      }
      // One way only to write each number: a packing unpacks to one tree
      // and packs back to the same bytes.
      if (byte == 0 && shift > 0) {
        return Damaged(start, std::string(what) + " written with needless bytes");
      }
      value |= static_cast<std::uint32_t>(byte & 0x7FU) << shift;
      ++at_;
      if ((byte & 0x80U) == 0) {
        return true;
      }
    }
  }

  // Nothing can hold more items than bytes are left.
  [[nodiscard]] bool Items(std::uint32_t& count, std::string_view what) {
    const std::size_t start = at_;
    if (!Count(count, what)) {
      return false;
    }
    // Count leaves at_ no further than the end, so the subtraction cannot wrap. This bound keeps a
    // tiny damaged input from asking for a huge vector.
    if (count > packed_.size() - at_) {
      return Damaged(start, std::to_string(count) + " " + std::string(what) + ", more than the bytes left");
    }
    return true;
  }

  [[nodiscard]] bool String(std::string& text, std::string_view what) {
    const std::size_t start = at_;
    std::uint32_t size = 0;
    if (!Count(size, std::string(what) + "'s length")) {
      return false;
    }
    // Compared with what is left rather than as at_ + size, which could wrap where size_t has 32
    // bits.
    if (size > packed_.size() - at_) {
      return Damaged(start,
                     std::string(what) + " of " + std::to_string(size) + " bytes, more than the bytes left");
    }
    const std::string_view bytes = packed_.substr(at_, size);
    if (FindInvalidUtf8(bytes)) {
      return Damaged(start, std::string(what) + " is not UTF-8");
    }
    text.assign(bytes);
    at_ += size;
    return true;
  }

  [[nodiscard]] bool Position(SourcePosition& position) {
    const std::size_t start = at_;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    if (!Count(line, "a line") || !Count(column, "a column")) {
      return false;
    }
    constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    if (line == 0 || column == 0 || line > kMax || column > kMax) {
      return Damaged(start, "a position outside any text");
    }
    position = {static_cast<std::int32_t>(line), static_cast<std::int32_t>(column)};
    return true;
  }

  [[nodiscard]] bool Value(ValueNode& value) {
    if (at_ == packed_.size()) {
      return Damaged("ends before a value");
    }
    const auto kind = static_cast<unsigned char>(packed_[at_]);
    // Identifier is the last enumerator, so this must be checked before the cast; a kind added
    // after it needs this bound moved.
    if (kind > static_cast<unsigned char>(ValueNode::Kind::Identifier)) {
      return Damaged("unknown kind of value " + std::to_string(kind));
    }
    ++at_;
    value.kind = static_cast<ValueNode::Kind>(kind);
    if (value.kind == ValueNode::Kind::Integer) {
      std::uint32_t bits = 0;
      if (!Count(bits, "an integer")) {
        return false;
      }
      // Undoes the zigzag: 5 has magnitude 2 and its low bit set, giving -2 - 1 = -3. Negating
      // first and subtracting after reaches the lowest value, -2147483648, without overflow.
      const std::uint32_t magnitude = bits >> 1U;
      value.integer =
          (bits & 1U) != 0 ? -static_cast<std::int32_t>(magnitude) - 1 : static_cast<std::int32_t>(magnitude);
    } else if (!String(value.text, "a value")) {
      return false;
    }
    return Position(value.position);
  }

  [[nodiscard]] bool Object(ObjectNode& node, int depth) {
    // The root has depth 0, so 16 levels pass and a seventeenth fails. This also bounds the
    // recursion on damaged input.
    if (depth >= kMaxDepth) {
      return Damaged("objects nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    std::uint32_t count = 0;
    // The chain of || reads the fields in stored order and stops at the first failure.
    if (!String(node.name, "an object's name") || !Position(node.position) ||
        !String(node.class_name, "a class name") || !Position(node.class_position) ||
        !Items(count, "properties")) {
      return false;
    }
    // Made at once: Items has held the count to the bytes left.
    node.properties = std::vector<PropertyNode>(count);
    for (PropertyNode& property : node.properties) {
      if (!String(property.name, "a property's name") || !Position(property.position) ||
          !Value(property.value)) {
        return false;
      }
    }
    if (!Items(count, "objects")) {
      return false;
    }
    node.children = std::vector<ObjectNode>(count);
    for (ObjectNode& child : node.children) {
      if (!Object(child, depth + 1)) {
        return false;
      }
    }
    return true;
  }

  // A view, not a copy: the caller's bytes must stay alive while unpacking. The finished tree owns
  // its own strings.
  std::string_view packed_;
  // Offset of the next unread byte, moved only after a check that the bytes exist, so it stays
  // within packed_.size().
  std::size_t at_ = 0;
  std::optional<ReadError> error_;
};

}  // namespace

std::string PackDescription(const ObjectNode& root) {
  std::string out(kMagic);
  PutObject(out, root);
  return out;
}

Expected<ObjectNode> UnpackDescription(std::string_view packed) { return Unpacker(packed).Unpack(); }

}  // namespace gui
