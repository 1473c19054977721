// Drives the site's page in headless chromium as a user would, and checks it
// against velmora-cli: the same figures, the same saved bytes, the same
// messages and reading rules; no request beyond the site's own files and
// nothing kept in the browser; a layout that fits a phone; every page free of
// what axe-core finds wrong for users of assistive technology, on a desktop
// and a phone.
//
//   node site-test.js SITE_DIR VELMORA_CLI OUT_DIR [SMALL_SITE_DIR]
//
// SMALL_SITE_DIR: the site built with a small memory cap, for "Out of memory".
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const [siteDir, cli, outDir, smallSiteDir] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-site-'));
fs.mkdirSync(outDir, { recursive: true });

// --- Texts and files --------------------------------------------------------

const utf16le = (s) => Buffer.from(s, 'utf16le');
const saved = (s) => Buffer.concat([Buffer.from([0xff, 0xfe]), utf16le(s)]);
const crlf = (s) => s.replace(/\r\n|\r|\n/g, '\r\n');

function repeatTo(seed, n) {
  let s = seed;
  while (s.length < n) {
    s += s;
  }
  return s.slice(0, n);
}

let fileCount = 0;
function writeFile(bytes) {
  const name = path.join(work, `f${fileCount++}.txt`);
  fs.writeFileSync(name, bytes);
  return name;
}

// velmora-cli's output file for the text and code (each read from a file
// saved as the window saves): the bytes the page's Save must give.
function cliOutput(command, input, code, lines, strong = false) {
  const out = path.join(work, `out${fileCount++}.txt`);
  const args = [command, '--code-file', writeFile(saved(code)), writeFile(input), '-o', out];
  if (lines) {
    args.splice(1, 0, '--lines');
  }
  if (strong) {
    args.splice(1, 0, '--strong');
  }
  execFileSync(cli, args);
  return fs.readFileSync(out);
}

// --- The browser --------------------------------------------------------------

const requests = [];
// Requests the page's policy stopped before they left the browser.
const blockedRequests = new Set();
let browser;

const desktop = { width: 1280, height: 900 };
const phone = { width: 390, height: 844 };

async function newPage(url, viewport = desktop) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  context.on('request', (request) => requests.push(request));
  context.on('requestfailed', (request) => {
    if (['csp', 'net::ERR_BLOCKED_BY_CSP'].includes(request.failure().errorText)) {
      blockedRequests.add(request);
    }
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  page.errors = errors;
  await page.goto(url);
  return page;
}

// Sets a field's text as typing or pasting would leave it.
async function setField(page, id, text) {
  await page.$eval(`#${id}`, (area, value) => {
    area.value = value;
    area.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
}

// Clicks a command and waits until it has ended: gives the message shown,
// or null.
async function run(page, id) {
  await page.$eval('#status', (s) => {
    s.textContent = '';
  });
  await page.click(`#${id}`);
  await page.waitForFunction(
    () => document.getElementById('message').open || !document.body.classList.contains('busy'),
    null,
    { timeout: 120000 },
  );
  return dismissMessage(page);
}

async function dismissMessage(page) {
  if (!(await page.$eval('#message', (d) => d.open))) {
    return null;
  }
  const text = await page.$eval('#message-text', (p) => p.textContent);
  await page.click('#message-ok');
  return text;
}

// The bytes of the field's Save.
async function save(page, field) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click(`[data-field="${field}"][data-command="save"]`),
  ]);
  return fs.readFileSync(await download.path());
}

async function open(page, field, file) {
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.click(`[data-field="${field}"][data-command="open"]`),
  ]);
  await chooser.setFiles(file);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Opened')
    || document.getElementById('message').open);
  return dismissMessage(page);
}

async function setLines(page, on) {
  await page.setChecked('#lines', on);
}

