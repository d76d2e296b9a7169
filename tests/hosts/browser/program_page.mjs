// A program's own web page, built against the installed package with tesseral_add_web_page,
// in Chromium: it loads with the program's title and shows what the program run headless
// shows; Alt-X ends it with the report the program prints, and "Run again" runs it again
// (its main stays in the page between the runs), the cursor following the pointer.
//
//   node program_page.mjs SITE PROGRAM TITLE WORK
//
// SITE is the page's folder, PROGRAM the same program built natively (for the reference),
// TITLE the page's title, WORK a folder for the run (emptied first). Exit status 0 when it
// passed. CHROMIUM in the environment names another browser binary than Debian's.
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {waitForCanvas} from './canvas_compare.mjs';
import {endByAltX, withProgramPage} from './program_browser.mjs';

const [site, program, title, work] = process.argv.slice(2);
const kPatienceMs = 5000;

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

// The native program headless in an empty folder, as the page's program starts: its first
// screen, then its report after Alt-X.
function reference() {
  rmSync(work, {recursive: true, force: true});
  const run = join(work, 'reference');
  mkdirSync(run, {recursive: true});
  writeFileSync(join(run, 'start.script'),
                'wait 30\nshot start.png\ngoto 320 300\nwait 10\nshot moved.png\nkey Alt-X\nwait 10\n');
  try {
    return execFileSync(program, ['--script', 'start.script'], {cwd: run, encoding: 'latin1'});
  } catch (error) {
    fail(`the headless reference run failed: ${error.stderr || error.message}`);
  }
}

async function expectScreen(page, name, what) {
  const png = readFileSync(join(work, 'reference', `${name}.png`)).toString('base64');
  const {differ} = await waitForCanvas(page, png, kPatienceMs);
  if (differ === 0) return;
  fail(`${what}: the canvas differs from the headless program's ${name}.png in ${differ} pixels`);
}

async function main() {
  const report = reference().trim();
  await withProgramPage(site, async (page, problems) => {
    if ((await page.title()) !== title) fail(`the page is titled "${await page.title()}"`);
    await expectScreen(page, 'start', 'loaded');

    const shown = await endByAltX(page, kPatienceMs);
    if (shown !== report) fail(`the page's report is "${shown}", the program printed "${report}"`);

    await page.click('#again');
    await page.waitForFunction(() => document.body.dataset.state === 'running', null,
                               {timeout: kPatienceMs});
    // The cursor starts under the pointer, which is where "Run again" was: the person puts
    // it on the frame's pixel (320, 300), as the reference's goto does.
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + 320.5 * box.width / 640, box.y + 300.5 * box.height / 480);
    await expectScreen(page, 'moved', 'run again');
    if (problems.length) fail(problems.join('\n'));
    console.log(`the page "${title}" loaded, ended with "${report}" and ran again`);
  });
}

main().catch((error) => fail(error.stack || String(error)));
