// The page that ciphers and decodes: the fields, the commands and their
// messages. The work itself (the table rule, the engine, the reading rules,
// the messages' texts) is the programs' own, in the worker.
'use strict';

(() => {
  const Done = 0;
  const Message = 2;
  const byId = (id) => document.getElementById(id);

  // A field shows its whole text up to this many code units. A longer one
  // (a ciphered text has eight figures a unit) stays in the code units or
  // figures the worker gave, and the field shows its start: laying out
  // millions of characters would freeze the page for seconds, and no one
  // reads them on a screen.
  const shownWhole = 262144;
  const shownStart = 16384;

  function unitsToString(units) {
    const parts = [];
    for (let i = 0; i < units.length; i += 8192) {
      parts.push(String.fromCharCode.apply(null, units.subarray(i, i + 8192)));
    }
    return parts.join('');
  }

  class Field {
    constructor(name, saveName) {
      this.area = byId(name);
      this.latent = byId(name + '-latent');
      this.note = byId(name + '-note');
      this.saveName = saveName;
      this.held = null;
    }

    // What the commands take: the held text, else what the field shows.
    content() {
      return this.held !== null ? this.held : this.area.value;
    }

    isEmpty() {
      return this.content().length === 0;
    }

    // Takes code units (Uint16Array) or figures (Uint8Array) from the worker.
    set(units) {
      if (units.length <= shownWhole) {
        this.held = null;
        this.area.value = unitsToString(units);
        this.note.hidden = true;
      } else {
        this.held = units;
        this.area.value = unitsToString(units.subarray(0, shownStart));
        this.note.textContent = `The field shows the first ${count(shownStart)} of ${count(units.length)} characters. Cipher, Decode and Save take the whole text; Clear empties the field.`;
        this.note.hidden = false;
      }
      this.editable(true);
    }

    clear() {
      this.held = null;
      this.area.value = '';
      this.note.hidden = true;
      this.editable(true);
    }

    // Only a text the field shows whole may be edited there.
    editable(on) {
      this.area.readOnly = !on || this.held !== null;
    }
  }

  const fields = { text: new Field('text', 'text.txt'), code: new Field('code', 'code.txt') };
  // The engine's options, each from its check box by name: the one place
  // that reads them.
  const optionBoxes = { lines: byId('lines'), strong: byId('strong') };
  function cipherOptions() {
    return Object.fromEntries(Object.entries(optionBoxes).map(([name, box]) => [name, box.checked]));
  }
  const progress = byId('progress');
  const progressBar = byId('progress-bar');
  const status = byId('status');
  const dialog = byId('message');
  const fileInput = byId('file');

  // The code field's modified flag, as in the windows: set by every edit and
  // every open of a code, cleared when the table rule has used the code.
  let codeChanged = false;
  let busy = false;

  // --- The worker ---------------------------------------------------------

  const workerUrl = URL.createObjectURL(new Blob([self.velmoraWorkerSource], { type: 'text/javascript' }));
  let worker = null;
  let nextId = 1;
  const pending = new Map();

  function startWorker() {
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      const reply = event.data;
      if (reply.kind === 'progress') {
        // The engine calls back once a block of the text, then once a pass
        // over the figures: some two dozen passes.
        showProgress(reply.step / (reply.blocks + 24));
        return;
      }
      const resolve = pending.get(reply.id);
      pending.delete(reply.id);
      resolve(reply);
    };
    // The worker itself gave out (a browser's limit beyond the engine's
    // reach): a new one takes its place, without the old one's table.
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      startWorker();
      codeChanged = true;
      for (const [id, resolve] of pending) {
        resolve({ id, status: Message, lost: true });
      }
      pending.clear();
    };
  }
  startWorker();

  // WebAssembly memory only grows: after a long text the worker would keep
  // its gigabyte for good. Past this much, a fresh worker takes its place
  // (and builds the table again at the next command).
  const memoryToKeep = 256 * 1048576;

  async function retireIfLarge(reply) {
    if (reply.memory > memoryToKeep) {
      const old = worker;
      await ask({ op: 'forget' });
      old.terminate();
      startWorker();
      codeChanged = true;
    }
    return reply;
  }

  // A long text held here goes to the worker in pieces, a few milliseconds
  // of copying each, rather than in one copy that would stall the page.
  const pieceUnits = 8 * 1048576;

  async function sendInPieces(request) {
    for (const key of ['text', 'code']) {
      const content = request[key];
      if (!ArrayBuffer.isView(content) || content.length <= pieceUnits) {
        continue;
      }
      for (let at = 0; at < content.length; at += pieceUnits) {
        const data = content.slice(at, at + pieceUnits);
        worker.postMessage({ op: 'piece', key, at, total: content.length, data }, [data.buffer]);
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
      request[key] = { inPieces: true };
    }
  }

  async function ask(request, transfer = []) {
    await sendInPieces(request);
    return new Promise((resolve) => {
      request.id = nextId++;
      pending.set(request.id, resolve);
      worker.postMessage(request, transfer);
    }).then((reply) => {
      if (reply.lost) {
        return ask({ op: 'outOfMemory' });
      }
      return request.op === 'forget' ? reply : retireIfLarge(reply);
    });
  }

  // --- Showing ------------------------------------------------------------

  let progressTimer = 0;
  function showProgress(fraction) {
    if (fraction === undefined) {
      progressBar.removeAttribute('value');
    } else {
      progressBar.value = Math.min(fraction, 0.99);
    }
  }

  function setBusy(on, what) {
    busy = on;
    document.body.classList.toggle('busy', on);
    // Hiding and showing a field stay at hand: the code may be hidden while
    // a long text is ciphered.
    for (const button of document.querySelectorAll('.workspace button:not([data-command="hide"])')) {
      button.disabled = on;
    }
    for (const field of Object.values(fields)) {
      field.editable(!on);
    }
    for (const box of Object.values(optionBoxes)) {
      box.disabled = on;
    }
    clearTimeout(progressTimer);
    if (on) {
      status.textContent = what;
      showProgress(undefined);
      // A quick command shows no bar that flickers.
      progressTimer = setTimeout(() => {
        progress.hidden = false;
      }, 200);
    } else {
      progress.hidden = true;
    }
  }

  let focusAfterMessage = null;
  function showMessage(text) {
    focusAfterMessage = document.activeElement;
    byId('message-text').textContent = text;
    dialog.showModal();
    byId('message-ok').focus();
  }
  byId('message-ok').addEventListener('click', () => dialog.close());
  dialog.addEventListener('close', () => {
    if (focusAfterMessage && focusAfterMessage.focus) {
      focusAfterMessage.focus();
    }
  });

  function count(n) {
    return n.toLocaleString('en');
  }

  // --- Commands -----------------------------------------------------------

  async function command(what, work) {
    if (busy) {
      return;
    }
    setBusy(true, what);
    let reply;
    try {
      reply = await work();
    } finally {
      setBusy(false);
    }
    if (!reply) {
      status.textContent = '';
      return;
    }
    if (reply.codeTaken) {
      codeChanged = false;
    }
    if (reply.status === Message) {
      status.textContent = '';
      showMessage(reply.message);
    }
    return reply.status === Done ? reply.result : undefined;
  }

  function engineCommand(op, done) {
    if (op === 'cipher' && fields.text.isEmpty()) {
      return; // as in the windows: nothing, not even a message
    }
    command(op === 'cipher' ? 'Ciphering…' : 'Decoding…', () =>
      ask({ op, text: fields.text.content(), code: fields.code.content(), codeChanged, options: cipherOptions() }),
    ).then((result) => {
      if (result === undefined) {
        return;
      }
      fields.text.set(result);
      status.textContent = done(result);
    });
  }

  byId('cipher').addEventListener('click', () => engineCommand('cipher', () => 'Ciphered.'));
  byId('decode').addEventListener('click', () => engineCommand('decode', () => 'Decoded.'));

  fields.code.area.addEventListener('input', () => {
    codeChanged = true;
  });

  async function readInto(name, file) {
    let bytes;
    try {
      bytes = await file.arrayBuffer();
    } catch (error) {
      showMessage(`Cannot open file "${file.name}". ${error.message}`);
      return;
    }
    const text = await command('Opening…', () => ask({ op: 'open', bytes }, [bytes]));
    if (text === undefined) {
      return;
    }
    fields[name].set(text);
    status.textContent = `Opened "${file.name}".`;
    if (name === 'code') {
      codeChanged = true;
    }
  }

  let openInto = 'text';
  fileInput.addEventListener('change', () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (file) {
      readInto(openInto, file);
    }
  });

  async function save(name) {
    const field = fields[name];
    const bytes = await command('Saving…', () => ask({ op: 'save', text: field.content() }));
    if (bytes === undefined) {
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = field.saveName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
    status.textContent = `Saved as "${field.saveName}".`;
  }

  function toggleHidden(name, button) {
    const field = fields[name];
    const hide = !field.area.hidden;
    field.area.hidden = hide;
    field.latent.hidden = !hide;
    field.note.hidden = hide || field.held === null;
    button.textContent = hide ? 'Show' : 'Hide';
    button.setAttribute('aria-expanded', String(!hide));
  }

  const fieldCommands = {
    open(name) {
      openInto = name;
      fileInput.click();
    },
    save,
    hide: toggleHidden,
    clear(name) {
      fields[name].clear();
      status.textContent = '';
    },
  };
  for (const button of document.querySelectorAll('[data-command]')) {
    button.addEventListener('click', () => {
      if (!busy || button.dataset.command === 'hide') {
        fieldCommands[button.dataset.command](button.dataset.field, button);
      }
    });
  }

  // --- Dropped files ------------------------------------------------------

  document.addEventListener('dragover', (event) => {
    if (event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files')) {
      event.preventDefault();
      event.dataTransfer.dropEffect = busy ? 'none' : 'copy';
    }
  });
  document.addEventListener('drop', async (event) => {
    const files = event.dataTransfer ? event.dataTransfer.files : [];
    if (files.length === 0) {
      return; // dropped text goes where the browser puts it
    }
    event.preventDefault();
    if (busy) {
      return;
    }
    // Only the first of several files counts, and only by its name's end.
    const file = files[0];
    const name = event.ctrlKey ? 'code' : 'text';
    const reply = await ask({ op: 'droppable', name: file.name });
    if (reply.status === Message) {
      showMessage(reply.message);
      return;
    }
    readInto(name, file);
  });
})();
