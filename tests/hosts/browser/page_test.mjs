// The demo's web page in Chromium, used as a person would: the pointer goes straight to where
// a thing is drawn, keys are pressed on the keyboard, the page's buttons are clicked. After
// each step the canvas must show exactly what the headless host shows for the same input.
//
//   node page_test.mjs CASE SITE DEMO WORK
//
// CASE is one of: load, tour, pointer, pointer-hidpi, keys, page, figures. SITE is the
// page's folder (make web), DEMO the native tesseral-demo (for the reference screenshots),
// WORK a folder for the run (emptied first). Exit status 0 when the case passed. CHROMIUM in
// the environment names another browser binary than Debian's.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';

import {chromium} from 'playwright-core';

import {serveFolder} from '../../../scripts/serve-web.mjs';

const [caseName, site, demo, work] = process.argv.slice(2);
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';
// 1400x1040 fits the frame at twice its size above the tool bar.
const kViewport = {width: 1400, height: 1040};
const kScale = 2;
const kPatienceMs = 5000;  // how long a step may take to show

class Failure extends Error {}
function fail(message) {
  throw new Failure(message);
}

// The reference: the headless host runs the same steps as script lines, with a screenshot
// after each but one marked `last` (the program ends there). `steps` are {name, script}.
function referenceShots(steps) {
  const lines = [];
  for (const step of steps) {
    lines.push(`# ${step.name}`, ...step.script);
    if (!step.last) lines.push('wait 30', `shot ${step.name}.png`);
  }
  const scriptPath = join(work, 'reference.script');
  writeFileSync(scriptPath, lines.join('\n') + '\n');
  try {
    return execFileSync(demo, ['--script', scriptPath, '--out', join(work, 'reference')],
                        {encoding: 'latin1'});
  } catch (error) {
    fail(`the headless reference run failed: ${error.stderr || error.message}`);
  }
}

async function openPage(deviceScaleFactor) {
  const {server, address} = await serveFolder(site);
  const browser = await chromium.launch({
    executablePath: kChromium,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  const page = await browser.newPage({viewport: kViewport, deviceScaleFactor});
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt > 0, null,
                             {timeout: 20000});
  return {server, browser, page, problems, address};
}

async function closePage(session) {
  await session.browser.close();
  session.server.close();
}

// The page position (CSS pixels) of frame pixel (x, y)'s centre.
async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return {x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480};
}

async function pointAt(page, x, y, steps = 1) {
  const at = await pagePoint(page, x, y);
  await page.mouse.move(at.x, at.y, {steps});
}

// A person's click: the button held for a moment.
async function click(page) {
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
}

async function clickAt(page, x, y) {
  await pointAt(page, x, y);
  await click(page);
}

// Waits until the canvas equals the reference screenshot; on failure leaves what the page
// showed beside it.
async function expectScreen(page, name) {
  const file = join(work, 'reference', `${name}.png`);
  const png = readFileSync(file).toString('base64');
  const deadline = Date.now() + kPatienceMs;
  let result;
  do {
    result = await page.evaluate(async (data) => {
      const blob = await (await fetch(`data:image/png;base64,${data}`)).blob();
      const bitmap = await createImageBitmap(
          blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      // Both read through scratch canvases, so that the page's own canvas is only drawn.
      const read = (source) => {
        const scratch = new OffscreenCanvas(640, 480).getContext('2d', {willReadFrequently: true});
        scratch.drawImage(source, 0, 0);
        return scratch.getImageData(0, 0, 640, 480).data;
      };
      const want = read(bitmap);
      const screen = document.getElementById('screen');
      const have = read(screen);
      let differ = 0;
      let first = null;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
          if (first === null) first = [(i / 4) % 640, Math.floor(i / 4 / 640)];
          ++differ;
        }
      }
      return {differ, first, shown: differ ? screen.toDataURL('image/png') : null};
    }, png);
    if (result.differ === 0) return;
    await page.waitForTimeout(50);
  } while (Date.now() < deadline);
  const shownFile = join(work, `${name}.shown.png`);
  writeFileSync(shownFile, Buffer.from(result.shown.split(',')[1], 'base64'));
  fail(`step ${name}: the canvas differs from ${file} in ${result.differ} pixels, the first ` +
       `at (${result.first}); the page showed ${shownFile}`);
}

