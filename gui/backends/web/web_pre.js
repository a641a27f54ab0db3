// Runs before the program starts: it waits for the page's own fonts, so that
// text is measured in the face it is drawn with, and makes the end of the
// program visible in the page.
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

Module['quit'] = function(status, toThrow) {
  SurveyDom.finish(status);
  throw toThrow;
};