function sameBytes(actual, expected, what) {
  if (!actual.equals(expected)) {
    let i = 0;
    while (i < actual.length && actual[i] === expected[i]) {
      i++;
    }
    assert.fail(`${what}: ${actual.length} bytes, expected ${expected.length}; first difference at byte ${i}`);
  }
}

// --- The cases ----------------------------------------------------------------

const texts = [
  ['one character', 'a'],
  ['non-ASCII', 'Grüße, Ελληνικά, русский, 東京, ÿ€'],
  ['surrogate pairs', '😀 𝄞 𠀋 a😀'],
  ['lone surrogates', '\uD800a\uDC00b\uDFFF\uD83D'],
  ['NUL characters', '\u0000x\u0000\u0000y'],
  ['CR LF and lone CR', 'one\r\ntwo\rthree\nfour\r\r\n'],
  ['6,143 code units', repeatTo('6143 units, ä 😀 ', 6143)],
  ['6,144 code units', repeatTo('6144 units, ä 😀 ', 6144)],
  ['6,145 code units', repeatTo('6145 units, ä 😀 ', 6145)],
  ['1 Mi characters', repeatTo('Lorem ipsum dolor sit amet, ÄÖÜ 😀\r\n', 1048576)],
];
const codes = ['code', 'Ünïcödé 😀 key\r\nsecond line', '\uDC00 lone'];

const cases = [];

function test(name, body) {
  cases.push({ name, body });
}

test('the figures of velmora-cli, with and without "Lines", and decoded back', async (page) => {
  let k = 0;
  for (const [name, text] of texts) {
    for (const lines of [false, true]) {
      const code = codes[k++ % codes.length];
      const input = saved(text);
      // A text too long to show whole comes in by Open, as it would.
      if (text.length > 100000) {
        await open(page, 'text', writeFile(input));
      } else {
        await setField(page, 'text', text);
      }
      await setField(page, 'code', code);
      await setLines(page, lines);
      const what = `${name}, code ${JSON.stringify(code)}, lines ${lines}`;
      assert.equal(await run(page, 'cipher'), null, what);
      const figures = await save(page, 'text');
      sameBytes(figures, cliOutput('cipher', input, code, lines), `cipher of ${what}`);
      assert.equal(await run(page, 'decode'), null, what);
      sameBytes(await save(page, 'text'), saved(crlf(text)), `decode of ${what}`);
    }
  }
});

test('the four messages, and the table rule', async (page) => {
  await setField(page, 'code', '');
  await setField(page, 'text', 'text');
  assert.equal(await run(page, 'cipher'), 'There is no code');
  await setField(page, 'text', 'no figures here');
  assert.equal(await run(page, 'decode'), 'There is no ciphered text');
  await setField(page, 'text', '');
  assert.equal(await run(page, 'decode'), 'There is no ciphered text');
  await setField(page, 'text', '1234567');
  assert.equal(await run(page, 'decode'), 'Not enough the ciphered text.');
  await setField(page, 'text', '12345678');
  assert.equal(await run(page, 'decode'), 'There is no code', 'eight figures pass both checks');

  // An empty text ciphers to nothing, without a message, even without a code.
  await setField(page, 'text', '');
  assert.equal(await run(page, 'cipher'), null);
  assert.equal(await page.$eval('#text', (a) => a.value), '');

  await setField(page, 'code', 'right');
  await setField(page, 'text', 'secret');
  assert.equal(await run(page, 'cipher'), null);
  const ciphered = await page.$eval('#text', (a) => a.value);
  // A changed code is built again: the figures do not decode with it.
  await setField(page, 'code', 'wrong');
  assert.equal(await run(page, 'decode'), 'With this code the text will not be decoded');
  assert.equal(await page.$eval('#text', (a) => a.value), ciphered, 'the field keeps the figures');
  await setField(page, 'code', 'right');
  assert.equal(await run(page, 'decode'), null);
  assert.equal(await page.$eval('#text', (a) => a.value), 'secret');
  // 9 figures: past both checks, and not a multiple of four.
  await setField(page, 'text', '123456789');
  assert.equal(await run(page, 'decode'), 'With this code the text will not be decoded');
});

