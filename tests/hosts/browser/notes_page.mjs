// The notes program's web page, built against the installed package, in Chromium: a note
// added and kept on eXit is not claimed saved, since the page's files last only until it is
// reloaded; the report says so, and after a reload the page indeed starts with no notes.
//
//   node notes_page.mjs SITE WORK
//
// SITE is the page's folder, WORK a folder for the run (emptied first). Exit status 0 when
// it passed. CHROMIUM in the environment names another browser binary than Debian's.
import {mkdirSync, rmSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {endByAltX, programStarted, withProgramPage} from './program_browser.mjs';

const [site, work] = process.argv.slice(2);
const kPatienceMs = 5000;
const kCyan = [0, 0xaa, 0xaa];
const kBlue = [0, 0, 0xaa];
const kLightGrey = [0xaa, 0xaa, 0xaa];

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

// Waits until the frame's pixel (x, y) shows the colour, as a person waits to see a thing.
async function waitForPixel(page, x, y, rgb, what) {
  const deadline = Date.now() + kPatienceMs;
  let seen;
  do {
    seen = await page.evaluate(([px, py]) => {
      const scratch = new OffscreenCanvas(640, 480).getContext('2d', {willReadFrequently: true});
      scratch.drawImage(document.getElementById('screen'), 0, 0);
      return Array.from(scratch.getImageData(px, py, 1, 1).data.slice(0, 3));
    }, [x, y]);
    if (seen.every((v, i) => v === rgb[i])) return;
    await page.waitForTimeout(50);
  } while (Date.now() < deadline);
  const shot = await page.locator('#screen').screenshot();
  writeFileSync(join(work, 'seen.png'), shot);
  fail(`${what}: pixel (${x}, ${y}) is ${seen}, not ${rgb} (${join(work, 'seen.png')})`);
}

async function main() {
  rmSync(work, {recursive: true, force: true});
  mkdirSync(work, {recursive: true});
  await withProgramPage(site, async (page, problems) => {
    await waitForPixel(page, 278, 50, kCyan, 'the first start shows no notes');

    // A note by keys: Insert opens the form, the title typed, Enter adds it, selected.
    await page.keyboard.press('Insert');
    await waitForPixel(page, 500, 280, kLightGrey, 'Insert opens the form');
    await page.keyboard.type('Milk');
    await page.keyboard.press('Enter');
    await waitForPixel(page, 500, 280, kCyan, 'Enter closes the form');
    await waitForPixel(page, 278, 50, kBlue, 'the note is added');
    const kept = await endByAltX(page, kPatienceMs);
    if (kept !== '1 note kept until the page is reloaded') {
      fail(`the page's report after a note was added is "${kept}"`);
    }

    await page.reload();
    await programStarted(page);
    await waitForPixel(page, 278, 50, kCyan, 'after a reload');
    const after = await endByAltX(page, kPatienceMs);
    if (after !== '0 notes, no change to notes.txt') {
      fail(`after a reload the page's report is "${after}"`);
    }
    if (problems.length) fail(problems.join('\n'));
    console.log(`the notes page said "${kept}", and a reload found no notes`);
  });
}

main().catch((error) => fail(error.stack || String(error)));
