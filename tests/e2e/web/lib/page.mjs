import { withTimeout } from './processes.mjs';
import { jsonCall, parseJson } from './watch.mjs';

// Run before the page's own scripts: a browser without DecompressionStream
// (Safari before 16.4, Firefox before 113).
export const WITHOUT_DECOMPRESSION = 'delete window.DecompressionStream;';

// A page opened in one engine, as every engine's driver offers it: page
// coordinates are CSS pixels of the viewport (Firefox and WebKit take
// them in whole pixels), every input is real input through the browser's
// automation, and every result crosses as JSON.
export class EnginePage {
  // engine: 'chromium' | 'firefox' | 'webkit'; tapKind: the pointer type a
  // tap arrives with ('touch', or 'pen' where touch is not to be had).
  constructor(engine, tapKind) {
    this.engine = engine;
    this.tapKind = tapKind;
  }

  // Subclasses: goto(url), evaluate(fn, arg), move(x, y), down(), up(),
  // tap(x, y), press('Tab' | 'Shift+Tab' | 'Space' | 'Enter'),
  // screenshot() -> PNG bytes, problems() -> console errors, page errors
  // and policy violations so far, close().

  async waitFor(fn, arg, { timeout = 10000, what = 'the page' } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`${this.engine}: waited ${timeout / 1000} s for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // Until the page has drawn a frame after what was done, and whatever it
  // set off for the next turn has run: what a person would see by then.
  settle() {
    return this.evaluate(() => new Promise((resolve) => {
      const late = setTimeout(resolve, 100);
      requestAnimationFrame(() => setTimeout(() => {
        clearTimeout(late);
        resolve();
      }, 0));
    }));
  }

  // A screenshot of what the page shows once it has stopped changing:
  // WebKit's driver may hand over the frame before the last one drawn.
  async steadyScreenshot({ tries = 10 } = {}) {
    await this.settle();
    let shot = await this.screenshot();
    for (let i = 1; i < tries; i++) {
      await this.settle();
      const again = await this.screenshot();
      if (again.equals(shot)) break;
      shot = again;
    }
    return shot;
  }

  async click(x, y) {
    await this.move(x, y);
    await this.down();
    await this.up();
  }
}

// A page of playwright's or puppeteer's, which name the same things alike;
// both report the console and uncaught errors as events.
export class AutomatedPage extends EnginePage {
  constructor(engine, tapKind, context, page, { wholePixels = false } = {}) {
    super(engine, tapKind);
    this.context = context;
    this.page = page;
    this.round = wholePixels ? Math.round : (v) => v;
    this.seen = [];
    page.on('console', (message) => {
      if (message.type() === 'error') this.seen.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => this.seen.push(`page error: ${error.message}`));
  }

  async goto(url) {
    await this.page.goto(url);
  }

  async evaluate(fn, arg) {
    return parseJson(await this.page.evaluate(jsonCall(fn, arg)));
  }

  move(x, y) {
    return this.page.mouse.move(this.round(x), this.round(y));
  }

  down() {
    return this.page.mouse.down();
  }

  up() {
    return this.page.mouse.up();
  }

  async problems() {
    return [...this.seen];
  }

  async close() {
    await withTimeout(this.context.close(), 10000, `closing a ${this.engine} page`);
  }
}
