import { launch } from './lib/browser.mjs';
import { serve } from './lib/server.mjs';
const b = await launch();
const s = await serve(process.argv[2]);
for (let i = 0; i < 6; i++) {
  const ctx = await b.newContext({ viewport: { width: 1280, height: 1024 } });
  const p = await ctx.newPage();
  await p.addInitScript(() => {
    const f = () => { const win = document.querySelector('[role="dialog"]'); if (win && win.children.length === 6) { (window.T||[]).push(['ctlsframe', performance.now()]); const ch = new MessageChannel(); ch.port1.onmessage = () => (window.T||[]).push(['drawn', performance.now()]); ch.port2.postMessage(0); } else { (window.F = window.F || []).push(performance.now()); requestAnimationFrame(f); } };
    requestAnimationFrame(f);
  });
  await p.goto(s.origin + '/');
  await p.waitForFunction(() => window.T && window.T.some(x => x[0] === 'drawn'));
  const r = await p.evaluate(() => ({ T: window.T, F: window.F, nav: performance.getEntriesByType('navigation')[0].toJSON(), paint: performance.getEntriesByType('paint').map(e => [e.name, e.startTime]) }));
  console.log(r.T.map(([n, t]) => `${n}:${t.toFixed(1)}`).join(' '), '| empty frames', (r.F||[]).map(x => x.toFixed(1)).join(','), '| resp', r.nav.responseEnd.toFixed(1), 'dcl', r.nav.domContentLoadedEventStart.toFixed(1), JSON.stringify(r.paint));
  await ctx.close();
}
await b.close(); await s.close();
