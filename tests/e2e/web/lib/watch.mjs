// What runs in a page before its own scripts, in every engine: a policy
// violation is reported, and window.close() is recorded and ignored, as a
// browser does for a tab it did not open by script. Where the driver cannot
// read the console (WebKit's WebDriver), the page keeps its problems itself,
// uncaught errors and console errors too, in window.surveyProblems.
export function watchPage(keep) {
  const problems = [];
  const report = keep ? (text) => problems.push(text) : (text) => console.error(text);
  if (keep) {
    window.surveyProblems = problems;
    const error = console.error.bind(console);
    console.error = (...parts) => {
      problems.push(`console error: ${parts.join(' ')}`);
      error(...parts);
    };
    window.addEventListener('error', (event) => problems.push(`page error: ${event.message}`));
    window.addEventListener('unhandledrejection', (event) => problems.push(`page error: ${event.reason}`));
  }
  document.addEventListener('securitypolicyviolation', (event) => {
    report(`policy violation: ${event.violatedDirective} ${event.blockedURI}`);
  });
  window.close = () => document.documentElement.setAttribute('data-close-asked', '1');
}

// The script text that does the same, for a driver that has the page load
// it as a file of its own.
export const WATCH_SCRIPT = `(${watchPage})(true);\n`;

// An expression that calls `fn(arg)` in the page and gives its result (or
// the result it promises) as JSON text: drivers that speak WebDriver BiDi
// cut deep results short, and text comes through whole everywhere.
export function jsonCall(fn, arg) {
  return `(async () => JSON.stringify(await (${fn})(${JSON.stringify(arg) ?? 'undefined'})))()`;
}

export function parseJson(text) {
  return text === undefined || text === null ? undefined : JSON.parse(text);
}
