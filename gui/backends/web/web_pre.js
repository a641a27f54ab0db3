// Runs before the program starts, once the page has drawn the window
// written ahead of the program (web_gap.js). The program's WebAssembly
// travels in the page, gzip-compressed and base64-encoded in the data block
// #survey-wasm before this script, so the page needs no second request and
// also works opened as a file. The start waits only for the page's own
// fonts, so that text is measured in the face it is drawn with; the end of
// the program shows in the page.

// The page's faces start loading before the WebAssembly is unpacked, and
// the program waits for them.
var surveyFonts = [];
if (document.fonts) {
  document.fonts.forEach(function(face) {
    surveyFonts.push(face.load().catch(function() {}));
  });
}

// Unpacked by the browser's own gzip and compiled as it comes out of it,
// away from the main thread.
Module['instantiateWasm'] = function(imports, receive) {
  var block = document.getElementById('survey-wasm');
  var base64 = block.textContent;
  block.remove();
  var packed = Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) : Uint8Array.from(atob(base64), function(c) {
    return c.charCodeAt(0);
  });
  var unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  WebAssembly.instantiateStreaming(new Response(unpacked, {headers: {'Content-Type': 'application/wasm'}}), imports)
      .then(function(made) {
        receive(made.instance);
      }, function(error) {
        abort('the program\'s WebAssembly is damaged: ' + error);
      });
  return {};
};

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
