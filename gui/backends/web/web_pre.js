// Runs before the program starts. The program's WebAssembly travels inside
// this script, gzip-compressed and base64-encoded (surveyWasm, put in front
// of it at build time with its unpacker), so the page needs no second
// request and also works opened as a file. All of it runs once the page has
// drawn the window written ahead of the program (web_gap.js); it is
// unpacked and compiled at once, on the main thread, so that the program
// takes that window over in the same task; the start waits only for the
// page's own fonts, so that text is measured in the face it is drawn with;
// the end of the program shows in the page.

// The page's faces start loading before the WebAssembly is unpacked: they
// become ready in the browser's next task, and the program waits for them.
var surveyFonts = [];
if (document.fonts) {
  document.fonts.forEach(function(face) {
    surveyFonts.push(face.load().catch(function() {}));
  });
}

function surveyBytes(base64) {
  return Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) : Uint8Array.from(atob(base64), function(c) {
    return c.charCodeAt(0);
  });
}

// The WebAssembly is unpacked at once by a small module of its own (the
// browser's DecompressionStream only answers in a later task).
function surveyUnpack(packed) {
  var unpacker = new WebAssembly.Instance(new WebAssembly.Module(surveyBytes(surveyInflate))).exports;
  var memory = unpacker.memory.buffer;
  new Uint8Array(memory, unpacker.survey_inflate_input(), packed.length).set(packed);
  var size = unpacker.survey_inflate(packed.length);
  if (size < 0) {
    throw new Error('the program\'s WebAssembly is damaged');
  }
  return new Uint8Array(memory, unpacker.survey_inflate_output(), size).slice();
}

Module['wasmBinary'] = surveyUnpack(surveyBytes(surveyWasm));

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

// main runs once the runtime is up, and returns with the program alive: the
// runtime's own call would take its return for the program's end. Its end
// (exit, or a failed start) comes through the quit hook below.
Module['postRun'] = [function() {
  try {
    _main(0, 0);
  } catch (e) {
    // A program that sleeps (Asyncify) returns to the page here too.
    if (!(e instanceof ExitStatus) && e !== 'unwind') {
      throw e;
    }
  }
}];

// Standard error is the console's error stream.
Module['printErr'] = console.error.bind(console);

// The end of the program shows in the page: survey_dom_finish of web_dom.js,
// which the link includes for this hook by name (see CMakeLists.txt).
Module['quit'] = function(status, toThrow) {
  _survey_dom_finish(status);
  throw toThrow;
};
