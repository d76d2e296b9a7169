// The demo's web page in Chromium, used as a person would: the pointer goes straight to where
// a thing is drawn, keys are pressed on the keyboard, the page's buttons are clicked. After
// each step the canvas must show exactly what the headless host shows for the same input.
//
//   node page_test.mjs CASE SITE DEMO WORK
//
// CASE is one of: load, tour, pointer, pointer-hidpi, keys, page, figures, touch-phone,
// touch-phone-2x, touch-sideways, touch-tablet, fit, record, words, idle. SITE is the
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

import {waitForCanvas} from './canvas_compare.mjs';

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

// `device` is the page's viewport and device scale, and for a phone or tablet its touch.
async function openPage(device) {
  const {server, address} = await serveFolder(site);
  const browser = await chromium.launch({
    executablePath: kChromium,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  const page = await browser.newPage({viewport: kViewport, ...device});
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
  const result = await waitForCanvas(page, png, kPatienceMs);
  if (result.differ === 0) return;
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


// Phones and a tablet, by touch: held upright, turned sideways, at device scales 3 and 2.
const kDevices = {
  'pointer-hidpi': {deviceScaleFactor: 1.5},
  'touch-phone': {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
                  isMobile: true},
  'touch-phone-2x': {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, hasTouch: true,
                     isMobile: true},
  'touch-sideways': {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true,
                     isMobile: true},
  'touch-tablet': {viewport: {width: 1024, height: 768}, deviceScaleFactor: 2, hasTouch: true,
                   isMobile: true},
};

// The canvas, the visible viewport and the page's scroll, in CSS pixels.
const canvasInView = (page) => page.evaluate(() => {
  const rect = document.getElementById('screen').getBoundingClientRect();
  const view = window.visualViewport;
  return {left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom,
          width: rect.width, viewWidth: view.width, viewHeight: view.height,
          viewLeft: view.pageLeft, viewTop: view.pageTop, scale: view.scale,
          scrollX: window.scrollX, scrollY: window.scrollY, ratio: window.devicePixelRatio};
});

async function expectInView(page, when) {
  const v = await canvasInView(page);
  if (v.left < 0 || v.top < 0 || v.right > v.viewWidth || v.bottom > v.viewHeight) {
    fail(`${when}: the screen (${v.left},${v.top})-(${v.right},${v.bottom}) is not all in the ` +
         `visible ${v.viewWidth}x${v.viewHeight}`);
  }
  if (v.scrollX || v.scrollY || v.viewLeft || v.viewTop || v.scale !== 1) {
    fail(`${when}: the page moved: scrolled to ${v.scrollX},${v.scrollY}, the visible part at ` +
         `${v.viewLeft},${v.viewTop} zoomed ${v.scale}`);
  }
  return v;
}

// A finger through the browser's protocol: down at a frame pixel, moved in steps, lifted.
function fingers(page, cdp) {
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
  return {
    down: async (x, y) => send('touchStart', [await pagePoint(page, x, y)]),
    moveTo: async (from, to, steps) => {
      const a = await pagePoint(page, ...from);
      const b = await pagePoint(page, ...to);
      for (let i = 1; i <= steps; ++i) {
        await send('touchMove', [{x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps}]);
        await page.waitForTimeout(16);
      }
    },
    up: () => send('touchEnd', []),
    // Two fingers at once, the second a little below the first, and both lifted.
    twoTap: async (x, y) => {
      const at = await pagePoint(page, x, y);
      await send('touchStart', [at, {x: at.x, y: at.y + 30}]);
      await page.waitForTimeout(60);
      await send('touchEnd', []);
    },
  };
}

async function tapButton(page, selector) {
  const box = await page.locator(selector).boundingBox();
  if (box.width < 44 || box.height < 44) fail(`${selector} is ${box.width}x${box.height}, too small for a finger`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The canvas's distinct pictures seen over `ms`.
async function picturesOver(page, ms) {
  const seen = new Set();
  const until = Date.now() + ms;
  while (Date.now() < until) {
    seen.add(await page.evaluate(() => document.getElementById('screen').toDataURL()));
    await page.waitForTimeout(40);
  }
  return seen.size;
}

// The page by touch: a tap clicks, a long press is the right button, a drag holds the left
// one, the key bar gives the keys; the screen stays whole in view and the page never moves.
async function touchTour(session) {
  const {page} = session;
  const finger = fingers(page, await page.context().newCDPSession(page));
  const v = await expectInView(page, 'at load');
  const keyBar = await page.locator('#keybar').isVisible();
  if (!keyBar) fail('a touch screen shows no key bar');
  const steps = [
    {name: 'launch', script: [], act: async () => {}},
    {name: 'tapped-about', script: gotoClick(569, 9),
     act: async (p) => { const at = await pagePoint(p, 569, 9); await p.touchscreen.tap(at.x, at.y); }},
    // A long press on the text box's down arrow: the right button, to the end of the text.
    {name: 'long-press-down-arrow', script: ['goto 275 246', 'wait 40', 'down right', 'wait 8', 'up right'],
     act: async (p) => { await finger.down(275, 246); await p.waitForTimeout(900); await finger.up(); }},
    // Two fingers on the up arrow: the right button, to the top.
    {name: 'two-finger-up-arrow', script: ['goto 275 120', 'wait 8', 'down right', 'wait 8', 'up right'],
     act: () => finger.twoTap(275, 120)},
    {name: 'key-bar-escape', script: ['key Escape'],
     act: (p) => tapButton(p, '#keybar button[data-code="Escape"]')},
    // A drag across the screen moves the cursor with the left button held; nothing scrolls.
    {name: 'dragged', script: ['goto 320 400', 'down left', 'goto 320 120', 'up left'],
     act: async () => {
       await finger.down(320, 400);
       await finger.moveTo([320, 400], [320, 120], 12);
       await finger.up();
     }},
  ];
  referenceShots(steps);
  await runSteps(page, steps);
  await expectInView(page, 'after a drag');

  // A finger put on Spin and moved along it holds it: the figures turn until it lifts.
  const spin = [{name: 'spun', script: ['goto 508 10', 'wait 8', 'down left', 'goto 538 12',
                                        'wait 60', 'up left']}];
  referenceShots(spin);
  await finger.down(508, 10);
  await finger.moveTo([508, 10], [538, 12], 4);
  const turning = await picturesOver(page, 600);
  await finger.up();
  if (turning < 4) fail(`Spin held by a finger showed ${turning} pictures in 0.6 s, not turning`);
  await expectScreen(page, 'spun');
  await expectInView(page, 'after Spin');

  // Alt on the key bar holds for the next key, here the keyboard's A: the About box. (The
  // cursor is where the finger left Spin.)
  const altA = [
    {name: 'alt-then-a',
     script: ['goto 538 12', 'wait 8', 'hold Alt', 'wait 6', 'key Alt-A', 'release Alt'],
     act: async (p) => {
       await tapButton(p, '#alt');
       await p.waitForTimeout(100);
       await p.keyboard.press('a');
     }},
    {name: 'alt-then-a-closed', script: ['key Escape'],
     act: (p) => tapButton(p, '#keybar button[data-code="Escape"]')},
  ];
  referenceShots(altA);
  await runSteps(page, altA);

  // Every button of the page is large enough for a finger.
  const small = await page.evaluate(() => [...document.querySelectorAll('button')]
      .filter((b) => b.checkVisibility())
      .map((b) => [b.textContent, b.getBoundingClientRect()])
      .filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([name, r]) => `${name} ${r.width}x${r.height}`));
  if (small.length) fail(`buttons too small for a finger: ${small.join(', ')}`);

  // The pictures of the page for the README (the About box open), in CSS pixels.
  const tapAt = await pagePoint(page, 569, 9);
  await page.touchscreen.tap(tapAt.x, tapAt.y);
  await page.waitForTimeout(300);
  await page.screenshot({path: join(work, `page-${v.viewWidth}x${v.viewHeight}.png`), scale: 'css'});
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

  'touch-phone': touchTour,
  'touch-phone-2x': touchTour,
  'touch-sideways': touchTour,
  'touch-tablet': touchTour,

  // Crisp whole device pixels where twice the screen fits, the largest size otherwise; the
  // person's choice kept for the next visit.
  async fit(session) {
    const {page} = session;
    const size = async (width, height) => {
      await page.setViewportSize({width, height});
      await page.waitForTimeout(100);
      return expectInView(page, `at ${width}x${height}`);
    };
    const big = await size(1920, 1080);
    if (big.width !== 1280 || (big.left * big.ratio) % 1 !== 0 || (big.top * big.ratio) % 1 !== 0) {
      fail(`at 1920x1080 the screen is ${big.width} wide at (${big.left},${big.top}), not 2x crisp`);
    }
    const laptop = await size(1280, 720);
    if (!(laptop.width > 640)) fail(`at 1280x720 the screen stays ${laptop.width} wide`);
    if ((await page.locator('#fit').textContent()) !== 'Fit: fill') fail('1280x720 is not filled');
    const steps = [{name: 'filled-about', script: gotoClick(569, 9), act: (p) => clickAt(p, 569, 9)}];
    referenceShots(steps);
    await runSteps(page, steps);
    // Chosen crisp, it is 1x there, and stays crisp after a reload.
    await page.click('#fit');
    if ((await canvasInView(page)).width !== 640) fail('crisp at 1280x720 is not 1x');
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameAt > 0);
    const kept = await canvasInView(page);
    if (kept.width !== 640) fail(`after a reload the screen is ${kept.width} wide, not the crisp chosen`);
    // A zoom to 150 % in that window: two thirds of the CSS pixels, each 1.5 device pixels.
    // Filled, the screen is fitted anew, larger than its 640 device pixels at 1x.
    await page.click('#fit');
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   {width: 853, height: 480, deviceScaleFactor: 1.5, mobile: false});
    await page.waitForTimeout(200);
    const zoomed = await expectInView(page, 'zoomed to 150 %');
    if (!(zoomed.width * zoomed.ratio > 640)) {
      fail(`zoomed to 150 %, the screen is ${zoomed.width * zoomed.ratio} device pixels wide`);
    }
  },

  // Record: the program from its start, recorded; Stop hands over a script that replays
  // headless to the same screen, and Screenshot the same PNG as the headless shot.
  async record(session) {
    const {page} = session;
    const named = (suffix) => page.waitForEvent('download', {timeout: kPatienceMs})
                                  .then((download) => {
                                    if (!download.suggestedFilename().endsWith(suffix)) {
                                      fail(`a download named ${download.suggestedFilename()}`);
                                    }
                                    return download;
                                  });
    await clickAt(page, 11, 23);  // something to be undone by the fresh start
    await page.click('#record');
    if ((await page.locator('#record').textContent()) !== 'Stop') fail('Record does not read Stop');
    const steps = [
      {name: 'fresh-start', script: ['goto 300 200'], act: (p) => pointAt(p, 300, 200)},
      {name: 'rec-about', script: gotoClick(569, 9), act: (p) => clickAt(p, 569, 9)},
      keyStep('rec-about-end', ['End'], ['End']),
      {name: 'rec-page-up', script: gotoClick(275, 200), act: (p) => clickAt(p, 275, 200)},
      keyStep('rec-about-closed', ['Escape'], ['Escape']),
      {name: 'rec-grid', script: gotoClick(11, 23), act: (p) => clickAt(p, 11, 23)},
    ];
    referenceShots(steps);
    await runSteps(page, steps);
    const saved = named('.script');
    await page.click('#record');
    const script = join(work, 'page-session.script');
    await (await saved).saveAs(script);
    if ((await page.locator('#record').textContent()) !== 'Record') fail('Stop does not read Record again');
    const shot = named('.png');
    await page.click('#shot');
    const png = join(work, 'page-shot.png');
    await (await shot).saveAs(png);

    // The replay's last screen, and the screenshot, against what the page shows.
    writeFileSync(script, readFileSync(script, 'latin1') + 'shot replayed.png\n', 'latin1');
    try {
      execFileSync(demo, ['--script', script, '--out', join(work, 'reference')]);
    } catch (error) {
      fail(`the recorded script does not replay: ${error.stderr || error.message}`);
    }
    await expectScreen(page, 'replayed');
    writeFileSync(join(work, 'reference', 'downloaded.png'), readFileSync(png));
    await expectScreen(page, 'downloaded');
  },

  // The page says what it is and how to use it, what a refused capture means, and at the end
  // that the program has ended.
  async words(session) {
    const {page} = session;
    const title = await page.title();
    const intro = await page.locator('#intro').innerText();
    if (!title.startsWith('TESSERAL') || title === 'TESSERAL') fail(`the title is ${title}`);
    for (const words of ['TESSERAL', 'again to open it', 'Alt', 'eXit', 'Alt-X', 'Esc']) {
      if (!intro.includes(words)) fail(`the page's introduction lacks "${words}": ${intro}`);
    }
    // Embedded where the pointer may not be captured, the page says that the browser refused.
    const host = await session.browser.newPage();
    host.on('pageerror', (error) => session.problems.push(`embedded: ${error.message}`));
    await host.setContent(`<iframe sandbox="allow-scripts allow-same-origin" width="900"
                           height="700" src="${session.address}"></iframe>`);
    const embedded = host.frames()[1];
    await embedded.waitForFunction(() => window.Module && Module.firstFrameAt > 0, null,
                                   {timeout: 20000});
    await embedded.click('#capture');
    await embedded.waitForFunction(() => document.getElementById('notice').textContent !== '',
                                   null, {timeout: kPatienceMs});
    const notice = await embedded.locator('#notice').innerText();
    if (!notice.includes('refused')) fail(`a refused capture says ${JSON.stringify(notice)}`);
    await host.close();
    // In full screen the capture is still at hand.
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: kPatienceMs});
    if (!(await page.locator('#fsbar .capture').isVisible())) fail('no capture in full screen');
    await page.click('#fsbar .capture');
    await page.waitForFunction(() => document.pointerLockElement !== null, null, {timeout: kPatienceMs});
    await page.evaluate(() => document.exitPointerLock());
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null);
    // The end: a sentence above the report lines, which stay the program's own.
    const printed = referenceShots([{name: 'end', script: ['goto 120 160', 'wait 8', 'key Alt-X'],
                                     last: true}]);
    await pointAt(page, 120, 160);
    await page.waitForTimeout(200);
    await page.keyboard.press('Alt+x');
    expectReport(await reportLines(page), printed);
    const ended = await page.locator('#ended');
    if (!(await ended.isVisible()) || !(await ended.innerText()).includes('The program has ended')) {
      fail('no sentence says that the program has ended');
    }
  },

  // A page left alone sleeps through several retraces at a time and still runs every one;
  // a key and a click that come then wake it at once and show as on a busy page.
  async idle(session) {
    const {page} = session;
    const steps = [
      {name: 'idle-launch', script: [], act: async () => {}},
      {name: 'idle-shift-held', script: ['hold LShift'], act: (p) => p.keyboard.down('Shift')},
      {name: 'idle-shift-released', script: ['release LShift'],
       act: (p) => p.keyboard.up('Shift')},
      {name: 'idle-about', script: gotoClick(569, 9), act: (p) => clickAt(p, 569, 9)},
    ];
    referenceShots(steps);
    const figures = () => page.evaluate(() => ({
      retraces: Module.retraces, sleeps: Module.idleSleeps | 0, woken: Module.wokenByInput | 0,
    }));
    // Quiet for a while (the host keeps retracing frame by frame for a second after
    // anything happened), then a step that wakes it.
    const afterQuiet = async (step) => {
      await page.waitForTimeout(1500);
      const before = await figures();
      await page.waitForTimeout(1000);
      const quiet = await figures();
      const ran = quiet.retraces - before.retraces;
      const slept = quiet.sleeps - before.sleeps;
      if (slept === 0 || ran < 4 * slept) {
        fail(`before ${step.name}: ${ran} retraces in ${slept} idle sleeps, not several a sleep`);
      }
      await step.act(page);
      await expectScreen(page, step.name);
      if ((await figures()).woken === quiet.woken) {
        fail(`${step.name} after a quiet moment did not end the page's idle sleep`);
      }
    };
    await runSteps(page, steps.slice(0, 1));
    await afterQuiet(steps[1]);
    await afterQuiet(steps[2]);
    await afterQuiet(steps[3]);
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
  const session = await openPage(kDevices[caseName] || {deviceScaleFactor: 1});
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
