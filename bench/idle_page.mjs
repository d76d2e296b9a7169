// The idle page's processor time: the demo's page left on its launch screen, and a page whose
// 60 Hz timer draws nothing (bench/idle_page_baseline/), each in its own headless Chromium,
// measured side by side in 2-second windows. Prints two rows of the benchmark table: the
// renderer processes' time (all their threads, from the scheduler's counts) and the main
// thread's task time (the browser's own performance metrics), each the median of the
// windows' ratios with the middle half in brackets.
//
//   node bench/idle_page.mjs SITE        (make bench)
import {readFileSync, readdirSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {serveFolder} from '../scripts/serve-web.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// playwright-core is the browser tests' package, installed beside them.
const require = createRequire(join(here, '../tests/hosts/browser/package.json'));
const {chromium} = require('playwright-core');

const [site] = process.argv.slice(2);
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';
const kWindows = 5;
const kWindowMs = 2000;
const kSettleMs = 3000;  // past the start-up and the second of activity after it

// The processes descended from `root`, with their command lines.
function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      found.push(child);
      walk(child);
    }
  };
  walk(root);
  return found;
}

// Nanoseconds run by every thread of the renderer processes under `root`.
function rendererTime(root) {
  let total = 0;
  for (const pid of descendants(root)) {
    let cmdline;
    try {
      cmdline = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
    } catch {
      continue;
    }
    if (!cmdline.includes('--type=renderer')) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'latin1').split(' ')[0]);
      }
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// The browser's own process: the one under this process whose command line carries `mark`.
function browserProcess(mark) {
  for (const pid of descendants(process.pid)) {
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, 'latin1').split('\0').includes(mark)) return pid;
    } catch {
      // gone meanwhile
    }
  }
  throw new Error(`the browser marked ${mark} was not found`);
}

async function open(folder, ready, name) {
  const {server, address} = await serveFolder(folder);
  const mark = `--tesseral-bench=${name}`;  // a switch the browser ignores
  const browser = await chromium.launch({
    executablePath: kChromium,
    args: [mark, ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
  const page = await browser.newPage({viewport: {width: 1400, height: 1040}});
  await page.goto(address);
  await page.waitForFunction(ready, null, {timeout: 20000});
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  return {server, browser, page, cdp, pid: browserProcess(mark)};
}

async function sample(session) {
  const {metrics} = await session.cdp.send('Performance.getMetrics');
  const task = metrics.find((m) => m.name === 'TaskDuration').value;
  return {renderer: rendererTime(session.pid), task};
}

function summary(ratios) {
  const sorted = [...ratios].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * (sorted.length - 1) + 0.5))];
  return `${at(0.5).toFixed(2)}x (${at(0.25).toFixed(2)}..${at(0.75).toFixed(2)})`;
}

async function main() {
  const demo = await open(site, () => window.Module && Module.firstFrameAt > 0, 'page');
  const base = await open(join(here, 'idle_page_baseline'), () => window.ready === true, 'baseline');
  try {
    await new Promise((resolve) => setTimeout(resolve, kSettleMs));
    const renderer = [];
    const task = [];
    for (let i = 0; i < kWindows; ++i) {
      const d0 = await sample(demo);
      const b0 = await sample(base);
      await new Promise((resolve) => setTimeout(resolve, kWindowMs));
      const d1 = await sample(demo);
      const b1 = await sample(base);
      renderer.push((d1.renderer - d0.renderer) / Math.max(1, b1.renderer - b0.renderer));
      task.push((d1.task - d0.task) / Math.max(1e-9, b1.task - b0.task));
    }
    console.log(`| idle page renderer / a page whose 60 Hz timer draws nothing (headless Chromium) | ${summary(renderer)} | <= 1.0x |`);
    console.log(`| idle page main thread / the same page's | ${summary(task)} |  |`);
  } finally {
    await demo.browser.close();
    await base.browser.close();
    demo.server.close();
    base.server.close();
  }
}

main().catch((error) => {
  console.error(`idle_page: ${error.message}`);
  process.exit(1);
});
