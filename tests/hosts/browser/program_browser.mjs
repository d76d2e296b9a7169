// A program's own web page in Chromium, for the package's page tests: the page's folder
// served, a browser opened on it, the page's errors collected, and all closed again.
// CHROMIUM in the environment names another browser binary than Debian's.
import {chromium} from 'playwright-core';

import {serveFolder} from '../../../scripts/serve-web.mjs';

// Runs `use(page, problems)` with the page of `site` loaded and its program started;
// `problems` collects the page's errors and console errors as they come.
export async function withProgramPage(site, use) {
  const {server, address} = await serveFolder(site);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    const page = await browser.newPage({viewport: {width: 1400, height: 1040}});
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    await page.goto(address);
    await programStarted(page);
    return await use(page, problems);
  } finally {
    await browser.close();
    server.close();
  }
}

// Waits for the program's first frame, after the page was loaded or reloaded.
export async function programStarted(page) {
  await page.waitForFunction(
      () => window.Module && Module.firstFrameAt > 0, null, {timeout: 20000});
}

// Ends the program as a person does, by Alt-X, and returns the report the page then shows.
export async function endByAltX(page, ms) {
  await page.keyboard.down('Alt');
  await page.keyboard.press('x');
  await page.keyboard.up('Alt');
  await page.waitForFunction(() => document.body.dataset.state === 'ended', null, {timeout: ms});
  return (await page.locator('#report').textContent()).trim();
}
