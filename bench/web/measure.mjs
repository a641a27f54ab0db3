// Measures the web page against a hand-written page with the same layout
// (bench/peers/web_peer), in the same browser from the same local server:
//   weight    every file a load of the page requests, as served and gzip -9
//   start-up  navigation start to the first frame that shows every control
//             in its font, loads of the two pages alternating
//   jump      pointer event on No to the first frame that shows it moved
// Writes the "Web page" section of RESULTS.md.
// Usage: node measure.mjs --site DIR --peer DIR --results FILE [--runs N] [--jumps N]
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launch } from '../../tests/e2e/web/lib/browser.mjs';
import { serve } from '../../tests/e2e/web/lib/server.mjs';
import { open, uncoveredPoint } from '../../tests/e2e/web/lib/survey.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' },
    peer: { type: 'string' },
    results: { type: 'string' },
    runs: { type: 'string', default: '31' },
    jumps: { type: 'string', default: '300' },
  },
});
for (const name of ['site', 'peer', 'results']) {
  if (!args[name]) throw new Error(`--${name} is required`);
}
const RUNS = Number(args.runs);
const JUMPS = Number(args.jumps);
const KIB = 1024;

// The frame that shows every control: the first animation frame in which
// all six exist with every font face loaded; the time is taken right after
// that frame was drawn.
function watchFirstFrame() {
  const wanted = ['Ты дурак?', 'Да', 'Нет', 'Выход', 'created by Tavrendo', 'Мы и не сомневались!'];
  const ready = () => {
    const win = document.querySelector('[role="dialog"]');
    if (!win || ![...document.fonts].every((face) => face.status === 'loaded')) return false;
    const texts = [...win.children].map((el) => el.textContent);
    return wanted.every((text) => texts.includes(text));
  };
  const frame = () => {
    if (!ready()) {
      requestAnimationFrame(frame);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      window.firstFrame = performance.now();
    };
    channel.port2.postMessage(0);
  };
  requestAnimationFrame(frame);
}

// Each pointer arrival on No: when it is dispatched to the page (this
// listener, on the document, runs before the page's own on No), and the
// time right after the first frame drawn once No has moved. Also kept: how
// long the event waited before dispatch (Chromium holds pointer moves for
// the next animation frame).
function watchJumps() {
  window.jumps = [];
  window.waits = [];
  document.addEventListener('pointerenter', (event) => {
    const no = event.target;
    if (!(no instanceof HTMLButtonElement) || no.textContent !== 'Нет') return;
    const before = no.getBoundingClientRect().left;
    const sent = performance.now();
    window.waits.push(sent - event.timeStamp);
    const frame = () => {
      if (no.getBoundingClientRect().left === before) {
        requestAnimationFrame(frame);
        return;
      }
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.jumps.push(performance.now() - sent);
      channel.port2.postMessage(0);
    };
    requestAnimationFrame(frame);
  }, true);
}

const median = (xs) => quantile(xs, 0.5);
function quantile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  const at = (s.length - 1) * q;
  const lo = Math.floor(at);
  return s[lo] + (s[Math.min(lo + 1, s.length - 1)] - s[lo]) * (at - lo);
}

function gzipSize(file) {
  return execFileSync('gzip', ['-9c', file]).length;
}

async function startOnce(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
  const page = await context.newPage();
  await page.addInitScript(watchFirstFrame);
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrame !== undefined, null, { timeout: 10000 });
  const ms = await page.evaluate(() => window.firstFrame);
  await context.close();
  return ms;
}

async function jumpLatencies(browser, url, count) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
  const page = await context.newPage();
  await page.addInitScript(watchJumps);
  await open(page, url);
  for (let i = 0; i < count; i++) {
    const point = await uncoveredPoint(page, 'Нет');
    await page.mouse.move(5, 5);
    await page.mouse.move(point.x, point.y);
    await page.waitForFunction((n) => window.jumps.length > n, i, { timeout: 5000 });
  }
  const latencies = await page.evaluate(() => ({ frame: window.jumps, wait: window.waits }));
  await context.close();
  return latencies;
}

const peerDir = mkdtempSync(join(tmpdir(), 'survey-peer-'));
cpSync(args.peer, peerDir, { recursive: true });
// The peer looks the same: the page's own stylesheet (with its font) and icon.
for (const file of ['survey.css', 'survey-32.png']) cpSync(join(args.site, file), join(peerDir, file));

