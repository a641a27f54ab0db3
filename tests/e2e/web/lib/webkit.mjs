// WebKit: Debian's WebKitWebDriver (W3C WebDriver) driving its MiniBrowser,
// through selenium-webdriver. MiniBrowser has no headless mode, so every
// page gets an X server of its own, as large as the viewport in device
// pixels, and the browser window fills it (--full-screen takes its bars
// away; with no window manager the window is sized to the screen); GDK_SCALE
// gives it the pixel ratio. Without a window manager nothing gives the
// window the keyboard focus, so the driver does (xdotool).
//
// WebDriver cannot run a script before the page's own, nor read the
// console: pages come from lib/server.mjs asked with ?survey-watch, which
// adds the watcher that keeps the page's problems. Touch actions arrive
// as a mouse here, so a touch-like tap is a pen's: it hovers where it
// comes down.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { Command, Name } from 'selenium-webdriver/lib/command.js';
import { freePort, start, startXvfb, stop, withTimeout } from './processes.mjs';
import { WATCH_QUERY } from './server.mjs';
import { EnginePage } from './page.mjs';
import { jsonCall, parseJson } from './watch.mjs';

const run = promisify(execFile);
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const KEYS = { Tab: '\uE004', Shift: '\uE008', Enter: '\uE007', Space: ' ' };

async function waitForDriver(port, driver, output) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    const exited = await Promise.race([driver.exited, new Promise((r) => setTimeout(() => r(null), 50))]);
    if (exited) throw new Error(`WebKitWebDriver ended at once: ${output().trim()}`);
    try {
      const res = await fetch(`http://127.0.0.1:${port}/status`);
      if (res.ok) return;
    } catch {
      // not listening yet
    }
  }
  throw new Error('WebKitWebDriver did not listen within 15 s');
}

function watched(url) {
  if (!url.startsWith('http')) return url;
  const u = new URL(url);
  u.searchParams.set(WATCH_QUERY, '');
  return u.href;
}

class WebKitPage extends EnginePage {
  constructor(session, parts) {
    super('webkit', 'pen');
    this.session = session;
    this.parts = parts;
  }

  async goto(url) {
    await this.session.get(watched(url));
    const focused = await this.evaluate(() => document.hasFocus());
    if (!focused) {
      await this.parts.focus();
      await this.waitFor(() => document.hasFocus(), undefined, { what: 'the page to have the keyboard focus' });
    }
  }

  async evaluate(fn, arg) {
    return parseJson(await this.session.executeScript(`return ${jsonCall(fn, arg)};`));
  }

  actions(sources) {
    return this.session.execute(new Command(Name.ACTIONS).setParameter('actions', sources));
  }

  mouse(actions) {
    return this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
  }

  move(x, y) {
    return this.mouse([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 }]);
  }

  down() {
    return this.mouse([{ type: 'pointerDown', button: 0 }]);
  }

  up() {
    return this.mouse([{ type: 'pointerUp', button: 0 }]);
  }

  tap(x, y) {
    return this.actions([{
      type: 'pointer',
      id: 'pen',
      parameters: { pointerType: 'pen' },
      actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 },
      ],
    }]);
  }

  press(key) {
    const held = key.startsWith('Shift+') ? [KEYS.Shift] : [];
    const value = KEYS[key.replace('Shift+', '')];
    if (!value) throw new Error(`no key ${key}`);
    const keys = [...held, value];
    return this.actions([{
      type: 'key',
      id: 'keyboard',
      actions: [...keys.map((k) => ({ type: 'keyDown', value: k })),
                ...keys.reverse().map((k) => ({ type: 'keyUp', value: k }))],
    }]);
  }

  async screenshot() {
    return Buffer.from(await this.session.takeScreenshot(), 'base64');
  }

  async problems() {
    const kept = await this.evaluate(() => window.surveyProblems ?? null);
    if (!kept) throw new Error('the page has no watcher: serve it with lib/server.mjs');
    return kept;
  }

  async close() {
    await this.parts.end();
  }
}

export async function launch() {
  const pages = new Set();
  return {
    name: 'webkit',
    async open(url, { width = 1280, height = 1024, ratio = 1 } = {}) {
      const x = await startXvfb(width * ratio, height * ratio);
      const env = { ...process.env, DISPLAY: x.display, GDK_SCALE: String(ratio), GDK_DPI_SCALE: '1' };
      delete env.WAYLAND_DISPLAY;
      let output = '';
      let driver;
      let session;
      const end = async () => {
        pages.delete(parts);
        if (session) await withTimeout(session.quit(), 10000, 'ending the WebKit session').catch(() => {});
        session = null;
        await stop(driver);
        await x.stop();
      };
      const parts = {
        end,
        focus: async () => {
          const { stdout } = await run('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser'],
                                       { env, timeout: 10000 });
          for (const id of stdout.split(/\s+/).filter(Boolean)) {
            await run('xdotool', ['windowfocus', '--sync', id], { env, timeout: 10000 });
          }
        },
      };
      pages.add(parts);
      try {
        const port = await freePort();
        driver = start('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                       { env, stdio: ['ignore', 'pipe', 'pipe'] });
        const keep = (chunk) => { output = (output + chunk).slice(-4000); };
        driver.stdout.on('data', keep);
        driver.stderr.on('data', keep);
        await waitForDriver(port, driver, () => output);
        const capabilities = new Capabilities({
          'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation', '--full-screen'] },
        });
        session = await withTimeout(
          WebDriver.createSession(new Executor(new HttpClient(`http://127.0.0.1:${port}`)), capabilities),
          30000, 'starting MiniBrowser under WebKitWebDriver');
        // --full-screen takes the browser's own bars away; with no window
        // manager to make it full-screen, the window is sized to the screen.
        await session.manage().window().setRect({ x: 0, y: 0, width, height });
        await parts.focus();
        const page = new WebKitPage(session, parts);
        await page.goto(url);
        const fits = ([w, h, r]) => innerWidth === w && innerHeight === h && devicePixelRatio === r;
        await page.waitFor(fits, [width, height, ratio], { what: 'the viewport' }).catch(() => {});
        const seen = await page.evaluate(() => ({ width: innerWidth, height: innerHeight, ratio: devicePixelRatio }));
        if (seen.width !== width || seen.height !== height || seen.ratio !== ratio) {
          throw new Error(`MiniBrowser shows ${seen.width} x ${seen.height} at ${seen.ratio}, asked ${width} x ${height} at ${ratio}`);
        }
        return page;
      } catch (error) {
        await end();
        throw error;
      }
    },
    async close() {
      for (const parts of [...pages]) await parts.end();
    },
  };
}
