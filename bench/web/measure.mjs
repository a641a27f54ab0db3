// Measures the web page in headless Chromium against two hand-written pages
// with the same window: bench/peers/plain_page (one file, inline style and
// script, the narrow face from the system, the genre's usual form) and
// bench/peers/web_peer (our own stylesheet and face around hand-written
// markup). Every page comes from its own server on the loopback interface,
// text gzipped as static hosts send it, and every load is cold: a fresh
// browser context, nothing cached.
//   weight       every file a load of the page requests: as served, gzip -9,
//                and as sent (text gzipped, images as they are)
//   first frame  navigation start to the first frame that shows every
//                control in its font; unthrottled, and under Lighthouse's
//                mobile profile (CPU 4 × slower, 150 ms round trip,
//                1.6 Mbit/s down, 750 kbit/s up); unthrottled also in
//                Firefox and WebKit where the tree has their drivers
//   first jump   navigation start to the first frame that shows No moved
//                away from a pointer that keeps coming onto it from the
//                start; mobile profile
//   jump         once the page is up, pointer event on No to the first frame
//                that shows it moved
// Loads of the pages being compared alternate, the one going first changing
// every round. Writes the "Web page" section of RESULTS.md.
// Usage: node measure.mjs --site DIR --peer DIR --plain DIR --results FILE
//          [--runs N] [--jumps N] [--built TEXT]
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { launch } from '../../tests/e2e/web/lib/browser.mjs';
import { PACKED_TYPES, serve } from '../../tests/e2e/web/lib/server.mjs';
import { open, uncoveredPoint } from '../../tests/e2e/web/lib/survey.mjs';
import { noTarget, watchJumps, watchLoad } from './in_page.mjs';
import { haveDrivers, measureOtherEngines } from './other_engines.mjs';
import { median, quantile, ratioOfMedians, spread } from './stats.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' },
    peer: { type: 'string' },
    plain: { type: 'string' },
    results: { type: 'string' },
    runs: { type: 'string', default: '31' },
    jumps: { type: 'string', default: '300' },
    built: { type: 'string' },
  },
});
for (const name of ['site', 'peer', 'plain', 'results']) {
  if (!args[name]) throw new Error(`--${name} is required`);
}
for (const name of ['runs', 'jumps']) {
  if (!/^[1-9][0-9]*$/.test(args[name])) throw new Error(`--${name} wants a whole number above 0, not "${args[name]}"`);
}
const RUNS = Number(args.runs);
const JUMPS = Number(args.jumps);
const KIB = 1024;
const VIEWPORT = { width: 1280, height: 1024 };
// Lighthouse's mobile profile, as DevTools applies it; throughputs in bytes
// per second of 1.6 × 1024 and 750 kbit/s.
const MOBILE = {
  cpu: 4,
  network: { offline: false, latency: 150, downloadThroughput: (1638.4 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 },
};
// The pointer alternates between No and a place outside the window, one
// move every few ms, so that it comes onto No afresh every other move.
const MOVE_EVERY_MS = 4;
const OUTSIDE = { x: 5, y: 5 };
const LOAD_TIMEOUT_MS = 30000;

const ENGINE_NAMES = { firefox: 'Firefox', webkit: 'WebKit' };

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function gzipSize(file) {
  return execFileSync('gzip', ['-9c', file]).length;
}

// Which build of the page this is: the commit of the checkout the site
// folder lies in, unless told.
function describeBuild(site) {
  if (args.built) return args.built;
  try {
    const commit = execFileSync('git', ['-C', site, 'rev-parse', '--short', 'HEAD'], { encoding: 'utf8' }).trim();
    const changed = execFileSync('git', ['-C', site, 'status', '--porcelain', '--untracked-files=no'], { encoding: 'utf8' });
    return `built from commit ${commit}${changed.trim() ? ' with changes not committed' : ''}`;
  } catch {
    return 'built outside a git checkout';
  }
}

// One cold load. Resolves with what watchLoad found once the first frame
// (or, with a pointer, the first jump) has been seen; with where, also the
// point on No that pointer should aim at.
async function load(browser, url, { mobile = false, pointer = null, where = false } = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const page = await context.newPage();
    await page.addInitScript(watchLoad);
    const cdp = await context.newCDPSession(page);
    if (mobile) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: MOBILE.cpu });
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', MOBILE.network);
    }
    const wanted = `survey-bench: ${pointer ? 'firstJump' : 'firstFrame'}`;
    let seen = false;
    const sight = new Promise((done) => page.on('console', (message) => {
      if (message.text() === wanted) {
        seen = true;
        done();
      }
    }));
    const going = page.goto(url, { waitUntil: 'commit', timeout: LOAD_TIMEOUT_MS });
    going.catch(() => {}); // its failure is thrown below
    let movedEvery;
    if (pointer) {
      // Not waited for one by one: a hand on a mouse does not wait for the
      // page either. The browser folds moves the page has no time for.
      const started = Date.now();
      let moves = 0;
      for (let on = true; !seen && Date.now() - started < LOAD_TIMEOUT_MS; on = !on) {
        cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...(on ? pointer : OUTSIDE) }).catch(() => {});
        moves++;
        await sleep(MOVE_EVERY_MS);
      }
      movedEvery = (Date.now() - started) / moves;
    }
    await going;
    let timer;
    const late = new Promise((_, fail) => {
      timer = setTimeout(() => fail(new Error(`${url}: no ${pointer ? 'jump' : 'first frame'} within ` +
                                              `${LOAD_TIMEOUT_MS / 1000} s`)), LOAD_TIMEOUT_MS);
    });
    await Promise.race([sight, late]).finally(() => clearTimeout(timer));
    const found = await page.evaluate(() => window.surveyBench);
    if (where) found.where = await page.evaluate(noTarget);
    return { ...found, movedEvery };
  } finally {
    await context.close();
  }
}

