// Times the site's page in headless chromium beside velmora-cli on the same
// texts: from the click on "Cipher" or "Decode" until the result is in the
// field and painted. A benchmark, not a test: it prints figures only.
//
//   node bench.js SITE_DIR VELMORA_CLI [SIZES_IN_MI...]   (default: 1 16)
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const [siteDir, cli] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const sizes = process.argv.slice(4).map(Number);
const work = fs.mkdtempSync(path.join(fs.existsSync('/dev/shm') ? '/dev/shm' : os.tmpdir(), 'velmora-bench-'));
const runs = 5;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function textFile(mi) {
  let s = 'Lorem ipsum dolor sit amet, ÄÖÜ 😀\r\n';
  while (s.length < mi * 1048576) {
    s += s;
  }
  const name = path.join(work, `text${mi}.txt`);
  fs.writeFileSync(name, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(s.slice(0, mi * 1048576), 'utf16le')]));
  return name;
}

function native(command, input, code) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const out = path.join(work, `out${i}.txt`);
    fs.rmSync(out, { force: true });
    const started = process.hrtime.bigint();
    execFileSync(cli, [command, '--code-file', code, input, '-o', out]);
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  return median(times);
}

// Clicks a command and gives the milliseconds until the result is painted,
// with the longest pause of the page's own event loop meanwhile.
function timeCommand(page, id) {
  return page.evaluate((id) => new Promise((resolve) => {
    const status = document.getElementById('status');
    status.textContent = '';
    let last = performance.now();
    let longest = 0;
    const ticker = setInterval(() => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
    }, 5);
    const started = performance.now();
    document.getElementById(id).click();
    // The page answers meanwhile: hiding the code field takes effect at once.
    const hide = document.querySelector('[data-field="code"][data-command="hide"]');
    let hideMs = null;
    setTimeout(() => {
      const asked = performance.now();
      hide.click();
      requestAnimationFrame(() => {
        hideMs = performance.now() - asked;
        hide.click();
      });
    }, 30);
    const poll = () => {
      if (/d\.$/.test(status.textContent)) {
        requestAnimationFrame(() => setTimeout(() => {
          clearInterval(ticker);
          resolve({ ms: performance.now() - started, longestPause: longest, hideMs });
        }, 0));
      } else {
        setTimeout(poll, 1);
      }
    };
    poll();
  }), id);
}

async function openFile(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
    page.click('[data-field="text"][data-command="open"]')]);
  await chooser.setFiles(file);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened'),
    null, { timeout: 300000 });
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'],
  });
  const page = await browser.newPage();
  page.setDefaultTimeout(600000);
  await page.goto(`file://${siteDir}/app.html`);
  await page.fill('#code', 'code');
  const code = path.join(work, 'code.txt');
  fs.writeFileSync(code, 'code');
  for (const mi of sizes.length ? sizes : [1, 16]) {
    const input = textFile(mi);
    const ciphered = path.join(work, `ciphered${mi}.txt`);
    fs.rmSync(ciphered, { force: true });
    execFileSync(cli, ['cipher', '--code-file', code, input, '-o', ciphered]);
    const count = mi > 1 ? 1 : runs;
    const cipher = [];
    const decode = [];
    for (let i = 0; i < count; i++) {
      await openFile(page, input);
      cipher.push(await timeCommand(page, 'cipher'));
      decode.push(await timeCommand(page, 'decode'));
    }
    const show = (label, results, nativeMs) => {
      const ms = median(results.map((r) => r.ms));
      const pause = Math.max(...results.map((r) => r.longestPause));
      const hide = Math.max(...results.map((r) => r.hideMs ?? Infinity));
      console.log(`${mi} Mi ${label}: page ${ms.toFixed(0)} ms, velmora-cli ${nativeMs.toFixed(0)} ms, `
        + `ratio ${(ms / nativeMs).toFixed(2)}; longest pause of the page ${pause.toFixed(0)} ms, `
        + `"Hide" shown after ${hide.toFixed(0)} ms`);
    };
    show('cipher', cipher, native('cipher', input, code));
    show('decode', decode, native('decode', ciphered, code));
  }
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
})();
