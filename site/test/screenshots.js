// Takes the pictures of the site in README.md and docs/site.md: the working
// page at desktop and phone size, with a text ciphered.
//
//   node screenshots.js SITE_DIR OUT_DIR
'use strict';

const path = require('node:path');
const { chromium } = require('playwright-core');

const [siteDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));

async function shoot(browser, page, name, viewport, fullPage) {
  const context = await browser.newContext({ viewport });
  const tab = await context.newPage();
  await tab.goto(`file://${siteDir}/${page}`);
  if (page === 'app.html') {
    await tab.fill('#code', 'A code of your own');
    await tab.fill('#text', 'Meet me at the old bridge at noon.\nBring the letters.');
    await tab.check('#lines');
    await tab.click('#cipher');
    await tab.waitForFunction(() => document.getElementById('status').textContent === 'Ciphered.');
    await tab.focus('#code');
  }
  await tab.screenshot({ path: path.join(outDir, name), fullPage });
  await context.close();
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'],
  });
  await shoot(browser, 'app.html', 'site-screenshot.png', { width: 1100, height: 820 }, false);
  await shoot(browser, 'app.html', 'site-phone-screenshot.png', { width: 390, height: 844 }, false);
  if (process.env.ALL_PAGES) {
    for (const page of ['index.html', 'download.html', 'protects.html', 'manual/velmora-cli.html']) {
      await shoot(browser, page, page.replace('/', '-') + '.png', { width: 1100, height: 820 }, true);
    }
  }
  await browser.close();
})();
