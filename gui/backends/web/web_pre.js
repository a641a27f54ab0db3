// Runs before the program starts. The program's WebAssembly travels inside
// this script, compressed (surveyWasm, put in front of it at build time), so
// the page needs no second request and also works opened as a file. The
// start waits for the page's own fonts, so that text is measured in the
// face it is drawn with; the end of the program shows in the page.
Module['instantiateWasm'] = function(imports, receive) {
  var packed = atob(surveyWasm);
  var bytes = new Uint8Array(packed.length);
  for (var i = 0; i < packed.length; ++i) {
    bytes[i] = packed.charCodeAt(i);
  }
  // Compiled while it is unpacked.
  var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  WebAssembly.instantiateStreaming(new Response(stream, {headers: {'Content-Type': 'application/wasm'}}), imports)
      .then(function(result) {
        receive(result.instance, result.module);
      });
  return {};
};

Module['preRun'] = [function() {
  if (!document.fonts) {
    return;
  }
  addRunDependency('fonts');
  var loads = [];
  document.fonts.forEach(function(face) {
    loads.push(face.load().catch(function() {}));
  });
  Promise.all(loads).then(function() {
    removeRunDependency('fonts');
  });
}];

// Standard error is the console's error stream.
Module['printErr'] = console.error.bind(console);

Module['quit'] = function(status, toThrow) {
  SurveyDom.finish(status);
  throw toThrow;
};
