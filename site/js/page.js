// The page that ciphers and decodes: the fields, the commands and their
// messages. The work itself (the table rule, the engine, the reading rules,
// the messages' texts) is the programs' own, in the worker.
'use strict';

(() => {
  const Done = 0;
  const Message = 2;
  const byId = (id) => document.getElementById(id);

  const fields = {
    text: { area: byId('text'), latent: byId('text-latent'), saveName: 'text.txt' },
    code: { area: byId('code'), latent: byId('code-latent'), saveName: 'code.txt' },
  };
  const lines = byId('lines');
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

  function ask(request, transfer = []) {
    return new Promise((resolve) => {
      request.id = nextId++;
      pending.set(request.id, resolve);
      worker.postMessage(request, transfer);
    }).then((reply) => (reply.lost ? ask({ op: 'outOfMemory' }) : reply));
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
    for (const button of document.querySelectorAll('.workspace button')) {
      button.disabled = on;
    }
    for (const field of Object.values(fields)) {
      field.area.readOnly = on;
    }
    lines.disabled = on;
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
    const text = fields.text.area.value;
    if (op === 'cipher' && text === '') {
      return; // as in the windows: nothing, not even a message
    }
    const started = performance.now();
    command(op === 'cipher' ? 'Ciphering…' : 'Decoding…', () =>
      ask({ op, text, code: fields.code.area.value, codeChanged, lines: lines.checked }),
    ).then((result) => {
      if (result === undefined) {
        return;
      }
      fields.text.area.value = result;
      status.textContent = done(result);
      status.dataset.ms = String(performance.now() - started);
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
    fields[name].area.value = text;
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
    const bytes = await command('Saving…', () => ask({ op: 'save', text: field.area.value }));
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
      fields[name].area.value = '';
      status.textContent = '';
    },
  };
  for (const button of document.querySelectorAll('[data-command]')) {
    button.addEventListener('click', () => {
      if (!busy) {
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
