// Times the site's page in headless chromium beside velmora-cli on the same
// texts: from the click on "Cipher" or "Decode" until the result is in the
// field and painted, with the classic cipher and with "Strong" ticked (the
// decode of a strong text too). Then the stretch of a strong code alone (a
// strong cipher and decode of one character), and the peak memory of the
// page's process for each command, every one in a fresh page. A benchmark,
// not a test: it prints figures only.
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

const textFiles = new Map();
function textFile(mi) {
  if (!textFiles.has(mi)) {
    textFiles.set(mi, writeTextFile(mi));
  }
  return textFiles.get(mi);
}

function writeTextFile(mi) {
  let s = 'Lorem ipsum dolor sit amet, ÄÖÜ 😀\r\n';
  while (s.length < mi * 1048576) {
    s += s;
  }
  const name = path.join(work, `text${mi}.txt`);
  fs.writeFileSync(name, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(s.slice(0, mi * 1048576), 'utf16le')]));
  return name;
}

// The median milliseconds of velmora-cli COMMAND (with "--strong" if
// asked) on INPUT.
function native(command, input, code, strong = false) {
  const times = [];
  const options = strong ? ['--strong'] : [];
  for (let i = 0; i < runs; i++) {
    const out = path.join(work, `out${i}.txt`);
    fs.rmSync(out, { force: true });
    const started = process.hrtime.bigint();
    execFileSync(cli, [command, ...options, '--code-file', code, input, '-o', out]);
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

// The renderer processes that the browser with process ROOT started (Linux
// only): a page's worker, which runs the engine, lives in its page's one.
function renderers(root) {
  const children = new Map();
  const commands = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'latin1');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
      commands.set(Number(entry), fs.readFileSync(`/proc/${entry}/cmdline`, 'latin1'));
    } catch {
      // gone meanwhile
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) ?? []) {
      if (commands.get(child).includes('--type=renderer')) {
        found.push(child);
      }
      walk(child);
    }
  };
  walk(root);
  return found;
}

// The largest resident set in MiB of a process so far.
function peakMib(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'latin1');
  return Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024;
}

const browserOptions = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'],
};

async function newPage(browser, strong) {
  const page = await browser.newPage();
  page.setDefaultTimeout(600000);
  await page.goto(`file://${siteDir}/app.html`);
  await page.fill('#code', 'code');
  await page.setChecked('#strong', strong);
  return page;
}

// Times COUNT rounds of opening INPUT, "Cipher" and "Decode" of what came.
async function rounds(page, input, count) {
  const cipher = [];
  const decode = [];
  for (let i = 0; i < count; i++) {
    await openFile(page, input);
    cipher.push(await timeCommand(page, 'cipher'));
    decode.push(await timeCommand(page, 'decode'));
  }
  return { cipher, decode };
}

// The peak memory of the process of a page that opens INPUT and runs
// COMMAND once, page and worker, from its start: the largest renderer of a
// browser of its own, where that page is the only one.
async function pagePeak(strong, input, command) {
  const server = await chromium.launchServer(browserOptions);
  const browser = await chromium.connect(server.wsEndpoint());
  const page = await newPage(browser, strong);
  await openFile(page, input);
  await timeCommand(page, command);
  const peak = Math.max(...renderers(server.process().pid).map(peakMib));
  await browser.close();
  await server.close();
  return peak;
}

function nativePeak(command, input, code, strong) {
  const out = path.join(work, 'peak-out.txt');
  fs.rmSync(out, { force: true });
  const report = path.join(work, 'peak.txt');
  execFileSync('/usr/bin/time', ['-f', '%M', '-o', report, cli, command,
    ...(strong ? ['--strong'] : []), '--code-file', code, input, '-o', out]);
  return Number(fs.readFileSync(report, 'latin1').trim()) / 1024;
}

