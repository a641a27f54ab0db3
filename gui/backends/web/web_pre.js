// Runs before the program starts (see web_gap.js for the page's start-up):
// the program takes the WebAssembly module the page's own script compiled,
// waits for the page's own faces, so that text is measured in the face it
// is drawn with, and shows its end in the page.

// The program waits for the page's faces (loaded by now, as a rule).
var surveyFonts = [];
if (document.fonts) {
  document.fonts.forEach(function(face) {
    surveyFonts.push(face.load().catch(function() {}));
  });
}

// Compiled by the page's own script, away from the main thread; made into
// an instance at once, in the task that finds it compiled. The program built
// as JavaScript (survey-nowasm.js) has no module to wait for.
var surveyModule = window.surveyGap && window.surveyGap.wasm();
if (surveyModule) {
  Module['instantiateWasm'] = function(imports, receive) {
    surveyModule.then(function(module) {
      var instance;
      try {
        instance = new WebAssembly.Instance(module, imports);
      } catch (error) {
        abort('WebAssembly.Instance: ' + error);
        return;
      }
      receive(instance);
    }, function(error) {
      // The page has said why already.
      abort(error);
    });
    return {};
  };
}

// A program that stops before or after it is live leaves no dead window.
Module['onAbort'] = function(what) {
  if (window.surveyGap) {
    window.surveyGap.fail('программа остановилась из-за ошибки', what);
  }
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
