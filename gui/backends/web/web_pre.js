// Runs before the program starts. The program's WebAssembly travels inside
// this script, gzip-compressed and base64-encoded (surveyWasm, put in front
// of it at build time), so the page needs no second request and also works
// opened as a file. It is unpacked and compiled at once, on the main
// thread, so that the controls can exist before the page's first paint;
// the start waits only for the page's own fonts, so that text is measured
// in the face it is drawn with; the end of the program shows in the page.

// The page's faces start loading before the WebAssembly is unpacked: they
// become ready in the browser's next task, and the program waits for them.
var surveyFonts = [];
if (document.fonts) {
  document.fonts.forEach(function(face) {
    surveyFonts.push(face.load().catch(function() {}));
  });
}

// gzip unpacked synchronously (the browser's DecompressionStream only
// answers in a later task). The build writes gzip with no optional header
// fields; the original size is the trailer's last four bytes.
function surveyInflate(src) {
  var n = src.length;
  if (src[0] !== 31 || src[1] !== 139 || src[2] !== 8 || src[3]) {
    throw new Error('survey.js: the WebAssembly is not plain gzip data');
  }
  var out = new Uint8Array(src[n - 4] | src[n - 3] << 8 | src[n - 2] << 16 | src[n - 1] << 24);
  var at = 0;
  var pos = 10;
  var buf = 0;
  var held = 0;
  function bits(k) {
    for (; held < k; held += 8) {
      buf |= src[pos++] << held;
    }
    var v = buf & ((1 << k) - 1);
    buf >>>= k;
    held -= k;
    return v;
  }
  // A canonical Huffman code: how many codes there are of each length, and
  // the symbols in code order.
  function code(lens, from, k) {
    var count = new Uint16Array(16);
    var offs = new Uint16Array(16);
    var syms = new Uint16Array(k);
    for (var i = 0; i < k; ++i) {
      count[lens[from + i]]++;
    }
    for (count[0] = 0, i = 1; i < 16; ++i) {
      offs[i] = offs[i - 1] + count[i - 1];
    }
    for (i = 0; i < k; ++i) {
      lens[from + i] && (syms[offs[lens[from + i]]++] = i);
    }
    return [count, syms];
  }
  function decode(t) {
    for (var c = 0, first = 0, index = 0, len = 1; len < 16; ++len) {
      c |= bits(1);
      var count = t[0][len];
      if (c - first < count) {
        return t[1][index + c - first];
      }
      index += count;
      first = (first + count) << 1;
      c <<= 1;
    }
    throw new Error('survey.js: the WebAssembly\'s compressed data is corrupt near byte ' + pos);
  }
  var lbase = [];
  var lextra = [];
  var dbase = [];
  var dextra = [];
  for (var i = 0, b = 3, e = 1; i < 30; ++i) {
    lextra[i] = i < 8 || i > 27 ? 0 : (i - 4) >> 2;
    lbase[i] = i > 27 ? 258 : b;
    b += 1 << lextra[i];
    dextra[i] = i < 4 ? 0 : (i - 2) >> 1;
    dbase[i] = e;
    e += 1 << dextra[i];
  }
  var order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
  var lens = new Uint8Array(320);
  for (var last = 0; !last;) {
    last = bits(1);
    var type = bits(2);
    var lits = 288;
    var dists = 30;
    if (type === 0) {
      buf = held = 0;
      var size = src[pos] | src[pos + 1] << 8;
      out.set(src.subarray(pos + 4, pos + 4 + size), at);
      pos += 4 + size;
      at += size;
      continue;
    }
    lens.fill(0);
    if (type === 1) {
      lens.fill(8, 0, 144).fill(9, 144, 256).fill(7, 256, 280).fill(8, 280, 288).fill(5, 288, 318);
    } else {
      lits = bits(5) + 257;
      dists = bits(5) + 1;
      for (var codes = bits(4) + 4, i = 0; i < codes; ++i) {
        lens[order[i]] = bits(3);
      }
      var lenCode = code(lens, 0, 19);
      for (lens.fill(0, 0, 19), i = 0; i < lits + dists;) {
        var sym = decode(lenCode);
        var repeat = sym < 16 ? 1 : sym < 17 ? 3 + bits(2) : sym < 18 ? 3 + bits(3) : 11 + bits(7);
        lens.fill(sym < 16 ? sym : sym < 17 ? lens[i - 1] : 0, i, i += repeat);
      }
    }
    var litCode = code(lens, 0, lits);
    var distCode = code(lens, lits, dists);
    while ((sym = decode(litCode)) !== 256) {
      if (sym < 256) {
        out[at++] = sym;
        continue;
      }
      for (var len = lbase[sym - 257] + bits(lextra[sym - 257]), d = decode(distCode),
               from = at - dbase[d] - bits(dextra[d]); len--;) {
        out[at++] = out[from++];
      }
    }
  }
  return out;
}

Module['wasmBinary'] = surveyInflate(Uint8Array.fromBase64 ? Uint8Array.fromBase64(surveyWasm) : Uint8Array.from(atob(surveyWasm), function(c) {
  return c.charCodeAt(0);
}));

Module['preRun'] = [function() {
  var waiting = false;
  document.fonts && document.fonts.forEach(function(face) {
    waiting = waiting || face.status === 'loading';
  });
  if (!waiting) {
    return;
  }
  addRunDependency('fonts');
  Promise.all(surveyFonts).then(function() {
    removeRunDependency('fonts');
  });
}];

// Standard error is the console's error stream.
Module['printErr'] = console.error.bind(console);

Module['quit'] = function(status, toThrow) {
  SurveyDom.finish(status);
  throw toThrow;
};
