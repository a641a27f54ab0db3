// The link preview as a chat app or a social site makes it: the page's HTML
// read as served, no script run, its title and Open Graph tags; the image
// they name, a 1200 x 630 PNG of the question view that matches both its
// reference and the page as Chromium draws it now; and the build's page
// writer with the site's public address, and with input it must refuse.
//   SURVEY_SITE   the built site folder (build/web/site), built without
//                 SURVEY_SITE_URL
//   SURVEY_OUT    where images and failure evidence go
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch } from './lib/browser.mjs';
import { compareWithReference } from './lib/compare.mjs';
import { decodePng } from './lib/png.mjs';
import { serve } from './lib/server.mjs';
import { CAPTION, QUESTION, open } from './lib/survey.mjs';

const SITE = process.env.SURVEY_SITE;
const OUT = process.env.SURVEY_OUT || mkdtempSync(join(tmpdir(), 'survey-web-'));
const REFERENCE = new URL('./reference/', import.meta.url).pathname;
const SOURCE = new URL('../../../', import.meta.url).pathname;
assert.ok(SITE, 'SURVEY_SITE must name the built site folder');

const ALT = `Окно «${CAPTION}» с вопросом «${QUESTION}» и кнопками «Да» и «Нет»`;
const DESCRIPTION = `«${QUESTION}» — «Да» или «Нет»`;

let browser;
let server;

