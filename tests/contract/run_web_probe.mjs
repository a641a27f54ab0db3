#!/usr/bin/env node
// Runs the contract probe linked with the web back end in one browser
// engine, and carries out each action it asks for with real input through
// that engine's driver (tests/e2e/web/lib/engines.mjs).
//
//   run_web_probe.mjs --engine chromium|firefox|webkit --site DIR [--timeout SECONDS]
//
// DIR is the page around the probe. The probe's lines ("ok ...", "FAIL ...",
// "N passed, M failed") are printed as they come; the page must not report
// an error of its own either. Exit 0 only when every check passed.
import { parseArgs } from 'node:util';
import { launch } from '../e2e/web/lib/engines.mjs';
import { withTimeout } from '../e2e/web/lib/processes.mjs';
import { serve } from '../e2e/web/lib/server.mjs';

const { values: args } = parseArgs({
  options: { engine: { type: 'string' }, site: { type: 'string' }, timeout: { type: 'string', default: '150' } },
});
if (!args.engine || !args.site) {
  console.error('usage: run_web_probe.mjs --engine chromium|firefox|webkit --site DIR [--timeout SECONDS]');
  process.exit(2);
}
const timeout = Number(args.timeout) * 1000;
if (!(timeout > 0)) {
  console.error(`--timeout: not a number of seconds: ${args.timeout}`);
  process.exit(2);
}

const SUMMARY = /^(\d+) passed, (\d+) failed$/;

async function perform(page, asked) {
  switch (asked.kind) {
    case 'move':
      return page.move(asked.x, asked.y);
    case 'press':
      await page.down();
      return page.up();
    case 'tab':
      return page.press('Tab');
    case 'shift-tab':
      return page.press('Shift+Tab');
    case 'tap':
      // A pen hovers before it comes down, so it makes no press at a place
      // the pointer never was.
      if (page.tapKind !== 'touch') return false;
      return page.tap(asked.x, asked.y);
    case 'pen-tap':
      // An engine whose taps are a pen's hovers it there first.
      if (page.tapKind !== 'pen') return false;
      return page.tap(asked.x, asked.y);
    default:
      throw new Error(`the probe asked for "${asked.kind}", which no driver does`);
  }
}

// Until the probe has printed its summary: its lines, and whether all passed.
// The probe starts once the page has drawn its first frame.
async function play(page) {
  await page.waitFor(() => window.surveyProbe !== undefined, undefined, { what: 'the contract probe' });
  let failed = 0;
  for (;;) {
    const state = await page.evaluate(() => window.surveyProbe?.poll() ?? null);
    if (!state) throw new Error('the page has no contract probe');
    for (const line of state.lines) {
      console.log(line);
      if (line.startsWith('FAIL')) failed++;
      const summary = line.match(SUMMARY);
      if (summary) return failed === 0 && summary[2] === '0' && Number(summary[1]) > 0;
    }
    if (state.asked) {
      const carried = (await perform(page, state.asked)) !== false;
      await page.evaluate(([id, done]) => window.surveyProbe.done(id, done), [state.asked.id, carried]);
    } else if (state.lines.length === 0) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }
}

const server = await serve(args.site);
const started = Date.now();
let engine;
let passed = false;
try {
  engine = await launch(args.engine);
  const page = await engine.open(`${server.origin}/`, { width: 1280, height: 1024 });
  passed = await withTimeout(play(page), timeout, `the contract in ${args.engine}`);
  const problems = [...await page.problems(), ...server.missing.map((path) => `not found: ${path}`)];
  for (const problem of problems) console.log(`FAIL the page: ${problem}`);
  passed &&= problems.length === 0;
  await page.close();
} catch (error) {
  console.log(`FAIL ${error.message}`);
  passed = false;
} finally {
  await engine?.close().catch((error) => console.log(`FAIL ending ${args.engine}: ${error.message}`));
  await server.close();
}
console.log(`${args.engine}: ${passed ? 'passed' : 'failed'} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(passed ? 0 : 1);
