import {chromium} from 'playwright-core';
import {serveFolder} from '/work/wt/i17/scripts/serve-web.mjs';
const {server, address} = await serveFolder('/work/wt/i17/build-web/site');
const browser = await chromium.launch({executablePath: '/usr/bin/chromium', args: ['--no-sandbox']});
for (const [w, h, s, touch] of [[390, 844, 3, true], [844, 390, 3, true], [1024, 768, 2, true], [1400, 1040, 1, false], [1280, 720, 1, false], [1920, 1080, 1, false]]) {
  const ctx = await browser.newContext({viewport: {width: w, height: h}, deviceScaleFactor: s, hasTouch: touch, isMobile: touch});
  const page = await ctx.newPage();
  page.on('console', m => console.log('console', m.text()));
  await page.goto(address);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt > 0);
  const info = await page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return {r: [r.left, r.top, r.width, r.height], vv: [visualViewport.width, visualViewport.height, visualViewport.scale], inner: [innerWidth, innerHeight], layout: document.body.dataset.layout, sh: document.documentElement.scrollHeight}; });
  console.log(w, h, s, JSON.stringify(info));
  await page.screenshot({path: `/tmp/i17-look-${w}x${h}.png`});
  await ctx.close();
}
await browser.close(); server.close();
