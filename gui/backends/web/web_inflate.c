// gzip as the build writes it (no optional header fields) unpacked at
// native speed: the program's WebAssembly is unpacked on the main thread
// before the first paint, where the same loop in JavaScript, still cold,
// takes about three times as long.
#include <stddef.h>
#include <stdint.h>

// Room for the largest module the build packs (the contract probe's, with
// Asyncify and exceptions).
enum { kIn = 1 << 16, kOut = 1 << 18 };
// Both buffers are static, 65536 bytes in and 262144 out, so one unpacking runs at a time and the
// next one overwrites the last result.
static uint8_t in_buf[kIn];
static uint8_t out_buf[kOut];

uint8_t* survey_inflate_input(void) { return in_buf; }
uint8_t* survey_inflate_output(void) { return out_buf; }

// A Huffman code in canonical form: count[n] is how many codes have n bits, and symbols lists the
// symbols by code length, then by value.
typedef struct {
  uint16_t count[16];
  uint16_t symbols[320];
} Code;

// The low held bits of buf are read but not yet used, and pos is the next byte to fetch. Once set,
// bad stays set, so callers may check it after several reads.
typedef struct {
  const uint8_t* src;
  size_t pos, end;
  uint32_t buf;
  int held;
  int bad;
} Bits;

// Takes n bits, lowest first, fetching bytes only as needed, so fewer than eight are left over.
// With n 0 it reads nothing and returns 0; at the end of the data it sets bad and returns 0.
static unsigned Take(Bits* b, int n) {
  while (b->held < n) {
    if (b->pos >= b->end) {
      b->bad = 1;
      return 0;
    }
    b->buf |= (uint32_t)b->src[b->pos++] << b->held;
    b->held += 8;
  }
  unsigned v = b->buf & ((1u << n) - 1);
  b->buf >>= n;
  b->held -= n;
  return v;
}

// A counting sort by length. Lengths {2, 1, 0, 2} give offsets 0 and 1 for lengths 1 and 2, and
// symbols {1, 0, 3}, which stand for the codes 0, 10 and 11; length 0 means the symbol is unused.
static void Build(Code* c, const uint8_t* lens, int n) {
  uint16_t offs[16];
  for (int i = 0; i < 16; ++i) c->count[i] = 0;
  for (int i = 0; i < n; ++i) c->count[lens[i]]++;
  c->count[0] = 0;
  offs[1] = 0;
  for (int i = 1; i < 15; ++i) offs[i + 1] = (uint16_t)(offs[i] + c->count[i]);
  for (int i = 0; i < n; ++i)
    if (lens[i]) c->symbols[offs[lens[i]]++] = (uint16_t)i;
}