async function jumpLatencies(browser, url, count) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  await page.addInitScript(watchJumps);
  await open(page, url);
  const seen = () => page.evaluate(() => ({ frame: window.jumps, wait: window.waits }));
  // Clear of Yes's box too: in Yes's rounded corner No shows, but the
  // pointer there is on Yes, and No rightly stays.
  const reachable = () => uncoveredPoint(page, 'Нет', 'Нет', { clear: true }).catch((error) => {
    if (!/can be reached/.test(error.message)) throw error;
    return null;
  });
  // No may land wholly within Yes's box, out of reach: the page is opened
  // again then, as a person would reload it, and what it measured is kept.
  const kept = { frame: [], wait: [] };
  let before = 0;
  for (let i = 0; i < count; i++) {
    let point = await reachable();
    while (!point) {
      const measured = await seen();
      kept.frame.push(...measured.frame);
      kept.wait.push(...measured.wait);
      before = i;
      await open(page, url);
      point = await reachable();
    }
    await page.mouse.move(5, 5);
    await page.mouse.move(point.x, point.y);
    await page.waitForFunction((n) => window.jumps.length > n, i - before, { timeout: 5000 });
  }
  const last = await seen();
  await context.close();
  return { frame: [...kept.frame, ...last.frame], wait: [...kept.wait, ...last.wait] };
}

// Rounds of one load of each page, the order turning every round (and
// running backwards every other), so that no page always goes first.
async function alternate(names, rounds, once) {
  const out = Object.fromEntries(names.map((name) => [name, []]));
  for (let i = 0; i < rounds; i++) {
    const turned = names.map((_, k) => names[(k + i) % names.length]);
    const order = Math.floor(i / names.length) % 2 === 1 ? turned.reverse() : turned;
    for (const name of order) out[name].push(await once(name));
  }
  return out;
}

