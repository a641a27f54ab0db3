// axe-core (from the lockfile) run in a page of any engine (lib/engines.mjs).
// The page's policy refuses inline script and eval, but a driver's own
// evaluate is not held to it: axe comes in as the body of a function that
// the driver calls, and its findings go back as JSON text like every result.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const INJECT = `() => {\nif (!window.axe) {\n${SOURCE}\n}\nreturn window.axe.version;\n}`;

// The whole document with axe's default rules (WCAG 2 A and AA and its
// best practices). Violations and the items it asks a person to check,
// each with the elements concerned and the check's reason.
export async function runAxe(page) {
  const version = await page.evaluate(INJECT);
  if (typeof version !== 'string') throw new Error(`${page.engine}: axe-core did not start in the page`);
  const found = await page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations', 'incomplete'] });
    const brief = (items) => items.map((item) => ({
      id: item.id,
      impact: item.impact,
      help: item.help,
      nodes: item.nodes.map((node) => ({
        target: node.target.join(' '),
        text: document.querySelector(node.target.join(' '))?.textContent ?? null,
        reasons: [...node.any, ...node.all, ...node.none].map((check) => check.data?.messageKey ?? check.id),
        summary: node.failureSummary,
      })),
    }));
    return {
      violations: brief(results.violations),
      incomplete: brief(results.incomplete),
      passes: results.passes.map((item) => item.id),
    };
  });
  return { version, ...found };
}

// One line per finding, for a failure message or the test's notes.
export function describeFindings(items) {
  return items.flatMap((item) => item.nodes.map(
    (node) => `${item.id} (${item.impact}) on ${node.target} "${node.text}": ${node.reasons.join(', ')}`)).join('\n');
}
