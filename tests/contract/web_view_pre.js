// Runs before the probe starts. The probe sleeps while the browser driver
// acts (Asyncify), which needs emscripten's full runtime, where the page's
// program has the small one (gui/backends/web/web_pre.js); the page hands
// both their compiled module as Module.wasm, once they may start.
Module['instantiateWasm'] = function(imports, receive) {
  receive(new WebAssembly.Instance(Module['wasm'], imports));
  return {};
};

// main returns whenever the probe sleeps; its end comes through the quit
// hook, which unwinds back to the page as the program's end does.
Module['postRun'] = [function() {
  SurveyDom.call(function() {
    _main(0, 0);
  });
}];

Module['quit'] = function(status) {
  _survey_dom_finish(status);
  throw 'unwind';
};
