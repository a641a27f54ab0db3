// The unthrottled first frame in Firefox and WebKit, through the page
// drivers of tests/e2e/web/lib/engines.mjs where this tree has them.
// WebKit's WebDriver cannot run a script before the page's own, so in both
// engines the pages are served from copies whose head starts with the
// watcher as a file of its own: one more request, the same for every page.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tests/e2e/web/lib/server.mjs';
import { watchLoad } from './in_page.mjs';

const DRIVERS = new URL('../../tests/e2e/web/lib/engines.mjs', import.meta.url);
const ENGINES = ['firefox', 'webkit'];
const WATCHER = 'survey-bench-watch.js';
const LOAD_TIMEOUT_MS = 30000;

export const haveDrivers = () => existsSync(DRIVERS);

function version(engine) {
  try {
    if (engine === 'firefox') return execFileSync('firefox-esr', ['--version'], { encoding: 'utf8' }).trim();
    const webkit = execFileSync('dpkg-query', ['-W', '-f', '${Version}', 'libwebkit2gtk-4.1-0'], { encoding: 'utf8' });
    return `WebKitGTK ${webkit.trim()} (MiniBrowser)`;
  } catch {
    return `${engine}, version unknown`;
  }
}

// A copy of the page whose head runs the watcher before anything else.
function watchedCopy(dir) {
  const copy = mkdtempSync(join(tmpdir(), 'survey-watched-'));
  cpSync(dir, copy, { recursive: true });
  const file = join(copy, 'index.html');
  const html = readFileSync(file, 'utf8');
  const tag = `<script src="${WATCHER}"></script>`;
  const head = html.match(/<meta charset[^>]*>\n?/i) || html.match(/<head[^>]*>\n?/i);
  if (!head) throw new Error(`${file}: no <head> to put the watcher in`);
  const cut = head.index + head[0].length;
  writeFileSync(file, `${html.slice(0, cut)}${tag}\n${html.slice(cut)}`);
  writeFileSync(join(copy, WATCHER), `(${watchLoad})();\n`);
  return copy;
}

// { firefox: { version, ours: [ms], plain: [ms] }, webkit: ... }, each
// list from `rounds` alternating cold loads after one of each not counted.
export async function measureOtherEngines({ site, plain, rounds, alternate }) {
  const { launch } = await import(DRIVERS);
  const copies = { ours: watchedCopy(site), plain: watchedCopy(plain) };
  const servers = { ours: await serve(copies.ours, { gzip: true }), plain: await serve(copies.plain, { gzip: true }) };
  const out = {};
  try {
    for (const name of ENGINES) {
      console.log(`${name}: unthrottled first frames, ${rounds} rounds`);
      const engine = await launch(name);
      try {
        const once = async (which) => {
          const page = await engine.open(`${servers[which].origin}/`);
          try {
            return await page.waitFor(() => window.surveyBench && window.surveyBench.firstFrame, undefined,
                                      { timeout: LOAD_TIMEOUT_MS, what: 'the first frame' });
          } finally {
            await page.close();
          }
        };
        await once('ours');
        await once('plain');
        out[name] = { version: version(name), ...(await alternate(['ours', 'plain'], rounds, once)) };
      } finally {
        await engine.close();
      }
    }
  } finally {
    for (const server of Object.values(servers)) await server.close();
    for (const copy of Object.values(copies)) rmSync(copy, { recursive: true, force: true });
  }
  return out;
}