// Reads bit by bit: first is the lowest code of the current length, index the number of shorter
// codes. In the example at Build, bits 1, 1 miss at length 1, then give code 3, first 2, index 1,
// so symbols[2], which is 3.
static int Decode(Bits* b, const Code* c) {
  int code = 0, first = 0, index = 0;
  for (int len = 1; len < 16; ++len) {
    code |= (int)Take(b, 1);
    int count = c->count[len];
    if (code - first < count) return c->symbols[index + code - first];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  // No code matched in 15 bits. The 256 returned ends a block if taken as a literal and is over 29
  // if taken as a distance, so no table is indexed with it.
  b->bad = 1;
  return 256;
}

// Unpacks the size bytes at survey_inflate_input() into
// survey_inflate_output(); returns the unpacked size, or -1 where the data
// is damaged or does not fit.
int survey_inflate(int size) {
  static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  uint16_t lbase[29], dbase[30];
  uint8_t lextra[29], dextra[30];
  // Derives the base values and extra bit counts of lengths and distances. Length entries 0 to 7
  // stand for 3 to 10; entry 8 starts at 11 with one extra bit, so entry 9 starts at 13. The last
  // is 258 with no extra bits.
  for (int i = 0, l = 3, d = 1; i < 30; ++i) {
    if (i < 29) {
      lextra[i] = (uint8_t)(i < 8 || i > 27 ? 0 : (i - 4) >> 2);
      lbase[i] = (uint16_t)(i > 27 ? 258 : l);
      l += 1 << lextra[i];
    }
    dextra[i] = (uint8_t)(i < 4 ? 0 : (i - 2) >> 1);
    dbase[i] = (uint16_t)d;
    d += 1 << dextra[i];
  }
  // 18 bytes are the ten of the header and the eight of the trailer. The flags byte must be 0,
  // because the data is taken to start right at byte 10.
  if (size < 18 || size > kIn || in_buf[0] != 31 || in_buf[1] != 139 || in_buf[2] != 8 || in_buf[3])
    return -1;
  Bits b = {in_buf, 10, (size_t)size - 8, 0, 0, 0};
  size_t at = 0;
  static Code lit, dist, lenc;
  // Holds the largest counts a block header can state: 257 + 31 literal and length codes and 1 +
  // 31 distance codes, 320 in all.
  uint8_t lens[320];
  int last = 0;
  while (!last && !b.bad) {
    last = (int)Take(&b, 1);
    int type = (int)Take(&b, 2);
    if (type == 0) {
      // Stored bytes begin at a byte boundary, so the bits left of the current byte are dropped.
      b.pos -= (size_t)(b.held >> 3);
      b.buf = 0;
      b.held = 0;
      if (b.pos + 4 > b.end) return -1;
      size_t n = in_buf[b.pos] | (size_t)in_buf[b.pos + 1] << 8;
      // Skips the two length bytes and the two of their complement.
      b.pos += 4;
      if (b.pos + n > b.end || at + n > kOut) return -1;
      for (size_t i = 0; i < n; ++i) out_buf[at++] = in_buf[b.pos++];
      continue;
    }
    int nlit = 288, ndist = 30;
    if (type == 1) {
      for (int i = 0; i < 320; ++i)
        lens[i] = (uint8_t)(i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : i < 288 ? 8 : 5);
    } else if (type == 2) {
      nlit = (int)Take(&b, 5) + 257;
      ndist = (int)Take(&b, 5) + 1;
      int ncode = (int)Take(&b, 4) + 4;
      // Only ncode lengths are sent, in the sequence of order; the others must be 0, and lens may
      // still hold the previous block's values.
      for (int i = 0; i < 19; ++i) lens[order[i]] = 0;
      for (int i = 0; i < ncode; ++i) lens[order[i]] = (uint8_t)Take(&b, 3);
      Build(&lenc, lens, 19);
      // Literal and distance lengths form one list, and a repeat may run from the first part into
      // the second. Symbols 0 to 15 are lengths themselves, 16 repeats the previous one, 17 and 18
      // write runs of zeros.
      for (int i = 0; i < nlit + ndist && !b.bad;) {
        int sym = Decode(&b, &lenc);
        int repeat = sym < 16    ? 1
                     : sym == 16 ? 3 + (int)Take(&b, 2)
                     : sym == 17 ? 3 + (int)Take(&b, 3)
                                 : 11 + (int)Take(&b, 7);
        if ((sym == 16 && i == 0) || i + repeat > nlit + ndist) return -1;
        uint8_t value = (uint8_t)(sym < 16 ? sym : sym == 16 ? lens[i - 1] : 0);
        while (repeat--) lens[i++] = value;
      }
      if (ndist > 30) return -1;
    } else {
      return -1;
    }
    Build(&lit, lens, nlit);
    Build(&dist, lens + nlit, ndist);
    for (;;) {
      int sym = Decode(&b, &lit);
      if (b.bad) return -1;
      if (sym < 256) {
        if (at >= kOut) return -1;
        out_buf[at++] = (uint8_t)sym;
        continue;
      }
      if (sym == 256) break;
      sym -= 257;
      if (sym > 28) return -1;
      size_t len = lbase[sym] + Take(&b, lextra[sym]);
      int d = Decode(&b, &dist);
      if (d > 29) return -1;
      size_t back = dbase[d] + Take(&b, dextra[d]);
      // A distance may not reach back before the first unpacked byte, nor a copy run past the
      // output buffer.
      if (back > at || at + len > kOut) return -1;
      // Copies byte by byte because source and target may overlap: distance 1 and length 4 write
      // the last byte four more times, which memcpy would not promise.
      for (size_t from = at - back; len--;) out_buf[at++] = out_buf[from++];
    }
  }
  return b.bad ? -1 : (int)at;
}
