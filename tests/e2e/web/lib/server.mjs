// A static file server on the loopback interface for a test or a
// measurement: serves one folder, on a free port, and keeps a log of every
// request it answered, and of those it had nothing for. A page asked for
// with ?survey-watch gets lib/watch.mjs's watcher as the first script in
// its head, for a driver that cannot run a script before the page's own.
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { WATCH_SCRIPT } from './watch.mjs';

export const WATCH_QUERY = 'survey-watch';
const WATCH_PATH = '/.survey-watch.js';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

export async function serve(root) {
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
    if (size < 0) {
      missing.push(path);
      res.writeHead(404).end();
      return;
    }
    if (url.searchParams.has(WATCH_QUERY) && extname(file) === '.html') {
      const html = readFileSync(file, 'utf8').replace('</head>', `<script src="${WATCH_PATH}"></script>\n</head>`);
      res.writeHead(200, { 'Content-Type': TYPES['.html'], 'Cache-Control': 'no-store' }).end(html);
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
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