// Runs `steps` in the page and compares after each. A step is {name, script, act}: `script`
// the headless host's lines, `act(page)` what the person does.
async function runSteps(page, steps) {
  for (const step of steps) {
    await step.act(page);
    await expectScreen(page, step.name);
  }
}

// The same as a person's click at (X, Y) for the headless host. The page pointer stays where
// it clicked: when the program moves the cursor (a new shape, the default cursor put back),
// the cursor comes back under it.
const gotoClick = (x, y) => [`goto ${x} ${y}`, 'click', 'wait 8', `goto ${x} ${y}`];
const keyStep = (name, script, keys) => ({
  name,
  script: script.map((k) => `key ${k}`),
  act: async (page) => {
    for (const k of keys) await page.keyboard.press(k);
  },
});

// Alt held a moment before and after the key, as a person's hand does: the launch screen
// shows the shift state with Alt in it when the About box opens over it.
const altStep = (name, scriptKey, key) => ({
  name,
  script: ['hold Alt', 'wait 6', `key Alt-${scriptKey}`, 'wait 6', 'release Alt'],
  act: async (page) => {
    await page.keyboard.down('Alt');
    await page.waitForTimeout(100);
    await page.keyboard.press(key);
    await page.waitForTimeout(100);
    await page.keyboard.up('Alt');
  },
});

// The two report lines the page shows at the end.
async function reportLines(page) {
  try {
    await page.waitForFunction(() => document.body.dataset.state === 'ended', null,
                               {timeout: kPatienceMs});
  } catch {
    const shownFile = join(work, 'not-ended.png');
    await page.screenshot({path: shownFile});
    fail(`the program did not end; the page showed ${shownFile}`);
  }
  return (await page.locator('#report').textContent()).split('\n').filter((l) => l !== '');
}

function expectReport(shown, printed) {
  const want = printed.split('\n').filter((l) => l !== '');
  if (JSON.stringify(shown) !== JSON.stringify(want)) {
    fail(`the page's report ${JSON.stringify(shown)} is not the program's ${JSON.stringify(want)}`);
  }
}

// Pointer moves of every kind, each followed by the screen with the cursor under it.
async function pointerTour(session) {
  const {page} = session;
  const outside = async () => {
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width + 40, box.y + box.height + 16);
  };
  const steps = [
    // From outside the canvas straight onto About, clicked.
    {name: 'jump-onto-about', script: gotoClick(569, 9),
     act: async (p) => { await outside(); await clickAt(p, 569, 9); }},
    keyStep('about-closed', ['Escape'], ['Escape']),
    // One jump right and down across the screen, then far left and up in one move.
    {name: 'jump-down-right', script: ['goto 600 420'], act: (p) => pointAt(p, 600, 420)},
    {name: 'jump-up-left', script: gotoClick(18, 37), act: (p) => clickAt(p, 18, 37)},
    // Slow steps, a pixel or two at a time.
    {name: 'slow-steps', script: ['goto 160 140'], act: (p) => pointAt(p, 160, 140, 60)},
    // Out of the canvas and back in at another place.
    {name: 're-entered', script: ['goto 420 300'],
     act: async (p) => { await outside(); await p.waitForTimeout(100); await pointAt(p, 420, 300); }},
    // A drag out of the canvas, released outside, and back to where it started.
    {name: 'dragged-out', script: ['goto 300 200'],
     act: async (p) => {
       await pointAt(p, 300, 200);
       await p.mouse.down();
       await outside();
       await p.mouse.up();
       await pointAt(p, 300, 200);
     }},
    {name: 'click-after-drag', script: gotoClick(25, 37), act: (p) => clickAt(p, 25, 37)},
  ];
  referenceShots(steps);
  await runSteps(page, steps);
}