const ours = await serve(args.site);
const peer = await serve(peerDir);
const browser = await launch();
const version = browser.version();
try {
  // Weight: what one load of the page requests.
  const html = readFileSync(join(args.site, 'index.html'), 'utf8');
  if (/role="dialog"|<button/.test(html)) throw new Error('index.html holds pre-rendered controls');
  await startOnce(browser, `${ours.origin}/`);
  const loaded = [...new Set(ours.requests)];
  const files = loaded.map((path) => {
    const file = join(args.site, path === '/' ? 'index.html' : path.slice(1));
    return { name: path === '/' ? 'index.html' : path.slice(1), served: statSync(file).size, gzip: gzipSize(file) };
  });
  const total = files.reduce((t, f) => ({ served: t.served + f.served, gzip: t.gzip + f.gzip }), { served: 0, gzip: 0 });

  // Start-up: one load of each first, not counted; then alternating pairs,
  // the one that goes first changing every round.
  await startOnce(browser, `${peer.origin}/`);
  const starts = { ours: [], peer: [] };
  for (let i = 0; i < RUNS; i++) {
    const order = i % 2 === 0 ? ['ours', 'peer'] : ['peer', 'ours'];
    for (const which of order) {
      starts[which].push(await startOnce(browser, `${(which === 'ours' ? ours : peer).origin}/`));
    }
  }

  const oursJumps = await jumpLatencies(browser, `${ours.origin}/`, JUMPS);
  const peerJumps = await jumpLatencies(browser, `${peer.origin}/`, JUMPS);
  const jumps = { ours: oursJumps.frame, peer: peerJumps.frame };
  const waits = { ours: oursJumps.wait, peer: peerJumps.wait };

  const ms = (x) => `${x.toFixed(1)} ms`;
  const spread = (xs) => `${ms(median(xs))} (IQR ${quantile(xs, 0.25).toFixed(1)}–${quantile(xs, 0.75).toFixed(1)}, ` +
                         `min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)})`;
  const ratio = median(starts.ours) / median(starts.peer);
  const p99 = quantile(jumps.ours, 0.99);
  const kib = (b) => `${(b / KIB).toFixed(1)} KiB`;
  const now = new Date().toISOString().replace('T', ' ').slice(0, 16);
  const lines = [
    '## Web page',
    '',
    `Run of ${now} UTC by \`bench/web/run\`: headless Chromium ${version} (Debian), one local HTTP server on 127.0.0.1, ` +
    `${RUNS} alternating loads of each page after one of each not counted, ${JUMPS} jumps each. ` +
    'Peer: `bench/peers/web_peer/`, the same window written by hand in HTML, CSS and JavaScript, with the same stylesheet and font.',
    '',
    '### Weight: every file one load of the page requests',
    '',
    '| file | as served | gzip -9 |',
    '|---|---|---|',
    ...files.map((f) => `| ${f.name} | ${f.served} B | ${f.gzip} B |`),
    `| **all together** | **${total.served} B = ${kib(total.served)}** | **${total.gzip} B = ${kib(total.gzip)}** |`,
    `| goal | at most 64 KiB: ${total.served <= 64 * KIB ? 'met' : 'NOT met'} | at most 32 KiB: ${total.gzip <= 32 * KIB ? 'met' : 'NOT met'} |`,
    '',
    '### Start-up and jump',
    '',
    '| measure | ours | peer | ratio | goal |',
    '|---|---|---|---|---|',
    `| navigation start to the first frame showing every control, median | ${spread(starts.ours)} | ${spread(starts.peer)} | ` +
    `${ratio.toFixed(3)} | at most 1.25: ${ratio <= 1.25 ? 'met' : 'NOT met'} |`,
    `| pointer event on No to the first frame showing it moved, median | ${ms(median(jumps.ours))} | ${ms(median(jumps.peer))} | ` +
    `${(median(jumps.ours) / median(jumps.peer)).toFixed(3)} |  |`,
    `| the same, p99 over ${JUMPS} jumps | ${ms(p99)} | ${ms(quantile(jumps.peer, 0.99))} | ` +
    `${(p99 / quantile(jumps.peer, 0.99)).toFixed(3)} | at most 16.7 ms: ${p99 <= 16.7 ? 'met' : 'NOT met'} |`,
    `| the same, max | ${ms(Math.max(...jumps.ours))} | ${ms(Math.max(...jumps.peer))} |  |  |`,
    `| before that: the input's time stamp to its dispatch, median (p99) | ${ms(median(waits.ours))} ` +
    `(${ms(quantile(waits.ours, 0.99))}) | ${ms(median(waits.peer))} (${ms(quantile(waits.peer, 0.99))}) |  | ` +
    'the browser\'s, not the page\'s |',
    '',
    'How: the frame is found from inside the page by a script the driver adds before any of the page\'s own: on each ' +
    'animation frame it checks that all six controls exist (the parked ones too) and every font face has loaded, ' +
    'and takes the time in a task posted from that frame, which runs once the frame is drawn. Our page has no ' +
    'control in its markup (checked): the program makes them from its description. A jump is timed from the ' +
    'pointer event\'s dispatch (a listener on the document, which runs before the page\'s own) to the same kind of point ' +
    'after the first frame in which No stands elsewhere. ' +
    'Each start is a fresh browser context; the server sends `Cache-Control: no-store`.',
    '',
  ];
  const section = lines.join('\n');
  let text = '';
  try {
    text = readFileSync(args.results, 'utf8');
  } catch {
    text = '# Measured speed\n\n';
  }
  const at = text.indexOf('\n## Web page\n');
  if (at >= 0) {
    const next = text.indexOf('\n## ', at + 1);
    text = text.slice(0, at + 1) + section + (next >= 0 ? text.slice(next) : '');
  } else {
    const method = text.indexOf('\n## How it is measured');
    text = method >= 0 ? `${text.slice(0, method + 1)}${section}${text.slice(method)}` : `${text.trimEnd()}\n\n${section}`;
  }
  writeFileSync(args.results, text);
  console.log(section);
} finally {
  await browser.close();
  await ours.close();
  await peer.close();
  rmSync(peerDir, { recursive: true, force: true });
}