// Strong figures differ every time, so each side decodes the other's.
test('strong figures: velmora-cli decodes the page\'s and the page velmora-cli\'s', async (page) => {
  assert.equal(await page.isChecked('#strong'), false, 'the classic cipher at start');
  let k = 0;
  for (const [name, text] of [texts[1], texts[3], texts[4], texts[5], texts[7]]) {
    const code = codes[k++ % codes.length];
    const lines = k % 2 === 0;
    const what = `${name}, code ${JSON.stringify(code)}, lines ${lines}`;
    await setField(page, 'text', text);
    await setField(page, 'code', code);
    await setLines(page, lines);
    await page.setChecked('#strong', true);
    assert.equal(await run(page, 'cipher'), null, what);
    const figures = await save(page, 'text');
    assert.equal(await run(page, 'cipher'), null, what);
    assert.ok(!figures.equals(await save(page, 'text')), `fresh figures every time: ${what}`);
    sameBytes(cliOutput('decode', figures, code, false), saved(crlf(text)), `velmora-cli decodes the page's ${what}`);

    // The page's decode takes them with the box off too.
    await page.setChecked('#strong', false);
    assert.equal(await open(page, 'text', writeFile(cliOutput('cipher', saved(text), code, lines, true))), null);
    assert.equal(await run(page, 'decode'), null, what);
    sameBytes(await save(page, 'text'), saved(crlf(text)), `the page decodes velmora-cli's ${what}`);
  }

  const figures = cliOutput('cipher', saved('secret'), 'code', false, true);
  await open(page, 'text', writeFile(figures));
  await setField(page, 'code', 'Code');
  assert.equal(await run(page, 'decode'), 'With this code the text will not be decoded');
  const newer = Buffer.from(figures);
  newer[6] = '9'.charCodeAt(0); // the version figure after the mark and CR LF
  await open(page, 'text', writeFile(newer));
  await setField(page, 'code', 'code');
  assert.equal(await run(page, 'decode'), 'This text was ciphered by a newer Velmora');
  await page.setChecked('#strong', true);
  await setField(page, 'code', ' \r\n ');
  await setField(page, 'text', 'text');
  assert.equal(await run(page, 'cipher'), 'There is no code');
  await page.reload();
  assert.equal(await page.isChecked('#strong'), false, 'the page keeps nothing');
});

test('Open reads UTF-16 BE, UTF-8 and Windows-1252 files as the programs do', async (page) => {
  const text = 'Grüße 😀\nline two\rend';
  const be = Buffer.from(utf16le(text));
  be.swap16();
  const files = [
    ['UTF-16 BE', Buffer.concat([Buffer.from([0xfe, 0xff]), be]), crlf(text)],
    ['UTF-8 with a mark', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text)]), crlf(text)],
    ['UTF-8', Buffer.from(text), crlf(text)],
    ['Windows-1252', Buffer.from([0x47, 0x72, 0xfc, 0xdf, 0x65, 0x20, 0x80, 0x9d, 0x0a, 0x41]), 'Grüße €\u009d\r\nA'],
    ['UTF-16 LE with an odd last byte', Buffer.from([0xff, 0xfe, 0x41, 0x00, 0x42]), 'A\uFFFD'],
  ];
  for (const [name, bytes, expected] of files) {
    assert.equal(await open(page, 'text', writeFile(bytes)), null, name);
    sameBytes(await save(page, 'text'), saved(expected), name);
  }
  // A code opened from a file is a changed code: the next command builds it.
  await setField(page, 'code', 'first');
  await setField(page, 'text', 'x');
  assert.equal(await run(page, 'cipher'), null);
  await open(page, 'code', writeFile(Buffer.from('second')));
  assert.equal(await run(page, 'decode'), 'With this code the text will not be decoded');
  sameBytes(await save(page, 'code'), saved('second'), 'the code field\'s Save');
});