function weightOf(site, requested) {
  const files = [...new Set(requested)].filter((path) => !path.startsWith('/favicon')).map((path) => {
    const name = path === '/' ? 'index.html' : path.slice(1);
    const file = join(site, name);
    const served = statSync(file).size;
    const gzip = gzipSize(file);
    // What goes over the wire: text gzipped, images as they are.
    return { name, served, gzip, sent: PACKED_TYPES.has(extname(name)) ? gzip : served };
  });
  const total = files.reduce((t, f) => ({ served: t.served + f.served, gzip: t.gzip + f.gzip, sent: t.sent + f.sent }),
                             { served: 0, gzip: 0, sent: 0 });
  return { files, total };
}

const site = resolve(args.site);
const built = describeBuild(site);
const peerDir = mkdtempSync(join(tmpdir(), 'survey-peer-'));
cpSync(args.peer, peerDir, { recursive: true });
// The peer looks the same: the page's own stylesheet, which the page holds
// inline, with the page's face in it as hand-written pages carry one (a
// data: URL in @font-face), and its icon.
const ownPage = readFileSync(join(site, 'index.html'), 'utf8');
const ownStyle = ownPage.match(/<style>([\s\S]*?)<\/style>/);
if (!ownStyle) throw new Error(`${site}/index.html: no stylesheet in it`);
const faces = [...ownPage.matchAll(/<script type="(font\/[\w-]+)" data-face="([^"]+)">([^<]*)<\/script>/g)]
  .map(([, type, family, data]) => `@font-face{font-family:"${family}";src:url(data:${type};base64,${data}) ` +
                                    `format("${type.slice('font/'.length)}");font-display:block}`);
if (!faces.length) throw new Error(`${site}/index.html: no face in it`);
writeFileSync(join(peerDir, 'survey.css'), faces.join('') + ownStyle[1]);
cpSync(join(site, 'survey-32.png'), join(peerDir, 'survey-32.png'));

const servers = {
  ours: await serve(site, { gzip: true }),
  plain: await serve(args.plain, { gzip: true }),
  peer: await serve(peerDir, { gzip: true }),
};
const urls = Object.fromEntries(Object.entries(servers).map(([name, server]) => [name, `${server.origin}/`]));
const browser = await launch();
const version = browser.version();
const began = Date.now();
const loadBefore = loadavg()[0];
try {
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  // The window in the page's markup is the program's own, written at build
  // time, and busy until the program is live: a jump needs the program.
  if (!/<div class="window" role="dialog"[^>]* aria-busy="true" data-window="/.test(html)) {
    throw new Error('index.html holds no window written ahead of the program, marked busy');
  }

  // One unthrottled load of each first, not counted: its requests give the
  // weight, its first frame where No stands.
  const pointers = {};
  for (const name of Object.keys(servers)) {
    pointers[name] = (await load(browser, urls[name], { where: true })).where;
    if (!pointers[name]) throw new Error(`${urls[name]}: the middle of No cannot be reached by the pointer`);
  }
  const weight = { ours: weightOf(site, servers.ours.requests), plain: weightOf(args.plain, servers.plain.requests) };

  console.log(`unthrottled first frames, ${RUNS} rounds`);
  const frames = await alternate(['ours', 'plain', 'peer'], RUNS, async (name) => (await load(browser, urls[name])).firstFrame);

  console.log(`mobile profile, ${RUNS} rounds`);
  await load(browser, urls.ours, { mobile: true });
  await load(browser, urls.plain, { mobile: true });
  const mobileLoads = await alternate(['ours', 'plain', 'ours jump', 'plain jump'], RUNS, (name) => {
    const [page, jump] = name.split(' ');
    return load(browser, urls[page], { mobile: true, pointer: jump ? pointers[page] : null });
  });
  const mobile = {
    frame: { ours: mobileLoads.ours.map((l) => l.firstFrame), plain: mobileLoads.plain.map((l) => l.firstFrame) },
    jump: { ours: mobileLoads['ours jump'].map((l) => l.firstJump), plain: mobileLoads['plain jump'].map((l) => l.firstJump) },
    entered: { ours: mobileLoads['ours jump'].map((l) => l.entered), plain: mobileLoads['plain jump'].map((l) => l.entered) },
    movedEvery: median([...mobileLoads['ours jump'], ...mobileLoads['plain jump']].map((l) => l.movedEvery)),
  };

  console.log(`jumps, ${JUMPS} each`);
  const oursJumps = await jumpLatencies(browser, urls.ours, JUMPS);
  const peerJumps = await jumpLatencies(browser, urls.peer, JUMPS);
  await browser.close();

  const others = haveDrivers()
    ? await measureOtherEngines({ site, plain: args.plain, rounds: RUNS, alternate })
    : null;
  const minutes = (Date.now() - began) / 60000;
  const busy = `the machine's load average ${loadBefore.toFixed(1)} at the start, ${loadavg()[0].toFixed(1)} at the end, ` +
               `${cpus().length} CPUs`;

  const section = report({
    version, built, weight, minutes, busy,
    frames, others,
    mobile,
    jumps: { ours: oursJumps.frame, peer: peerJumps.frame },
    waits: { ours: oursJumps.wait, peer: peerJumps.wait },
  });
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
  await browser.close().catch(() => {});
  for (const server of Object.values(servers)) await server.close();
  rmSync(peerDir, { recursive: true, force: true });
}

