// Helper processes of a test (an X server, a browser's driver): started by
// the test and ended by their pid, also when the test fails, ends early or
// is told to stop.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';

const running = new Set();

function endAll() {
  for (const child of running) {
    try {
      process.kill(child.pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
  running.clear();
}

process.on('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    endAll();
    process.exit(128 + { SIGHUP: 1, SIGINT: 2, SIGTERM: 15 }[signal]);
  });
}

// A started process; `exited` settles when it ends, whoever ended it.
export function start(command, args, options = {}) {
  const child = spawn(command, args, options);
  running.add(child);
  child.exited = new Promise((resolve) => {
    child.once('exit', (code, signal) => {
      running.delete(child);
      resolve({ code, signal });
    });
    child.once('error', (error) => {
      running.delete(child);
      resolve({ error });
    });
  });
  return child;
}

// Asks it to end, and kills it if it has not within `grace` ms.
export async function stop(child, grace = 3000) {
  if (!child || !running.has(child)) return;
  try {
    process.kill(child.pid, 'SIGTERM');
  } catch {
    return;
  }
  const timer = setTimeout(() => {
    try {
      process.kill(child.pid, 'SIGKILL');
    } catch {
      // gone meanwhile
    }
  }, grace);
  await child.exited;
  clearTimeout(timer);
}

export function withTimeout(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// A loopback port nobody listens on at the moment.
export function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// An X server of the test's own, on a display number it picks itself
// (-displayfd), `width` x `height` device pixels.
export async function startXvfb(width, height) {
  const child = start('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp',
                               '-noreset'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stdio[2].on('data', (chunk) => { errors += chunk; });
  const number = await withTimeout(new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.endsWith('\n')) resolve(text.trim());
    });
    child.exited.then(({ code, error }) => reject(new Error(`Xvfb did not start (${error?.message ?? `exit ${code}`}): ${errors.trim()}`)));
  }), 15000, 'Xvfb').catch(async (error) => {
    await stop(child);
    throw error;
  });
  child.stdio[3].destroy();
  return { display: `:${number}`, process: child, stop: () => stop(child) };
}