test('a dropped file goes into the text field, with Ctrl into the code field', async (page) => {
  const drop = (name, content, ctrlKey) => page.evaluate(([name, content, ctrlKey]) => {
    const data = new DataTransfer();
    data.items.add(new File([content], name));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, ctrlKey, bubbles: true, cancelable: true }));
  }, [name, content, ctrlKey]);
  await drop('letter.TXT', 'dropped text', false);
  await page.waitForFunction(() => document.getElementById('text').value === 'dropped text');
  await drop('key.txt', 'dropped code', true);
  await page.waitForFunction(() => document.getElementById('code').value === 'dropped code');
  await drop('picture.png', 'not text', false);
  await page.waitForFunction(() => document.getElementById('message').open);
  assert.equal(await dismissMessage(page), 'This not a text file.');
  assert.equal(await page.$eval('#text', (a) => a.value), 'dropped text');
});

test('Hide and Show keep the field\'s text; Clear empties the text field', async (page) => {
  await setField(page, 'code', 'kept');
  await setField(page, 'text', 'abc');
  await page.click('[data-field="code"][data-command="hide"]');
  assert.equal(await page.isVisible('#code'), false);
  assert.equal(await page.isVisible('#code-latent'), true);
  assert.equal(await run(page, 'cipher'), null, 'a hidden code still ciphers');
  await page.click('[data-field="code"][data-command="hide"]');
  assert.equal(await page.$eval('#code', (a) => a.value), 'kept');
  await page.click('[data-field="text"][data-command="clear"]');
  assert.equal(await page.$eval('#text', (a) => a.value), '');
});

test('works by keyboard alone, with labelled fields', async (page) => {
  for (const [label, id] of [['Text', 'text'], ['Code', 'code']]) {
    assert.equal(await page.getByRole('textbox', { name: label, exact: true }).getAttribute('id'), id);
  }
  await setField(page, 'code', 'k');
  await page.focus('#text');
  await page.keyboard.type('typed');
  // Tab from the text field reaches "Cipher" after the field's own commands
  // and the rest of the page's order; Enter runs it.
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== 'cipher'; i++) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'cipher');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Ciphered.');
  // A message takes the focus, and Enter closes it.
  await setField(page, 'text', '');
  await page.focus('#decode');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('message').open);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'message-ok');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#message', (d) => d.open), false);
});

test('nothing fetched, sent or stored', async (page) => {
  // The page's policy stops a request even from script run in the page.
  const blocked = await page.evaluate(async () => {
    const outcomes = [];
    try {
      await fetch('https://example.invalid/');
      outcomes.push('fetched');
    } catch {
      outcomes.push('blocked');
    }
    const image = new Image();
    image.src = 'https://example.invalid/pixel.png';
    await new Promise((resolve) => {
      image.onerror = resolve;
      image.onload = resolve;
    });
    return outcomes;
  });
  assert.deepEqual(blocked, ['blocked']);
  assert.ok(page.errors.every((e) => e.includes('Content Security Policy')), page.errors.join('\n'));
  page.errors.length = 0;
  const stored = await page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    cookie: document.cookie,
    databases: (await indexedDB.databases()).length,
    caches: (await caches.keys()).length,
  }));
  assert.deepEqual(stored, { local: 0, session: 0, cookie: '', databases: 0, caches: 0 });
  assert.deepEqual(await page.context().cookies(), []);
});