function report({ version, built, weight, minutes, busy, frames, others, mobile, jumps, waits }) {
  const ms = (x) => `${x.toFixed(1)} ms`;
  const kib = (b) => `${(b / KIB).toFixed(1)} KiB`;
  const goal = (value, limit) => `at most ${limit.toFixed(2)}: ${value <= limit ? 'met' : 'NOT met'}`;
  const ratio = (a, b) => {
    const r = ratioOfMedians(a, b);
    return `${r.ratio.toFixed(3)} (${r.low.toFixed(3)}–${r.high.toFixed(3)})`;
  };
  const now = new Date().toISOString().replace('T', ' ').slice(0, 16);
  const frameRatio = median(mobile.frame.ours) / median(mobile.frame.plain);
  const jumpRatio = median(mobile.jump.ours) / median(mobile.frame.plain);
  const plainRatio = median(frames.ours) / median(frames.plain);
  const peerRatio = median(frames.ours) / median(frames.peer);
  const p99 = quantile(jumps.ours, 0.99);
  const weightRows = (w) => [
    ...w.files.map((f) => `| ${f.name} | ${f.served} B | ${f.gzip} B | ${f.sent} B |`),
    `| **all together** | **${w.total.served} B = ${kib(w.total.served)}** | **${w.total.gzip} B = ${kib(w.total.gzip)}** | ` +
    `**${w.total.sent} B = ${kib(w.total.sent)}** |`,
  ];
  const lines = [
    '## Web page',
    '',
    `Run of ${now} UTC by \`bench/web/run\` (${minutes.toFixed(1)} min; ${busy}), measuring the page ${built}. ` +
    `Viewport ${VIEWPORT.width} × ${VIEWPORT.height}, ${RUNS} rounds of alternating cold loads after one of each not counted, ${JUMPS} jumps each. ` +
    'Each page comes from its own HTTP server on 127.0.0.1, text gzipped (`Content-Encoding: gzip`, level 9), ' +
    'images as they are, `Cache-Control: no-store`. The pages beside ours: the plain page ' +
    '(`bench/peers/plain_page/`, one hand-written file with inline style and script, the narrow face from the ' +
    'system, no embedded font) and the peer (`bench/peers/web_peer/`, hand-written markup with our stylesheet ' +
    'and our face as hand-written pages carry one, a `data:` URL in `@font-face`).',
    '',
    '### Goals',
    '',
    '| measure | ours | plain page | ratio (90 % interval) | goal |',
    '|---|---|---|---|---|',
    `| mobile profile: navigation start to the first frame showing every control in its font | ${ms(median(mobile.frame.ours))} | ` +
    `${ms(median(mobile.frame.plain))} | ${ratio(mobile.frame.ours, mobile.frame.plain)} | ${goal(frameRatio, 1.25)} |`,
    `| mobile profile: navigation start to the first frame showing No jumped away from the pointer, against the ` +
    `plain page's first frame | ${ms(median(mobile.jump.ours))} | ${ms(median(mobile.frame.plain))} | ` +
    `${ratio(mobile.jump.ours, mobile.frame.plain)} | ${goal(jumpRatio, 1.5)} |`,
    `| no throttling: navigation start to the first frame showing every control in its font | ${ms(median(frames.ours))} | ` +
    `${ms(median(frames.plain))} | ${ratio(frames.ours, frames.plain)} | ${goal(plainRatio, 1.1)} |`,
    `| weight sent, every file a load requests (text gzip -9, images as they are) | ${kib(weight.ours.total.sent)} | ` +
    `${kib(weight.plain.total.sent)} | ${(weight.ours.total.sent / weight.plain.total.sent).toFixed(1)} | at most 32 KiB: ` +
    `${weight.ours.total.sent <= 32 * KIB ? 'met' : 'NOT met'} |`,
    ...Object.entries(others ?? {}).map(([engine, got]) => `| ${ENGINE_NAMES[engine]}, no throttling: first frame | ` +
      `${ms(median(got.ours))} | ${ms(median(got.plain))} | ${ratio(got.ours, got.plain)} | ` +
      `${goal(median(got.ours) / median(got.plain), 1.1)} |`),
    '',
    others
      ? `Browsers: Chromium ${version} headless (Debian) for all of it; ` +
        `${Object.entries(others).map(([engine, got]) => `${ENGINE_NAMES[engine]}: ${got.version}`).join('; ')}, ` +
        'for the unthrottled first frame.'
      : `Browser: Chromium ${version} headless (Debian). Firefox and WebKit are not measured: this tree has no ` +
        'drivers for them (`tests/e2e/web/lib/engines.mjs`).',
    '',
    '### Start-up, with spread',
    '',
    'Chromium unless named.',
    '',
    '| measure | ours | plain page | ratio (90 % interval) |',
    '|---|---|---|---|',
    `| mobile profile: first frame | ${spread(mobile.frame.ours)} | ${spread(mobile.frame.plain)} | ` +
    `${ratio(mobile.frame.ours, mobile.frame.plain)} |`,
    `| mobile profile: first jump | ${spread(mobile.jump.ours)} | ${spread(mobile.jump.plain)} | ` +
    `${ratio(mobile.jump.ours, mobile.jump.plain)} |`,
    `| mobile profile: the pointer's first arrival on No, in those loads | ${spread(mobile.entered.ours)} | ` +
    `${spread(mobile.entered.plain)} | ${ratio(mobile.entered.ours, mobile.entered.plain)} |`,
    `| no throttling: first frame | ${spread(frames.ours)} | ${spread(frames.plain)} | ${ratio(frames.ours, frames.plain)} |`,
    ...Object.entries(others ?? {}).map(([engine, got]) => `| ${ENGINE_NAMES[engine]}, no throttling: first frame | ` +
      `${spread(got.ours)} | ${spread(got.plain)} | ${ratio(got.ours, got.plain)} |`),
    '',
    'Against the peer, which loads our stylesheet and face (no throttling):',
    '',
    '| measure | ours | peer | ratio (90 % interval) | goal |',
    '|---|---|---|---|---|',
    `| first frame | ${spread(frames.ours)} | ${spread(frames.peer)} | ${ratio(frames.ours, frames.peer)} | ` +
    `${goal(peerRatio, 1.25)} |`,
    '',
    '### Weight: every file one load of the page requests',
    '',
    '| file | as served | gzip -9 | sent |',
    '|---|---|---|---|',
    ...weightRows(weight.ours),
    '',
    'The plain page:',
    '',
    '| file | as served | gzip -9 | sent |',
    '|---|---|---|---|',
    ...weightRows(weight.plain),
    '',
    '### Jump, once the page is up (no throttling)',
    '',
    '| measure | ours | peer | ratio | goal |',
    '|---|---|---|---|---|',
    `| pointer event on No to the first frame showing it moved, median | ${ms(median(jumps.ours))} | ${ms(median(jumps.peer))} | ` +
    `${(median(jumps.ours) / median(jumps.peer)).toFixed(3)} |  |`,
    `| the same, p99 over ${JUMPS} jumps | ${ms(p99)} | ${ms(quantile(jumps.peer, 0.99))} | ` +
    `${(p99 / quantile(jumps.peer, 0.99)).toFixed(3)} | at most 16.7 ms: ${p99 <= 16.7 ? 'met' : 'NOT met'} |`,
    `| the same, max | ${ms(Math.max(...jumps.ours))} | ${ms(Math.max(...jumps.peer))} |  |  |`,
    `| before that: the input's time stamp to its dispatch, median (p99) | ${ms(median(waits.ours))} ` +
    `(${ms(quantile(waits.ours, 0.99))}) | ${ms(median(waits.peer))} (${ms(quantile(waits.peer, 0.99))}) |  | ` +
    'the browser\'s, not the page\'s |',
    '',
    '### How',
    '',
    '- Cold load: a fresh browser context per load (empty cache, no connection kept), the server sending ' +
    '`Cache-Control: no-store`. Loads of the pages compared alternate within each round, the order turning every ' +
    'round.',
    `- Mobile profile: Lighthouse's, applied the way DevTools does: \`Emulation.setCPUThrottlingRate\` ${MOBILE.cpu}, ` +
    `and after \`Network.enable\`, \`Network.emulateNetworkConditions\` with latency ${MOBILE.network.latency} ms, ` +
    `download ${MOBILE.network.downloadThroughput} B/s (1638.4 kbit/s), upload ${MOBILE.network.uploadThroughput} B/s ` +
    '(750 kbit/s), on the page before it navigates. The viewport stays as above: the profile slows the phone, it ' +
    'does not shrink the screen.',
    '- First frame: found from inside the page by a script the driver adds before any of the page\'s own: on each ' +
    'animation frame it looks for the controls by their captions (among the elements that are no script or ' +
    'style sheet) and takes the first frame in which the question, Yes, No and the credit are rendered, the ' +
    'parked verdict and Exit exist, and every font face has loaded; the time is taken in a task posted from that ' +
    'frame, which runs once the frame is drawn. Our page\'s markup holds the window as the program itself wrote it ' +
    'at build time from its description (checked), busy until the program is ' +
    'live and takes it over: the first frame is that markup drawn, the first jump needs the live program.',
    `- First jump: from the moment the navigation is sent, the driver moves the real pointer (\`Input.dispatchMouseEvent\`) ` +
    `every ${MOVE_EVERY_MS} ms (${mobile.movedEvery.toFixed(1)} ms in this run, median of the loads), alternately ` +
    'onto the middle of No (where the first load showed it) and outside the window, not waiting for the page; ' +
    'the time is that of the first frame in which No stands elsewhere in its window than where the pointer first ' +
    'came onto it. Separate loads from those of the first frame, so that the ' +
    'moving pointer does not slow those. Its goal compares it with the plain page\'s first frame: a page cannot ' +
    'answer before it shows.',
    '- Firefox and WebKit: through the page drivers the end-to-end tests use (`tests/e2e/web/lib/engines.mjs`): ' +
    'Firefox with a fresh browser context per load, WebKit with a fresh MiniBrowser on an X server of its own per ' +
    'load. Their drivers cannot all run a script before the page\'s own, so there both pages are served from ' +
    'copies whose head starts with the same watcher as a file of its own (one more request for each page). Both ' +
    'engines give the page its clock in whole milliseconds.',
    '- Jump once the page is up: timed from the pointer event\'s dispatch (a listener on the document, which runs ' +
    'before the page\'s own) to the same kind of point after the first frame in which No stands elsewhere; one ' +
    'context for all jumps of a page.',
    '- Ratios are of medians; the interval is a 90 % bootstrap interval of that ratio (2000 resamplings of both sides).',
    '',
  ];
  return lines.join('\n');
}
