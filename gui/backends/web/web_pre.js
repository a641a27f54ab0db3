// Runs before the program starts. The page's own script (web_gap.js) runs
// this one once the page has drawn the window written ahead of the program;
// it also compiles the program's WebAssembly, which travels in the page as
// a data block, so that the page needs no second request and also works
// opened as a file. The start waits only for the page's own fonts,
// so that text is measured in the face it is drawn with; the end of the
// program shows in the page.

// The program waits for the page's faces (loaded by now, as a rule).
var surveyFonts = [];
if (document.fonts) {
  document.fonts.forEach(function(face) {
    surveyFonts.push(face.load().catch(function() {}));
  });
}

// Compiled by the page's own script, away from the main thread; made into
// an instance at once, in the task that finds it compiled.
Module['instantiateWasm'] = function(imports, receive) {
  var gap = window.surveyGap;
  var damaged = function(error) {
    abort('the program\'s WebAssembly is damaged: ' + error);
  };
  Promise.resolve(gap && gap.wasm()).then(function(module) {
    var instance;
    try {
      if (!module) {
        throw new Error('the page compiled none');
      }
      instance = new WebAssembly.Instance(module, imports);
    } catch (error) {
      damaged(error);
      return;
    }
    receive(instance);
  }, damaged);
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