before(async () => {
  browser = await launch();
  server = await serve(SITE);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', '#x27': "'", '#39': "'" };
const unescape = (text) => text.replace(/&(amp|lt|gt|quot|#x27|#39);/g, (_, name) => ENTITIES[name]);

// The head as a crawler reads it: the title, and every meta tag's content
// by its property or name, each list in the order written.
function readHead(html) {
  const head = html.slice(0, html.indexOf('</head>'));
  assert.ok(head.length > 0, 'no </head> in the page');
  const titles = [...head.matchAll(/<title>([^<]*)<\/title>/g)].map((m) => unescape(m[1]));
  const tags = {};
  for (const [, attributes] of head.matchAll(/<meta\s([^>]*)>/g)) {
    const attribute = (name) => attributes.match(new RegExp(`(?:^|\\s)${name}="([^"]*)"`))?.[1];
    const key = attribute('property') ?? attribute('name');
    if (key) (tags[key] ??= []).push(unescape(attribute('content') ?? ''));
  }
  return { titles, tags };
}

async function served(path) {
  const response = await fetch(`${server.origin}/${path}`);
  assert.equal(response.status, 200, `/${path}: status ${response.status}`);
  return { type: response.headers.get('content-type'), body: Buffer.from(await response.arrayBuffer()) };
}

// The window as survey_describe writes what the program reads of it: only
// the names and captions matter here.
function described(captions = {}) {
  const caption = (name, text) => ({ name, caption: captions[name] ?? text });
  return JSON.stringify({
    window: { ...caption('Form1', 'Соц. опрос'), class: 'TForm1' },
    controls: [caption('Label1', 'Ты дурак?'), caption('Button1', 'Да'), caption('Button2', 'Нет'),
      caption('Button3', 'Выход')],
  });
}

// The page writer on its own, with a small stylesheet, markup and scripts to
// put in (an argument given again in `args` wins).
function writePage(args) {
  const dir = mkdtempSync(join(tmpdir(), 'survey-inline-'));
  const inputs = {
    described: ['unit1.json', described()],
    style: ['style.css', 'body{margin:0}\n'],
    markup: ['window.html', '<div data-window="Form1"></div>\n'],
    'markup-style': ['window.css', '[data-window]{width:426px}\n'],
    gap: ['gap.js', 'window.surveyGap=null;\n'],
    script: ['script.js', 'var surveyStarted=true;\n'],
    wasm: ['script.js.wasm64', 'AGFzbQEAAAA=\n'],
  };
  try {
    const given = Object.entries(inputs).flatMap(([name, [file, text]]) => {
      writeFileSync(join(dir, file), text);
      return [`--${name}`, join(dir, file)];
    });
    return spawnSync('/usr/bin/python3', [join(SOURCE, 'web/page.py'), '--template', join(SOURCE, 'web/index.html'),
      '--question', 'Label1', '--answers', 'Button1,Button2', '--image', 'preview.png', '--image-size', '1200x630',
      ...given, ...args], { encoding: 'utf8' });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

describe('the link preview', () => {
  test('the page as served carries the caption, the question and the image in its head', async () => {
    const { titles, tags } = readHead((await served('')).body.toString('utf8'));
    assert.deepEqual(titles, [CAPTION]);
    const expected = {
      description: DESCRIPTION,
      'og:type': 'website',
      'og:title': CAPTION,
      'og:description': DESCRIPTION,
      'og:url': './',
      'og:image': 'preview.png',
      'og:image:type': 'image/png',
      'og:image:width': '1200',
      'og:image:height': '630',
      'og:image:alt': ALT,
      'twitter:card': 'summary_large_image',
    };
    for (const [key, value] of Object.entries(expected)) assert.deepEqual(tags[key], [value], key);
  });

  test('the image is a 1200 x 630 PNG of the question view, as the page draws it', async () => {
    const { type, body } = await served('preview.png');
    assert.equal(type, 'image/png');
    const image = decodePng(body, 'preview.png');
    assert.deepEqual([image.width, image.height], [1200, 630]);
    const result = compareWithReference(body, join(REFERENCE, 'preview.png'), OUT, 'preview');
    assert.ok(result.ok, result.message);
    // Drawn by the page itself: the same viewport in Chromium now.
    const context = await browser.newContext({ viewport: { width: 600, height: 315 }, deviceScaleFactor: 2 });
    const page = await context.newPage();
    await open(page, `${server.origin}/`);
    await page.evaluate(() => document.activeElement?.blur());
    const now = await page.screenshot({ animations: 'disabled', caret: 'hide' });
    writeFileSync(join(OUT, 'preview-now.png'), now);
    const live = compareWithReference(now, join(SITE, 'preview.png'), OUT, 'preview-now', { tolerance: 16, share: 0.002 });
    assert.ok(live.ok, live.message);
    await context.close();
  });

  test('with the site\'s public address the image and the page are named absolutely', () => {
    const dir = mkdtempSync(join(tmpdir(), 'survey-page-'));
    try {
      for (const [given, folder] of [['https://example.org/survey', 'https://example.org/survey/'],
        ['http://example.org/', 'http://example.org/'],
        // An internationalised address as every preview can read it: all ASCII.
        ['https://пример.рф/опрос', 'https://xn--e1afmkfd.xn--p1ai/%D0%BE%D0%BF%D1%80%D0%BE%D1%81/']]) {
        const out = join(dir, 'index.html');
        const run = writePage(['--out', out, `--site-url=${given}`]);
        assert.equal(run.status, 0, run.stderr);
        const { tags } = readHead(readFileSync(out, 'utf8'));
        assert.deepEqual(tags['og:url'], [folder], given);
        assert.deepEqual(tags['og:image'], [`${folder}preview.png`], given);
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('captions holding quotes, angle brackets and an ampersand read back whole from every tag', () => {
    const dir = mkdtempSync(join(tmpdir(), 'survey-page-'));
    try {
      const caption = 'Соц. "опрос" <1> & \'2\'';
      const question = 'Ты "дурак"?';
      const json = join(dir, 'unit1.json');
      writeFileSync(json, described({ Form1: caption, Label1: question }));
      const out = join(dir, 'index.html');
      const run = writePage(['--described', json, '--out', out]);
      assert.equal(run.status, 0, run.stderr);
      const { titles, tags } = readHead(readFileSync(out, 'utf8'));
      const description = `«${question}» — «Да» или «Нет»`;
      assert.deepEqual(titles, [caption]);
      assert.deepEqual(tags['og:title'], [caption]);
      assert.deepEqual(tags.description, [description]);
      assert.deepEqual(tags['og:description'], [description]);
      assert.deepEqual(tags['og:image:alt'], [`Окно «${caption}» с вопросом «${question}» и кнопками «Да» и «Нет»`]);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  test('an address that is not one, a description it cannot read, a text that cannot go inline and a face that is none are refused by name', () => {
    const dir = mkdtempSync(join(tmpdir(), 'survey-page-'));
    try {
      // What survey_describe never writes: no JSON, and a window without
      // the answer the preview names.
      const broken = join(dir, 'broken.json');
      writeFileSync(broken, '{"window": {"name": "Form1"');
      const unanswered = join(dir, 'unanswered.json');
      writeFileSync(unanswered, JSON.stringify({ ...JSON.parse(described()), controls: [{ name: 'Label1', caption: 'Ты дурак?' }, { name: 'Button1', caption: 'Да' }] }));
      // What would end the page's inline script or stylesheet early.
      const closing = join(dir, 'closing.js');
      writeFileSync(closing, 'console.log("</SCRIPT>");\n');
      const comment = join(dir, 'comment.js');
      writeFileSync(comment, 'var a = "<!--";\n');
      const notBase64 = join(dir, 'broken.wasm64');
      writeFileSync(notBase64, 'AGFzbQ</script>\n');
      const style = join(dir, 'closing.css');
      writeFileSync(style, 'body::after{content:"</style>"}\n');
      const cases = [
        [['--site-url=example.org/survey'], /SURVEY_SITE_URL='example\.org\/survey': not an absolute http or https address/],
        [['--site-url=https://example.org/?a=1'], /has no query, fragment/],
        [['--site-url=https://example.org/a b'], /space, quote or angle bracket/],
        [['--site-url=https://user:secret@example.org/'], /carries no user name or password/],
        [['--described', broken], /broken\.json:1:28: not survey_describe's JSON/],
        [['--described', unanswered], /unanswered\.json: no caption for Button2/],
        [['--script', closing], /closing\.js: holds '<\/SCRIPT', which a <script> element cannot hold/],
        [['--script', comment], /comment\.js: holds '<!--', which a <script> element cannot hold/],
        [['--style', style], /closing\.css: holds '<\/style', which a <style> element cannot hold/],
        [['--wasm', notBase64], /broken\.wasm64: not base64 text/],
        [['--face', 'Arial Narrow'], /--face 'Arial Narrow': not FAMILY=FILE/],
        [['--face', `Arial Narrow=${style}`], /closing\.css: not a font file/],
      ];
      for (const [args, message] of cases) {
        const run = writePage([...args, '--out', join(dir, 'index.html')]);
        assert.notEqual(run.status, 0, `${args.join(' ')} was accepted`);
        assert.match(run.stderr, message);
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