const cases = {
  // The page loads without complaint and shows the launch screen.
  async load(session) {
    const steps = [{name: 'launch', script: [], act: async () => {}}];
    referenceShots(steps);
    await runSteps(session.page, steps);
    const visible = await session.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return {mode: document.body.dataset.mode, width: canvas.getBoundingClientRect().width,
              cursor: getComputedStyle(canvas).cursor,
              rendering: getComputedStyle(canvas).imageRendering};
    });
    if (visible.mode !== 'graphics') fail(`the page is in mode ${visible.mode}`);
    if (visible.width !== 640 * kScale) fail(`the canvas is ${visible.width} wide`);
    if (visible.cursor !== 'none') fail(`the system pointer shows over the canvas`);
    if (visible.rendering !== 'pixelated') fail(`the canvas is scaled ${visible.rendering}`);

    // The server gives the program's code its type and nothing outside the page's folder.
    const status = async (path) => (await fetch(new URL(path, session.address))).status;
    const served = {
      wasm: (await fetch(new URL('index.wasm', session.address))).headers.get('content-type'),
      escapes: [await status('/..%2F..%2Fetc%2Fpasswd'), await status('/..%2Fpage_test.mjs'),
                await status('/nothing.js')],
    };
    if (served.wasm !== 'application/wasm') fail(`index.wasm is served as ${served.wasm}`);
    if (served.escapes.some((s) => s !== 404)) fail(`paths outside the page: ${served.escapes}`);
    // A malformed escape is refused and the server goes on serving.
    const malformed = [await status('/%E0%A4%A'), await status('/%'), await status('/index.html')];
    if (malformed.join() !== '400,400,200') fail(`malformed escapes, then the page: ${malformed}`);

    // Opened as a file the program cannot load its code: the page says so and how to open it.
    const asFile = await session.browser.newPage();
    await asFile.goto(pathToFileURL(resolve(site, 'index.html')).href);
    await asFile.waitForFunction(() => document.body.dataset.state === 'stopped', null,
                                 {timeout: kPatienceMs});
    const said = await asFile.locator('#report').textContent();
    if (!said.includes('make serve')) fail(`opened as a file the page says ${JSON.stringify(said)}`);

    // In a window smaller than the screen, the page scrolls to every part of it: nothing is
    // cut off above or to the left, and About near the right edge can be reached and clicked.
    await session.page.setViewportSize({width: 500, height: 400});
    const canvasBox = () => session.page.evaluate(() => {
      const rect = document.getElementById('screen').getBoundingClientRect();
      return {left: rect.left, top: rect.top, right: rect.right, inner: window.innerWidth};
    });
    const small = await canvasBox();
    if (small.left < 0 || small.top < 0) {
      fail(`a small window cuts the canvas off at ${small.left}, ${small.top}`);
    }
    await session.page.evaluate(() => window.scrollTo(document.documentElement.scrollWidth, 0));
    const scrolled = await canvasBox();
    if (scrolled.right > scrolled.inner) fail('a small window cannot scroll to the right edge');
    const aboutSteps = [{name: 'small-about', script: gotoClick(569, 9)}];
    referenceShots(aboutSteps);
    await clickAt(session.page, 569, 9);
    await expectScreen(session.page, 'small-about');
  },

  // Every screen and dialog, by mouse and keys, and the report at the end.
  async tour(session) {
    const {page} = session;
    const steps = [
      {name: '01-launch', script: [], act: async () => {}},
      {name: '02-colour-grid', script: gotoClick(11, 23), act: (p) => clickAt(p, 11, 23)},
      {name: '03-colour-list', script: gotoClick(10, 6), act: (p) => clickAt(p, 10, 6)},
      keyStep('04-colour-list-up', Array(8).fill('Up'), Array(8).fill('ArrowUp')),
      keyStep('05-dark-blue', ['Enter'], ['Enter']),
      altStep('06-about-box', 'A', 'a'),
      keyStep('07-about-box-end', ['End'], ['End']),
      keyStep('08-about-box-home', ['Home', 'PgDn'], ['Home', 'PageDown']),
      keyStep('09-about-closed', ['Escape'], ['Escape']),
      {name: '10-menu-bar', script: gotoClick(38, 25), act: (p) => clickAt(p, 38, 25)},
      {name: '11-mouse-menu', script: gotoClick(85, 6), act: (p) => clickAt(p, 85, 6)},
      {name: '12-keep-target', script: gotoClick(90, 32), act: (p) => clickAt(p, 90, 32)},
      {name: '13-target-kept', script: gotoClick(285, 257), act: (p) => clickAt(p, 285, 257)},
      {name: '14-mouse-menu-again', script: ['key Alt-M'], act: (p) => p.keyboard.press('Alt+m')},
      {name: '15-keep-little-arrow', script: gotoClick(100, 45),
       act: (p) => clickAt(p, 100, 45)},
      // Cancel puts the default cursor back where the program starts it.
      {name: '16-little-arrow-cancelled', script: gotoClick(337, 257),
       act: (p) => clickAt(p, 337, 257)},
      {name: '17-colour-list-from-bar', script: gotoClick(145, 6), act: (p) => clickAt(p, 145, 6)},
      keyStep('18-colour-list-left', ['Escape'], ['Escape']),
      {name: '19-box-menu', script: gotoClick(205, 6), act: (p) => clickAt(p, 205, 6)},
      keyStep('20-box-menu-red', ['Down', 'Down', 'Down'], ['ArrowDown', 'ArrowDown', 'ArrowDown']),
      keyStep('21-new-colors', ['Enter'], ['Enter']),
      keyStep('22-red-scheme', ['Enter'], ['Enter']),
      {name: '23-about-from-bar', script: gotoClick(261, 6), act: (p) => clickAt(p, 261, 6)},
      keyStep('24-about-closed', ['Escape'], ['Escape']),
      // The first click on " eXit" selects it, the second leaves the bar.
      {name: '25-exit-selected', script: gotoClick(33, 6), act: (p) => clickAt(p, 33, 6)},
      {name: '26-launch-again', script: gotoClick(33, 6), act: (p) => clickAt(p, 33, 6)},
    ];
    const printed = referenceShots([...steps, {name: 'end', script: ['key Alt-X'], last: true}]);
    await runSteps(page, steps);
    await page.keyboard.press('Alt+x');
    expectReport(await reportLines(page), printed);
  },

  // The drawn cursor stays under the page pointer whatever way it moves.
  pointer: pointerTour,
  // The same on a screen of 1.5 device pixels a CSS pixel, where the frame is three device
  // pixels a pixel.
  'pointer-hidpi': pointerTour,

  // Keys reach the program with the BIOS's codes and shift state, and not the browser.
  async keys(session) {
    const {page} = session;
    await page.evaluate(() => {
      window.keyLog = [];
      window.addEventListener('keydown', (e) => keyLog.push([e.code, e.defaultPrevented]));
    });
    const steps = [
      keyStep('letter', ['a'], ['a']),
      keyStep('shifted', ['A'], ['Shift+KeyA']),
      keyStep('ctrl', ['Ctrl-A'], ['Control+a']),
      keyStep('alt-digit', ['Alt-1'], ['Alt+1']),
      keyStep('function', ['F1'], ['F1']),
      keyStep('alt-function', ['Alt-F9'], ['Alt+F9']),
      keyStep('f12', ['F12'], ['F12']),
      keyStep('ctrl-arrow', ['Ctrl-Left'], ['Control+ArrowLeft']),
      keyStep('page-down', ['PgDn'], ['PageDown']),
      keyStep('tab', ['Tab'], ['Tab']),
      keyStep('backspace', ['Backspace'], ['Backspace']),
      keyStep('equals', ['='], ['=']),
      // Insert twice: the key itself, and its toggle in the shift state on and off again.
      keyStep('insert-twice', ['Insert', 'Insert'], ['Insert', 'Insert']),
      {name: 'shift-held', script: ['hold LShift'], act: (p) => p.keyboard.down('Shift')},
      {name: 'shift-released', script: ['release LShift'], act: (p) => p.keyboard.up('Shift')},
      // The About box by Alt-A, closed by Escape.
      altStep('about', 'A', 'a'),
      keyStep('about-closed', ['Escape'], ['Escape']),
    ];
    referenceShots(steps);
    await runSteps(page, steps);
    const log = await page.evaluate(() => keyLog);
    const passed = log.filter(([, prevented]) => !prevented).map(([code]) => code);
    if (passed.length) fail(`keys reached the browser: ${passed.join(' ')}`);
    // The browser keeps F11.
    await page.keyboard.press('F11');
    const f11 = (await page.evaluate(() => keyLog)).at(-1);
    if (f11[0] !== 'F11' || f11[1]) fail('F11 was kept from the browser');
  },

  // The page's own buttons (full screen, capture), the report at the end and "Run again".
  async page(session) {
    const {page} = session;
    const steps = [{name: 'launch', script: [], act: async () => {}}];
    referenceShots(steps);
    await runSteps(page, steps);

    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, null,
                               {timeout: kPatienceMs});
    const full = await page.evaluate(() => {
      const rect = document.getElementById('screen').getBoundingClientRect();
      return {width: rect.width, height: rect.height, tools: getComputedStyle(
                  document.getElementById('tools')).display,
              focus: document.activeElement.tagName};
    });
    if (full.width % 640 !== 0 || full.width / 640 !== full.height / 480) {
      fail(`in full screen the canvas is ${full.width}x${full.height}, not a whole factor`);
    }
    if (full.tools !== 'none') fail('the tool bar stays in the way in full screen');
    if (full.focus === 'BUTTON') fail('the full-screen button keeps the keys');
    await runSteps(page, [{name: 'launch', act: (p) => pointAt(p, 120, 160)}]);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);

    // Captured, the pointer moves the cursor by its motion (half of it, at twice the size);
    // freed, the cursor goes to the pointer again.
    const capture = await page.locator('#capture').boundingBox();
    const start = {x: capture.x + capture.width / 2, y: capture.y + capture.height / 2};
    referenceShots([
      {name: 'before-capture', script: ['goto 200 200']},
      {name: 'captured-move', script: ['move 50 -30']},
      {name: 'freed', script: ['goto 300 300']},
      {name: 'back-at-start', script: ['goto 120 160']},
    ]);
    await runSteps(page, [
      {name: 'before-capture', act: (p) => pointAt(p, 200, 200)},
      {name: 'captured-move', act: async (p) => {
        await p.click('#capture');
        await p.waitForFunction(() => document.pointerLockElement !== null, null,
                                {timeout: kPatienceMs});
        await p.mouse.move(start.x + 100, start.y - 60);
      }},
      {name: 'freed', act: async (p) => {
        await p.evaluate(() => document.exitPointerLock());
        await p.waitForFunction(() => document.pointerLockElement === null);
        await pointAt(p, 300, 300);
      }},
      {name: 'back-at-start', act: (p) => pointAt(p, 120, 160)},
    ]);

    // Alt-X: the canvas gives way to the report and "Run again".
    const printed = referenceShots([{name: 'end', script: ['goto 120 160', 'wait 8', 'key Alt-X'], last: true}]);
    await page.keyboard.press('Alt+x');
    expectReport(await reportLines(page), printed);
    const ended = await page.evaluate(() => ({
      canvas: document.getElementById('screen').checkVisibility(),
      again: document.getElementById('again').checkVisibility(),
    }));
    if (ended.canvas) fail('the canvas is still shown after the end');
    if (!ended.again) fail('no "Run again" button after the end');
    if ((await page.locator('#again').textContent()) !== 'Run again') fail('the button is misnamed');

    // A fresh program from its start: the launch screen with the cursor under the pointer
    // that clicked "Run again", the About box by a click.
    const button = await page.locator('#again').boundingBox();
    await page.click('#again');
    await page.waitForFunction(() => document.body.dataset.mode === 'graphics');
    const box = await page.locator('#screen').boundingBox();
    // The frame pixel under page position `at`, within the cursor's reach (0..frame - 2).
    const under = (at, from, size, frame) =>
      Math.min(frame - 2, Math.floor((at - from) * frame / size));
    const onFrame = (at, from, size) => at >= from && at < from + size;
    const cx = button.x + button.width / 2;
    const cy = button.y + button.height / 2;
    const startAt = onFrame(cx, box.x, box.width) && onFrame(cy, box.y, box.height)
        ? `goto ${under(cx, box.x, box.width, 640)} ${under(cy, box.y, box.height, 480)}`
        : 'goto 120 160';
    referenceShots([
      {name: 'again', script: [startAt]},
      {name: 'again-about', script: gotoClick(569, 9)},
    ]);
    await runSteps(page, [
      {name: 'again', act: async () => {}},
      {name: 'again-about', act: (p) => clickAt(p, 569, 9)},
    ]);
  },

  // The page's figures: size, load time, retraces a second, the program's time per idle
  // retrace.
  async figures(session) {
    const {page} = session;
    const sample = () => page.evaluate(() => [Module.retraces, Module.busyMs, performance.now()]);
    // The renderer's main thread: everything the page costs there, the browser's own work
    // for its timers and drawing included.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
                                        .find((m) => m.name === 'TaskDuration').value;
    const before = await sample();
    const tasksBefore = await taskSeconds();
    await page.waitForTimeout(3000);
    const after = await sample();
    const tasks = (await taskSeconds()) - tasksBefore;
    const retraces = after[0] - before[0];
    const perSecond = retraces / ((after[2] - before[2]) / 1000);
    const busy = (after[1] - before[1]) / retraces;
    const wasm = readFileSync(join(site, 'index.wasm'));
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    console.log(`page: wasm ${Math.round(wasm.length / 1024)} KB ` +
                `(${Math.round(gzipSync(wasm).length / 1024)} KB gzipped), ` +
                `js ${Math.round(statSync(join(site, 'index.js')).size / 1024)} KB; ` +
                `first frame ${firstFrame.toFixed(0)} ms after navigation`);
    console.log(`page: ${perSecond.toFixed(1)} retraces a second, ` +
                `${busy.toFixed(3)} ms of program time per idle retrace, ` +
                `${(100 * tasks / ((after[2] - before[2]) / 1000)).toFixed(2)} % of the ` +
                `renderer's main thread while idle`);
    // Paced by the host, never faster than the display's 60 a second.
    if (!(perSecond > 0 && perSecond < 62)) fail(`${perSecond} retraces a second`);
  },
};

async function main() {
  if (!cases[caseName]) fail(`no case ${caseName}; the cases are ${Object.keys(cases).join(', ')}`);
  if (!existsSync(join(site, 'index.html')) || !existsSync(join(site, 'index.wasm'))) {
    fail(`the page is not built in ${site}: run make web`);
  }
  rmSync(work, {recursive: true, force: true});
  mkdirSync(work, {recursive: true});
  const session = await openPage(caseName === 'pointer-hidpi' ? 1.5 : 1);
  try {
    await cases[caseName](session);
  } finally {
    await closePage(session);
  }
  if (session.problems.length) fail(`the page reported:\n  ${session.problems.join('\n  ')}`);
}

try {
  await main();
  console.log(`browser.${caseName}: passed`);
} catch (error) {
  console.error(`FAIL (browser.${caseName}): ${error instanceof Failure ? error.message : error.stack}`);
  process.exit(1);
}
