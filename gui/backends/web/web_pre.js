// Runs first of the program's script (see web_gap.js for the page's
// start-up). The script is a function the page's own script calls once the
// program may start: its faces have loaded, so that text is measured in the
// face it is drawn with, and its WebAssembly is compiled, away from the
// main thread. It hands the module over as Module.wasm; the program built
// as JavaScript (survey-nowasm.js) needs none.
//
// The runtime is up: main runs, and returns with the program alive. Its end
// (exit, or a failed start) comes through proc_exit, and anything it throws
// stops it (SurveyDom.call, web_dom.js).
function ready() {
  SurveyDom.call(function() {
    _main(0, 0);
  });
}