// Run against the site whose engine may take 64 MB: a text of 4 Mi units
// opens, but its figures (64 MB as UTF-16) do not fit.
async function outOfMemory(url) {
  const page = await newPage(url);
  await setField(page, 'code', 'code');
  await open(page, 'text', writeFile(saved(repeatTo('Too long for 64 MB. ', 4 * 1048576))));
  assert.equal(await run(page, 'cipher'), 'Out of memory');
  // The page and its engine keep working, with the same table. The field
  // still holds the long text, shown in part and read-only, until "Clear".
  assert.equal(await page.$eval('#text', (a) => a.readOnly), true);
  await page.click('[data-field="text"][data-command="clear"]');
  await setField(page, 'text', 'still working');
  assert.equal(await run(page, 'cipher'), null);
  assert.equal(await run(page, 'decode'), null);
  assert.equal(await page.$eval('#text', (a) => a.value), 'still working');
  assert.deepEqual(page.errors, []);
  await page.context().close();
}

async function phoneLayout(url) {
  const page = await newPage(url, { width: 390, height: 844 });
  await setField(page, 'code', 'a code');
  await setField(page, 'text', 'A letter to decode on a phone.');
  await page.click('#cipher');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Ciphered.');
  const layout = await page.evaluate(() => {
    const inside = [...document.querySelectorAll('button, textarea, label, input:not([type=file])')]
      .filter((e) => e.offsetParent !== null)
      .map((e) => [e.id || e.textContent.trim(), e.getBoundingClientRect().right]);
    return { width: document.documentElement.scrollWidth, outside: inside.filter(([, right]) => right > 390) };
  });
  assert.equal(layout.width, 390, 'no sideways scrolling');
  assert.deepEqual(layout.outside, []);
  await page.screenshot({ path: path.join(outDir, 'phone.png'), fullPage: true });
  await page.context().close();
}

// --- Accessibility --------------------------------------------------------------

// What axe-core finds wrong on the page as it stands, one entry per rule
// broken, each naming the elements; empty if nothing.
async function axeViolations(page) {
  // Evaluated by the browser's tooling, which the page's policy (only the
  // site's own scripts) does not stop; the pages cannot load it themselves.
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await window.axe.run(document, {
    resultTypes: ['violations'],
    // Reading the style sheets again would be a request the page's policy
    // stops, counted below with the page's own.
    preload: false,
  })).violations.map((v) => ({
    rule: v.id,
    impact: v.impact,
    help: v.help,
    nodes: v.nodes.map((n) => ({ target: n.target.join(' '), html: n.html, summary: n.failureSummary })),
  })));
  return violations.map((v) => [`${v.rule} (${v.impact}): ${v.help}`]
    .concat(v.nodes.map((n) => `  at ${n.target}: ${n.html.slice(0, 100)}\n    ${n.summary.split('\n').join('\n    ')}`))
    .join('\n'));
}

// The working page in the states a user meets besides its first look: the
// figures shown, a message open, the code hidden.
const appStates = [
  ['with the figures shown', async (page) => {
    await setField(page, 'code', 'a code');
    await setField(page, 'text', 'A letter to cipher.');
    await page.click('#cipher');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Ciphered.');
  }],
  ['with a message open', async (page) => {
    await setField(page, 'text', '');
    await page.click('#decode');
    await page.waitForFunction(() => document.getElementById('message').open);
  }],
  ['with the code hidden', async (page) => {
    await setField(page, 'code', 'a code');
    await page.click('[data-field="code"][data-command="hide"]');
    await page.waitForFunction(() => !document.getElementById('code-latent').hidden);
  }],
];

// Each page, and the working page in each of its states, at both sizes:
// gives the number of checks that found something.
async function accessibility(base, names) {
  const checks = names.map((name) => [name, name, async () => {}])
    .concat(appStates.map(([state, reach]) => [`app.html ${state}`, 'app.html', reach]));
  let failed = 0;
  for (const [what, name, reach] of checks) {
    const started = Date.now();
    const faults = [];
    for (const viewport of [desktop, phone]) {
      const page = await newPage(base + name, viewport);
      try {
        await reach(page);
        const found = await axeViolations(page);
        if (found.length > 0) {
          faults.push(`at ${viewport.width} x ${viewport.height}:\n${found.join('\n')}`);
        }
      } catch (error) {
        faults.push(`at ${viewport.width} x ${viewport.height}: ${error.message}`);
      }
      await page.context().close();
    }
    if (faults.length > 0) {
      failed++;
      console.log(`FAIL axe-core: ${what}\n     ${faults.join('\n').split('\n').join('\n     ')}`);
    } else {
      const sizes = [desktop, phone].map((v) => `${v.width} x ${v.height}`).join(' and ');
      console.log(`ok   axe-core: ${what}, ${sizes} (${Date.now() - started} ms)`);
    }
  }
  return failed;
}

