// A static file server on the loopback interface for a test or a
// measurement: serves one folder, on a free port, and keeps a log of every
// request it answered, and of those it had nothing for. A page asked for
// with ?survey-watch gets lib/watch.mjs's watcher as the first script in
// its head, for a driver that cannot run a script before the page's own.
// As hosts do, it may add headers of its own to every page (`headers`),
// have nothing for some files (`hide`), or change the page (`page`, a
// function of its text).
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { WATCH_SCRIPT } from './watch.mjs';

export const WATCH_QUERY = 'survey-watch';
const WATCH_PATH = '/.survey-watch.js';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
};

// With { gzip: true } text goes gzipped to a browser that accepts it, as
// static hosts send it; images go as they are. Each version of a file is
// packed once, so no load waits on the packing.
export const PACKED_TYPES = new Set(['.html', '.js', '.css', '.txt', '.wasm']);
const packed = new Map();

export async function serve(root, { gzip = false, headers = {}, hide = [], page = null } = {}) {
  const requests = [];
  const missing = [];
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const path = decodeURIComponent(url.pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    requests.push(path);
    if (path === WATCH_PATH) {
      res.writeHead(200, { 'Content-Type': TYPES['.js'], 'Cache-Control': 'no-store' }).end(WATCH_SCRIPT);
      return;
    }
    let size = -1;
    try {
      if (file.startsWith(normalize(root) + sep)) size = statSync(file).isFile() ? statSync(file).size : -1;
    } catch {
      size = -1;
    }
    if (hide.includes(path)) size = -1;
    if (size < 0) {
      missing.push(path);
      res.writeHead(404).end();
      return;
    }
    const packs = gzip && PACKED_TYPES.has(extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const html = extname(file) === '.html';
    const watched = url.searchParams.has(WATCH_QUERY) && html;
    const changed = page !== null && html;
    const own = html ? headers : {};
    if (watched || packs || changed) {
      const key = `${file}:${statSync(file).mtimeMs}:${size}:${watched}:${packs}`;
      if (changed || !packed.has(key)) {
        let bytes = readFileSync(file);
        if (watched) {
          bytes = Buffer.from(
            bytes.toString('utf8').replace('</head>', `<script src="${WATCH_PATH}"></script>\n</head>`));
        }
        if (changed) bytes = Buffer.from(page(bytes.toString('utf8')));
        packed.set(key, packs ? gzipSync(bytes, { level: 9 }) : bytes);
      }
      const body = packed.get(key);
      if (changed) packed.delete(key);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)],
        'Content-Length': body.length,
        ...(packs ? { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' } : {}),
        'Cache-Control': 'no-store',
        ...own,
      });
      res.end(body);
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
      ...own,
    });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    requests,
    missing,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