(async () => {
  const browser = await chromium.launch(browserOptions);
  const classicPage = await newPage(browser, false);
  const strongPage = await newPage(browser, true);
  const code = path.join(work, 'code.txt');
  fs.writeFileSync(code, 'code');
  const cipheredFile = (mi, strong) => {
    const ciphered = path.join(work, `${strong ? 'strong' : 'ciphered'}${mi}.txt`);
    fs.rmSync(ciphered, { force: true });
    execFileSync(cli, ['cipher', ...(strong ? ['--strong'] : []), '--code-file', code, textFile(mi),
      '-o', ciphered]);
    return ciphered;
  };
  const show = (what, results, nativeMs, classicMs) => {
    const ms = median(results.map((r) => r.ms));
    const pause = Math.max(...results.map((r) => r.longestPause));
    const hide = Math.max(...results.map((r) => r.hideMs ?? Infinity));
    const range = `${Math.min(...results.map((r) => r.ms)).toFixed(0)}-${Math.max(...results.map((r) => r.ms)).toFixed(0)}`;
    console.log(`${what}: page ${ms.toFixed(0)} ms (${range}, ${results.length} runs), velmora-cli ${nativeMs.toFixed(0)} ms, `
      + `ratio ${(ms / nativeMs).toFixed(2)}; longest pause of the page ${pause.toFixed(0)} ms, `
      + `"Hide" shown after ${hide.toFixed(0)} ms`
      + (classicMs === undefined ? '' : `; strong / classic: page ${(ms / classicMs).toFixed(2)}`));
    return ms;
  };
  for (const mi of sizes.length ? sizes : [1, 16]) {
    const input = textFile(mi);
    const count = mi > 1 ? 1 : runs;
    const classic = await rounds(classicPage, input, count);
    const strong = await rounds(strongPage, input, count);
    const classicCipher = show(`${mi} Mi cipher`, classic.cipher, native('cipher', input, code));
    const classicDecode = show(`${mi} Mi decode`, classic.decode,
      native('decode', cipheredFile(mi, false), code));
    show(`${mi} Mi strong cipher`, strong.cipher, native('cipher', input, code, true), classicCipher);
    show(`${mi} Mi strong decode`, strong.decode, native('decode', cipheredFile(mi, true), code),
      classicDecode);
  }

  // The stretch of the code, with the little around it: one character.
  const one = path.join(work, 'one.txt');
  fs.writeFileSync(one, Buffer.from([0xff, 0xfe, 0x61, 0x00]));
  const stretch = await rounds(strongPage, one, runs);
  show('stretch (strong cipher of 1 character)', stretch.cipher, native('cipher', one, code, true));
  const oneStrong = path.join(work, 'one-strong.txt');
  execFileSync(cli, ['cipher', '--strong', '--code-file', code, one, '-o', oneStrong]);
  show('stretch (strong decode of 1 character)', stretch.decode, native('decode', oneStrong, code));
  await classicPage.close();
  await strongPage.close();

  await browser.close();
  // Peak memory, every command in a fresh browser of its own.
  console.log('Peak resident memory (MiB): the page\'s process from its start (page and worker), '
    + 'velmora-cli (one run)');
  for (const mi of sizes.length ? sizes : [1, 16]) {
    const input = textFile(mi);
    for (const strong of [false, true]) {
      const ciphered = cipheredFile(mi, strong);
      const name = `${mi} Mi ${strong ? 'strong' : 'classic'}`;
      const cipherPage = await pagePeak(strong, input, 'cipher');
      const decodePage = await pagePeak(strong, ciphered, 'decode');
      console.log(`${name} cipher: page ${cipherPage.toFixed(0)}, velmora-cli `
        + `${nativePeak('cipher', input, code, strong).toFixed(0)}; decode: page ${decodePage.toFixed(0)}, `
        + `velmora-cli ${nativePeak('decode', ciphered, code, false).toFixed(0)}`);
    }
  }
  fs.rmSync(work, { recursive: true, force: true });
})();
