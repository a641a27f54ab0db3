// The built site and one engine for a file of tests in that engine, from
// the environment (SURVEY_ENGINE, SURVEY_SITE, SURVEY_OUT): served and
// started before its tests, ended after them.
//   const { ENGINE, OUT, visit, assertClean } = engineSession('survey-engines-');
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { launch } from './engines.mjs';
import { serve } from './server.mjs';
import { LIVE_WINDOW } from './survey.mjs';

export const DESK = { width: 1280, height: 1024 };

// `scratch` names the folder made for the output where SURVEY_OUT is unset.
export function engineSession(scratch) {
  const ENGINE = process.env.SURVEY_ENGINE;
  const SITE = process.env.SURVEY_SITE;
  const OUT = process.env.SURVEY_OUT || mkdtempSync(join(tmpdir(), scratch));
  assert.ok(ENGINE, 'SURVEY_ENGINE must name the engine');
  assert.ok(SITE, 'SURVEY_SITE must name the built site folder');
  mkdirSync(OUT, { recursive: true });

  let engine;
  let server;
  // SURVEY_WITHOUT: what the browser lacks (lib/engines.mjs), if anything.
  const WITHOUT = process.env.SURVEY_WITHOUT || undefined;
  before(async () => {
    // A host compresses what it sends, the WebAssembly file too.
    server = await serve(SITE, { gzip: true });
    engine = await launch(ENGINE, { without: WITHOUT });
  });
  after(async () => {
    await engine?.close();
    await server?.close();
  });

  return {
    ENGINE,
    WITHOUT,
    OUT,
    // Every path the server was asked for.
    requested: () => server.requests,
    // The page opened, once the program has taken its window over.
    async visit(viewport = DESK) {
      const page = await engine.open(`${server.origin}/`, viewport);
      await page.waitFor((live) => document.querySelector(live) !== null, LIVE_WINDOW, { what: 'the window' });
      return page;
    },
    // Nothing went wrong in the page, and it asked for nothing it does not have.
    async assertClean(page) {
      assert.deepEqual(await page.problems(), []);
      assert.deepEqual(server.missing, []);
    },
  };
}