// Every page the site was built with, as paths under its folder.
function builtPages(dir) {
  return fs.readdirSync(dir, { recursive: true })
    .filter((name) => name.endsWith('.html'))
    .map((name) => name.split(path.sep).join('/'));
}

// --- Running --------------------------------------------------------------------

// The server docs/site.md gives for trying the site.
function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'], { cwd: dir });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.on('data', (data) => {
      const port = /port (\d+)/.exec(String(data));
      if (port) {
        resolve({ server, port: Number(port[1]) });
      }
    });
  });
}

async function main() {
  // Each launch starts from a fresh, temporary profile of its own.
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run'],
  });
  const { server, port } = await serve(siteDir);
  const fileBase = 'file://' + siteDir + '/';
  const httpBase = `http://127.0.0.1:${port}/`;
  let failed = 0;
  // Every case from file:// (no server at all); the first from a server too.
  const runs = [...cases.map((c) => [c, fileBase]), [cases[1], httpBase]];
  for (const [c, base] of runs) {
    const started = Date.now();
    const page = await newPage(base + 'app.html');
    try {
      await c.body(page);
      assert.deepEqual(page.errors, [], 'errors in the page');
      console.log(`ok   ${c.name} (${base.split(':')[0]}, ${Date.now() - started} ms)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${c.name} (${base.split(':')[0]})\n     ${error.message.split('\n').join('\n     ')}`);
    }
    await page.context().close();
  }
  try {
    await phoneLayout(fileBase + 'app.html');
    console.log('ok   the page fits a 390 x 844 screen');
  } catch (error) {
    failed++;
    console.log(`FAIL the page fits a 390 x 844 screen\n     ${error.message}`);
  }
  if (smallSiteDir) {
    try {
      await outOfMemory('file://' + smallSiteDir + '/app.html');
      console.log('ok   "Out of memory" for a text too large, and the page keeps working');
    } catch (error) {
      failed++;
      console.log(`FAIL "Out of memory"\n     ${error.message}`);
    }
  }
  // Each of the site's pages loads without an error.
  const pages = ['index.html', 'app.html', 'download.html', 'protects.html', 'manual/velmora.html',
    'manual/velmora-cli.html'];
  for (const name of pages) {
    const page = await newPage(fileBase + name);
    if (page.errors.length > 0) {
      failed++;
      console.log(`FAIL ${name}: ${page.errors.join('; ')}`);
    }
    await page.context().close();
  }
  // The pages above, and any other the build made.
  failed += await accessibility(fileBase, [...new Set(pages.concat(builtPages(siteDir)))].sort());
  const own = [fileBase, httpBase, 'blob:'].concat(smallSiteDir ? ['file://' + smallSiteDir + '/'] : []);
  const foreign = requests.filter((r) => !blockedRequests.has(r)).map((r) => r.url())
    .filter((url) => !own.some((base) => url.startsWith(base)));
  if (foreign.length > 0) {
    failed++;
    console.log(`FAIL requests beyond the site's own files:\n     ${foreign.join('\n     ')}`);
  } else {
    console.log(`ok   ${requests.length} requests, all to the site's own files`
      + ` (${blockedRequests.size} stopped by the policy)`);
  }
  await browser.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
  if (failed > 0) {
    console.log(`${failed} failed`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
