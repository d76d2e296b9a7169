import {chromium} from 'playwright-core';
import {writeFileSync} from 'node:fs';
import {serveFolder} from '/work/wt/i17/scripts/serve-web.mjs';
const {server, address} = await serveFolder('/work/wt/i17/build-web/site');
const browser = await chromium.launch({executablePath: '/usr/bin/chromium', args: ['--no-sandbox']});
const page = await browser.newPage({viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
await page.goto(address);
await page.waitForFunction(() => window.Module && Module.firstFrameAt > 0);
await page.evaluate(() => { window.log = []; for (const t of ['mousedown','mouseup','touchstart','touchmove','touchend']) addEventListener(t, e => log.push([t, e.clientX ?? e.changedTouches[0]?.clientX, e.clientY ?? e.changedTouches[0]?.clientY, e.button]), true); });
const box = await page.locator('#screen').boundingBox();
const pt = (x, y) => ({x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480});
const cdp = await page.context().newCDPSession(page);
await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [pt(523, 10)]});
for (let i = 1; i <= 4; ++i) { const p = pt(523, 10 + 30 * i / 4); await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [p]}); await page.waitForTimeout(16); }
await page.waitForTimeout(300); console.log(await page.evaluate(() => [Module.retraces, Module.inputWaiting, Module.pointer]));
writeFileSync('/tmp/i17-spin.png', Buffer.from((await page.evaluate(() => document.getElementById('screen').toDataURL())).split(',')[1], 'base64'));
await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
console.log(JSON.stringify(await page.evaluate(() => log)));
await browser.close(); server.close();
